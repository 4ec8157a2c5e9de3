// IPlugCLAP's editor extensions ("clap.gui", "clap.posix-fd-support") driven by a fake host: when
// they are offered, the host's calls out of order, the editor's size, scale and resize hints, and
// parameter changes made in the editor. The window tests run under a private virtual X server.

#include "platform/clap/ClapParamValueEvent.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "platform/iplug/wrappers/clap/IPlugCLAP.h"
#include "util/ThreadProbeControl.h"
#include "util/XServer.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros would rename parts of it.
#include <X11/Xlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// A single parameter, the gain that the probe control watches.
enum
{
  kGain = 0,
  kNumParams
};

// The base editor size. Both the graphics and the config use it, and the tests' expected sizes are
// multiples of 300 x 200.
constexpr int kBaseW = 300;
constexpr int kBaseH = 200;
// The tag by which the tests find the probe control.
constexpr int kGainCtrlTag = 1;

enum class EEditor
{
  kNone,     // no make-graphics function
  kHeadless, // graphics without a window
  kX11       // the X11 window
};

struct PlugSetup
{
  EEditor editor = EEditor::kHeadless;
  bool configHasUI = true;
  float minScale = 0.5f;
  float maxScale = 2.f;
};

Config MakeConfig(bool hasUI)
{
  Config config;
  config.nParams = kNumParams;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "GuiTest";
  config.plugHasUI = hasUI;
  config.plugWidth = kBaseW;
  config.plugHeight = kBaseH;
  return config;
}


class GuiPlug final : public IPlugCLAP
{
public:
  // With kNone the constructor returns before any make-graphics function is set, so the plug-in
  // has no editor to build.
  GuiPlug(const CLAPInstanceInfo& info, const PlugSetup& setup) : IPlugCLAP(info, MakeConfig(setup.configHasUI))
  {
    GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB");
    if (setup.editor == EEditor::kNone)
      return;
    const bool x11 = setup.editor == EEditor::kX11;
    // setup is captured by value, so the factory does not depend on the caller's PlugSetup still
    // existing.
    mMakeGraphicsFunc = [this, x11, setup]() {
      IGraphics* pGraphics =
        x11 ? new IGraphicsLinux(*this, kBaseW, kBaseH, 1.f) : new IGraphics(*this, kBaseW, kBaseH, 1.f);
      // These limits set the editor's own scale. At host scale 1 they bound its size between 0.5 x
      // 300 x 200 = 150 x 100 and 2 x 300 x 200 = 600 x 400.
      pGraphics->SetScaleConstraints(setup.minScale, setup.maxScale);
      return pGraphics;
    };
    mLayoutFunc = [](IGraphics* pGraphics) {
      // Attaches the probe only while there are no controls, so running the layout again does not
      // add a second control under the same tag.
      if (pGraphics->NControls() == 0)
        pGraphics->AttachControl(new testutil::ThreadProbeControl(kGain, IRECT(10.f, 10.f, 60.f, 60.f)), kGainCtrlTag);
    };
  }
  void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i];
  }
  // Tests compare this counter with mUICloses to check that every open was matched by a close.
  void OnUIOpen() override { ++mUIOpens; }
  void OnUIClose() override { ++mUICloses; }

  int mUIOpens = 0;
  int mUICloses = 0;
};

// The host's side: parameters, timer, gui and (unless switched off) posix-fd support.
struct FakeGuiHost
{
  FakeGuiHost()
  {
    // host_data is this, which is what Of() casts back. The last three callbacks do nothing.
    mHost = {clap::kClapVersion, this, "Fake Host", "Kestrune", nullptr, "1.0.0",
             GetExtension, [](const clap_host_t*) {}, [](const clap_host_t*) {}, [](const clap_host_t*) {}};
  }

