// The spectrum display: its analysis against a direct DFT with the window computed from its
// formula, its smoothing against the ballistics formulas, a sine through the audio engine and the
// editor timer, its drawing against reference drawings of the texts and lines it must show, and
// the crossover and band handles under headless mouse events, with what the host hears of them.

#include "ui/SheercutEditorFixture.h"

#include "ui/displays/SpectrumDisplay.h"
#include "util/AllocationCounter.h"
#include "util/PngPixels.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace spectrumdisplaytest {

using namespace iplug;
using namespace iplug::igraphics;

constexpr int kHalf = 4096;
constexpr int kFrame = 8192;
// The editor's display area, and the plot inside it (4 px in on every side).
const IRECT kDisplay(300.f, 85.6f, 844.f, 461.07f);
const IRECT kPlot(304.f, 89.6f, 840.f, 457.07f);

SpectrumDisplayKS* MakeSpectrum(IEditorDelegate* pPlug, const IVStyle& style, const IRECT& bounds = kDisplay)
{
  return new SpectrumDisplayKS(bounds,
                               {kNoParameter, kNoParameter, kNoParameter, kNoParameter, kNoParameter, kEnableMultiBand,
                                kActiveBand, kMB0CrossOverFreq, kMB1CrossOverFreq, kClip1OutputVolume_dB,
                                kClip2OutputVolume_dB, kClip3OutputVolume_dB, kClip1Active, kClip2Active,
                                kClip3Active, kClip1Solo, kClip2Solo, kClip3Solo, kClip1Mute, kClip2Mute, kClip3Mute},
                               pPlug, 48000.f, "IVSpectrumExtControlKS", style, true, false);
}

// A packet of two channels, each sample i of the packet from a function of it.
SpectrumSender::Data MakePacket(float rate, const std::function<double(int)>& ch0,
                                const std::function<double(int)>& ch1 = nullptr)
{
  SpectrumSender::Data packet;
  packet.ctrlTag = kCtrlTagSpectrum;
  packet.bufferSize = packet.bufferCount = kHalf;
  packet.sampleRate = rate;
  packet.reset = false;
  for (int i = 0; i < kHalf; ++i)
  {
    packet.vals[0][static_cast<size_t>(i)] = static_cast<float>(ch0 ? ch0(i) : 0.0);
    packet.vals[1][static_cast<size_t>(i)] = static_cast<float>(ch1 ? ch1(i) : 0.0);
  }
  return packet;
}

void Send(SpectrumDisplayKS& spectrum, const SpectrumSender::Data& packet)
{
  spectrum.OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
}

// The 7-term Blackman-Harris window over the frame in double precision, summing to 1.
const std::vector<double>& ReferenceWindow()
{
  static const std::vector<double> window = [] {
    const double a[7] = {0.27122036, 0.43344462, 0.21800412, 0.06578534, 0.010761867, 0.00077001273, 1.3680883e-5};
    std::vector<double> w(kFrame);
    double sum = 0.0;
    for (int j = 0; j < kFrame; ++j)
    {
      const double x = 2.0 * testutil::kPi * j / (kFrame - 1);
      double v = 0.0;
      for (int k = 0; k < 7; ++k)
        v += (k % 2 ? -a[k] : a[k]) * std::cos(k * x);
      w[static_cast<size_t>(j)] = v;
      sum += v;
    }
    for (double& v : w)
      v /= sum;
    return w;
  }();
  return window;
}

// What the display must show for bin k of a frame: the windowed frame's DFT magnitude, +6 dB.
double ReferenceMagnitude(const std::vector<double>& frame, int k)
{
  std::complex<double> acc(0.0, 0.0);
  for (int n = 0; n < kFrame; ++n)
    acc += ReferenceWindow()[static_cast<size_t>(n)] * frame[static_cast<size_t>(n)]
           * std::polar(1.0, -2.0 * testutil::kPi * k * n / kFrame);
  return std::abs(acc) * std::pow(10.0, 0.3);
}

// A smoothing coefficient: 10^(-1 / (time in s x rate x 0.005)).
double Coefficient(double ms, double rate) { return std::pow(10.0, -1.0 / (ms / 1000.0 * rate * 0.02 * 0.25)); }

// A sine with 64 periods per frame (bin 64), sample n of the whole signal.
double SineAtBin64(int n) { return std::sin(2.0 * testutil::kPi * 64.0 * n / kFrame); }

std::vector<double> Frame(const std::function<double(int)>& older, const std::function<double(int)>& newer)
{
  std::vector<double> frame(kFrame);
  for (int i = 0; i < kHalf; ++i)
  {
    frame[static_cast<size_t>(i)] = older ? static_cast<float>(older(i)) : 0.0;
    frame[static_cast<size_t>(kHalf + i)] = newer ? static_cast<float>(newer(i)) : 0.0;
  }
  return frame;
}

class SpectrumAnalysisTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mSpectrum.reset(MakeSpectrum(nullptr, IVStyle()));
    mSpectrum->SetChannelEnabled(0, true);
    mSpectrum->SetChannelEnabled(1, true);
    mSpectrum->SetBallisticsTimes(5.f, 50.f);
  }
  float Bin(int channel, int k) const { return mSpectrum->mSpectrum.vals[static_cast<size_t>(channel)][static_cast<size_t>(k)]; }

  std::unique_ptr<SpectrumDisplayKS> mSpectrum;
};

