// IPlugVST3's editor view driven by a fake host: when a view exists at all, the platform types,
// sizes and constraints it answers, calls out of order, reference counts and the plug-in's end
// while a view lives. Where a virtual X server is at hand (SHEERCUT_XVFB), the view is also
// embedded in a real host window: the frame's run loop then serves its window and its tick, the
// editor's resizes go through the frame, and terminate closes what is open.

#include "util/XServer.h" // before GoogleTest: see there

#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "platform/iplug/wrappers/vst3/IPlugVST3.h"
#include "tools/host/HostEditorWindow.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/VST3HostObjects.h"

#include <gtest/gtest.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace iplug;
using namespace iplug::igraphics;
using namespace sheercut_host;

namespace {

constexpr int kBaseW = 200;
constexpr int kBaseH = 100;
constexpr float kMinScale = 0.5f;
constexpr float kMaxScale = 2.f;

struct ViewPlugOptions
{
  bool makeGraphics = true;
  bool hasUI = true;
  bool hostResize = false;
  int maxWidth = 0; // the configuration's limit, 0 for none
  int minHeight = 0;
  float scale = 1.f;
  EUIResizerMode mode = EUIResizerMode::Scale;
  float layoutScale = 0.f; // the layout rescales the editor as its window opens (0: it does not)
};

Config MakeViewConfig(const ViewPlugOptions& options)
{
  Config config;
  config.nParams = 1;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "ViewTest";
  config.plugHasUI = options.hasUI;
  config.plugHostResize = options.hostResize;
  config.plugWidth = kBaseW;
  config.plugHeight = kBaseH;
  config.plugMaxWidth = options.maxWidth;
  config.plugMinHeight = options.minHeight;
  return config;
}

class ViewPlug final : public IPlugVST3
{
public:
  explicit ViewPlug(const ViewPlugOptions& options = {}) : IPlugVST3(VST3InstanceInfo{}, MakeViewConfig(options))
  {
    GetParam(0)->InitDouble("Gain", 0.0, 0.0, 1.0, 0.01);
    if (options.makeGraphics)
    {
      mMakeGraphicsFunc = [this, options]() {
        auto* pGraphics = new IGraphicsLinux(*this, kBaseW, kBaseH, options.scale);
        pGraphics->SetScaleConstraints(kMinScale, kMaxScale);
        pGraphics->SetResizerMode(options.mode);
        return pGraphics;
      };
    }
    if (options.layoutScale > 0.f)
    {
      const float layoutScale = options.layoutScale;
      mLayoutFunc = [layoutScale](IGraphics* pGraphics) {
        pGraphics->Resize(pGraphics->Width(), pGraphics->Height(), layoutScale);
      };
    }
  }

  void OnUIOpen() override { ++mUIOpens; }
  void OnUIClose() override { ++mUICloses; }
  void OnIdle() override { ++mIdles; }

  int mUIOpens = 0;
  int mUICloses = 0;
  int mIdles = 0;
};

// The host of one plug-in: its context (with a run loop of timers ticked by hand), the component
// handler, the frame a view gets and the run loop behind that frame.
struct ViewHost
{
  explicit ViewHost(const ViewPlugOptions& options = {})
  : app("View Host", &idleLoop)
  {
    context.pLoop = &loop;
    context.resizeWindow = [this](int w, int h) {
      resizes.push_back({w, h});
      return acceptResize;
    };
    frame.SetContext(&context);
    pPlug = new ViewPlug(options);
    pPlug->initialize(&app);
    pPlug->setComponentHandler(&handler);
  }
  ~ViewHost()
  {
    if (pPlug)
    {
      pPlug->terminate();
      pPlug->release();
    }
    frame.RemoveAll();
  }

  IPlugView* CreateView() { return pPlug->createView(ViewType::kEditor); }

  // The plug-in's reference count, read without changing it.
  uint32 PlugRefs()
  {
    pPlug->addRef();
    return pPlug->release();
  }

