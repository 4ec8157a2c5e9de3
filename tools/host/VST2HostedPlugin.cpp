/*
 * Hosts one VST2 effect: the constructor calls VSTPluginMain with the static HostCallback, which
 * routes each call from the plug-in to this instance's OnHostCall. OnHostCall records automation,
 * forwards the editor's changes and gestures while it is open, and answers the plug-in's queries
 * about the host, the time and the process level. Activate and Deactivate bracket processing
 * through mResumed, which Process requires. The editor runs CreateEditor, then AttachEditor, then
 * CloseEditor, with an idle timer kept in the host's run loop while it is open; the destructor
 * closes the editor and deactivates before effClose.
 */
#include "tools/host/VST2HostedPlugin.h"

#include "tools/host/HostRunLoop.h"

#include <cstdint>
#include <cstring>

namespace sheercut_host {

namespace {

// The instance being created: the plug-in may call the host before its AEffect is known.
thread_local VST2HostedPlugin* tCreating = nullptr;

constexpr const char* kHostProductString = "Sheercut Host";
constexpr const char* kHostVendorString = "Kestrune";

// The editor's idle call, as often as the framework's editor timer ticks.
constexpr int kEditorIdlePeriodMs = 20;
// The window's size for a plug-in that tells its editor's size only once it is open.
constexpr int kProvisionalEditorW = 400;
constexpr int kProvisionalEditorH = 300;

} // namespace

VstIntPtr VST2HostedPlugin::HostCallback(AEffect* pEffect, int opcode, int index, VstIntPtr value, void* pData,
                                         float opt)
{
  // The user field is set only after VSTPluginMain returns, so calls made during creation reach
  // the instance through tCreating; being thread_local, that pointer is not shared with instances
  // created on other threads.
  VST2HostedPlugin* pSelf = pEffect && pEffect->user ? static_cast<VST2HostedPlugin*>(pEffect->user) : tCreating;
  // The version is answered even when no instance is known yet.
  if (opcode == audioMasterVersion)
    return kVstVersion;
  return pSelf ? pSelf->OnHostCall(opcode, index, value, pData, opt) : 0;
}

VstIntPtr VST2HostedPlugin::OnHostCall(int opcode, int index, VstIntPtr value, void* pData, float opt)
{
  (void) value;
  switch (opcode)
  {
    case audioMasterAutomate:
      // Every automate call is recorded, editor or not, with the value in opt as the normalised
      // float.
      mAutomation.emplace_back(index, opt);
      // While the editor is shown, a change the plug-in reports comes from it.
      if (mEditorOpen && mEditorContext.onParamFromEditor && index >= 0 && index < NParams())
        mEditorContext.onParamFromEditor(index);
      return 0;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
      // The gesture around the editor's changes (no value of its own).
      if (mEditorOpen && mEditorContext.onGestureFromEditor && index >= 0 && index < NParams())
        mEditorContext.onGestureFromEditor(index, opcode == audioMasterBeginEdit);
      return 0;
    case audioMasterSizeWindow:
      // The plug-in passes the width in index and the height in value.
      return ResizeEditorWindow(index, static_cast<int>(value));
    case audioMasterCanDo:
      // Only "sizeWindow" is claimed; every other capability is answered with 0.
      return pData && std::strcmp(static_cast<const char*>(pData), "sizeWindow") == 0 ? 1 : 0;
    case audioMasterGetProductString:
      std::strncpy(static_cast<char*>(pData), kHostProductString, kVstMaxProductStrLen - 1);
      return 1;
    case audioMasterGetVendorString:
      std::strncpy(static_cast<char*>(pData), kHostVendorString, kVstMaxVendorStrLen - 1);
      return 1;
    case audioMasterGetVendorVersion:
      return 1000;
    case audioMasterGetCurrentProcessLevel:
      // Reflects the last SetOffline call.
      return mOffline ? kVstProcessLevelOffline : kVstProcessLevelRealtime;
    case audioMasterGetTime:
      // A pointer to this instance's own time info, kept up to date by SetTransport and Process; 0
      // tells the plug-in there is no time info while the tempo is not positive.
      return mHasTransport ? reinterpret_cast<VstIntPtr>(&mTimeInfo) : 0;
    case iplug::vst2::kAudioMasterIOChanged:
      // These requests are only counted; returning 1 accepts them.
      ++mIOChangedCalls;
      return 1;
    case iplug::vst2::kAudioMasterNeedIdle:
      ++mNeedIdleCalls;
      return 1;
    case iplug::vst2::kAudioMasterUpdateDisplay:
      ++mUpdateDisplayCalls;
      return 0;
    default:
      return 0;
  }
}

VST2HostedPlugin::VST2HostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error)
: mModule(std::move(pModule))
{
  tCreating = this;
  // VSTPluginMain may call HostCallback before it returns, which is why tCreating is set only
  // around this call.
  AEffect* pEffect = mModule->GetVST2Main()(HostCallback);
  tCreating = nullptr;
  // The magic check rejects a returned pointer that is not a VST2 effect; mEffect then stays null,
  // and the destructor does nothing.
  if (!pEffect || pEffect->magic != kEffectMagic)
  {
    error = "VSTPluginMain returned no effect";
    return;
  }
  mEffect = pEffect;
  // Set before effOpen so that calls the plug-in makes while opening already find this instance.
  mEffect->user = this;
  Dispatch(effOpen);
}