TEST_F(SpectrumAnalysisTest, TheWindowIsTheSevenTermBlackmanHarrisOverTheFrameSummingToOne)
{
  double sum = 0.0;
  for (int j = 0; j < kFrame; ++j)
  {
    const double reference = ReferenceWindow()[static_cast<size_t>(j)];
    ASSERT_NEAR(mSpectrum->mWindow[j], reference, 1e-5 * reference + 1e-10) << j; // single precision
    sum += mSpectrum->mWindow[j];
  }
  EXPECT_NEAR(sum, 1.0, 1e-5);
  EXPECT_NEAR(mSpectrum->mWindow[kFrame / 2], 1.0 / (kFrame * 0.27122036), 1e-7); // its peak: 1 / sum
}

TEST_F(SpectrumAnalysisTest, EachPacketMovesABinByTheAttackOrTheReleaseCoefficient)
{
  // 5 ms and 50 ms at 48 kHz.
  EXPECT_NEAR(mSpectrum->mAttackCoef, 0.14678, 5e-6);
  EXPECT_NEAR(mSpectrum->mReleaseCoef, 0.82540, 5e-6);
  EXPECT_NEAR(mSpectrum->mAttackCoef, Coefficient(5.0, 48000.0), 1e-6);
  EXPECT_NEAR(mSpectrum->mReleaseCoef, Coefficient(50.0, 48000.0), 1e-6);
  const double attack = Coefficient(5.0, 48000.0);
  const double release = Coefficient(50.0, 48000.0);
  auto packet = [](int p) { return [p](int i) { return SineAtBin64(p * kHalf + i); }; };

  // The first frame after construction: zeros, then the first packet.
  Send(*mSpectrum, MakePacket(48000.f, packet(0)));
  const double m1 = ReferenceMagnitude(Frame(nullptr, packet(0)), 64);
  const double s1 = m1 * (1.0 - attack);
  EXPECT_NEAR(Bin(0, 64), s1, 1e-4 * s1);
  EXPECT_NEAR(1.0 - Bin(0, 64) / m1, 0.14678, 1e-4); // a rise keeps the attack coefficient's share
  // The sine starting halfway through the frame spreads over the whole spectrum.
  const double leak = ReferenceMagnitude(Frame(nullptr, packet(0)), 1000) * (1.0 - attack);
  EXPECT_NEAR(Bin(0, 1000), leak, 1e-3 * leak + 1e-7);

  // The sine over the whole frame: about 0 dB after the gain.
  Send(*mSpectrum, MakePacket(48000.f, packet(1)));
  const double m2 = ReferenceMagnitude(Frame(packet(0), packet(1)), 64);
  EXPECT_NEAR(20.0 * std::log10(m2), 0.0, 0.05);
  const double s2 = m2 + (s1 - m2) * attack;
  EXPECT_NEAR(Bin(0, 64), s2, 1e-4 * s2);

  // Falling: the sine leaves, then the frame is silent (magnitude 0).
  Send(*mSpectrum, MakePacket(48000.f, nullptr));
  const double m3 = ReferenceMagnitude(Frame(packet(1), nullptr), 64);
  const double s3 = m3 + (s2 - m3) * release;
  EXPECT_NEAR(Bin(0, 64), s3, 1e-4 * s3);
  Send(*mSpectrum, MakePacket(48000.f, nullptr));
  EXPECT_NEAR(Bin(0, 64) / s3, 0.82540, 1e-5);

  // The silent channel stays silent.
  for (int k = 0; k < kHalf; ++k)
    ASSERT_EQ(Bin(1, k), 0.f) << k;
}

TEST_F(SpectrumAnalysisTest, AFullScaleSineAtABinCentreShowsTheWindowsKnownSpectrum)
{
  // The window is a sum of cosines, so a sine at a bin centre spreads over its bin and six
  // neighbours on each side only, with the amplitudes of the cosine terms: bin k0 + d holds
  // 1/2 x a_d / (2 a0) of a full-scale sine (1/2 for d = 0), times the display's gain of 10^0.3.
  // An attack of zero (a tiny attack time) shows one frame's magnitudes unsmoothed.
  const double a[7] = {0.27122036, 0.43344462, 0.21800412, 0.06578534, 0.010761867, 0.00077001273, 1.3680883e-5};
  mSpectrum->SetBallisticsTimes(1e-6f, 50.f);
  ASSERT_EQ(mSpectrum->mAttackCoef, 0.f);
  constexpr int k0 = 512;
  auto sine = [](int n) { return std::sin(2.0 * testutil::kPi * k0 * n / kFrame); };
  Send(*mSpectrum, MakePacket(-1.f, sine)); // kept as the older half, not analysed
  Send(*mSpectrum, MakePacket(48000.f, [&](int i) { return sine(kHalf + i); }));
  const double gainDb = 20.0 * 0.3; // 20 log10(10^0.3)
  for (int d = 0; d <= 6; ++d)
  {
    const double expectedDb = 20.0 * std::log10(d == 0 ? 0.5 : 0.5 * a[d] / (2.0 * a[0])) + gainDb;
    for (int k : {k0 - d, k0 + d})
      EXPECT_NEAR(20.0 * std::log10(Bin(0, k)), expectedDb, 0.01 + 0.001 * std::fabs(expectedDb)) << "bin " << k;
  }
  // The top reads 0 dB: -20 log10(2) + 6.
  EXPECT_NEAR(20.0 * std::log10(Bin(0, k0)), 0.0, 0.03);
  // Everywhere else: nothing but the transform's rounding.
  float farthest = 0.f;
  for (int k = 0; k < kHalf; ++k)
    if (std::abs(k - k0) > 6)
      farthest = std::max(farthest, Bin(0, k));
  EXPECT_LT(20.0 * std::log10(farthest), -120.0);
}

