#include "ui/SheercutEditor.h"

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/ITextControl.h"
#if defined(_WIN32)
#include "platform/iplug/IPlugModule.h"
#include "platform/iplug/graphics/win32/IGraphicsWin.h"
#else
#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#endif
#include "plugin/Sheercut.h"
#include "plugin/SheercutClipResponse.h"
#include "resources/EmbeddedResources.h"
#include "ui/PresetMenu.h"
#include "ui/SheercutEditorFactory.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/PluginMenu.h"
#include "ui/displays/SpectrumDisplay.h"

#include <cmath>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// The GUI scale of an entry of the plug-in menu's "GUI scale" submenu: the first the smallest
// scale, the next seven 1.25 to 2.75 in steps of a quarter, the ninth the largest; any other the
// default.
double GuiScaleForMenuEntry(const IParam& scale, int entry)
{
  if (entry == 0)
    return scale.GetMin();
  if (entry >= 1 && entry <= 7)
    return 1.0 + 0.25 * entry;
  if (entry == 8)
    return scale.GetMax();
  return scale.GetDefault();
}

} // namespace

std::unique_ptr<ISheercutEditor> MakeSheercutEditor(Sheercut& plug)
{
  return std::make_unique<SheercutEditor>(plug, true);
}

std::unique_ptr<ISheercutEditor> MakeHeadlessSheercutEditor(Sheercut& plug)
{
  return std::make_unique<SheercutEditor>(plug, false);
}

SheercutEditor::SheercutEditor(Sheercut& plug, bool withWindow)
: mPlug(plug)
, mWithWindow(withWindow)
{
  mPlug.mMakeGraphicsFunc = [this]() { return MakeGraphics(); };
  mPlug.mLayoutFunc = [this](IGraphics* pGraphics) { BuildLayout(pGraphics); };
  mPlug.mMessageBoxFunc = [this](const char* pText, const char* pTitle) {
    if (IGraphics* pGraphics = mPlug.GetUI())
      pGraphics->ShowMessageBox(pText, pTitle, kMB_OK);
  };
}

SheercutEditor::~SheercutEditor()
{
  mPlug.mMakeGraphicsFunc = nullptr;
  mPlug.mLayoutFunc = nullptr;
  mPlug.mMessageBoxFunc = nullptr;
}

IGraphics* SheercutEditor::MakeGraphics()
{
  const float scale = static_cast<float>(mPlug.mGuiScale);
  IGraphics* pGraphics = nullptr;
  if (!mWithWindow)
    pGraphics = new IGraphics(mPlug, mPlug.mEditorWidth, mPlug.mEditorHeight, scale);
  else
  {
#if defined(_WIN32)
    // Windows: the window class and the fonts and pictures belong to the module DllMain named.
    auto* pWin = new IGraphicsWin(mPlug, mPlug.mEditorWidth, mPlug.mEditorHeight, scale);
    pWin->SetWinModuleHandle(GetModuleInstance());
    pGraphics = pWin;
#else
    pGraphics = new IGraphicsLinux(mPlug, mPlug.mEditorWidth, mPlug.mEditorHeight, scale);
#endif
  }
  EmbeddedResources::Install(*pGraphics);
  return pGraphics;
}

void SheercutEditor::UpdateGUI()
{
  IGraphics* pGraphics = mPlug.GetUI();
  if (!pGraphics || !mLayoutDone || pGraphics->NControls() == 0)
    return;
  // The next idle tick applies the tooltip switch again.
  mPlug.mTooltipsChanged = true;
  UpdateGroups(*pGraphics);
  UpdateDisplaySettings(*pGraphics);
  UpdateSpectrumSettings(*pGraphics);
}

