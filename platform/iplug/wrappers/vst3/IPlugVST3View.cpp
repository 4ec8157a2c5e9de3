// IPlugVST3View: the host's calls on the editor view, turned into the editor delegate's, and the
// host's run loop driving the open editor.

#include "platform/iplug/wrappers/vst3/IPlugVST3View.h"

#include "platform/iplug/wrappers/vst3/IPlugVST3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Steinberg;

namespace iplug {

namespace {

template <class Interface>
bool Is(const TUID iid)
{
  return FUnknownPrivate::iidEqual(iid, Interface::iid);
}

// The window system of this platform.
bool IsOurPlatformType(FIDString type)
{
#if SMTG_OS_LINUX
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0;
#else
  return type && std::strcmp(type, kPlatformTypeHWND) == 0;
#endif
}

} // namespace

IPlugVST3View::IPlugVST3View(IPlugVST3& plug)
: mPlugRef(&plug)
, mPlug(&plug)
{
  mPlugRef->addRef();
}

IPlugVST3View::~IPlugVST3View()
{
  DetachFromPlug();
  if (mFrame)
    mFrame->release();
  mPlugRef->release();
}

bool IPlugVST3View::Usable() const
{
  return mPlug && mPlug->IsMainThread();
}

void IPlugVST3View::DetachFromPlug()
{
  if (!mPlug)
    return;
  Close();
  if (mPlug->mView == this)
    mPlug->mView = nullptr;
  mPlug = nullptr;
}

bool IPlugVST3View::ResizeFromEditor(int w, int h)
{
  if (!mAttached || !mFrame || w <= 0 || h <= 0)
    return false;
  ViewRect rect(0, 0, w, h);
  return mFrame->resizeView(this, &rect) == kResultTrue;
}

// FUnknown ----------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3View::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  void* pInterface = nullptr;
  if (Is<FUnknown>(iid) || Is<IPlugView>(iid))
    pInterface = static_cast<IPlugView*>(this);
  else if (Is<IPlugViewContentScaleSupport>(iid))
    pInterface = static_cast<IPlugViewContentScaleSupport*>(this);
#if SMTG_OS_LINUX
  else if (Is<Linux::IEventHandler>(iid))
    pInterface = static_cast<Linux::IEventHandler*>(this);
  else if (Is<Linux::ITimerHandler>(iid))
    pInterface = static_cast<Linux::ITimerHandler*>(this);
#endif
  *obj = pInterface;
  if (!pInterface)
    return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3View::addRef()
{
  return static_cast<uint32>(++mRefCount);
}

uint32 PLUGIN_API IPlugVST3View::release()
{
  const int32 count = --mRefCount;
  if (count == 0)
    delete this;
  return static_cast<uint32>(std::max(count, 0));
}

// IPlugView ---------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
  return IsOurPlatformType(type) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type)
{
  if (!Usable() || mAttached || !IsOurPlatformType(type))
    return kResultFalse;
  if (!parent)
    return kInvalidArgument;
  // One editor per plug-in: another view of it may hold the window.
  if (!mPlug->HasEditor() || mPlug->IsEditorOpen())
    return kResultFalse;

#if SMTG_OS_LINUX
  // The host's run loop serves the window; without one the window would never draw.
  void* pRunLoop = nullptr;
  if (!mFrame || mFrame->queryInterface(Linux::IRunLoop::iid, &pRunLoop) != kResultOk || !pRunLoop)
    return kResultFalse;
  mRunLoop = static_cast<Linux::IRunLoop*>(pRunLoop);
#endif

  int sizeW = 0, sizeH = 0;
  mPlug->GetEditorSize(sizeW, sizeH);
  if (!mPlug->OpenWindowInHost(parent))
  {
#if SMTG_OS_LINUX
    mRunLoop->release();
    mRunLoop = nullptr;
#endif
    return kResultFalse;
  }
  mAttached = true;

#if SMTG_OS_LINUX
  const int fd = mPlug->GetEditorEventFD();
  mEventHandlerRegistered = fd >= 0 && mRunLoop->registerEventHandler(this, fd) == kResultOk;
  mTimerRegistered = mRunLoop->registerTimer(this, kIdleTimerIntervalMs) == kResultOk;
  if (!mEventHandlerRegistered || !mTimerRegistered)
  {
    Close();
    return kResultFalse;
  }
  mPlug->mViewTicks = true;
#endif
  // (On Windows the window takes its events from the system, and the framework's timer ticks.)
  if (mContentScale > 0.f)
    mPlug->SetEditorScaleFromHost(mContentScale);
  // The layout may have resized the editor while the window opened, before the frame could be
  // asked: the host's window follows now.
  int openW = 0, openH = 0;
  if (mPlug->GetEditorSize(openW, openH) && (openW != sizeW || openH != sizeH))
    ResizeFromEditor(openW, openH);
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::removed()
{
  if (!mAttached || !Usable())
    return kResultFalse;
  Close();
  return kResultTrue;
}

void IPlugVST3View::Close()
{
#if SMTG_OS_LINUX
  if (mRunLoop)
  {
    if (mEventHandlerRegistered)
      mRunLoop->unregisterEventHandler(this);
    if (mTimerRegistered)
      mRunLoop->unregisterTimer(this);
    mRunLoop->release();
    mRunLoop = nullptr;
  }
#endif
  mEventHandlerRegistered = false;
  mTimerRegistered = false;
  if (mAttached && mPlug)
  {
    mPlug->mViewTicks = false;
    mPlug->CloseWindow();
  }
  mAttached = false;
}

tresult PLUGIN_API IPlugVST3View::onWheel(float distance)
{
  // The editor's window receives the wheel itself.
  (void) distance;
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
  (void) key;
  (void) keyCode;
  (void) modifiers;
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
  (void) key;
  (void) keyCode;
  (void) modifiers;
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size)
{
  if (!size)
    return kInvalidArgument;
  int w = 0, h = 0;
  if (!Usable() || !mPlug->GetEditorSize(w, h))
    return kResultFalse;
  *size = ViewRect(0, 0, w, h);
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
  if (!newSize)
    return kInvalidArgument;
  if (!Usable())
    return kResultFalse;
  const int w = newSize->getWidth();
  const int h = newSize->getHeight();
  if (w <= 0 || h <= 0)
    return kInvalidArgument;
  // The graphics is made first, so that a size given before attached is kept.
  int currentW = 0, currentH = 0;
  if (!mPlug->GetEditorSize(currentW, currentH))
    return kResultFalse;
  mPlug->SetEditorSizeFromHost(w, h);
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::onFocus(TBool state)
{
  (void) state;
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::setFrame(IPlugFrame* frame)
{
  if (frame == mFrame)
    return kResultTrue;
  if (frame)
    frame->addRef();
  if (mFrame)
    mFrame->release();
  mFrame = frame;
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::canResize()
{
  return mPlug && mPlug->HasEditor() && mPlug->mEditorLimits.hostResize ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::checkSizeConstraint(ViewRect* rect)
{
  if (!rect)
    return kInvalidArgument;
  EditorSizeLimits editor;
  // Makes the graphics when it does not exist yet.
  if (!Usable() || !mPlug->GetEditorSizeLimits(editor) || editor.baseWidth <= 0 || editor.baseHeight <= 0)
    return kResultFalse;
  const IPlugVST3::EditorLimits& limits = mPlug->mEditorLimits;
  const int askedW = rect->getWidth();
  const int askedH = rect->getHeight();
  int w = 0, h = 0;

  if (editor.scaleMode)
  {
    // The editor's scale limits narrowed by the configuration's size limits; the size is the one
    // the editor takes in onSize.
    const float baseW = static_cast<float>(editor.baseWidth);
    const float baseH = static_cast<float>(editor.baseHeight);
    if (limits.minWidth > 0)
      editor.minScale = std::max(editor.minScale, static_cast<float>(limits.minWidth) / baseW);
    if (limits.minHeight > 0)
      editor.minScale = std::max(editor.minScale, static_cast<float>(limits.minHeight) / baseH);
    if (limits.maxWidth > 0)
      editor.maxScale = std::min(editor.maxScale, static_cast<float>(limits.maxWidth) / baseW);
    if (limits.maxHeight > 0)
      editor.maxScale = std::min(editor.maxScale, static_cast<float>(limits.maxHeight) / baseH);
    w = askedW;
    h = askedH;
    editor.FitScaled(w, h);
  }
  else
  {
    auto limit = [](int value, int lo, int hi) {
      if (hi > 0)
        value = std::min(value, hi);
      return std::max({value, lo, 1});
    };
    w = limit(askedW, limits.minWidth, limits.maxWidth);
    h = limit(askedH, limits.minHeight, limits.maxHeight);
  }
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::setContentScaleFactor(ScaleFactor factor)
{
  if (!Usable())
    return kResultFalse;
  if (!std::isfinite(factor) || factor <= 0.f)
    return kInvalidArgument;
  mContentScale = factor;
  // As for onSize, the graphics is made first; getSize then answers the scaled size.
  int w = 0, h = 0;
  if (!mPlug->GetEditorSize(w, h))
    return kResultFalse;
  mPlug->SetEditorScaleFromHost(factor);
  return kResultTrue;
}

// Run loop ----------------------------------------------------------------------------------------

#if SMTG_OS_LINUX
void PLUGIN_API IPlugVST3View::onFDIsSet(Linux::FileDescriptor fd)
{
  (void) fd;
  if (!mAttached || !Usable())
    return;
  // The host may let go of the view from inside (a resize it answers by closing the editor).
  addRef();
  mPlug->ProcessEditorEvents();
  release();
}

void PLUGIN_API IPlugVST3View::onTimer()
{
  if (!mAttached || !Usable())
    return;
  addRef();
  mPlug->Tick();
  release();
}
#endif

} // namespace iplug