VST2HostedPlugin::~VST2HostedPlugin()
{
  if (!mEffect)
    return;
  // The editor goes first, since its idle timer calls into the effect, then processing stops, and
  // only then is the effect closed.
  CloseEditor();
  Deactivate();
  Dispatch(effClose);
}

VstIntPtr VST2HostedPlugin::Dispatch(int opcode, int index, VstIntPtr value, void* pData, float opt) const
{
  // Every call through here needs mEffect; the methods that can run without an effect check it
  // themselves.
  return mEffect->dispatcher(mEffect, opcode, index, value, pData, opt);
}

int VST2HostedPlugin::NParams() const
{
  return mEffect ? mEffect->numParams : 0;
}

bool VST2HostedPlugin::GetParamInfo(int paramIdx, HostedParamInfo& info) const
{
  if (paramIdx < 0 || paramIdx >= NParams())
    return false;
  // A generous buffer, as hosts give: the interface's own limit is too short for most names.
  char text[256] = {};
  // Reset first so nothing from an earlier call stays; hasRange stays false, marking the value as
  // normalised.
  info = HostedParamInfo();
  Dispatch(effGetParamName, paramIdx, 0, text);
  info.name = text;
  // Cleared between the calls so that a plug-in that writes no label leaves the unit empty rather
  // than repeating the name.
  std::memset(text, 0, sizeof(text));
  Dispatch(effGetParamLabel, paramIdx, 0, text);
  info.unit = text;
  // Only an answer of exactly 1 counts as automatable.
  info.automatable = Dispatch(effCanBeAutomated, paramIdx) == 1;
  return true;
}

double VST2HostedPlugin::GetParamValue(int paramIdx) const
{
  return mEffect->getParameter(mEffect, paramIdx);
}

std::string VST2HostedPlugin::GetParamText(int paramIdx) const
{
  char text[256] = {};
  Dispatch(effGetParamDisplay, paramIdx, 0, text);
  return text;
}

bool VST2HostedPlugin::SetParamValue(int paramIdx, double value)
{
  if (paramIdx < 0 || paramIdx >= NParams())
    return false;
  // The value reaches the plug-in at once, narrowed to the float that VST2 carries.
  mEffect->setParameter(mEffect, paramIdx, static_cast<float>(value));
  return true;
}

