/*
 * Builds the delegate's parameter list and gives the base behaviour for resets and for values the
 * editor sends. Negative counts give an empty list.
 */
#include "platform/iplug/IEditorDelegate.h"

namespace iplug {

IEditorDelegate::IEditorDelegate(int nParams)
{
  mParams.reserve(static_cast<size_t>(nParams > 0 ? nParams : 0));
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

void IEditorDelegate::OnParamReset(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
  {
    // Reset happens outside any audio block, so no sample offset applies.
    OnParamChange(i, source, -1);
    OnParamChangeUI(i, source);
  }
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  if (IParam* pParam = GetParam(paramIdx))
  {
    // The value is stored first, so OnParamChange reads the new value.
    pParam->SetNormalized(normalizedValue);
    OnParamChange(paramIdx, kUI, -1);
  }
}

void IEditorDelegate::SendCurrentParamValuesFromDelegate()
{
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

} // namespace iplug