TEST_F(SpectrumAnalysisTest, ARateOfMinusOneIsKeptAsTheNextOlderHalfButAnalysesNothing)
{
  auto sine = [](int i) { return SineAtBin64(i); };
  Send(*mSpectrum, MakePacket(48000.f, sine));
  std::vector<float> before(mSpectrum->mSpectrum.vals[0].begin(), mSpectrum->mSpectrum.vals[0].end());
  const float attack = mSpectrum->mAttackCoef;
  mSpectrum->SetClean();

  // A sine at bin 200 in a packet without a rate.
  auto bin200 = [](int i) { return std::sin(2.0 * testutil::kPi * 200.0 * i / kFrame); };
  Send(*mSpectrum, MakePacket(-1.f, bin200));
  EXPECT_FALSE(mSpectrum->IsDirty());
  EXPECT_EQ(mSpectrum->mAttackCoef, attack);
  EXPECT_EQ(mSpectrum->mSampleRate, 48000.f);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mSpectrum->mSpectrum.vals[0].begin()));

  // Another message tag, or a disabled display: nothing at all.
  const SpectrumSender::Data loud = MakePacket(96000.f, sine, sine);
  mSpectrum->OnMsgFromDelegate(1, static_cast<int>(sizeof(loud)), &loud);
  mSpectrum->SetDisabled(true);
  mSpectrum->SetClean();
  Send(*mSpectrum, loud);
  mSpectrum->SetDisabled(false);
  mSpectrum->SetClean();
  EXPECT_EQ(mSpectrum->mSampleRate, 48000.f);
  EXPECT_EQ(mSpectrum->mPacket.vals[0][10], static_cast<float>(bin200(10)));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mSpectrum->mSpectrum.vals[0].begin()));

  // The next packet pairs the kept one (bin 200) with itself: silence.
  Send(*mSpectrum, MakePacket(48000.f, nullptr));
  EXPECT_TRUE(mSpectrum->IsDirty());
  const double m = ReferenceMagnitude(Frame(bin200, nullptr), 200);
  ASSERT_GT(m, before[200]);
  EXPECT_NEAR(Bin(0, 200), m + (before[200] - m) * Coefficient(5.0, 48000.0), 1e-4 * m);

  // A message shorter than a packet analyses the kept packet in both halves.
  const int before64 = static_cast<int>(1e6f * Bin(0, 64));
  mSpectrum->OnMsgFromDelegate(0, 16, &loud);
  EXPECT_LT(static_cast<int>(1e6f * Bin(0, 64)), before64); // silence: only release
}

TEST_F(SpectrumAnalysisTest, ANewRateRecomputesBothCoefficientsBeforeItsPacketIsSmoothed)
{
  auto sine = [](int i) { return SineAtBin64(i); };
  Send(*mSpectrum, MakePacket(96000.f, sine));
  EXPECT_EQ(mSpectrum->mSampleRate, 96000.f);
  EXPECT_NEAR(mSpectrum->mAttackCoef, Coefficient(5.0, 96000.0), 1e-6);
  EXPECT_NEAR(mSpectrum->mReleaseCoef, Coefficient(50.0, 96000.0), 1e-6);
  const double m = ReferenceMagnitude(Frame(nullptr, sine), 64);
  EXPECT_NEAR(Bin(0, 64), m * (1.0 - Coefficient(5.0, 96000.0)), 1e-4 * m);
}

TEST_F(SpectrumAnalysisTest, AnalysingAPacketAllocatesNothing)
{
  const SpectrumSender::Data noise = MakePacket(44100.f, [](int i) { return std::sin(0.1 * i); });
  Send(*mSpectrum, noise); // the rate changes once
  testutil::CountAllocations count;
  for (int i = 0; i < 8; ++i)
    Send(*mSpectrum, noise);
  EXPECT_EQ(count.Count(), 0u);
}

// Drawing and handles, in Sheercut's editor -------------------------------------------------------

// Draws a list of texts and lines, clipped to its rectangle: what the display must draw, made
// from the expected positions, texts and styles.
class ReferenceDrawing : public IControl
{
public:
  explicit ReferenceDrawing(const IRECT& bounds) : IControl(bounds) { SetIgnoreMouse(true); }
  void AddText(const IText& style, const std::string& str, const IRECT& r)
  {
    mSteps.push_back([=](IGraphics& g) { g.DrawText(style, str.c_str(), r); });
  }
  void AddLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness)
  {
    mSteps.push_back([=](IGraphics& g) { g.DrawLine(color, x1, y1, x2, y2, nullptr, thickness); });
  }
  void Draw(IGraphics& g) override
  {
    for (const auto& step : mSteps)
      step(g);
  }