  static FakeGuiHost& Of(const clap_host_t* pHost) { return *static_cast<FakeGuiHost*>(pHost->host_data); }
  // Posix-fd support is offered only while mOfferPosixFd is set when the plug-in asks, so a test
  // must clear the flag before the plug-in is made. Every other ID gives nullptr.
  static const void* GetExtension(const clap_host_t* pHost, const char* id)
  {
    FakeGuiHost& self = Of(pHost);
    if (!std::strcmp(id, CLAP_EXT_PARAMS))
      return &self.mParams;
    if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT))
      return &self.mTimer;
    if (!std::strcmp(id, CLAP_EXT_GUI))
      return &self.mGui;
    if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT))
      return self.mOfferPosixFd ? &self.mPosixFd : nullptr;
    return nullptr;
  }

  clap_host_t mHost;
  bool mOfferPosixFd = true;
  int mFlushRequests = 0;
  std::vector<int> mRegisteredFds;
  std::vector<uint32_t> mRegisteredFlags;
  std::vector<int> mUnregisteredFds;
  std::vector<std::pair<uint32_t, uint32_t>> mResizeRequests;

  // Rescan and clear do nothing; request_flush is counted.
  clap_host_params_t mParams = {[](const clap_host_t*, clap_param_rescan_flags) {},
                                [](const clap_host_t*, clap_id, clap_param_clear_flags) {},
                                [](const clap_host_t* pHost) { ++Of(pHost).mFlushRequests; }};
  // Registration always succeeds with ID 42, which is why the tests call on_timer with 42.
  clap_host_timer_support_t mTimer = {[](const clap_host_t*, uint32_t, clap_id* pId) {
                                        *pId = 42;
                                        return true;
                                      },
                                      [](const clap_host_t*, clap_id) { return true; }};
  // Only request_resize records anything, and it accepts every size. request_show and request_hide
  // both refuse.
  clap_host_gui_t mGui = {[](const clap_host_t*) {},
                          [](const clap_host_t* pHost, uint32_t w, uint32_t h) {
                            Of(pHost).mResizeRequests.emplace_back(w, h);
                            return true;
                          },
                          [](const clap_host_t*) { return false; }, [](const clap_host_t*) { return false; },
                          [](const clap_host_t*, bool) {}};
  // Register records the fd with its flags, modify only accepts, and unregister records the fd.
  // Tests use these lists to check that watches are balanced.
  clap_host_posix_fd_support_t mPosixFd = {[](const clap_host_t* pHost, int fd, clap_posix_fd_flags_t flags) {
                                             Of(pHost).mRegisteredFds.push_back(fd);
                                             Of(pHost).mRegisteredFlags.push_back(flags);
                                             return true;
                                           },
                                           [](const clap_host_t*, int, clap_posix_fd_flags_t) { return true; },
                                           [](const clap_host_t* pHost, int fd) {
                                             Of(pHost).mUnregisteredFds.push_back(fd);
                                             return true;
                                           }};
};

// Records the type of every event sent, in order, and copies param-value events out in full.
struct OutEvents
{
  std::vector<uint16_t> mTypes;
  std::vector<clap_event_param_value_t> mValues;
  clap_output_events_t Out()
  {
    return {this, [](const clap_output_events_t* pList, const clap_event_header_t* pEvent) {
              auto* pSelf = static_cast<OutEvents*>(pList->ctx);
              pSelf->mTypes.push_back(pEvent->type);
              if (pEvent->type == CLAP_EVENT_PARAM_VALUE)
                pSelf->mValues.push_back(*reinterpret_cast<const clap_event_param_value_t*>(pEvent));
              return true;
            }};
  }
};

// An empty input list: size 0, and get gives null for any index.
clap_input_events_t NoInputEvents()
{
  return {nullptr, [](const clap_input_events_t*) { return 0u; },
          [](const clap_input_events_t*, uint32_t) { return static_cast<const clap_event_header_t*>(nullptr); }};
}

// One host parameter event for the flush.
struct OneParamEvent
{
  clap_event_param_value_t mEvent;
  OneParamEvent(clap_id paramId, double value) : mEvent(ClapParamValueEvent(paramId, value)) {}
  clap_input_events_t In()
  {
    return {this, [](const clap_input_events_t*) { return 1u; },
            [](const clap_input_events_t* pList, uint32_t) {
              return &static_cast<const OneParamEvent*>(pList->ctx)->mEvent.header;
            }};
  }
};