bool VST2HostedPlugin::SetParamText(int paramIdx, const std::string& text)
{
  // The plug-in takes a writable char pointer, so the text is copied into a buffer of its own with
  // a terminator.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return Dispatch(effString2Parameter, paramIdx, 0, buffer.data()) == 1;
}

bool VST2HostedPlugin::Activate(double sampleRate, int maxBlockSize)
{
  // A second Activate while resumed is refused instead of resending the setup.
  if (mResumed || maxBlockSize <= 0)
    return false;
  // The rate and block size go first, then the effect is switched on and told processing starts;
  // Deactivate undoes the last two steps in reverse.
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, maxBlockSize);
  Dispatch(effMainsChanged, 0, 1);
  Dispatch(effStartProcess);
  mResumed = true;
  return true;
}

void VST2HostedPlugin::Deactivate()
{
  if (!mResumed)
    return;
  Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
  mResumed = false;
}

bool VST2HostedPlugin::SetOffline(bool offline)
{
  // Only stored; the plug-in learns it when it asks for the process level.
  mOffline = offline;
  return true;
}

bool VST2HostedPlugin::SetBypass(bool bypassed)
{
  return Dispatch(iplug::vst2::kEffSetBypass, 0, bypassed ? 1 : 0) == 1;
}

void VST2HostedPlugin::SetTransport(double tempo, bool playing)
{
  mHasTransport = tempo > 0.0;
  // Resetting the whole struct also restarts samplePos at 0; the time signature is always 4/4.
  mTimeInfo = VstTimeInfo{};
  mTimeInfo.tempo = tempo;
  mTimeInfo.timeSigNumerator = 4;
  mTimeInfo.timeSigDenominator = 4;
  mTimeInfo.flags = kVstTempoValid | kVstTimeSigValid | (playing ? kVstTransportPlaying : 0);
}

bool VST2HostedPlugin::Process(float** inputs, float** outputs, int nFrames)
{
  if (!mResumed || nFrames <= 0)
    return false;
  mEffect->processReplacing(mEffect, inputs, outputs, nFrames);
  // The position advances by each block, so after two blocks of 512 samplePos is 1024.
  mTimeInfo.samplePos += nFrames;
  return true;
}

bool VST2HostedPlugin::Process(double** inputs, double** outputs, int nFrames)
{
  // Refused when the plug-in has no 64-bit processing routine.
  if (!mResumed || nFrames <= 0 || !mEffect->processDoubleReplacing)
    return false;
  mEffect->processDoubleReplacing(mEffect, inputs, outputs, nFrames);
  mTimeInfo.samplePos += nFrames;
  return true;
}

bool VST2HostedPlugin::GetChunk(bool isBank, std::vector<unsigned char>& data) const
{
  void* pChunk = nullptr;
  // Index 1 asks for the current program's chunk and 0 for the bank's; the plug-in keeps ownership
  // of the memory it points pChunk at, so its bytes are copied.
  const VstIntPtr size = Dispatch(effGetChunk, isBank ? 0 : 1, 0, &pChunk);
  if (size <= 0 || !pChunk)
    return false;
  const auto* pBytes = static_cast<const unsigned char*>(pChunk);
  data.assign(pBytes, pBytes + size);
  return true;
}

VstIntPtr VST2HostedPlugin::SetChunk(bool isBank, const std::vector<unsigned char>& data) const
{
  std::vector<unsigned char> copy = data; // the plug-in may keep reading while the host owns it
  // An empty state is passed as a null pointer with size 0.
  return Dispatch(effSetChunk, isBank ? 0 : 1, static_cast<VstIntPtr>(copy.size()), copy.empty() ? nullptr : copy.data());
}

bool VST2HostedPlugin::SaveState(std::vector<unsigned char>& data)
{
  // Saving and loading both use the program chunk, not the bank.
  return GetChunk(false, data);
}

bool VST2HostedPlugin::LoadState(const std::vector<unsigned char>& data)
{
  return SetChunk(false, data) == 1;
}