void SheercutEditor::OnAction(int action)
{
  IGraphics* pGraphics = mPlug.GetUI();
  if (!pGraphics)
    return;
  IGraphics& g = *pGraphics;
  switch (action)
  {
    case kActionLoadPreset:
      // A cancelled dialog leaves the chosen file empty: nothing is loaded. A file that is no
      // preset of this plug-in (a dropped picture, a damaged file) is refused before the load,
      // which would first return the preset parameters to their defaults.
      if (const char* pPath = GetPresetMenuChosenFile(g))
        if (mPlug.IsPresetFile(pPath))
          mPlug.LoadPresetFile(pPath);
      break;
    case kActionSavePreset:
      if (const char* pPath = GetPresetMenuChosenFile(g))
        mPlug.SavePresetFile(pPath);
      break;
    case kActionSaveDefaultPreset:
      mPlug.SaveDefaultPresetFile();
      break;
    case kActionRescanPresets:
      mPlug.RescanPresets();
      break;
    case kActionGuiScaleFromWindow:
      // The window already has this scale: the parameter follows it, and no resize is asked for.
      // The host's screen scaling is the host's, never stored. The scales are single precision (1.37
      // is 1.3700000047 as a float, and the host's factor divided out rounds again): a window opened
      // at the parameter's own scale is no change, and the host hears nothing it would take for an
      // edit of the project.
      if (std::fabs(g.GetEditorScale() - static_cast<float>(mPlug.GetParam(kGUIScale)->Value())) > 1e-5f)
      {
        mPlug.mGuiScale = g.GetEditorScale();
        mPlug.SetParamAndInform(kGUIScale, mPlug.mGuiScale);
      }
      break;
    case kActionGuiScaleFromMenu:
    {
      const auto* pMenu = dynamic_cast<const ISBInfoMenuKS*>(g.GetControlWithTag(kCtrlTagPluginMenu));
      if (pMenu && pMenu->GetChosenSubmenuIdx() >= 0)
        mPlug.SetGuiScaleAndResize(GuiScaleForMenuEntry(*mPlug.GetParam(kGUIScale), pMenu->GetChosenSubmenuIdx()));
      break;
    }
    case kActionClipResponseLoad:
    case kActionClipResponseSave:
    {
      // Without an edited stage no dialog opens.
      if (GetEditedClipResponseBase(mPlug.mEnableMB, mPlug.mActiveBand) < 0)
        break;
      const std::string path =
        PromptForClipResponseFile(g, action == kActionClipResponseLoad ? kFileOpen : kFileSave);
      if (!path.empty() && DoClipResponseAction(&mPlug, action, path.c_str()))
        mPlug.UpdateGUI();
      break;
    }
    case kActionClipResponseLoadListed:
      if (DoClipResponseAction(&mPlug, action))
        mPlug.UpdateGUI();
      break;
    default:
      break;
  }
}

const char* SheercutEditor::GetPresetMenuChosenFile(IGraphics& g) const
{
  const auto* pMenu = dynamic_cast<const SheercutPresetMenu*>(g.GetControlWithTag(kCtrlTagPresetMenu));
  return pMenu && pMenu->GetChosenFile().GetLength() > 0 ? pMenu->GetChosenFile().Get() : nullptr;
}

std::string SheercutEditor::PromptForClipResponseFile(IGraphics& g, EFileAction action) const
{
  WDL_String fileName;
  WDL_String folder(mPlug.GetDataPath());
  if (!g.PromptForFile(fileName, folder, action, "clp"))
    return std::string();
  return fileName.Get();
}

void SheercutEditor::SetControlText(int ctrlTag, const char* pText)
{
  IGraphics* pGraphics = mPlug.GetUI();
  if (auto* pControl = pGraphics ? dynamic_cast<ITextControl*>(pGraphics->GetControlWithTag(ctrlTag)) : nullptr)
    pControl->SetStr(pText);
}

void SheercutEditor::ResendControlsOfParam(int paramIdx)
{
  if (IGraphics* pGraphics = mPlug.GetUI())
    pGraphics->ForControlWithParam(paramIdx, [](IControl* pControl) { pControl->SetDirty(true, kNoValIdx); });
}

// Idle ----------------------------------------------------------------------------------------------