  HostIdleRunLoop idleLoop;
  HostApplication app;
  HostComponentHandler handler;
  HostRunLoop loop;
  HostEditorContext context;
  HostPlugFrame frame;
  std::vector<std::pair<int, int>> resizes;
  bool acceptResize = true;
  ViewPlug* pPlug = nullptr;
};

ViewRect SizeOf(IPlugView* pView)
{
  ViewRect rect;
  EXPECT_EQ(pView->getSize(&rect), kResultTrue);
  return rect;
}

// An X window id that no server hands out (ids have the client's bits high).
void* const kNoSuchWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1fffffe));

} // namespace

TEST(IPlugVST3View, AViewExistsOnlyForTheEditorOfAPlugInThatHasOne)
{
  const struct
  {
    bool makeGraphics;
    bool hasUI;
    const char* name;
    bool expectView;
  } cases[] = {
    {true, true, ViewType::kEditor, true},  {false, true, ViewType::kEditor, false},
    {true, false, ViewType::kEditor, false}, {false, false, ViewType::kEditor, false},
    {true, true, "Editor", false},           {true, true, "", false},
    {true, true, nullptr, false},
  };
  for (const auto& c : cases)
  {
    ViewPlugOptions options;
    options.makeGraphics = c.makeGraphics;
    options.hasUI = c.hasUI;
    ViewHost host(options);
    IPlugView* pView = host.pPlug->createView(c.name);
    EXPECT_EQ(pView != nullptr, c.expectView) << c.makeGraphics << c.hasUI << (c.name ? c.name : "(null)");
    if (pView)
      pView->release();
  }
}

TEST(IPlugVST3View, NoViewBeforeInitialiseOrAfterTerminate)
{
  auto* pPlug = new ViewPlug();
  EXPECT_EQ(pPlug->createView(ViewType::kEditor), nullptr);
  HostApplication app("View Host");
  pPlug->initialize(&app);
  IPlugView* pView = pPlug->createView(ViewType::kEditor);
  ASSERT_NE(pView, nullptr);
  pView->release();
  pPlug->terminate();
  EXPECT_EQ(pPlug->createView(ViewType::kEditor), nullptr);
  pPlug->release();
}

TEST(IPlugVST3View, OnlyX11EmbeddingIsSupported)
{
  ViewHost host;
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  for (FIDString type : {kPlatformTypeHWND, kPlatformTypeNSView, kPlatformTypeHIView, kPlatformTypeUIView, "", "X11"})
    EXPECT_EQ(pView->isPlatformTypeSupported(type), kResultFalse) << type;
  EXPECT_EQ(pView->isPlatformTypeSupported(nullptr), kResultFalse);

  // Attaching as another platform opens nothing and leaves the view usable.
  pView->setFrame(&host.frame);
  EXPECT_EQ(pView->attached(kNoSuchWindow, kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ(pView->attached(kNoSuchWindow, nullptr), kResultFalse);
  EXPECT_EQ(host.pPlug->mUIOpens, 0);
  EXPECT_EQ(host.frame.NEventHandlers() + host.frame.NTimers(), 0);
  pView->setFrame(nullptr);
  pView->release();
}

TEST(IPlugVST3View, GetSizeIsTheEditorsSizeInPixelsAtItsScale)
{
  for (float scale : {1.f, 1.5f, 0.5f})
  {
    ViewPlugOptions options;
    options.scale = scale;
    ViewHost host(options);
    IPlugView* pView = host.CreateView();
    ASSERT_NE(pView, nullptr);
    const ViewRect size = SizeOf(pView);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.getWidth(), static_cast<int32>(std::lround(kBaseW * scale))) << scale;
    EXPECT_EQ(size.getHeight(), static_cast<int32>(std::lround(kBaseH * scale))) << scale;
    EXPECT_EQ(pView->getSize(nullptr), kInvalidArgument);
    pView->release();
  }
}

TEST(IPlugVST3View, SizeConstraintInScaleModeKeepsTheAspectWithinTheScaleLimits)
{
  // Base 200 x 100, scales 0.5 to 2; the configuration's maximum width 360 caps the scale at 1.8.
  ViewPlugOptions options;
  options.maxWidth = 360;
  ViewHost host(options);
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  const struct
  {
    ViewRect asked;
    ViewRect expected;
  } cases[] = {
    {{0, 0, 200, 100}, {0, 0, 200, 100}},   // as it is
    {{0, 0, 400, 100}, {0, 0, 200, 100}},   // the height decides: scale 1
    {{0, 0, 300, 300}, {0, 0, 300, 150}},   // the width decides: scale 1.5
    {{0, 0, 50, 50}, {0, 0, 100, 50}},      // below the minimum scale 0.5
    {{0, 0, 1000, 1000}, {0, 0, 360, 180}}, // above: the configuration's width limit
    {{0, 0, 0, 0}, {0, 0, 100, 50}},        // nothing asked: the smallest
    {{30, 40, 330, 190}, {30, 40, 330, 190}}, // the origin stays
  };
  for (const auto& c : cases)
  {
    ViewRect rect = c.asked;
    EXPECT_EQ(pView->checkSizeConstraint(&rect), kResultTrue);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right) << c.asked.right << " x " << c.asked.bottom;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.asked.right << " x " << c.asked.bottom;
  }
  EXPECT_EQ(pView->checkSizeConstraint(nullptr), kInvalidArgument);
  pView->release();
}