class IPlugCLAPGuiTest : public ::testing::Test
{
protected:
  // Destroy runs first, so calling Make again, as the offer test does in its loop, replaces the
  // previous instance. mGui and mPosixFd are null when the plug-in does not offer those
  // extensions.
  void Make(const PlugSetup& setup = PlugSetup())
  {
    Destroy();
    mDescriptor.id = "test.gui";
    mPlug = new GuiPlug({&mDescriptor, &mFakeHost.mHost}, setup);
    mPlugin = mPlug->GetClapPlugin();
    ASSERT_TRUE(mPlugin->init(mPlugin));
    mGui = static_cast<const clap_plugin_gui_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_GUI));
    mPosixFd =
      static_cast<const clap_plugin_posix_fd_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_POSIX_FD_SUPPORT));
  }
  // mPlug is only cleared without a delete, so the clap destroy call is the one teardown done
  // here. Nulling mPlugin makes a second Destroy do nothing.
  void Destroy()
  {
    if (mPlugin)
      mPlugin->destroy(mPlugin);
    mPlugin = nullptr;
    mPlug = nullptr;
  }
  void TearDown() override { Destroy(); }

  // Asks for an embedded editor, which is the only kind the tests expect to be supported.
  bool Create() { return mGui->create(mPlugin, CLAP_WINDOW_API_X11, false); }
  std::pair<uint32_t, uint32_t> Size()
  {
    uint32_t w = 0, h = 0;
    // EXPECT_TRUE lets a failing get_size be reported while the function still returns 0 x 0.
    EXPECT_TRUE(mGui->get_size(mPlugin, &w, &h));
    return {w, h};
  }
  static clap_window_t X11Window(unsigned long id)
  {
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = id;
    return window;
  }

  clap_plugin_descriptor_t mDescriptor{};
  FakeGuiHost mFakeHost;
  GuiPlug* mPlug = nullptr;
  const clap_plugin_t* mPlugin = nullptr;
  const clap_plugin_gui_t* mGui = nullptr;
  const clap_plugin_posix_fd_support_t* mPosixFd = nullptr;
};

TEST_F(IPlugCLAPGuiTest, EditorExtensionsAreOfferedOnlyWithAnEditorThatTheConfigurationAnnounces)
{
  struct Case
  {
    EEditor editor;
    bool configHasUI;
    bool offered;
  };
  // Only a make-graphics function together with a config that announces a UI offers the editor
  // extensions; either one alone offers neither.
  for (const Case& c : {Case{EEditor::kNone, false, false}, Case{EEditor::kNone, true, false},
                        Case{EEditor::kHeadless, false, false}, Case{EEditor::kHeadless, true, true}})
  {
    PlugSetup setup;
    setup.editor = c.editor;
    setup.configHasUI = c.configHasUI;
    Make(setup);
    EXPECT_EQ(mGui != nullptr, c.offered) << static_cast<int>(c.editor) << c.configHasUI;
    EXPECT_EQ(mPosixFd != nullptr, c.offered) << static_cast<int>(c.editor) << c.configHasUI;
  }
}

TEST_F(IPlugCLAPGuiTest, OnlyAnEmbeddedX11EditorIsSupported)
{
  Make();
  ASSERT_NE(mGui, nullptr);
  struct Case
  {
    const char* api;
    bool floating;
    bool supported;
  };
  // Only embedded X11 is supported. A floating X11 window, every other API, and an empty or null
  // API name are all refused, and create refuses them too.
  for (const Case& c : {Case{"x11", false, true}, Case{"x11", true, false}, Case{"win32", false, false},
                        Case{"cocoa", false, false}, Case{"wayland", false, false}, Case{"wayland", true, false},
                        Case{"", false, false}, Case{nullptr, false, false}})
  {
    EXPECT_EQ(mGui->is_api_supported(mPlugin, c.api, c.floating), c.supported) << (c.api ? c.api : "null");
    if (!c.supported)
    {
      EXPECT_FALSE(mGui->create(mPlugin, c.api, c.floating)) << (c.api ? c.api : "null");
    }
  }

  const char* api = nullptr;
  bool floating = true;
  ASSERT_TRUE(mGui->get_preferred_api(mPlugin, &api, &floating));
  EXPECT_STREQ(api, "x11");
  EXPECT_FALSE(floating);
  // A null out pointer makes get_preferred_api fail.
  EXPECT_FALSE(mGui->get_preferred_api(mPlugin, nullptr, &floating));
  EXPECT_FALSE(mGui->get_preferred_api(mPlugin, &api, nullptr));

  ASSERT_TRUE(Create());
  const clap_window_t window = X11Window(1);
  EXPECT_FALSE(mGui->set_transient(mPlugin, &window));
  mGui->suggest_title(mPlugin, "title"); // ignored
}