private:
  std::vector<std::function<void(IGraphics&)>> mSteps;
};

// The axes, from their definitions.
float FreqT(float hz) { return std::log10(hz / 10.f) / std::log10(2000.f); }
float FreqX(float hz) { return kPlot.L + FreqT(hz) * kPlot.W(); }
float LevelY(float db) { return kPlot.B - (db + 96.f) / 96.f * kPlot.H(); }

// The layout style's label text: "Roboto-Regular" 13 pt, (255, 70, 70, 70), centred, middle.
IText LabelText(EAlign align) { return IText(13.f, IColor(255, 70, 70, 70), "Roboto-Regular", align, EVAlign::Middle); }

class SpectrumDisplayTest : public editortest::SheercutEditorTest
{
protected:
  SpectrumDisplayKS& Attach(const IRECT& bounds = kDisplay)
  {
    IGraphics& g = mPlug->GetUI() ? *mPlug->GetUI() : OpenBare();
    // The big view that shows the spectrum: the GUI update keeps its group visible.
    if (mPlug->GetParam(kBigView_mode)->Value() != 1.0)
    {
      Set(kBigView_mode, 1.0);
      mPlug->HostIdle();
    }
    auto* pSpectrum = MakeSpectrum(mPlug.get(), Editor().GetTheme().mStyleSpectrum.WithFrameThickness(1.f), bounds);
    g.AttachControl(pSpectrum, kCtrlTagSpectrum, "SpectrumDisplay");
    return *pSpectrum;
  }

  // Only what a test turns on is drawn.
  static void ShowNothing(SpectrumDisplayKS& spectrum)
  {
    spectrum.mShowLevelLabels = spectrum.mShowLevelGrid = spectrum.mShowFrequencyLabels = spectrum.mShowFrequencyGrid = 0;
    spectrum.mShowCursorReadout = false;
    spectrum.mChannelEnabled[0] = spectrum.mChannelEnabled[1] = false;
  }

  // The pixels of a rectangle (device pixels at the editor's scale) after drawing everything.
  std::vector<IColor> Pixels(const IRECT& r)
  {
    IGraphics& g = *mPlug->GetUI();
    g.DrawAll();
    const float s = g.GetDrawScale();
    std::vector<IColor> out;
    for (int y = static_cast<int>(r.T * s); y < static_cast<int>(r.B * s); ++y)
      for (int x = static_cast<int>(r.L * s); x < static_cast<int>(r.R * s); ++x)
        out.push_back(g.GetPixel(x, y));
    return out;
  }

  static int Differing(const std::vector<IColor>& a, const std::vector<IColor>& b)
  {
    int n = a.size() == b.size() ? 0 : -1;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      n += a[i] != b[i];
    return n;
  }

  // The host automates a parameter; the editor follows at the next tick.
  // A parameter set from outside the editor: by the host, or, for one a host cannot automate, as a
  // state load sets it; the editor follows at the next tick.
  void HostSet(int paramIdx, double value)
  {
    const double normalized = mPlug->GetParam(paramIdx)->ToNormalized(value);
    if (mPlug->GetParam(paramIdx)->GetCanAutomate())
      mPlug->HostSetParameter(paramIdx, normalized);
    else
    {
      mPlug->SetParameterValue(paramIdx, normalized);
      mPlug->InformEditorOfParamChangeFromHost(paramIdx);
    }
    mPlug->HostIdle();
  }

  // The display's drawing equals the reference's over the display's area.
  void ExpectDrawsAsReference(SpectrumDisplayKS& spectrum, ReferenceDrawing* pReference)
  {
    IGraphics& g = *mPlug->GetUI();
    g.AttachControl(pReference);
    pReference->Hide(true);
    const std::vector<IColor> drawn = Pixels(kDisplay);
    spectrum.Hide(true);
    pReference->Hide(false);
    const std::vector<IColor> expected = Pixels(kDisplay);
    g.RemoveControl(pReference);
    spectrum.Hide(false);
    EXPECT_EQ(Differing(drawn, expected), 0);
  }

  // Counts the pixels in r whose colour passes test.
  int Count(const IRECT& r, const std::function<bool(const IColor&)>& test)
  {
    int n = 0;
    for (const IColor& c : Pixels(r))
      n += test(c);
    return n;
  }

  void Feed(SpectrumDisplayKS& spectrum, float rate, const std::function<double(int)>& ch0, int packets)
  {
    for (int p = 0; p < packets; ++p)
      Send(spectrum, MakePacket(rate, [&](int i) { return ch0(p * kHalf + i); }));
  }

  // Red, or red blended over the grey background by antialiasing.
  static bool IsRed(const IColor& c) { return c.R - c.G > 50 && c.R - c.B > 50; }
};