TEST(IPlugVST3View, SizeConstraintInSizeModeIsTheConfigurationsLimits)
{
  ViewPlugOptions options;
  options.mode = EUIResizerMode::Size;
  options.maxWidth = 360;
  options.minHeight = 80;
  ViewHost host(options);
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  const struct
  {
    int w, h, expectedW, expectedH;
  } cases[] = {{250, 90, 250, 90}, {500, 300, 360, 300}, {10, 10, 10, 80}, {0, 0, 1, 80}};
  for (const auto& c : cases)
  {
    ViewRect rect(0, 0, c.w, c.h);
    EXPECT_EQ(pView->checkSizeConstraint(&rect), kResultTrue);
    EXPECT_EQ(rect.getWidth(), c.expectedW) << c.w << " x " << c.h;
    EXPECT_EQ(rect.getHeight(), c.expectedH) << c.w << " x " << c.h;
  }
  pView->release();
}

TEST(IPlugVST3View, CanResizeFollowsTheConfiguration)
{
  for (bool hostResize : {false, true})
  {
    ViewPlugOptions options;
    options.hostResize = hostResize;
    ViewHost host(options);
    IPlugView* pView = host.CreateView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->canResize(), hostResize ? kResultTrue : kResultFalse);
    pView->release();
  }
}

TEST(IPlugVST3View, HostSizeSetsTheEditorsScaleAndTheContentScaleMultipliesIt)
{
  ViewHost host;
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  ViewRect asked(0, 0, 300, 200);
  EXPECT_EQ(pView->onSize(&asked), kResultTrue);
  ViewRect size = SizeOf(pView);
  EXPECT_EQ(size.getWidth(), 300); // scale 1.5, the smaller proportion
  EXPECT_EQ(size.getHeight(), 150);
  EXPECT_EQ(pView->onSize(nullptr), kInvalidArgument);
  ViewRect empty(0, 0, 0, 0);
  EXPECT_EQ(pView->onSize(&empty), kInvalidArgument);

  void* pInterface = nullptr;
  ASSERT_EQ(pView->queryInterface(IPlugViewContentScaleSupport::iid, &pInterface), kResultOk);
  auto* pScale = static_cast<IPlugViewContentScaleSupport*>(pInterface);
  for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    EXPECT_EQ(pScale->setContentScaleFactor(bad), kInvalidArgument) << bad;
  // The screen's scaling multiplies the editor's own scale (1.5 from the host's size above).
  EXPECT_EQ(pScale->setContentScaleFactor(2.f), kResultTrue);
  size = SizeOf(pView);
  EXPECT_EQ(size.getWidth(), 600);
  EXPECT_EQ(size.getHeight(), 300);
  EXPECT_EQ(pScale->setContentScaleFactor(1.f), kResultTrue);
  size = SizeOf(pView);
  EXPECT_EQ(size.getWidth(), 300);
  EXPECT_EQ(size.getHeight(), 150);
  pScale->release();
  pView->release();
}

