#include "plugin/Sheercut.h"

void Sheercut::SetParamAndInform(int paramIdx, double value)
{
  iplug::IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return;
  // The value the parameter would take (range, steps); no change, no news for the host.
  const double normalized = pParam->ToNormalized(value);
  if (pParam->FromNormalized(normalized) == pParam->Value())
    return;
  SetParameterValue(paramIdx, normalized);
  SendParameterValueFromDelegate(paramIdx, pParam->Value(), false);
}
