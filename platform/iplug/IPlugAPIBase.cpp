#include "platform/iplug/IPlugAPIBase.h"

#include <cmath>

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const Config& config, EAPI api) : IPluginBase(config, api), mParamsForEditor(config.nParams)
{
#if defined(_WIN32)
  mTimer = os::Timer::Start([this]() { OnFrameworkTimer(); }, kIdleTimerIntervalMs);
#endif
}

// The timer stops before the plug-in is gone (its callback runs on this thread, never during this).
IPlugAPIBase::~IPlugAPIBase() = default;

void IPlugAPIBase::SetParameterValue(int paramIdx, double normalizedValue)
{
  IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return;
  pParam->SetNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
}

bool IPlugAPIBase::ApplyHostParameterChange(int paramIdx, double value, int sampleOffset)
{
  IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return true;
  if (!pParam->GetCanAutomate())
    return std::fabs(pParam->ToNormalized(value) - pParam->GetNormalized()) <= kHostCopyError;
  pParam->Set(value);
  OnParamChange(paramIdx, kHost, sampleOffset);
  // The editor learns the value on its own thread, at the next timer tick.
  InformEditorOfParamChangeFromHost(paramIdx);
  return true;
}

void IPlugAPIBase::SendParamChangesFromHostToEditor()
{
  // Taken also while no editor exists, so that a later editor starts from a clean slate (it
  // takes every current value when it opens).
  const bool hasEditor = GetUI() != nullptr;
  mParamsForEditor.Take([this, hasEditor](int paramIdx) {
    if (hasEditor)
      SendParameterValueFromDelegate(paramIdx, GetParam(paramIdx)->GetNormalized(), true);
  });
}

} // namespace iplug