TEST_F(IPlugCLAPGuiTest, CallsOutOfOrderAreRefused)
{
  Make();
  ASSERT_NE(mGui, nullptr);
  uint32_t w = 7, h = 9;
  clap_gui_resize_hints_t hints{};
  const clap_window_t window = X11Window(0x1234);

  // Nothing before create.
  mGui->destroy(mPlugin);
  EXPECT_FALSE(mGui->get_size(mPlugin, &w, &h));
  // Refused calls leave the caller's outputs untouched.
  EXPECT_EQ(w, 7u);
  EXPECT_EQ(h, 9u);
  EXPECT_FALSE(mGui->set_scale(mPlugin, 2.0));
  EXPECT_FALSE(mGui->can_resize(mPlugin));
  EXPECT_FALSE(mGui->get_resize_hints(mPlugin, &hints));
  EXPECT_FALSE(mGui->adjust_size(mPlugin, &w, &h));
  EXPECT_FALSE(mGui->set_size(mPlugin, 600, 400));
  EXPECT_FALSE(mGui->set_parent(mPlugin, &window));
  EXPECT_FALSE(mGui->show(mPlugin));
  EXPECT_FALSE(mGui->hide(mPlugin));
  EXPECT_EQ(mPlug->GetUI(), nullptr);

  // One create at a time.
  ASSERT_TRUE(Create());
  // Only one editor can exist at a time, so a second create while one exists is refused.
  EXPECT_FALSE(Create());

  // Parents that name no X11 window, and arguments that are missing.
  clap_window_t otherApi = X11Window(0x1234);
  otherApi.api = CLAP_WINDOW_API_WIN32;
  const clap_window_t noApi = {nullptr, {}};
  const clap_window_t noWindow = X11Window(0);
  EXPECT_FALSE(mGui->set_parent(mPlugin, nullptr));
  EXPECT_FALSE(mGui->set_parent(mPlugin, &otherApi));
  EXPECT_FALSE(mGui->set_parent(mPlugin, &noApi));
  EXPECT_FALSE(mGui->set_parent(mPlugin, &noWindow));
  EXPECT_FALSE(mGui->get_size(mPlugin, nullptr, &h));
  EXPECT_FALSE(mGui->get_resize_hints(mPlugin, nullptr));
  EXPECT_FALSE(mGui->adjust_size(mPlugin, &w, nullptr));
  // Zero, negative, NaN and infinite scales are all refused.
  for (double scale : {0.0, -1.0, std::nan(""), HUGE_VAL})
    EXPECT_FALSE(mGui->set_scale(mPlugin, scale)) << scale;
  EXPECT_FALSE(mGui->set_size(mPlugin, 0, 400));
  EXPECT_FALSE(mGui->show(mPlugin)); // nothing to show before set_parent
  // Hide succeeds even without a parent, unlike show.
  EXPECT_TRUE(mGui->hide(mPlugin));
  // No window was opened, so no descriptor was handed to the host.
  EXPECT_TRUE(mFakeHost.mRegisteredFds.empty());

  // Destroy ends the editor; a second destroy and calls after it are refused quietly, and a new
  // create starts over.
  mGui->destroy(mPlugin);
  mGui->destroy(mPlugin);
  EXPECT_FALSE(mGui->get_size(mPlugin, &w, &h));
  EXPECT_TRUE(Create());
  // After a new create the size is back at the base. TearDown then destroys the plug-in while this
  // editor still exists.
  EXPECT_EQ(Size(), std::make_pair(uint32_t(kBaseW), uint32_t(kBaseH)));
  // The host destroys the plug-in with its editor still created.
}

