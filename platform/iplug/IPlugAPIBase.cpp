#include "platform/iplug/IPlugAPIBase.h"

namespace iplug {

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
    return pParam->Constrain(value) == pParam->Value();
  pParam->Set(value);
  OnParamChange(paramIdx, kHost, sampleOffset);
  return true;
}

} // namespace iplug
