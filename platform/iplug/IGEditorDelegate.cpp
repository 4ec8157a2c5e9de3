#include "platform/iplug/IGEditorDelegate.h"

// The graphics is reached only through its virtual functions here, so this library does not link
// the drawing back end; the graphics library does.
#include "platform/iplug/graphics/IGraphics.h"

namespace iplug {

IGEditorDelegate::~IGEditorDelegate()
{
  delete mGraphics;
  mGraphics = nullptr;
}

void IGEditorDelegate::CreateGraphics()
{
  if (!mGraphics && mMakeGraphicsFunc)
    mGraphics = mMakeGraphicsFunc();
}

void IGEditorDelegate::LayoutUI(igraphics::IGraphics* pGraphics)
{
  if (pGraphics && mLayoutFunc)
    mLayoutFunc(pGraphics);
}

void* IGEditorDelegate::OpenWindow(void* pParent)
{
  CreateGraphics();
  if (!mGraphics)
    return nullptr;
  void* pWindow = mGraphics->OpenWindow(pParent);
  LayoutUI(mGraphics);
  OnUIOpen();
  return pWindow;
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics)
    return;
  OnUIClose();
  mGraphics->CloseWindow();
  igraphics::IGraphics* pGraphics = mGraphics;
  mGraphics = nullptr;
  delete pGraphics;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mGraphics)
    return;
  const IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return;
  mGraphics->OnParamValueFromDelegate(paramIdx, normalized ? value : pParam->ToNormalized(value));
}

void IGEditorDelegate::SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* pData)
{
  if (mGraphics)
    mGraphics->OnControlMsgFromDelegate(ctrlTag, msgTag, dataSize, pData);
}

void IGEditorDelegate::SendControlValueFromDelegate(int ctrlTag, double normalizedValue)
{
  if (mGraphics)
    mGraphics->OnControlValueFromDelegate(ctrlTag, normalizedValue);
}

} // namespace iplug
