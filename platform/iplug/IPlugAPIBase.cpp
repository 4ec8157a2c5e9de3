#include "platform/iplug/IPlugAPIBase.h"

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const Config& config, EAPI api) : IPluginBase(config, api)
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

} // namespace iplug
