/*
 * Exercises the shared knob, slider, switch and button bases, the text control, the vector layout
 * helper, a vector knob's drawing and bitmap frames against a headless editor made by
 * GraphicsTestPlug. Each fixture test opens the plug-in's window in SetUp and takes its IGraphics.
 * It then attaches controls and feeds mouse events straight to that IGraphics, reading values back
 * from the controls and from the plug-in's parameters. The Test* subclasses only stub Draw so that
 * the abstract bases can be created; everything they are tested for is inherited.
 */
#include "GraphicsTestPlug.h"

#include "platform/iplug/graphics/IBitmap.h"
#include "platform/iplug/graphics/IControlBases.h"
#include "platform/iplug/graphics/ITextControl.h"
#include "platform/iplug/graphics/IVControls.h"
#include "platform/iplug/graphics/IVectorBase.h"

#include "util/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

using namespace graphicstest;

namespace {

class TestKnob : public IKnobControlBase
{
public:
  using IKnobControlBase::IKnobControlBase;
  void Draw(IGraphics&) override {}
};

class TestSlider : public ISliderControlBase
{
public:
  // Pads the track 10 in from the top and the bottom, so a 220-high bounds gives a 200-high track;
  // the slider test below expects drags to scale by this track length, not by the bounds.
  TestSlider(const IRECT& bounds, int paramIdx) : ISliderControlBase(bounds, paramIdx) { mTrackBounds = bounds.GetPadded(0.f, -10.f, 0.f, -10.f); }
  void Draw(IGraphics&) override {}
};

class TestSwitch : public ISwitchControlBase
{
public:
  using ISwitchControlBase::ISwitchControlBase;
  void Draw(IGraphics&) override {}
};

class TestButton : public IButtonControlBase
{
public:
  using IButtonControlBase::IButtonControlBase;
  void Draw(IGraphics&) override {}
};

class ControlBasesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug = std::make_unique<GraphicsTestPlug>();
    mPlug->OpenWindow(nullptr);
    g = mPlug->GetUI();
  }
  // AttachControl returns the base pointer; casting it back to T relies on it being the very
  // object of type T that was passed in.
  template <class T>
  T* Attach(T* pControl)
  {
    return static_cast<T*>(g->AttachControl(pControl));
  }
  // Reports the pointer at (x + dX, y + dY) together with the delta, so callers pass the position
  // before the move; the default modifier is a left-button press.
  void Drag(float x, float y, float dX, float dY, const IMouseMod& mod = IMouseMod(true))
  {
    g->OnMouseDrag(x + dX, y + dY, dX, dY, mod);
  }

  // Owns the plug-in and through it the editor; g is borrowed from it and is only valid while the
  // window stays open.
  std::unique_ptr<GraphicsTestPlug> mPlug;
  IGraphics* g = nullptr;
};

} // namespace

TEST_F(ControlBasesTest, KnobDragsByHeightOverGearingAndShiftIsTenTimesFiner)
{
  // Gearing 4 makes a drag over the full height move a quarter of the range: 100 / 100 / 4 = 0.25
  // up from 0.5 gives 0.75, which kGain shows as 7.5.
  TestKnob* pKnob = Attach(new TestKnob(IRECT(0, 0, 100, 100), kGain, EDirection::Vertical, 4.0));
  ASSERT_DOUBLE_EQ(pKnob->GetValue(), 0.5);
  g->OnMouseDown(50, 50, IMouseMod(true));
  EXPECT_TRUE(g->IsMouseCursorHidden());
  EXPECT_TRUE(g->IsMouseCursorLocked());
  Drag(50, 50, 0, -100); // a full height up: a quarter of the range
  EXPECT_NEAR(pKnob->GetValue(), 0.75, 1e-9);
  EXPECT_NEAR(mPlug->GetParam(kGain)->Value(), 7.5, 1e-9);
  // Shift divides the step by ten: 100 / 100 / 4 / 10 = 0.025, so 0.75 becomes 0.775.
  Drag(50, -50, 0, -100, IMouseMod(true, false, true)); // with Shift
  EXPECT_NEAR(pKnob->GetValue(), 0.775, 1e-9);
  Drag(50, -150, 0, -1000); // saturates at the top
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 1.0);
  // No travel past the end is stored: 40 / 100 / 4 = 0.1 down from 1.0 gives 0.9 at once.
  Drag(50, -1150, 0, 40); // and moves down straight away
  EXPECT_NEAR(pKnob->GetValue(), 0.9, 1e-9);
  g->OnMouseUp(50, 50, IMouseMod(true));
  EXPECT_FALSE(pKnob->IsMouseDown());
  EXPECT_FALSE(g->IsMouseCursorHidden());

  // A horizontal knob divides by the width: 100 / 200 / 2 = 0.25, and the -500 vertical part is
  // ignored.
  TestKnob* pHorizontal = Attach(new TestKnob(IRECT(200, 0, 400, 100), kFreq, EDirection::Horizontal, 2.0));
  pHorizontal->SetValue(0.0);
  g->OnMouseDown(300, 50, IMouseMod(true));
  Drag(300, 50, 100, -500); // only the horizontal motion counts
  EXPECT_NEAR(pHorizontal->GetValue(), 0.25, 1e-9);
  g->OnMouseUp(300, 50, IMouseMod(true));
}

