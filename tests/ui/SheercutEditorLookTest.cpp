// The whole editor as a user sees it, with audio running: screenshots at scales 1 and 2 in single
// band and multiband mode (saved for the eye), and pixels at known places.

#include "SheercutEditorFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace looktest {

using namespace editortest;

class SheercutEditorLookTest : public SheercutEditorTest
{
protected:
  static constexpr double kRate = 48000.0;
  static constexpr int kBlock = 512;

  // A second of a loud stereo sine through the plug-in, the editor ticking along.
  void Play(double amplitude = 0.9)
  {
    std::vector<double> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int start = 0; start < 48000; start += kBlock)
    {
      for (int i = 0; i < kBlock; ++i)
      {
        l[i] = amplitude * std::sin(2.0 * M_PI * 220.0 * (start + i) / kRate);
        r[i] = 0.5 * l[i];
      }
      double* in[2] = {l.data(), r.data()};
      double* out[2] = {outL.data(), outR.data()};
      mPlug->HostProcess(in, out, kBlock);
      if ((start / kBlock) % 4 == 0)
        mPlug->HostIdle();
    }
    mPlug->HostIdle();
  }

  // The pixel at (x, y) in editor units.
  static IColor At(IGraphics& g, float x, float y)
  {
    const float s = g.GetDrawScale();
    return g.GetPixel(static_cast<int>(x * s), static_cast<int>(y * s));
  }
  // How many pixels of a rectangle (editor units) satisfy a test.
  template <class Pred>
  static int Count(IGraphics& g, const IRECT& r, Pred pred)
  {
    const float s = g.GetDrawScale();
    int n = 0;
    for (int y = static_cast<int>(r.T * s); y < static_cast<int>(r.B * s); ++y)
      for (int x = static_cast<int>(r.L * s); x < static_cast<int>(r.R * s); ++x)
        n += pred(g.GetPixel(x, y)) ? 1 : 0;
    return n;
  }
  static bool IsAccent(const IColor& c)
  {
    return std::abs(c.R - 230) < 20 && std::abs(c.G - 179) < 25 && std::abs(c.B - 56) < 30;
  }
  // The accent blended into the dark background along a thin line.
  static bool IsWarm(const IColor& c) { return c.R > 90 && c.R - c.B > 40; }
};

TEST_F(SheercutEditorLookTest, ScreenshotsAtScales1And2InSingleBandAndMultibandMode)
{
  for (bool multiband : {false, true})
  {
    for (float scale : {1.f, 2.f})
    {
      SCOPED_TRACE(testing::Message() << (multiband ? "multiband" : "single band") << " at scale " << scale);
      mPlug = MakePlug();
      mPlug->HostReset(kRate, kBlock);
      Set(kGUIScale, scale);
      Set(kClip0InputVolume_dB, 6.0);
      if (multiband)
      {
        Set(kEnableMultiBand, 1.0);
        Set(kActiveBand, 1.0);
        Set(kClip2Active, 1.0);
        Set(kClip2DualMode, 1.0);
        Set(kInfoView_mode, 1.0);
        Set(kBigView_mode, 1.0);
      }
      IGraphics& g = Open();
      ASSERT_FLOAT_EQ(g.GetDrawScale(), scale);
      Play();
      g.DrawAll();
      const std::string name = std::string("editor_") + (multiband ? "multiband" : "singleband") + "_scale"
                               + std::to_string(static_cast<int>(scale)) + ".png";
      const std::string path = std::string(SHEERCUT_SCREENSHOT_DIR) + "/" + name;
      ASSERT_TRUE(g.SaveAsPNG(path.c_str()));
      std::printf("%s\n", path.c_str());

      // The preset name box's fill and the header bar.
      EXPECT_EQ(At(g, 392, 12), IColor(255, 22, 24, 26));
      EXPECT_EQ(At(g, 700, 10), IColor(255, 40, 42, 44));
      // Both meters light segments in the accent colour.
      EXPECT_GT(Count(g, IRECT(29.2f, 100, 102.8f, 486), IsAccent), 50);
      EXPECT_GT(Count(g, IRECT(857.2f, 100, 930.8f, 486), IsAccent), 50);
      if (multiband)
      {
        // The multiband switch and band 2's select button show their "on" pictures, the frame of
        // band 2 its accent.
        EXPECT_GT(Count(g, IRECT(278, 8, 378, 33), IsAccent), 20);
        EXPECT_GT(Count(g, IRECT(319.21f, 499.04f, 353.13f, 516.96f), IsAccent), 20);
        EXPECT_GT(Count(g, IRECT(300, 519, 316, 522), IsWarm), 10);
      }
      else
      {
        EXPECT_EQ(Count(g, IRECT(278, 8, 378, 33), IsAccent), 0);
        // No multiband row: the strip shows the body's gradient.
        EXPECT_EQ(Count(g, IRECT(300, 519, 316, 522), IsWarm), 0);
      }
    }
  }
}

} // namespace looktest

namespace looktest {

// What the ticks redraw (only the dirty regions, hidden controls only to clear them) adds up to
// the picture a full redraw gives, through view, band and mode changes with audio running.
TEST_F(SheercutEditorLookTest, TheTicksRedrawsAddUpToAFullRedraw)
{
  mPlug->HostReset(kRate, kBlock);
  IGraphics& g = Open();
  g.DrawAll();
  const std::vector<std::pair<int, double>> changes = {
    {kBigView_mode, 1}, {kEnableMultiBand, 1}, {kActiveBand, 2}, {kBigView_mode, 2},   {kClip3DualMode, 1},
    {kInfoView_mode, 1}, {kEnableMultiBand, 0}, {kBigView_mode, 0}, {kParameterAB, 1}, {kInfoView_mode, 0}};
  for (const auto& change : changes)
  {
    Set(change.first, change.second);
    Play(0.7);
    g.DrawDirty();
    std::vector<IColor> ticked;
    for (int y = 0; y < 720; y += 2)
      for (int x = 0; x < 960; x += 2)
        ticked.push_back(g.GetPixel(x, y));
    g.DrawAll();
    size_t i = 0, differing = 0;
    for (int y = 0; y < 720; y += 2)
      for (int x = 0; x < 960; x += 2)
        differing += ticked[i++] == g.GetPixel(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0u) << "after parameter " << change.first << " = " << change.second;
  }
}

// A still editor draws nothing: once music has stopped and the displays have fallen to silence (or
// with nothing playing at all), a second of ticks leaves no part to draw, in every big view at
// scales 1 and 2.
TEST_F(SheercutEditorLookTest, AStillEditorDrawsNothing)
{
  for (float scale : {1.f, 2.f})
    for (int view : {0, 1, 2})
    {
      SCOPED_TRACE(testing::Message() << "big view " << view << " at scale " << scale);
      mPlug = MakePlug();
      mPlug->HostReset(kRate, kBlock);
      Set(kGUIScale, scale);
      Set(kBigView_mode, view);
      IGraphics& g = Open();
      // Nothing played: once the first ticks have shown the state, ticks alone change nothing.
      for (int tick = 0; tick < 50; ++tick)
        mPlug->HostIdle();
      g.DrawDirty();
      for (int tick = 0; tick < 50; ++tick)
        mPlug->HostIdle();
      EXPECT_FALSE(g.DrawDirty()) << "with nothing played";

      // Music, then silence long enough for every history and ballistic to reach it.
      Play();
      for (int second = 0; second < 12; ++second)
      {
        Play(0.0);
        g.DrawDirty();
      }
      Play(0.0);
      EXPECT_FALSE(g.DrawDirty()) << "with silence playing";
    }
}

} // namespace looktest