TEST_F(IPlugCLAPGuiTest, SizeIsTheEditorsOwnScaleTimesTheHostsScale)
{
  Make();
  ASSERT_TRUE(Create());
  EXPECT_EQ(Size(), std::make_pair(300u, 200u));
  EXPECT_TRUE(mGui->set_scale(mPlugin, 1.5));
  // 300 x 200 at host scale 1.5 is 450 x 300.
  EXPECT_EQ(Size(), std::make_pair(450u, 300u));
  // The screen's scaling is the host's: the editor's own scale (0.5 to 2) stays what it was.
  EXPECT_TRUE(mGui->set_scale(mPlugin, 4.0));
  // The host's scale of 4 is not held to the 0.5 to 2 limits: 300 x 4 = 1200 and 200 x 4 = 800.
  EXPECT_EQ(Size(), std::make_pair(1200u, 800u));
  // A size the host asks for gives the editor's own scale within its limits, times the host's.
  ASSERT_TRUE(mGui->set_size(mPlugin, 2400, 1600));
  // At host scale 4, a size of 2400 x 1600 gives an own scale of 2400 / (300 x 4) = 2, the upper
  // limit.
  EXPECT_EQ(Size(), std::make_pair(2400u, 1600u));
  uint32_t w = 300, h = 200;
  ASSERT_TRUE(mGui->adjust_size(mPlugin, &w, &h));
  // 300 x 200 at host scale 4 would need an own scale of 0.25. That is raised to 0.5, giving 300 x
  // 0.5 x 4 = 600 by 200 x 0.5 x 4 = 400.
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(600u, 400u)); // half its own size at the least
  EXPECT_TRUE(mGui->set_scale(mPlugin, 1.0));
  EXPECT_EQ(Size(), std::make_pair(600u, 400u)); // its own scale 2, at the host's 1
  EXPECT_TRUE(mGui->set_scale(mPlugin, 0.25));
  // The own scale of 2 at host scale 0.25 gives 300 x 2 x 0.25 = 150 by 100.
  EXPECT_EQ(Size(), std::make_pair(150u, 100u));
}

TEST_F(IPlugCLAPGuiTest, ResizingKeepsTheEditorsProportionWithinItsScaleLimits)
{
  Make();
  ASSERT_TRUE(Create());
  ASSERT_TRUE(mGui->can_resize(mPlugin));
  clap_gui_resize_hints_t hints{};
  ASSERT_TRUE(mGui->get_resize_hints(mPlugin, &hints));
  EXPECT_TRUE(hints.can_resize_horizontally);
  EXPECT_TRUE(hints.can_resize_vertically);
  EXPECT_TRUE(hints.preserve_aspect_ratio);
  // Checking the ratio by cross-multiplying accepts any pair that makes 3:2, in whatever reduced
  // form the plug-in gives it.
  EXPECT_EQ(hints.aspect_ratio_width * 200u, hints.aspect_ratio_height * 300u); // 3:2
  EXPECT_GT(hints.aspect_ratio_width, 0u);

  // The largest 3:2 size inside the one asked for, between 150 x 100 and 600 x 400.
  struct Case
  {
    uint32_t w, h, expectW, expectH;
  };
  // The own scale is the smaller of w / 300 and h / 200, clamped to 0.5 through 2. For example,
  // 360 x 999 gives min(1.2, 4.995) = 1.2, so 360 x 240, and 100 x 100 gives 0.33, raised to 0.5,
  // so 150 x 100.
  for (const Case& c : {Case{450, 300, 450, 300}, Case{900, 300, 450, 300}, Case{450, 1000, 450, 300},
                        Case{600, 400, 600, 400}, Case{5000, 5000, 600, 400}, Case{100, 100, 150, 100},
                        Case{1, 1, 150, 100}, Case{360, 999, 360, 240}})
  {
    uint32_t w = c.w, h = c.h;
    ASSERT_TRUE(mGui->adjust_size(mPlugin, &w, &h));
    EXPECT_EQ(w, c.expectW) << c.w << " x " << c.h;
    EXPECT_EQ(h, c.expectH) << c.w << " x " << c.h;
  }

  ASSERT_TRUE(mGui->set_size(mPlugin, 450, 300));
  EXPECT_EQ(Size(), std::make_pair(450u, 300u));
  // A size out of proportion is taken at the largest scale that fits.
  ASSERT_TRUE(mGui->set_size(mPlugin, 1000, 360));
  EXPECT_EQ(Size(), std::make_pair(540u, 360u));
}