TEST_F(ControlBasesTest, SteppedParametersSnapWhileTheGestureKeepsTheExactValue)
{
  // kMode has three states at 0, 0.5 and 1 (GetNStates reports 3 in the switch test); with gearing
  // 1 on a 100-high knob the drag accumulates unrounded and the nearest state is shown.
  TestKnob* pKnob = Attach(new TestKnob(IRECT(0, 0, 100, 100), kMode, EDirection::Vertical, 1.0));
  g->OnMouseDown(50, 50, IMouseMod(true));
  Drag(50, 50, 0, -20); // 0.2: still the first state
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 0.0);
  // A drag that leaves the snapped value unchanged sends nothing to the plug-in.
  EXPECT_TRUE(mPlug->ChangedParams().empty());
  Drag(50, 30, 0, -10); // 0.3: nearer the second
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kMode)->Value(), 1.0);
  Drag(50, 20, 0, -50); // 0.8
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 1.0);
  // One report per change of state: 0 to 0.5, then 0.5 to 1.
  EXPECT_EQ(mPlug->ChangedParams(), (std::vector<int>{kMode, kMode}));
  g->OnMouseUp(50, 50, IMouseMod(true));
}

TEST_F(ControlBasesTest, WheelAndDoubleClickOnKnobsAndSliders)
{
  TestKnob* pKnob = Attach(new TestKnob(IRECT(0, 0, 100, 100), kGain));
  // A wheel notch adds 0.01, and 0.001 with Shift: 0.5 + 0.01 = 0.51, then 0.51 - 2 × 0.001 =
  // 0.508.
  g->OnMouseWheel(50, 50, IMouseMod(), 1.f);
  EXPECT_NEAR(pKnob->GetValue(), 0.51, 1e-9);
  g->OnMouseWheel(50, 50, IMouseMod(false, false, true), -2.f);
  EXPECT_NEAR(pKnob->GetValue(), 0.508, 1e-9);
  // A double click resets to the default, 0.5; the release closes the press that the double click
  // opened.
  g->OnMouseDblClick(50, 50, IMouseMod(true));
  g->OnMouseUp(50, 50, IMouseMod(true));
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 0.5);

  TestSlider* pSlider = Attach(new TestSlider(IRECT(200, 0, 220, 220), kFreq)); // track 200 high
  pSlider->SetValue(0.0);
  g->OnMouseDown(210, 110, IMouseMod(true));
  Drag(210, 110, 0, -100);
  EXPECT_NEAR(pSlider->GetValue(), 0.125, 1e-9); // half the track over gearing 4
  g->OnMouseUp(210, 110, IMouseMod(true));
  // The wheel step does not depend on the track: 10 notches × 0.01 add 0.1 to 0.125.
  g->OnMouseWheel(210, 110, IMouseMod(), 10.f);
  EXPECT_NEAR(pSlider->GetValue(), 0.225, 1e-9);
}

