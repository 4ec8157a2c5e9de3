// IPlugVST3 as the edit controller: the parameter list (the plug-in's parameters, then the host
// bypass), values and their texts, the component handler and the run loop it may offer.

#include "platform/iplug/wrappers/ParamText.h"
#include "platform/iplug/wrappers/vst3/IPlugVST3.h"
#include "platform/iplug/wrappers/vst3/IPlugVST3View.h"
#include "platform/iplug/wrappers/vst3/VST3Text.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {

namespace {

constexpr const char* kBypassOffText = "Off";
constexpr const char* kBypassOnText = "On";

// Hands the conversion the String128's full 128-unit capacity.
void SetText(String128 dest, const char* text)
{
  vst3text::Utf8ToUtf16(text, dest, 128);
}

} // namespace

// The struct is zeroed first, so fields not set here, such as units, stay empty. A step count of 1
// makes the bypass a two-state switch, and kIsBypass lets the host tie its own bypass button to
// it.
void IPlugVST3BypassParameter::GetInfo(ParameterInfo& info)
{
  std::memset(&info, 0, sizeof(info));
  info.id = kID;
  SetText(info.title, kTitle);
  SetText(info.shortTitle, kTitle);
  info.stepCount = 1;
  info.defaultNormalizedValue = 0.0;
  info.unitId = kRootUnitId;
  info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
}

tresult PLUGIN_API IPlugVST3::setComponentState(IBStream* state)
{
  // The component's setState has already brought the controller's values along.
  (void) state;
  return kResultOk;
}

// The plug-in's parameters keep indices 0 to NParams()-1 and the bypass comes last. For example,
// 10 parameters give a count of 11, with the bypass at index 10.
int32 PLUGIN_API IPlugVST3::getParameterCount()
{
  return NParams() + 1;
}

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
  // The bypass is reported with its own kID. Every other parameter reports its index as its ID,
  // which is why the ID lookups below can use an ID directly as a parameter index.
  if (paramIndex == NParams())
  {
    IPlugVST3BypassParameter::GetInfo(info);
    return kResultOk;
  }
  const IParam* pParam = GetParam(paramIndex);
  if (!pParam)
    return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = static_cast<ParamID>(paramIndex);
  SetText(info.title, pParam->GetName());
  SetText(info.shortTitle, pParam->GetName());
  SetText(info.units, pParam->GetLabel());
  info.stepCount = pParam->NumSteps();
  info.defaultNormalizedValue = pParam->GetDefault(true);
  info.unitId = kRootUnitId;
  int32 flags = 0;
  if (pParam->GetCanAutomate())
    flags |= ParameterInfo::kCanAutomate;
  // Enum parameters are flagged as lists, so a host may offer their texts as a menu instead of a
  // slider.
  if (pParam->Type() == IParam::kTypeEnum)
    flags |= ParameterInfo::kIsList;
  info.flags = flags;
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
  if (!string)
    return kInvalidArgument;
  if (id == IPlugVST3BypassParameter::kID)
  {
    // Anything above one half reads as on: 0.7 gives kBypassOnText and 0.5 gives kBypassOffText.
    SetText(string, valueNormalized > 0.5 ? kBypassOnText : kBypassOffText);
    return kResultOk;
  }
  // An ID that is neither the bypass nor below NParams() is refused before GetParam sees it.
  const IParam* pParam = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!pParam)
    return kInvalidArgument;
  WDL_String text;
  pParam->GetDisplay(valueNormalized, true, text);
  SetText(string, text.Get());
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized)
{
  if (!string)
    return kInvalidArgument;
  const std::string text = vst3text::Utf16ToUtf8(string, 128);
  if (id == IPlugVST3BypassParameter::kID)
  {
    // The exact on and off texts are accepted, and so is any leading number, snapped at one half.
    // For example, "0.8" gives 1.0 and "0.3" gives 0.0. Text with no number at its start is
    // refused with kResultFalse.
    if (text == kBypassOnText || text == kBypassOffText)
    {
      valueNormalized = text == kBypassOnText ? 1.0 : 0.0;
      return kResultOk;
    }
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
      return kResultFalse;
    valueNormalized = number > 0.5 ? 1.0 : 0.0;
    return kResultOk;
  }
  const IParam* pParam = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!pParam)
    return kInvalidArgument;
  double plain = 0.0;
  // ParseParamText yields a plain value, which is then normalized with the parameter's own
  // mapping.
  if (!ParseParamText(*pParam, text.c_str(), &plain))
    return kResultFalse;
  valueNormalized = pParam->ToNormalized(plain);
  return kResultOk;
}

ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
  const IParam* pParam = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  // The bypass and unknown IDs have no IParam, so their values pass through unchanged; for the
  // bypass, plain and normalized are the same 0 or 1.
  return pParam ? pParam->FromHostNormalized(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
  const IParam* pParam = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  return pParam ? pParam->ToNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID id)
{
  OnMainThreadCall();
  if (id == IPlugVST3BypassParameter::kID)
    return mBypassValue;
  const IParam* pParam = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  // The return type has no error slot, so an unknown ID reads as 0.0.
  return pParam ? pParam->GetNormalized() : 0.0;
}

tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID id, ParamValue value)
{
  OnMainThreadCall();
  // NaN is refused before it reaches Snap or FromHostNormalized.
  if (std::isnan(value))
    return kInvalidArgument;
  if (id == IPlugVST3BypassParameter::kID)
  {
    // The processor's bypass follows the host's parameter queue; this is the controller's copy.
    mBypassValue = IPlugVST3BypassParameter::Snap(value);
    AskHostToReadAgainUnlessKept(value, mBypassValue);
    return kResultOk;
  }
  IParam* pParam = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!pParam)
    return kInvalidArgument;
  const double plain = pParam->FromHostNormalized(value);
  // A parameter the host may not automate keeps its stored value whatever the host sends.
  if (!pParam->GetCanAutomate())
  {
    // The value in force stays; a host that showed another one reads the values again.
    if (plain != pParam->Value())
      RequestRestart(kParamValuesChanged);
    return kResultOk;
  }
  // The host sends the same value to the processor side through the parameter queues, where
  // OnParamChange runs; here only the stored value follows, and the editor at its next tick.
  pParam->Set(plain);
  InformEditorOfParamChangeFromHost(static_cast<int>(id));
  // The host's value is compared with the normalized value actually kept. This catches cases where
  // FromHostNormalized rounded it, for example to a step.
  AskHostToReadAgainUnlessKept(value, pParam->ToNormalized(plain));
  return kResultOk;
}

void IPlugVST3::AskHostToReadAgainUnlessKept(ParamValue hostValue, ParamValue keptValue)
{
  // If the two differ by more than kHostNormalizedError, the host is asked to read the values
  // again, so its display follows what was kept.
  if (std::fabs(hostValue - keptValue) > IParam::kHostNormalizedError)
    RequestRestart(kParamValuesChanged);
}

tresult PLUGIN_API IPlugVST3::setComponentHandler(IComponentHandler* handler)
{
  // Passing the handler already held changes nothing, not even its reference count.
  if (handler == mComponentHandler)
    return kResultOk;
  // The new handler is retained before the old one is released; exactly one reference is held on
  // whichever handler is stored.
  if (handler)
    handler->addRef();
  if (mComponentHandler)
    mComponentHandler->release();
  mComponentHandler = handler;

#if SMTG_OS_LINUX
  // The run loop is looked up at most once. If its timer cannot be registered, the reference from
  // queryInterface is released and mRunLoop stays null, so a later handler can try again.
  if (handler && !mRunLoop)
  {
    void* pRunLoop = nullptr;
    if (handler->queryInterface(Linux::IRunLoop::iid, &pRunLoop) == kResultOk && pRunLoop)
    {
      mRunLoop = static_cast<Linux::IRunLoop*>(pRunLoop);
      if (mRunLoop->registerTimer(this, kIdleTimerIntervalMs) != kResultOk)
      {
        mRunLoop->release();
        mRunLoop = nullptr;
      }
    }
  }
#endif
  OnMainThreadCall();
  return kResultOk;
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
  OnMainThreadCall();
  // Views are made only for the editor type, after initialization, and on the main thread.
  if (!name || std::strcmp(name, ViewType::kEditor) != 0 || !mInitialized || !IsMainThread())
    return nullptr;
  if (!OffersEditor())
    return nullptr;
  // One editor per plug-in: a view that is attached keeps it; one that is not is left behind
  // (it refuses every call from now on) for the new one.
  if (mView)
  {
    if (mView->IsAttached())
      return nullptr;
    mView->DetachFromPlug();
  }
  // If allocation fails, null reaches the host, which treats it as no editor, and mView is left
  // null.
  mView = new (std::nothrow) IPlugVST3View(*this);
  return mView;
}

} // namespace iplug