TEST_F(IPlugCLAPGuiTest, AnEditorOfOneScaleCannotBeResized)
{
  PlugSetup setup;
  // The own scale is fixed at 1. adjust_size then always answers the base size, and set_size
  // refuses any other size.
  setup.minScale = setup.maxScale = 1.f;
  Make(setup);
  ASSERT_TRUE(Create());
  EXPECT_FALSE(mGui->can_resize(mPlugin));
  clap_gui_resize_hints_t hints{};
  ASSERT_TRUE(mGui->get_resize_hints(mPlugin, &hints));
  EXPECT_FALSE(hints.can_resize_horizontally);
  EXPECT_FALSE(hints.can_resize_vertically);
  uint32_t w = 600, h = 400;
  ASSERT_TRUE(mGui->adjust_size(mPlugin, &w, &h));
  EXPECT_EQ(w, 300u);
  EXPECT_EQ(h, 200u);
  EXPECT_FALSE(mGui->set_size(mPlugin, 600, 400));
  EXPECT_EQ(Size(), std::make_pair(300u, 200u));
}

TEST_F(IPlugCLAPGuiTest, SetParentWithoutAWindowFailsCleanly)
{
  // Headless graphics give no window, whatever the parent.
  Make();
  ASSERT_TRUE(Create());
  const clap_window_t window = X11Window(0x1234);
  // Headless graphics give no window, so set_parent fails and no descriptor is registered.
  EXPECT_FALSE(mGui->set_parent(mPlugin, &window));
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_TRUE(mFakeHost.mRegisteredFds.empty());
  // Any open that happened must have been closed again, leaving the counts equal.
  EXPECT_EQ(mPlug->mUIOpens, mPlug->mUICloses);
  EXPECT_FALSE(mGui->show(mPlugin));
  // The editor is still created: its size can be asked for, and set_parent tried again.
  EXPECT_EQ(Size(), std::make_pair(300u, 200u));
  EXPECT_FALSE(mGui->set_parent(mPlugin, &window));
  mGui->destroy(mPlugin);
  EXPECT_TRUE(mFakeHost.mUnregisteredFds.empty());
  EXPECT_EQ(mPlug->mUIOpens, mPlug->mUICloses);
}

TEST_F(IPlugCLAPGuiTest, EditorParameterChangesReachAHostThatIsNotProcessingThroughFlush)
{
  Make();
  ASSERT_TRUE(Create());
  // What a control does when the user drags it.
  mPlug->BeginInformHostOfParamChangeFromUI(kGain);
  mPlug->SendParameterValueFromUI(kGain, 0.75);
  mPlug->EndInformHostOfParamChangeFromUI(kGain);
  // The host is not processing, so the plug-in must ask for a flush to get the events out.
  EXPECT_GT(mFakeHost.mFlushRequests, 0);

  const auto* pParams = static_cast<const clap_plugin_params_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_PARAMS));
  clap_input_events_t in = NoInputEvents();
  OutEvents out;
  clap_output_events_t outList = out.Out();
  pParams->flush(mPlugin, &in, &outList);
  const std::vector<uint16_t> expected = {CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                          CLAP_EVENT_PARAM_GESTURE_END};
  EXPECT_EQ(out.mTypes, expected);
  ASSERT_EQ(out.mValues.size(), 1u);
  EXPECT_EQ(out.mValues[0].param_id, static_cast<clap_id>(kGain));
  // The value is plain: -24 + 0.75 x 48 = 12.
  EXPECT_DOUBLE_EQ(out.mValues[0].value, 12.0); // 0.75 of -24..24 dB
}

