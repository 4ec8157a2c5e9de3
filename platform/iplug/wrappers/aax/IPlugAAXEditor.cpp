/*
 * Binds the host's editor object to its IPlugAAX instance: Initialize sets the instance, view
 * creation opens the plug-in's window in the host's parent, and deletion closes it. mViewOpen
 * records whether this object opened the window, so only such a window is closed.
 */
#include "platform/iplug/wrappers/aax/IPlugAAXEditor.h"

#include "platform/iplug/wrappers/aax/IPlugAAX.h"

namespace iplug {

// Destruction closes any view still open.
IPlugAAXEditor::~IPlugAAXEditor() { Uninitialize(); }

AAX_Result IPlugAAXEditor::Initialize(AAX_IEffectParameters* pEffectParameters)
{
  // The host pairs the editor with an effect-parameters object of this deliverable.
  mPlug = dynamic_cast<IPlugAAX*>(pEffectParameters);
  // Any other effect-parameters type is refused and leaves mPlug null.
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAXEditor::Uninitialize()
{
  DeleteViewContents();
  mPlug = nullptr;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAXEditor::GetViewSize(int32_t* pWidth, int32_t* pHeight) const
{
  if (!mPlug || !pWidth || !pHeight)
    return AAX_ERROR_NULL_OBJECT;
  int w = 0, h = 0;
  // A missing or non-positive editor size falls back to the configured size.
  if (mPlug->OffersEditor() && mPlug->GetEditorSize(w, h) && w > 0 && h > 0)
  {
    *pWidth = w;
    *pHeight = h;
  }
  else
  {
    *pWidth = mPlug->GetEditorViewWidth();
    *pHeight = mPlug->GetEditorViewHeight();
  }
  return AAX_SUCCESS;
}

AAX_Result IPlugAAXEditor::CreateViewContents(void* pNativeParent)
{
  // Also refused while the plug-in's editor is already open.
  if (!mPlug || !pNativeParent || !mPlug->OffersEditor() || mViewOpen || mPlug->IsEditorOpen())
    return AAX_ERROR_NULL_OBJECT;
  mViewOpen = mPlug->OpenWindowInHost(pNativeParent) != nullptr;
  return mViewOpen ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAXEditor::DeleteViewContents()
{
  // Only a window this object opened and that is still open is closed; the flag is cleared either
  // way.
  if (mViewOpen && mPlug && mPlug->IsEditorOpen())
    mPlug->CloseWindow();
  mViewOpen = false;
  return AAX_SUCCESS;
}

} // namespace iplug