TEST_F(SpectrumDisplayTest, AFullScaleSineThroughTheEngineAndTheTimerPeaksAtItsBinNear0dB)
{
  mPlug->HostReset(48000.0, 512);
  SpectrumDisplayKS& spectrum = Attach();
  mPlug->HostIdle(); // display animations are on: the idle task enables both curves
  ASSERT_TRUE(spectrum.mChannelEnabled[0] && spectrum.mChannelEnabled[1]);

  std::vector<double> left = testutil::Sine(512 * 160, 1000.0, 48000.0, 1.0), right = left;
  std::vector<double> outL(512), outR(512);
  for (int b = 0; b < 160; ++b)
  {
    double* ins[2] = {left.data() + 512 * b, right.data() + 512 * b};
    double* outs[2] = {outL.data(), outR.data()};
    mPlug->HostProcess(ins, outs, 512);
    if (b % 8 == 7)
      mPlug->HostIdle();
  }

  // 1 kHz lies at bin 170.67 of 8192 points at 48 kHz.
  for (int channel : {0, 1})
  {
    const auto& bins = spectrum.mSpectrum.vals[static_cast<size_t>(channel)];
    const auto peak = std::max_element(bins.begin(), bins.end());
    EXPECT_EQ(peak - bins.begin(), 171) << channel;
    if (channel == 0) // the dry input
    {
      EXPECT_NEAR(20.0 * std::log10(*peak), 0.0, 1.5);
    }
  }

  // Display animations off: both curves freeze and hide within one tick.
  const std::vector<float> frozen(spectrum.mSpectrum.vals[0].begin(), spectrum.mSpectrum.vals[0].end());
  Set(kDisableDisplayAnimations, 1.0);
  mPlug->HostIdle();
  EXPECT_FALSE(spectrum.mChannelEnabled[0] || spectrum.mChannelEnabled[1]);
  Send(spectrum, MakePacket(48000.f, nullptr));
  mPlug->HostIdle();
  EXPECT_TRUE(std::equal(frozen.begin(), frozen.end(), spectrum.mSpectrum.vals[0].begin()));

  // On again: the next packet goes on from the frozen values.
  Set(kDisableDisplayAnimations, 0.0);
  mPlug->HostIdle();
  ASSERT_TRUE(spectrum.mChannelEnabled[0] && spectrum.mChannelEnabled[1]);
  Send(spectrum, MakePacket(48000.f, nullptr));
  const float peak = frozen[171];
  EXPECT_LT(spectrum.mSpectrum.vals[0][171], peak);
  EXPECT_GT(spectrum.mSpectrum.vals[0][171], 0.5f * peak); // one release step from the frozen peak
}

TEST_F(SpectrumDisplayTest, TheLevelAndFrequencyGridsLieAtTheirValues)
{
  SpectrumDisplayKS& spectrum = Attach();
  ShowNothing(spectrum);
  spectrum.mShowLevelGrid = 1;
  spectrum.mShowFrequencyGrid = 1;
  auto* pReference = new ReferenceDrawing(kPlot);
  const IColor grid(60, 80, 84, 88);
  for (float db = 0.f; db >= -96.f; db -= 12.f)
    pReference->AddLine(grid, kPlot.L, LevelY(db), kPlot.R, LevelY(db), 1.f);
  for (float decade : {10.f, 100.f, 1000.f})
    for (int k = 1; k <= 9; ++k)
    {
      const float hz = decade * static_cast<float>(k);
      if (hz < 20.f)
        continue;
      const float x = kPlot.L + std::trunc(FreqT(hz) * kPlot.W());
      pReference->AddLine(grid, x, kPlot.T, x, kPlot.B, 1.f);
    }
  const float x10k = kPlot.L + std::trunc(FreqT(10000.f) * kPlot.W());
  pReference->AddLine(grid, x10k, kPlot.T, x10k, kPlot.B, 1.f);
  ExpectDrawsAsReference(spectrum, pReference);
}

TEST_F(SpectrumDisplayTest, TheLabelsAreExactlyTheFiveLevelsAndTheNineFrequencies)
{
  SpectrumDisplayKS& spectrum = Attach();
  ShowNothing(spectrum);
  spectrum.mShowLevelLabels = 1;
  auto* pLevels = new ReferenceDrawing(kPlot);
  for (const char* level : {"0", "-24", "-48", "-72", "-96"})
  {
    const float y = LevelY(static_cast<float>(std::atof(level)));
    pLevels->AddText(LabelText(EAlign::Far), level, IRECT(kPlot.L + 12.f, y - 6.f, kPlot.L + 18.f, y + 6.f));
  }
  ExpectDrawsAsReference(spectrum, pLevels);

  ShowNothing(spectrum);
  spectrum.mShowFrequencyLabels = 1;
  auto* pFrequencies = new ReferenceDrawing(kPlot);
  const std::pair<const char*, float> labels[] = {{"20", 20.f},  {"50", 50.f}, {"100", 100.f},
                                                  {"200", 200.f}, {"500", 500.f}, {"1k", 1000.f},
                                                  {"2k", 2000.f}, {"5k", 5000.f}, {"10k", 10000.f}};
  for (const auto& label : labels)
  {
    const float xl = kPlot.L + std::trunc(FreqT(label.second) * kPlot.W());
    pFrequencies->AddText(LabelText(EAlign::Center), label.first, IRECT(xl - 6.f, kPlot.B - 12.f, xl + 6.f, kPlot.B));
  }
  ExpectDrawsAsReference(spectrum, pFrequencies);
}