void SheercutEditor::OnIdle()
{
  IGraphics* pGraphics = mPlug.GetUI();
  if (!pGraphics)
    return;
  IGraphics& g = *pGraphics;

  // A regrouping asked for since the last tick, wherever it was asked.
  if (mPlug.TakeGUIUpdateRequest())
    UpdateGUI();

  // The scale and the tooltip switch wait while a popup menu is open.
  const bool menuOpen = g.IsPopupMenuOpen();
  if (mPlug.mGuiScaleChanged && !menuOpen)
  {
    mPlug.mGuiScaleChanged = false;
    g.Resize(mPlug.mEditorWidth, mPlug.mEditorHeight, static_cast<float>(mPlug.mGuiScale), true);
  }
  if (mPlug.mTooltipsChanged && !menuOpen)
  {
    mPlug.mTooltipsChanged = false;
    g.EnableTooltips(mPlug.mShowTooltips > 0);
    g.UpdateTooltips();
  }

  // The preset box follows a name that a file load or a host's state gave the preset.
  if (auto* pPresets = dynamic_cast<SheercutPresetMenu*>(g.GetControlWithTag(kCtrlTagPresetMenu)))
    if (pPresets->NameChanged())
      pPresets->SetDirty(false);

  if (mPlug.mShowAboutRequest)
  {
    mPlug.mShowAboutRequest = false;
    mPlug.ShowAbout();
  }

  ServeUpdateChecks();
  ShowUpdateAvailability(g);
  // While the host keeps the window hidden nothing shows: the displays and readouts wait (the
  // audio engine's packets in their queues) and follow again at the first tick it shows.
  if (!g.IsWindowShowing())
    return;
  DeliverDisplayPackets();
  mPlug.UpdateReadouts();
  FeedMeters(g);
  FeedPeakDisplay(g);
  AnimateSpectrum(g);
  FeedClipDisplays(g);
}

void SheercutEditor::ServeUpdateChecks()
{
  // A check that finished since the last tick: the automatic one shows nothing, the manual one
  // its message box.
  int code = kVersionCheckNoHandle;
  bool manual = false;
  if (mPlug.ServeUpdateCheck(code, manual))
    gUpdateAvailable = code == kVersionCheckUpdate;

  // Once per process, in the first instance whose editor is open with the setting on.
  if (mPlug.mAutoUpdateCheck > 0 && !gAutoUpdateCheckDone && !mPlug.IsUpdateCheckBusy()
      && !gAutoUpdateCheckDone.exchange(true))
    mPlug.StartUpdateCheck(mPlug.GetPluginName(), false);

  // A request waits while a check runs.
  if (mPlug.mUpdateCheckRequest && !mPlug.IsUpdateCheckBusy())
  {
    mPlug.mUpdateCheckRequest = false;
    mPlug.StartUpdateCheck(mPlug.GetPluginName(), true);
  }
}

void SheercutEditor::ShowUpdateAvailability(IGraphics& g)
{
  IControl* pIcon = g.GetControlWithTag(kCtrlTagUpdateIcon);
  if (!dynamic_cast<IBUpdateControlKS*>(pIcon))
    return;
  const bool available = gUpdateAvailable;
  const double value = pIcon->GetValue();
  if ((value == 0.0 && available) || (value == 1.0 && !available))
  {
    pIcon->SetValue(available ? 1.0 : 0.0);
    pIcon->SetDirty(true);
  }
}

namespace {

// Hands every waiting packet of a sender to the control its tag names; a packet for a control
// the editor does not hold is dropped.
template <class Sender>
void DeliverPackets(Sheercut& plug, Sender& sender)
{
  while (sender.PopData())
  {
    const auto& packet = sender.GetTransferData();
    plug.SendControlMsgFromDelegate(packet.ctrlTag, 0, static_cast<int>(sizeof(packet)), &packet);
  }
}

} // namespace

void SheercutEditor::DeliverDisplayPackets()
{
  DeliverPackets(mPlug, mPlug.mPeakDisplaySender);
  DeliverPackets(mPlug, mPlug.mSpectrumSender);
}

void SheercutEditor::AnimateSpectrum(IGraphics& g)
{
  // The spectrum analyses and draws its curves while display animations are on; off, both curves
  // freeze and hide (the audio engine sends no packets then).
  auto* pSpectrum = dynamic_cast<SpectrumDisplayKS*>(g.GetControlWithTag(kCtrlTagSpectrum));
  if (!pSpectrum)
    return;
  const bool animate = mPlug.mDisableDisplayAnimations == 0;
  for (bool& enabled : pSpectrum->mChannelEnabled)
    if (enabled != animate)
    {
      enabled = animate;
      pSpectrum->SetDirty(false);
    }
}
