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

} // namespace iplug
