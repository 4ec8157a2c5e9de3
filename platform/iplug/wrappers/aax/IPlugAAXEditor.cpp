#include "platform/iplug/wrappers/aax/IPlugAAXEditor.h"

#include "platform/iplug/wrappers/aax/IPlugAAX.h"

namespace iplug {

AAX_Result IPlugAAXEditor::Initialize(AAX_IEffectParameters* pEffectParameters)
{
  // The host pairs the editor with an effect-parameters object of this deliverable.
  mPlug = dynamic_cast<IPlugAAX*>(pEffectParameters);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAXEditor::Uninitialize()
{
  mPlug = nullptr;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAXEditor::GetViewSize(int32_t* pWidth, int32_t* pHeight) const
{
  if (!mPlug || !pWidth || !pHeight)
    return AAX_ERROR_NULL_OBJECT;
  *pWidth = mPlug->GetEditorViewWidth();
  *pHeight = mPlug->GetEditorViewHeight();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAXEditor::CreateViewContents(void* pNativeParent)
{
  // No view can be made until the framework has a drawing back end: the host shows none.
  (void) pNativeParent;
  return AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAXEditor::DeleteViewContents()
{
  return AAX_SUCCESS;
}

} // namespace iplug