int VST2HostedPlugin::GetLatency()
{
  // Read from the effect at each call, so a value the plug-in changed while active is seen.
  return mEffect ? mEffect->initialDelay : 0;
}

void VST2HostedPlugin::Idle()
{
  // Thread messages are delivered before the plug-in's own idle call.
  DispatchThreadMessages();
  Dispatch(iplug::vst2::kEffIdle);
}

bool VST2HostedPlugin::HasEditor()
{
  return mEffect && (mEffect->flags & effFlagsHasEditor);
}

bool VST2HostedPlugin::GetEditorRect(int& w, int& h) const
{
  ERect* pRect = nullptr;
  Dispatch(effEditGetRect, 0, 0, &pRect);
  // The rect belongs to the plug-in; an empty or inverted rect counts as no size and leaves w and
  // h untouched.
  if (!pRect || pRect->right <= pRect->left || pRect->bottom <= pRect->top)
    return false;
  w = pRect->right - pRect->left;
  h = pRect->bottom - pRect->top;
  return true;
}

bool VST2HostedPlugin::CreateEditor(const HostEditorContext& context, int& w, int& h)
{
  // Refused without an editor, with one already created, or without a run loop for the idle timer.
  if (!HasEditor() || mEditorCreated || !context.pLoop)
    return false;
  // Some plug-ins know their size only once the editor is open: the window starts with a size of
  // the host's and follows the plug-in's after the open.
  if (!GetEditorRect(mEditorW, mEditorH))
  {
    mEditorW = kProvisionalEditorW;
    mEditorH = kProvisionalEditorH;
  }
  mEditorContext = context;
  mEditorCreated = true;
  w = mEditorW;
  h = mEditorH;
  return true;
}

bool VST2HostedPlugin::AttachEditor(unsigned long parentWindow)
{
  if (!mEditorCreated || mEditorOpen || parentWindow == 0)
    return false;
  // The X11 window id is handed to the plug-in as the parent pointer.
  void* pParent = reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow));
  if (Dispatch(effEditOpen, 0, 0, pParent) == 0)
    return false;
  // Set before the size check; from here the plug-in's automate and gesture calls reach the editor
  // callbacks.
  mEditorOpen = true;
  int w = 0;
  int h = 0;
  // The plug-in's size after opening wins over the provisional one when the two differ.
  if (GetEditorRect(w, h) && (w != mEditorW || h != mEditorH))
    ResizeEditorWindow(w, h);
  // The lambda captures this, so the timer must leave the loop before the object goes, which
  // CloseEditor does and the destructor calls it.
  mEditorTimer = mEditorContext.pLoop->AddTimer(kEditorIdlePeriodMs, [this]() { Dispatch(effEditIdle); });
  return true;
}

void VST2HostedPlugin::CloseEditor()
{
  if (!mEditorCreated)
    return;
  // The timer leaves the loop before effEditClose, so no effEditIdle reaches a closed editor.
  if (mEditorTimer)
    mEditorContext.pLoop->Remove(mEditorTimer);
  mEditorTimer = 0;
  if (mEditorOpen)
    Dispatch(effEditClose);
  mEditorOpen = false;
  mEditorCreated = false;
  // Clearing the context drops the host's callbacks and the loop pointer, so a later CreateEditor
  // starts fresh.
  mEditorContext = HostEditorContext();
}

VstIntPtr VST2HostedPlugin::ResizeEditorWindow(int w, int h)
{
  // Asked during effEditOpen too, by plug-ins that size their editor while opening it.
  if (!mEditorCreated || w <= 0 || h <= 0 || !mEditorContext.resizeWindow || !mEditorContext.resizeWindow(w, h))
    return 0;
  // The new size is kept only when the host's window accepted it; the 1 or 0 returned is the
  // answer VST2 expects.
  mEditorW = w;
  mEditorH = h;
  return 1;
}

} // namespace sheercut_host