TEST_F(SpectrumDisplayTest, TheReadoutShowsFrequencyLevelAndBandLevelUnderThePointer)
{
  SpectrumDisplayKS& spectrum = Attach();
  ShowNothing(spectrum);
  spectrum.ShowCursorReadout();
  spectrum.SetBandColor(IColor(127, 230, 179, 56));
  IGraphics& g = *mPlug->GetUI();
  const float y = kPlot.B - 0.6f * kPlot.H(); // -38.4 dB, band level +4.8 dB
  g.OnMouseOver(kPlot.L, y, IMouseMod());
  ASSERT_TRUE(spectrum.GetMouseIsOver());

  auto* pReference = new ReferenceDrawing(kPlot);
  const IColor highlight(255, 240, 240, 240);
  pReference->AddText(LabelText(EAlign::Center).WithFGColor(highlight), "10",
                      IRECT(kPlot.L - 12.f, kPlot.B - 12.f, kPlot.L + 12.f, kPlot.B));
  pReference->AddText(LabelText(EAlign::Far).WithFGColor(highlight), "-38",
                      IRECT(kPlot.L, y - 6.f, kPlot.L + 18.f, y + 6.f));
  pReference->AddText(LabelText(EAlign::Far).WithFGColor(IColor(127, 230, 179, 56)), "5",
                      IRECT(kPlot.R - 12.f, y - 6.f, kPlot.R - 6.f, y + 6.f));
  ExpectDrawsAsReference(spectrum, pReference);

  // It leaves with the pointer.
  g.OnMouseOut();
  const std::vector<IColor> without = Pixels(kDisplay);
  spectrum.mShowCursorReadout = false;
  EXPECT_EQ(Differing(without, Pixels(kDisplay)), 0);
}

TEST_F(SpectrumDisplayTest, SilenceDrawsNoCurveAboveTheBottomEdge)
{
  SpectrumDisplayKS& spectrum = Attach();
  const std::vector<IColor> noCurves = Pixels(kDisplay);
  spectrum.SetChannelEnabled(0, true);
  spectrum.SetChannelEnabled(1, true);
  Feed(spectrum, 48000.f, [](int) { return 0.0; }, 3);
  EXPECT_EQ(Differing(Pixels(kDisplay), noCurves), 0);
}

TEST_F(SpectrumDisplayTest, At32kHzTheCurveEndsAt16kHz)
{
  SpectrumDisplayKS& spectrum = Attach();
  ShowNothing(spectrum);
  spectrum.SetCurveColors(0, IColor(255, 255, 0, 0), IColor(0, 0, 0, 0));
  spectrum.SetChannelEnabled(0, true);
  const std::vector<double> noise = testutil::Noise(kHalf * 6, 0.5);
  Feed(spectrum, 32000.f, [&](int n) { return noise[static_cast<size_t>(n)]; }, 6);

  const float x16k = FreqX(16000.f);
  EXPECT_GT(Count(IRECT(x16k - 40.f, kPlot.T, x16k - 1.f, kPlot.B), IsRed), 20);
  EXPECT_EQ(Count(IRECT(x16k + 2.f, kPlot.T, kPlot.R, kPlot.B), IsRed), 0);
}

TEST_F(SpectrumDisplayTest, At96kHzTheBinsAbove20kHzCollapseIntoTheRightmostColumn)
{
  SpectrumDisplayKS& spectrum = Attach();
  ShowNothing(spectrum);
  spectrum.SetCurveColors(0, IColor(255, 255, 0, 0), IColor(0, 0, 0, 0));
  spectrum.SetChannelEnabled(0, true);
  // A full-scale tone at 30 kHz and nothing else: only the right edge rises to the top.
  Feed(spectrum, 96000.f, [](int n) { return std::sin(2.0 * testutil::kPi * 30000.0 * n / 96000.0); }, 4);
  EXPECT_GT(Count(IRECT(kPlot.R - 3.f, kPlot.T, kPlot.R, LevelY(-12.f)), IsRed), 0);
  EXPECT_EQ(Count(IRECT(kPlot.L, kPlot.T, kPlot.R - 3.f, LevelY(-60.f)), IsRed), 0);
}

// Handles -----------------------------------------------------------------------------------------

class SpectrumHandlesTest : public SpectrumDisplayTest
{
protected:
  void SetUp() override
  {
    SpectrumDisplayTest::SetUp();
    Set(kEnableMultiBand, 1.0);
    mSpectrum = &Attach();
    mPlug->mInformedParamChanges.clear();
    mPlug->mInformedGestures.clear();
  }

  IGraphics& G() { return *mPlug->GetUI(); }
  double Value(int paramIdx) const { return mPlug->GetParam(paramIdx)->Value(); }
  float CrossoverX(int k) const { return mSpectrum->mCrossoverRect[k].MW(); }