TEST_F(ControlBasesTest, SwitchesStepThroughTheirStatesAndCountDoubleClicksAsClicks)
{
  // A switch takes its state count from its parameter: two for kSwitch and three for kMode.
  TestSwitch* pBool = Attach(new TestSwitch(IRECT(0, 0, 50, 50), kSwitch));
  TestSwitch* pEnum = Attach(new TestSwitch(IRECT(100, 0, 150, 50), kMode));
  std::vector<double> seen;
  // Each click advances one state and wraps after the last one.
  for (int i = 0; i < 3; ++i)
  {
    g->OnMouseDown(25, 25, IMouseMod(true));
    g->OnMouseUp(25, 25, IMouseMod(true));
    seen.push_back(mPlug->GetParam(kSwitch)->Value());
  }
  EXPECT_EQ(seen, (std::vector<double>{1.0, 0.0, 1.0}));
  EXPECT_EQ(pBool->GetNStates(), 2);

  EXPECT_EQ(pEnum->GetNStates(), 3);
  seen.clear();
  // On a switch, double clicks count as single clicks, so four of them step 0→1→2→0→1.
  for (int i = 0; i < 4; ++i)
  {
    g->OnMouseDblClick(125, 25, IMouseMod(true));
    g->OnMouseUp(125, 25, IMouseMod(true));
    seen.push_back(mPlug->GetParam(kMode)->Value());
  }
  EXPECT_EQ(seen, (std::vector<double>{1.0, 2.0, 0.0, 1.0}));
}

TEST_F(ControlBasesTest, ButtonsHoldValueOneWhilePressedAndActOnce)
{
  int actions = 0;
  // The action runs once per press, whether the press arrives as a click or as a double click.
  TestButton* pButton = Attach(new TestButton(IRECT(0, 0, 50, 50), [&](IControl*) { ++actions; }));
  g->OnMouseDown(25, 25, IMouseMod(true));
  EXPECT_DOUBLE_EQ(pButton->GetValue(), 1.0);
  g->OnMouseUp(25, 25, IMouseMod(true));
  EXPECT_DOUBLE_EQ(pButton->GetValue(), 0.0);
  g->OnMouseDblClick(25, 25, IMouseMod(true));
  g->OnMouseUp(25, 25, IMouseMod(true));
  EXPECT_EQ(actions, 2);
}

TEST_F(ControlBasesTest, TextControlRedrawsOnlyWhenTheTextChanges)
{
  ITextControl* pText = Attach(new ITextControl(IRECT(0, 0, 100, 20), "-12.0", IText(14.f)));
  // Drawing clears the dirty flag, so the later checks see only what SetStr marks.
  g->DrawAll();
  ASSERT_FALSE(pText->IsDirty());
  pText->SetStr("-12.0");
  EXPECT_FALSE(pText->IsDirty());
  pText->SetStr("-11.9");
  EXPECT_TRUE(pText->IsDirty());
  EXPECT_STREQ(pText->GetStr(), "-11.9");
  g->DrawAll();
  // The first argument caps the formatted length; "---.- " is six characters, within 8, and
  // differs from the current text, so it marks the control dirty.
  pText->SetStrFmt(8, "%s %s", "---.-", "");
  EXPECT_STREQ(pText->GetStr(), "---.- ");
  EXPECT_TRUE(pText->IsDirty());
  EXPECT_TRUE(pText->GetIgnoreMouse());
}

TEST(IVectorBase, MakeRectsSplitsLabelWidgetAndValue)
{
  // Label size 10 yields a 12-high label strip at the top and value size 20 a 24-high value strip
  // at the bottom; the widget gets the 164 in between.
  IVStyle style;
  style.labelText = IText(10.f);
  style.valueText = IText(20.f);
  IVectorBase base(style);
  base.SetLabelStr("Gain");
  const IRECT all = base.MakeRects(IRECT(0, 0, 100, 200));
  EXPECT_EQ(base.GetLabelBounds(), IRECT(0, 0, 100, 12));
  EXPECT_EQ(base.GetValueBounds(), IRECT(0, 176, 100, 200));
  EXPECT_EQ(base.GetWidgetBounds(), IRECT(0, 12, 100, 176));
  EXPECT_EQ(all, IRECT(0, 0, 100, 200));

  // With a square widget, a 100-wide square is centred in the 12..176 band: the centre is 94, so
  // it spans 44..144.
  base.MakeRects(IRECT(0, 0, 100, 200), true); // a square widget for a handle
  EXPECT_EQ(base.GetWidgetBounds(), IRECT(0, 44, 100, 144));

  // With no label and no value, the whole 100 × 100 is widget area, and a widget fraction of 0.5
  // keeps a centred 50 × 50 square.
  IVectorBase bare(style.WithShowLabel(false).WithShowValue(false).WithWidgetFrac(0.5f));
  bare.MakeRects(IRECT(0, 0, 100, 100));
  EXPECT_EQ(bare.GetWidgetBounds(), IRECT(25, 25, 75, 75));
}

