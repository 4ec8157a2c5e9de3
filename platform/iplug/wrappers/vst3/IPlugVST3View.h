#pragma once
// The editor of a VST3 plug-in as the host sees it: an IPlugView embedded in a window that the host
// owns (an X11 window on Linux, an HWND on Windows). The controller's createView("editor") makes one while the plug-in has an editor.
//
// Lifetime: the host holds the view's references; the view holds one on its plug-in, so the
// plug-in outlives it. The plug-in knows its view only by a plain pointer, which the view clears
// when it dies; when the plug-in is terminated first, it detaches the view (the window closes, the
// run loop forgets it), and the view refuses everything after that.
//
// While attached the view drives the plug-in from the host's run loop (taken from its frame): the
// window's events when its descriptor is readable, and the 20 ms tick (the plug-in's own timer,
// when it has one, then skips its tick so that OnTimer runs once per period).

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <atomic>

namespace iplug {

class IPlugVST3;

class IPlugVST3View final : public Steinberg::IPlugView,
                            public Steinberg::IPlugViewContentScaleSupport
#if SMTG_OS_LINUX
                            , public Steinberg::Linux::IEventHandler,
                            public Steinberg::Linux::ITimerHandler
#endif
{
public:
  // Starts with one reference, the caller's, and takes one on the plug-in. [main-thread]
  explicit IPlugVST3View(IPlugVST3& plug);

  // The plug-in is being terminated: the view closes its window, leaves the run loop and from
  // now on refuses every call. [main-thread]
  void DetachFromPlug();
  // The editor asked for another size in pixels: the frame resizes the host's window. False when
  // not attached or the host refused. [main-thread]
  bool ResizeFromEditor(int w, int h);
  bool IsAttached() const { return mAttached; }

  // FUnknown [any-thread]
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // IPlugView [main-thread]
  // kResultTrue for kPlatformTypeX11EmbedWindowID on Linux, kPlatformTypeHWND on Windows.
  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  // parent is the host's X window id (HWND on Windows). Opens the editor's window in it and, on
  // Linux, joins the frame's run loop; refused when attached already, for a null parent, another
  // platform type, no run loop (Linux) or a window that does not open.
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  // Leaves the run loop and closes the window; refused when not attached.
  Steinberg::tresult PLUGIN_API removed() override;
  Steinberg::tresult PLUGIN_API onWheel(float distance) override;
  Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
  Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                        Steinberg::int16 modifiers) override;
  // The editor's size in pixels.
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  // The host sized its window: the editor follows (in scale mode its draw scale).
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
  // The host's window, through which the view asks for a size and finds the run loop.
  Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
  // kResultTrue when the plug-in lets the host resize its editor (the configuration's
  // plugHostResize).
  Steinberg::tresult PLUGIN_API canResize() override;
  // Adjusts rect to a size the editor can take: in scale mode the base size's aspect at a scale
  // within the editor's limits (and the configuration's size limits), in size mode the size
  // within the configuration's limits.
  Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // IPlugViewContentScaleSupport [main-thread]: the host's content scale (HiDPI), kept for a
  // window opened later.
  Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

#if SMTG_OS_LINUX
  // Linux::IEventHandler [main-thread]: the window's descriptor is readable.
  void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
  // Linux::ITimerHandler [main-thread]: the 20 ms tick.
  void PLUGIN_API onTimer() override;
#endif

private:
  ~IPlugVST3View();

  // Undoes attached: run loop registrations, the window, the plug-in's tick.
  void Close();
  // The plug-in is there and this is its main thread: every host call checks it first.
  bool Usable() const;

  std::atomic<Steinberg::int32> mRefCount{1};
  IPlugVST3* mPlugRef;           // the reference held, released when the view dies
  IPlugVST3* mPlug;              // null once detached
  Steinberg::IPlugFrame* mFrame = nullptr;
#if SMTG_OS_LINUX
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
#endif
  bool mAttached = false;
  bool mEventHandlerRegistered = false;
  bool mTimerRegistered = false;
  float mContentScale = 0.f;     // 0: the host has not set one
};

} // namespace iplug