  // Pointer over (x, y), press, drag by (dx, dy) in steps, release.
  void Drag(float x, float y, float dx, float dy, int steps = 10, const IMouseMod& mod = IMouseMod(true))
  {
    G().OnMouseOver(x, y, IMouseMod());
    G().OnMouseDown(x, y, mod);
    for (int i = 1; i <= steps; ++i)
      G().OnMouseDrag(x + dx * i / steps, y + dy * i / steps, dx / steps, dy / steps, mod);
    G().OnMouseUp(x + dx, y + dy, mod);
  }
  void Click(float x, float y, const IMouseMod& mod = IMouseMod(true)) { Drag(x, y, 0.f, 0.f, 0, mod); }

  // The parameters the host heard, each once, in order.
  std::vector<int> HeardParams() const
  {
    std::vector<int> params;
    for (const auto& report : mPlug->mInformedParamChanges)
      if (std::find(params.begin(), params.end(), report.paramIdx) == params.end())
        params.push_back(report.paramIdx);
    return params;
  }
  // The gestures as "+16" (begin) and "-16" (end).
  std::vector<std::string> Gestures() const
  {
    std::vector<std::string> gestures;
    for (const auto& report : mPlug->mInformedGestures)
      gestures.push_back((report.begin ? "+" : "-") + std::to_string(report.paramIdx));
    return gestures;
  }
  void ForgetHeard()
  {
    mPlug->mInformedParamChanges.clear();
    mPlug->mInformedGestures.clear();
  }

  SpectrumDisplayKS* mSpectrum = nullptr;
};

TEST_F(SpectrumHandlesTest, CrossoverDragsSendOneParameterStayOneHertzApartAndStopAtTheEnds)
{
  const float y = kPlot.MH();
  // Crossover 1 far to the right: it stops 1 Hz below crossover 2.
  Drag(CrossoverX(0), y, 400.f, 0.f);
  EXPECT_NEAR(Value(kMB0CrossOverFreq), Value(kMB1CrossOverFreq) - 1.0, 1e-6);
  EXPECT_NEAR(Value(kMB1CrossOverFreq), 3000.0, 1e-6);
  EXPECT_EQ(HeardParams(), std::vector<int>{kMB0CrossOverFreq});
  EXPECT_GE(mPlug->mInformedParamChanges.size(), 5u);
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"+16", "-16"}));

  // Crossover 2 far to the left stops 1 Hz above crossover 1 (back at 200 Hz from the host).
  HostSet(kMB0CrossOverFreq, 200.0);
  G().DrawAll();
  ForgetHeard();
  Drag(CrossoverX(1), y, -600.f, 0.f);
  EXPECT_NEAR(Value(kMB1CrossOverFreq), 201.0, 1e-6);
  EXPECT_EQ(HeardParams(), std::vector<int>{kMB1CrossOverFreq});
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"+17", "-17"}));

  // Beyond the plot's ends: 10 Hz and 20 kHz.
  G().DrawAll();
  Drag(CrossoverX(0), y, -1000.f, 0.f);
  EXPECT_NEAR(Value(kMB0CrossOverFreq), 10.0, 1e-9);
  G().DrawAll();
  Drag(CrossoverX(1), y, 2000.f, 0.f);
  EXPECT_NEAR(Value(kMB1CrossOverFreq), 20000.0, 1e-9);
}

TEST_F(SpectrumHandlesTest, A30PixelDragOnA300PixelPlotMovesABandLevelBy4Point8dB)
{
  G().RemoveControl(mSpectrum);
  mSpectrum = &Attach(IRECT(100.f, 100.f, 700.f, 408.f)); // plot 300 px tall
  ASSERT_FLOAT_EQ(mSpectrum->mPlotRect.H(), 300.f);
  const IRECT band2 = mSpectrum->mBandRect[1];
  Drag(band2.MW(), band2.MH(), 0.f, 30.f, 3);
  EXPECT_NEAR(Value(kClip2OutputVolume_dB), -4.8, 1e-5);
  // The press selected band 2; its level is the one parameter the drag sent.
  EXPECT_EQ(HeardParams(), (std::vector<int>{kActiveBand, kClip2OutputVolume_dB}));
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"+83", "+147", "-83", "-147"}));
}

TEST_F(SpectrumHandlesTest, AClickSelectsTheBandAndAShiftClickSwitchesIt)
{
  const IRECT band2 = mSpectrum->mBandRect[1];
  Click(band2.MW(), band2.MH());
  EXPECT_EQ(Value(kActiveBand), 1.0);
  EXPECT_EQ(HeardParams(), std::vector<int>{kActiveBand});

  HostSet(kActiveBand, 0.0);
  ForgetHeard();
  const double active = Value(kClip2Active);
  Click(band2.MW(), band2.MH(), IMouseMod(true, false, true));
  EXPECT_EQ(Value(kClip2Active), active > 0.0 ? 0.0 : 1.0);
  EXPECT_EQ(Value(kActiveBand), 0.0);
  Click(band2.MW(), band2.MH(), IMouseMod(true, false, true));
  EXPECT_EQ(Value(kClip2Active), active);
  EXPECT_EQ(HeardParams(), std::vector<int>{kClip2Active});
}

