/*
 * Holds the editor's graphics object and forwards window, size, event and value calls to it
 * through mGraphicsLink. The graphics object is made on demand by mMakeGraphicsFunc on the first
 * open or size query. It is destroyed on close or in the destructor. While it or the link is
 * missing, the forwarding calls do nothing, return false or return -1.
 */
#include "platform/iplug/IGEditorDelegate.h"

namespace iplug {

IGEditorDelegate::~IGEditorDelegate()
{
  if (mGraphics && mGraphicsLink)
    mGraphicsLink->destroy(mGraphics);
  mGraphics = nullptr;
}

void IGEditorDelegate::CreateGraphics()
{
  // An existing graphics object is kept, so repeated size queries and a following open all use the
  // same one.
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
  if (!mGraphics || !mGraphicsLink)
    return nullptr;
  void* pWindow = mGraphicsLink->openWindow(mGraphics, pParent);
  // mWindowOpen gates OnEditorTimer, so timer ticks reach the graphics only after a window was
  // really made.
  mWindowOpen = pWindow != nullptr;
  LayoutUI(mGraphics);
  OnUIOpen();
  return pWindow;
}

void* IGEditorDelegate::OpenWindowInHost(void* pParent)
{
  void* pWindow = OpenWindow(pParent);
  // A failed open has still run LayoutUI and OnUIOpen and left graphics allocated. CloseWindow
  // pairs that with OnUIClose and frees them, so the next open starts fresh.
  if (!pWindow)
    CloseWindow();
  return pWindow;
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics || !mGraphicsLink)
    return;
  // The handler runs while the window and graphics still exist.
  OnUIClose();
  mGraphicsLink->closeWindow(mGraphics);
  mWindowOpen = false;
  igraphics::IGraphics* pGraphics = mGraphics;
  // The member is cleared before destroy, so any call reaching this delegate during destroy finds
  // no graphics.
  mGraphics = nullptr;
  mGraphicsLink->destroy(pGraphics);
}

bool IGEditorDelegate::GetEditorSize(int& w, int& h)
{
  // Creating the graphics here lets a host ask for the size before any window is opened.
  CreateGraphics();
  if (!mGraphics || !mGraphicsLink)
    return false;
  mGraphicsLink->windowSize(mGraphics, w, h);
  return true;
}

int IGEditorDelegate::GetEditorEventFD() const
{
  return mGraphics && mGraphicsLink ? mGraphicsLink->eventFD(mGraphics) : -1;
}

void IGEditorDelegate::ProcessEditorEvents()
{
  if (mGraphics && mGraphicsLink)
    mGraphicsLink->processEvents(mGraphics);
}

void IGEditorDelegate::OnEditorTimer()
{
  if (mWindowOpen && mGraphics && mGraphicsLink)
    mGraphicsLink->timerTick(mGraphics);
}

void IGEditorDelegate::SetEditorSizeFromHost(int w, int h)
{
  if (mGraphics && mGraphicsLink)
    mGraphicsLink->sizeFromHost(mGraphics, w, h);
}

void IGEditorDelegate::SetEditorScaleFromHost(float scale)
{
  // Zero or negative scales are ignored.
  if (mGraphics && mGraphicsLink && scale > 0.f)
    mGraphicsLink->scaleFromHost(mGraphics, scale);
}

bool IGEditorDelegate::GetEditorSizeLimits(EditorSizeLimits& limits)
{
  CreateGraphics();
  if (!mGraphics || !mGraphicsLink)
    return false;
  mGraphicsLink->sizeLimits(mGraphics, limits);
  return true;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mGraphics || !mGraphicsLink)
    return;
  const IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return;
  // The link always receives a normalized value; plain values are converted through the parameter
  // first.
  mGraphicsLink->paramValue(mGraphics, paramIdx, normalized ? value : pParam->ToNormalized(value));
}

void IGEditorDelegate::SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* pData)
{
  if (mGraphics && mGraphicsLink)
    mGraphicsLink->controlMsg(mGraphics, ctrlTag, msgTag, dataSize, pData);
}

void IGEditorDelegate::SendControlValueFromDelegate(int ctrlTag, double normalizedValue)
{
  if (mGraphics && mGraphicsLink)
    mGraphicsLink->controlValue(mGraphics, ctrlTag, normalizedValue);
}

} // namespace iplug