TEST_F(IPlugCLAPGuiTest, HostChangesReachTheEditorsControlsAtTheNextTimerTickOnTheMainThread)
{
  Make();
  // Builds the graphics and controls with no window, so the probe exists without an X server.
  mPlug->OpenWindow(nullptr); // the editor's controls, without a window
  auto* pProbe = static_cast<testutil::ThreadProbeControl*>(mPlug->GetUI()->GetControlWithTag(kGainCtrlTag));
  ASSERT_NE(pProbe, nullptr);
  // Clears what the probe recorded while it opened, so only the host's change is counted.
  pProbe->mValues.clear();
  pProbe->mThreads.clear();

  // The host's thread applies a parameter event (an inactive plug-in takes it in flush).
  const auto* pParams = static_cast<const clap_plugin_params_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_PARAMS));
  // Joined before the checks, so the flush has finished on the other thread and there is no race.
  std::thread([&] {
    OneParamEvent event(kGain, 6.0);
    clap_input_events_t in = event.In();
    OutEvents out;
    clap_output_events_t outList = out.Out();
    pParams->flush(mPlugin, &in, &outList);
  }).join();
  // Applying the event on the host's thread does not touch the control.
  EXPECT_TRUE(pProbe->mValues.empty());

  const auto* pTimer =
    static_cast<const clap_plugin_timer_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_TIMER_SUPPORT));
  pTimer->on_timer(mPlugin, 42);
  ASSERT_EQ(pProbe->mValues.size(), 1u);
  // The timer tick delivers it on this thread: (6 + 24) / 48 = 0.625.
  EXPECT_DOUBLE_EQ(pProbe->GetValue(), 0.625); // 6 dB of -24..24
  EXPECT_TRUE(pProbe->AllOn(std::this_thread::get_id()));
  pTimer->on_timer(mPlugin, 42);
  // A second tick has nothing new to deliver, so the count stays at one.
  EXPECT_EQ(pProbe->mValues.size(), 1u);
  mPlug->CloseWindow();
}

// The window tests: the editor embedded in a window of the test's own on a private X server.
#if defined(SHEERCUT_XVFB)
class IPlugCLAPWindowTest : public IPlugCLAPGuiTest
{
protected:
  // Skips rather than fails without the X server. XSync makes sure the parent exists on the server
  // before set_parent looks for it. Make then replaces the fixture's default instance with an X11
  // one.
  void SetUp() override
  {
    if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
      GTEST_SKIP() << "the virtual X server did not start";
    mDisplay = XOpenDisplay(testutil::SharedXServer(SHEERCUT_XVFB).DisplayName().c_str());
    ASSERT_NE(mDisplay, nullptr);
    mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(mDisplay, mParent);
    XSync(mDisplay, False);
    PlugSetup setup;
    setup.editor = EEditor::kX11;
    Make(setup);
  }
  void TearDown() override
  {
    // The plug-in is destroyed first, so its editor is torn down while its parent window and the
    // display still exist.
    Destroy();
    if (mDisplay)
    {
      XDestroyWindow(mDisplay, mParent);
      XCloseDisplay(mDisplay);
    }
  }
  // The control's value in the editor.
  double ControlValue() const { return mPlug->GetUI()->GetControlWithTag(kGainCtrlTag)->GetValue(); }

  Display* mDisplay = nullptr;
  Window mParent = 0;
};


TEST_F(IPlugCLAPWindowTest, AWindowIdThatNamesNoWindowIsRefused)
{
  ASSERT_TRUE(Create());
  // An ID that names no window on this server.
  const clap_window_t bogus = X11Window(0x3fffff0);
  EXPECT_FALSE(mGui->set_parent(mPlugin, &bogus));
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_TRUE(mFakeHost.mRegisteredFds.empty());
  // The real parent still works afterwards.
  const clap_window_t window = X11Window(mParent);
  EXPECT_TRUE(mGui->set_parent(mPlugin, &window));
  EXPECT_TRUE(mPlug->IsEditorOpen());
}