TEST_F(SpectrumHandlesTest, ADoubleClickOnCrossover2ResetsItTo3000HzAndThePlugInHearsAtOnce)
{
  HostSet(kMB1CrossOverFreq, 8000.0);
  G().DrawAll();
  ForgetHeard();
  const float x = CrossoverX(1), y = kPlot.MH();
  G().OnMouseOver(x, y, IMouseMod());
  ASSERT_TRUE(G().OnMouseDblClick(x, y, IMouseMod(true)));
  EXPECT_NEAR(Value(kMB1CrossOverFreq), 3000.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(mPlug->mMBCrossOverFreq2), 3000.0, 1e-6);
  G().OnMouseUp(x, y, IMouseMod(true));
  EXPECT_EQ(HeardParams(), std::vector<int>{kMB1CrossOverFreq});
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"+17", "-17"}));
}

TEST_F(SpectrumHandlesTest, InSingleBandModeNothingTakesTheMouse)
{
  HostSet(kEnableMultiBand, 0.0);
  ForgetHeard();
  const IRECT band2 = mSpectrum->mBandRect[1];
  Drag(CrossoverX(0), kPlot.MH(), 100.f, 0.f);
  Drag(band2.MW(), band2.MH(), 0.f, 30.f);
  Click(band2.MW(), band2.MH(), IMouseMod(true, false, true));
  G().OnMouseDblClick(CrossoverX(1), kPlot.MH(), IMouseMod(true));
  G().OnMouseUp(CrossoverX(1), kPlot.MH(), IMouseMod(true));
  EXPECT_TRUE(mPlug->mInformedParamChanges.empty());
  EXPECT_TRUE(mPlug->mInformedGestures.empty());
  EXPECT_NEAR(Value(kMB0CrossOverFreq), 200.0, 1e-9);

  // And no overlay is drawn.
  const std::vector<IColor> singleBand = Pixels(kDisplay);
  HostSet(kEnableMultiBand, 1.0);
  EXPECT_GT(Differing(Pixels(kDisplay), singleBand), 100);
}

// Screenshots of a known spectrum -----------------------------------------------------------------

TEST_F(SpectrumDisplayTest, AKnownSpectrumAtScales1And2)
{
  for (int scale : {1, 2})
  {
    mPlug = MakePlug();
    Set(kGUIScale, static_cast<double>(scale));
    Set(kEnableMultiBand, 1.0);
    Set(kClip2OutputVolume_dB, -6.0);
    Set(kClip3Active, 0.0);
    SpectrumDisplayKS& spectrum = Attach();
    // As the GUI update configures it.
    const EditorTheme& theme = Editor().GetTheme();
    spectrum.SetCurveColors(0, theme.mColorInputLine, theme.mColorInputFill);
    spectrum.SetCurveColors(1, theme.mColorOutputLine, theme.mColorOutputFill);
    spectrum.SetBandColor(theme.mColorAccent.WithAlpha(127));
    spectrum.SetChannelEnabled(0, true);
    spectrum.SetChannelEnabled(1, true);
    spectrum.SetBallisticsTimes(5.f, 50.f);
    spectrum.ShowCursorReadout();
    // Input: noise falling 3 dB per octave above 100 Hz and a 1 kHz sine at -6 dBFS; output: the
    // same hard-clipped at -12 dBFS.
    const std::vector<double> noise = testutil::Noise(kHalf * 13, 1.0, 7);
    std::vector<double> input(noise.size());
    double lowpassed = 0.0;
    for (size_t n = 0; n < noise.size(); ++n)
    {
      lowpassed = 0.985 * lowpassed + 0.015 * noise[n];
      input[n] = 0.5 * lowpassed + 0.5 * std::sin(2.0 * testutil::kPi * 1000.0 * static_cast<double>(n) / 48000.0);
    }
    for (int p = 0; p < 12; ++p)
      Send(spectrum, MakePacket(48000.f, [&](int i) { return input[static_cast<size_t>(p * kHalf + i)]; },
                                [&](int i) { return std::clamp(input[static_cast<size_t>(p * kHalf + i)], -0.25, 0.25); }));
    mPlug->GetUI()->OnMouseOver(spectrum.mCrossoverRect[0].MW(), kPlot.T + 0.3f * kPlot.H(), IMouseMod());

    const std::string path = std::string(SHEERCUT_SCREENSHOT_DIR) + "/spectrum_scale" + std::to_string(scale) + ".png";
    ASSERT_TRUE(mPlug->GetUI()->SaveAsPNG(path.c_str())) << path;
    const testutil::PngPixels image(path);
    ASSERT_EQ(image.Width(), 960 * scale);
    // The input's curve reaches the 0 dB region at 1 kHz (its line colour lies near the top
    // there), and not at 10 kHz.
    auto lineNear = [&](float hz, float dbLo, float dbHi) {
      int n = 0;
      for (float y = LevelY(dbHi); y < LevelY(dbLo); y += 1.f / static_cast<float>(scale))
        for (float x = FreqX(hz) - 3.f; x < FreqX(hz) + 3.f; x += 1.f / static_cast<float>(scale))
          n += image.At(x * static_cast<float>(scale), y * static_cast<float>(scale)).R > 70;
      return n;
    };
    EXPECT_GT(lineNear(1000.f, -12.f, 0.f), 0) << path;
    EXPECT_EQ(lineNear(10000.f, -24.f, 0.f), 0) << path;
  }
}

} // namespace spectrumdisplaytest