TEST_F(ControlBasesTest, VectorKnobDrawsTrackValueArcFromTheAnchorAndPointer)
{
  // Distinct colours let each drawn part be recognised by sampling a single pixel below.
  const IVStyle style = IVStyle(false, false, IVColorSpec{COLOR_TRANSPARENT, COLOR_BLUE, COLOR_BLUE, COLOR_BLACK,
                                                          COLOR_TRANSLUCENT, COLOR_TRANSPARENT, COLOR_RED, COLOR_GREEN});
  // Angles run from -135 to 135 with the anchor at -135, so value 0.5 maps to angle 0 and the
  // value arc sweeps from -135 to 0.
  IVKnobControl* pKnob = Attach(new IVKnobControl(IRECT(0, 0, 100, 100), kGain, "", style, false, false, -135.f, 135.f, -135.f,
                                                  EDirection::Vertical, 4.0, 6.f));
  ASSERT_DOUBLE_EQ(pKnob->GetValue(), 0.5);
  g->DrawAll();
  // Radius 47 about (50, 50): the value arc runs -135..0 (red), the rest of the track blue.
  auto near = [](const IColor& c, const IColor& e) { return std::abs(c.R - e.R) < 20 && std::abs(c.G - e.G) < 20 && std::abs(c.B - e.B) < 20 && c.A > 200; };
  EXPECT_TRUE(near(g->GetPixel(3, 50), COLOR_RED));     // -90
  EXPECT_TRUE(near(g->GetPixel(96, 50), COLOR_BLUE));   // +90
  EXPECT_TRUE(near(g->GetPixel(50, 30), COLOR_GREEN));  // the pointer, straight up
  EXPECT_EQ(g->GetPixel(50, 97).A, 0);                  // the gap at the bottom
  EXPECT_FLOAT_EQ(pKnob->GetValueAngle(), 0.f);
  // kGain displays its value 0.5 as 5.0 dB.
  EXPECT_STREQ(pKnob->GetValueStr(), "5.0 dB");
}

TEST_F(ControlBasesTest, BitmapsDrawTheirFrames)
{
  // Two 10 x 10 frames stacked: red over blue.
  cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 20);
  cairo_t* cr = cairo_create(pSurface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 10, 10);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 0, 10, 10, 10);
  cairo_fill(cr);
  cairo_destroy(cr);
  testutil::TempFolder folder;
  // Writes the two-frame strip as a PNG into a temporary folder, which is then added below as a
  // resource path.
  ASSERT_EQ(cairo_surface_write_to_png(pSurface, (folder / "frames.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pSurface);

  g->AddResourcePath(folder.Path().c_str());
  // Two frames split the 20 rows into 10-high frames, and W and H report the size of one frame.
  const IBitmap bitmap = g->LoadBitmap("frames.png", 2);
  ASSERT_TRUE(bitmap.IsValid());
  EXPECT_EQ(bitmap.W(), 10);
  EXPECT_EQ(bitmap.H(), 10);
  EXPECT_EQ(bitmap.N(), 2);
  EXPECT_FALSE(g->LoadBitmap("frames.png", 3).IsValid()); // 20 rows do not split in three
  EXPECT_FALSE(g->LoadBitmap("missing.png").IsValid());

  IBitmapBase base(bitmap);
  // Frame numbers start at 1: value 0 picks the first (red) frame and value 1 the last (blue) one.
  EXPECT_EQ(base.GetFrameForValue(0.0), 1);
  EXPECT_EQ(base.GetFrameForValue(1.0), 2);

  // Clears the controls so that only the bitmap control below is drawn.
  g->RemoveAllControls();
  class BitmapControl : public IControl
  {
  public:
    BitmapControl(const IBitmap& b) : IControl(IRECT(0, 0, 100, 40)), mB(b) {}
    void Draw(IGraphics& gr) override
    {
      // Frame 2 (blue) fills 0..40 and frame 1 (red) fills 50..70; the pixel checks below sample
      // inside each of them.
      gr.DrawBitmap(mB, IRECT(0, 0, 40, 40), 2);
      gr.DrawBitmap(mB, IRECT(50, 0, 70, 20), 1);
      gr.DrawBitmap(mB, IRECT(80, 0, 100, 20), 3); // no such frame: nothing
    }
    IBitmap mB;
  };
  g->AttachControl(new BitmapControl(bitmap));
  g->DrawAll();
  EXPECT_EQ(g->GetPixel(20, 20), COLOR_BLUE);
  EXPECT_EQ(g->GetPixel(60, 10), COLOR_RED);
  EXPECT_EQ(g->GetPixel(90, 10).A, 0);
}