TEST_F(IPlugCLAPWindowTest, EmbeddedEditorIsServedThroughTheHostsDescriptorWatchAndTimer)
{
  ASSERT_TRUE(Create());
  const clap_window_t window = X11Window(mParent);
  ASSERT_TRUE(mGui->set_parent(mPlugin, &window));
  EXPECT_TRUE(mGui->show(mPlugin));
  // A second set_parent is refused; only one parent is allowed per create.
  EXPECT_FALSE(mGui->set_parent(mPlugin, &window)); // once per create

  // The window's connection is watched for reading.
  ASSERT_EQ(mFakeHost.mRegisteredFds.size(), 1u);
  const int fd = mFakeHost.mRegisteredFds[0];
  // The one descriptor registered is the editor's event descriptor, watched for reading only.
  EXPECT_EQ(fd, mPlug->GetEditorEventFD());
  EXPECT_EQ(mFakeHost.mRegisteredFlags[0], static_cast<uint32_t>(CLAP_POSIX_FD_READ));
  mPosixFd->on_fd(mPlugin, fd, CLAP_POSIX_FD_READ);
  // A descriptor the plug-in did not register is ignored.
  mPosixFd->on_fd(mPlugin, fd + 100, CLAP_POSIX_FD_READ); // not ours: ignored

  // Host automation reaches the editor on the main thread's timer, not where it is applied.
  const auto* pParams = static_cast<const clap_plugin_params_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_PARAMS));
  const auto* pTimer =
    static_cast<const clap_plugin_timer_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_TIMER_SUPPORT));
  OneParamEvent event(kGain, 12.0);
  clap_input_events_t in = event.In();
  OutEvents out;
  clap_output_events_t outList = out.Out();
  pParams->flush(mPlugin, &in, &outList);
  // The flush changes the parameter, but the control still shows the old 0 dB, which is 0.5
  // normalised, until the timer runs. 12 dB then gives 0.75.
  EXPECT_DOUBLE_EQ(ControlValue(), 0.5);
  pTimer->on_timer(mPlugin, 42);
  EXPECT_DOUBLE_EQ(ControlValue(), 0.75);

  // The editor resizing itself asks the host.
  mPlug->GetUI()->Resize(kBaseW, kBaseH, 1.5f, true);
  ASSERT_EQ(mFakeHost.mResizeRequests.size(), 1u);
  EXPECT_EQ(mFakeHost.mResizeRequests[0], std::make_pair(450u, 300u));

  // Destroy stops the watch and closes the window.
  mGui->destroy(mPlugin);
  // Destroy unregisters exactly the descriptor that was registered, and closes the editor once.
  EXPECT_EQ(mFakeHost.mUnregisteredFds, std::vector<int>{fd});
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_EQ(mPlug->mUIOpens, 1);
  EXPECT_EQ(mPlug->mUICloses, 1);
}

TEST_F(IPlugCLAPWindowTest, WithoutTheHostsDescriptorWatchTheTimerServesTheEditor)
{
  // Set before Make, because the plug-in asks for the host's extensions when it is made.
  mFakeHost.mOfferPosixFd = false;
  PlugSetup setup;
  setup.editor = EEditor::kX11;
  Make(setup);
  ASSERT_TRUE(Create());
  const clap_window_t window = X11Window(mParent);
  ASSERT_TRUE(mGui->set_parent(mPlugin, &window));
  EXPECT_TRUE(mFakeHost.mRegisteredFds.empty());
  const auto* pTimer =
    static_cast<const clap_plugin_timer_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_TIMER_SUPPORT));
  pTimer->on_timer(mPlugin, 42);
  // The plug-in is destroyed with its editor open: the window closes with it.
  Destroy();
  EXPECT_TRUE(mFakeHost.mUnregisteredFds.empty());
}
#endif

} // namespace