TEST(IPlugVST3View, CallsOutOfOrderAreRefusedAndOpenNothing)
{
  ViewHost host;
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->removed(), kResultFalse);
  // No frame, hence no run loop: a window that would never draw is not opened.
  EXPECT_EQ(pView->attached(kNoSuchWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
  pView->setFrame(&host.frame);
  EXPECT_EQ(pView->attached(nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
  EXPECT_EQ(host.pPlug->mUIOpens, 0);
  EXPECT_FALSE(host.pPlug->IsEditorOpen());
  EXPECT_EQ(pView->removed(), kResultFalse);

  // Editor calls belong to the main thread (the one that initialised the plug-in).
  tresult sizeResult = kResultOk;
  tresult attachResult = kResultOk;
  std::thread other([&]() {
    ViewRect size;
    sizeResult = pView->getSize(&size);
    attachResult = pView->attached(kNoSuchWindow, kPlatformTypeX11EmbedWindowID);
  });
  other.join();
  EXPECT_EQ(sizeResult, kResultFalse);
  EXPECT_EQ(attachResult, kResultFalse);
  EXPECT_EQ(host.pPlug->GetUI(), nullptr);
  pView->setFrame(nullptr);
  pView->release();
}

TEST(IPlugVST3View, AWindowThatDoesNotExistFailsCleanly)
{
  ViewHost host;
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  pView->setFrame(&host.frame);
  for (int attempt = 0; attempt < 2; ++attempt)
  {
    EXPECT_EQ(pView->attached(kNoSuchWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_FALSE(host.pPlug->IsEditorOpen());
    EXPECT_EQ(host.pPlug->GetUI(), nullptr);
    EXPECT_EQ(host.pPlug->mUIOpens, host.pPlug->mUICloses);
    EXPECT_EQ(host.frame.NEventHandlers(), 0);
    EXPECT_EQ(host.frame.NTimers(), 0);
    EXPECT_EQ(pView->removed(), kResultFalse);
  }
  // The plug-in's own timer still drives the idle task.
  const int idles = host.pPlug->mIdles;
  host.idleLoop.Tick();
  EXPECT_EQ(host.pPlug->mIdles, idles + 1);
  pView->setFrame(nullptr);
  pView->release();
}

TEST(IPlugVST3View, ReferencesOfTheViewThePlugInAndTheFrame)
{
  ViewHost host;
  const uint32 plugRefs = host.PlugRefs();
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(host.PlugRefs(), plugRefs + 1); // the view keeps its plug-in
  EXPECT_EQ(pView->addRef(), 2u);
  EXPECT_EQ(pView->release(), 1u);

  for (const TUID* pIID : {&FUnknown::iid.toTUID(), &IPlugView::iid.toTUID(),
                           &IPlugViewContentScaleSupport::iid.toTUID(), &Linux::IEventHandler::iid.toTUID(),
                           &Linux::ITimerHandler::iid.toTUID()})
  {
    void* pInterface = nullptr;
    ASSERT_EQ(pView->queryInterface(*pIID, &pInterface), kResultOk);
    ASSERT_NE(pInterface, nullptr);
    EXPECT_EQ(static_cast<FUnknown*>(pInterface)->release(), 1u);
  }
  void* pInterface = &host;
  EXPECT_EQ(pView->queryInterface(IEditController::iid, &pInterface), kNoInterface);
  EXPECT_EQ(pInterface, nullptr);
  EXPECT_EQ(pView->queryInterface(IPlugView::iid, nullptr), kInvalidArgument);

  EXPECT_EQ(pView->setFrame(&host.frame), kResultTrue);
  EXPECT_EQ(host.frame.mRefCount, 2);
  EXPECT_EQ(pView->setFrame(nullptr), kResultTrue);
  EXPECT_EQ(host.frame.mRefCount, 1);
  pView->setFrame(&host.frame);

  EXPECT_EQ(pView->release(), 0u);
  EXPECT_EQ(host.frame.mRefCount, 1); // the frame let go with the view
  EXPECT_EQ(host.PlugRefs(), plugRefs);
}

TEST(IPlugVST3View, ANewViewReplacesOneThatIsNotAttached)
{
  ViewHost host;
  IPlugView* pFirst = host.CreateView();
  ASSERT_NE(pFirst, nullptr);
  IPlugView* pSecond = host.CreateView();
  ASSERT_NE(pSecond, nullptr);
  ViewRect size;
  EXPECT_EQ(pFirst->getSize(&size), kResultFalse);
  pFirst->setFrame(&host.frame);
  EXPECT_EQ(pFirst->attached(kNoSuchWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(pSecond->getSize(&size), kResultTrue);
  pFirst->setFrame(nullptr);
  pFirst->release();
  pSecond->release();
}

TEST(IPlugVST3View, AViewOutlivingItsPlugInsTerminationRefusesEverything)
{
  ViewHost host;
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  pView->setFrame(&host.frame);
  host.pPlug->terminate();
  ViewRect size(0, 0, 100, 100);
  EXPECT_EQ(pView->getSize(&size), kResultFalse);
  EXPECT_EQ(pView->onSize(&size), kResultFalse);
  EXPECT_EQ(pView->checkSizeConstraint(&size), kResultFalse);
  EXPECT_EQ(pView->canResize(), kResultFalse);
  EXPECT_EQ(pView->attached(kNoSuchWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(pView->removed(), kResultFalse);
  // The host lets go of the plug-in first; the view keeps it alive until it goes too.
  ViewPlug* pPlug = host.pPlug;
  host.pPlug = nullptr;
  EXPECT_EQ(pPlug->release(), 1u);
  EXPECT_EQ(pView->release(), 0u);
}

#ifdef SHEERCUT_XVFB

namespace {

// A view embedded in a real host window on a private virtual X server.
class IPlugVST3ViewWindowTest : public testing::Test
{
protected:
  void SetUp() override
  {
    if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
      GTEST_SKIP() << "the virtual X server did not start";
    std::string error;
    ASSERT_TRUE(mWindow.Create("view test", kBaseW, kBaseH, error)) << error;
    mWindow.Show();
    mView = mHost.CreateView();
    ASSERT_NE(mView, nullptr);
    mView->setFrame(&mHost.frame);
  }
  void TearDown() override
  {
    if (mView)
    {
      mView->removed();
      mView->setFrame(nullptr);
      mView->release();
    }
  }

  void* Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow.GetWindowID())); }

  HostEditorWindow mWindow;
  ViewHost mHost;
  IPlugView* mView = nullptr;
};

} // namespace

TEST_F(IPlugVST3ViewWindowTest, TheFramesRunLoopServesTheWindowAndTicksOncePerPeriod)
{
  ASSERT_EQ(mView->attached(Parent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_TRUE(mHost.pPlug->IsEditorOpen());
  EXPECT_EQ(mHost.pPlug->mUIOpens, 1);
  EXPECT_EQ(mHost.frame.NEventHandlers(), 1);
  EXPECT_EQ(mHost.frame.NTimers(), 1);
  EXPECT_EQ(mHost.loop.NFDs(), 1);
  EXPECT_EQ(mHost.loop.NTimers(), 1);

  // The plug-in's own timer on the context's run loop no longer ticks while the view's does.
  const int idles = mHost.pPlug->mIdles;
  mHost.idleLoop.Tick();
  EXPECT_EQ(mHost.pPlug->mIdles, idles);
  mHost.loop.Run(std::chrono::milliseconds(210));
  const int ticks = mHost.pPlug->mIdles - idles;
  EXPECT_GE(ticks, 5);
  EXPECT_LE(ticks, 11); // one per 20 ms

  // Attached twice, or a second view while this one is attached: refused.
  EXPECT_EQ(mView->attached(Parent(), kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(mHost.CreateView(), nullptr);
  EXPECT_EQ(mHost.pPlug->mUIOpens, 1);

  EXPECT_EQ(mView->removed(), kResultTrue);
  EXPECT_FALSE(mHost.pPlug->IsEditorOpen());
  EXPECT_EQ(mHost.pPlug->mUICloses, 1);
  EXPECT_EQ(mHost.frame.NEventHandlers() + mHost.frame.NTimers(), 0);
  EXPECT_EQ(mHost.loop.NFDs() + mHost.loop.NTimers(), 0);
  EXPECT_EQ(mHost.frame.mRefCount, 2); // only the view's own reference on the frame is left
  const int idlesAfter = mHost.pPlug->mIdles;
  mHost.idleLoop.Tick();
  EXPECT_EQ(mHost.pPlug->mIdles, idlesAfter + 1);

  // And it opens again.
  ASSERT_EQ(mView->attached(Parent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_TRUE(mHost.pPlug->IsEditorOpen());
}

TEST_F(IPlugVST3ViewWindowTest, TheEditorsResizeGoesThroughTheFrameAndComesBackAsOnSize)
{
  EXPECT_FALSE(mHost.pPlug->EditorResize(300, 150)); // not attached: nobody to ask
  ASSERT_EQ(mView->attached(Parent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  // The editor scales itself to 1.5: the host's window is asked for 300 x 150.
  mHost.pPlug->GetUI()->Resize(kBaseW, kBaseH, 1.5f);
  ASSERT_EQ(mHost.resizes.size(), 1u);
  EXPECT_EQ(mHost.resizes[0], std::make_pair(300, 150));
  ViewRect size = SizeOf(mView);
  EXPECT_EQ(size.getWidth(), 300);
  EXPECT_EQ(size.getHeight(), 150);

  // A host that refuses: the request reports it.
  mHost.acceptResize = false;
  EXPECT_FALSE(mHost.pPlug->EditorResize(400, 200));
}

TEST(IPlugVST3ViewWindow, AResizeByTheLayoutWhileTheWindowOpensReachesTheHostAfterAttached)
{
  testutil::XServer server(SHEERCUT_XVFB);
  if (!server.Running())
    GTEST_SKIP() << "the virtual X server did not start";
  HostEditorWindow window;
  std::string error;
  ASSERT_TRUE(window.Create("view test", kBaseW, kBaseH, error)) << error;
  ViewPlugOptions options;
  options.layoutScale = 1.5f;
  ViewHost host(options);
  IPlugView* pView = host.CreateView();
  ASSERT_NE(pView, nullptr);
  pView->setFrame(&host.frame);
  ASSERT_EQ(SizeOf(pView).getWidth(), kBaseW);
  ASSERT_EQ(pView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window.GetWindowID())),
                            kPlatformTypeX11EmbedWindowID),
            kResultTrue);
  ASSERT_EQ(host.resizes.size(), 1u);
  EXPECT_EQ(host.resizes[0], std::make_pair(300, 150));
  EXPECT_EQ(SizeOf(pView).getWidth(), 300);
  pView->removed();
  pView->setFrame(nullptr);
  pView->release();
}

TEST_F(IPlugVST3ViewWindowTest, TerminateWhileOpenClosesTheWindowAndLeavesTheRunLoop)
{
  ASSERT_EQ(mView->attached(Parent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  mHost.pPlug->terminate();
  EXPECT_FALSE(mHost.pPlug->IsEditorOpen());
  EXPECT_EQ(mHost.pPlug->mUICloses, 1);
  EXPECT_EQ(mHost.frame.NEventHandlers() + mHost.frame.NTimers(), 0);
  EXPECT_EQ(mHost.loop.NFDs() + mHost.loop.NTimers(), 0);
  EXPECT_EQ(mView->removed(), kResultFalse);
  EXPECT_FALSE(mHost.pPlug->EditorResize(300, 150));
  mHost.loop.Run(std::chrono::milliseconds(50)); // nothing left to call
}

#endif // SHEERCUT_XVFB
