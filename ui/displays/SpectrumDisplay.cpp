#include "ui/displays/SpectrumDisplay.h"

#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/DisplaySenders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <type_traits>

using namespace iplug;
using namespace iplug::igraphics;

// The editor's spectrum display analyses the plug-in's spectrum packets as they are.
static_assert(std::is_same_v<IVSpectrumExtControlMBKS<2, kSpectrumPacketSize, 0, 0>::Packet, SpectrumSender::Data>,
              "the spectrum display reads the spectrum sender's packets");

namespace {

// Axis ends.
constexpr float kMinHz = 10.f;
constexpr float kMaxHz = 20000.f;
constexpr float kBottomDb = -96.f;
constexpr float kBandRangeDb = 48.f; // the band-level axis: -24 dB at the bottom, +24 at the top
constexpr float kHandleHalfWidth = 6.f;
// The frequency grid.
constexpr float kGridHz[] = {20.f,   30.f,   40.f,   50.f,   60.f,   70.f,   80.f,   90.f,   100.f,
                             200.f,  300.f,  400.f,  500.f,  600.f,  700.f,  800.f,  900.f,  1000.f,
                             2000.f, 3000.f, 4000.f, 5000.f, 6000.f, 7000.f, 8000.f, 9000.f, 10000.f};
// The frequency labels.
constexpr float kLabelHz[] = {20.f, 50.f, 100.f, 200.f, 500.f, 1000.f, 2000.f, 5000.f, 10000.f};
// An amplitude of 0 draws at the level of the smallest normal float.
constexpr float kSmallestAmplitude = 1.17549435e-38f;

// The 7-term Blackman-Harris window's coefficients.
constexpr float kWindowCoef[7] = {0.27122036f, 0.43344462f, 0.21800412f, 0.06578534f,
                                  0.010761867f, 0.00077001273f, 1.3680883e-5f};

// FFTW's planner is one per process, shared by every module that loads the library (each
// deliverable carries its own displays): its own lock makes planning safe from any thread.
void MakeFFTPlannerThreadSafe()
{
  static std::once_flag once;
  std::call_once(once, [] { fftwf_make_planner_thread_safe(); });
}

// "%.f" and friends into a small buffer.
template <class... Args>
void Format(char (&buf)[32], const char* format, Args... args)
{
  std::snprintf(buf, sizeof(buf), format, args...);
}

} // namespace

template <int MAXNC, int MAXBUF, int U0, int U1>
IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::IVSpectrumExtControlMBKS(const IRECT& bounds,
                                                                         const std::initializer_list<int>& params,
                                                                         IEditorDelegate* pPlug, float sampleRate,
                                                                         const char* label, const IVStyle& style,
                                                                         bool unusedFlag0, bool unusedFlag1)
: IControl(bounds, params)
, IVectorBase(style)
, mSampleRate(sampleRate)
, mPlug(pPlug)
{
  (void) label;
  (void) unusedFlag0;
  (void) unusedFlag1;
  static_assert(MAXNC >= 1 && MAXBUF >= 2, "a spectrum needs a channel and a frame");
  mPacket.ctrlTag = kNoTag;
  for (int c = 0; c < MAXNC; ++c)
  {
    mCurveFillColor[c] = IColor(255, 70, 70, 70);
    mCurveLineColor[c] = IColor(255, 240, 240, 240);
  }
  std::memset(mFFTBuffer, 0, sizeof(mFFTBuffer));
  AttachIControl(this, "IVSpectrumExtControlKS");
  mTrackSize = 1.f;

  // The window, normalised so that its values sum to 1: a full-scale sine at a bin centre then
  // gives that bin a magnitude of 0.5.
  const float step = static_cast<float>(2.0 * 3.14159265358979323846 / (kFrameSize - 1));
  float sum = 0.f;
  for (int j = 0; j < kFrameSize; ++j)
  {
    const float x = static_cast<float>(j) * step * 0.5f;
    const float* a = kWindowCoef;
    mWindow[j] = a[0] - a[1] * std::cos(2.f * x) + a[2] * std::cos(4.f * x) - a[3] * std::cos(6.f * x)
                 + a[4] * std::cos(8.f * x) - a[5] * std::cos(10.f * x) + a[6] * std::cos(12.f * x);
    sum += mWindow[j];
  }
  const float scale = 1.f / sum;
  for (float& w : mWindow)
    w *= scale;

  // Planned once (estimated, so planning neither measures nor touches the buffers); each channel's
  // frame is transformed in place with it, every frame aligned as the planned one.
  MakeFFTPlannerThreadSafe();
  mPlan = fftwf_plan_dft_r2c_1d(kFrameSize, mFFTBuffer[0].v, reinterpret_cast<fftwf_complex*>(mFFTBuffer[0].v),
                                FFTW_ESTIMATE);

  ComputeBallistics();
  mCurveX.reserve(static_cast<size_t>(kNumBins));
  mCurveFirstBin.reserve(static_cast<size_t>(kNumBins) + 1);
  mCurveY.reserve(static_cast<size_t>(kNumBins));
}

template <int MAXNC, int MAXBUF, int U0, int U1>
IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::~IVSpectrumExtControlMBKS()
{
  if (mPlan)
    fftwf_destroy_plan(mPlan);
}

// Configuration ------------------------------------------------------------------------------------

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SetCurveColors(int channel, const IColor& line, const IColor& fill)
{
  if (channel < 0 || channel >= MAXNC)
    return;
  mCurveLineColor[channel] = line;
  mCurveFillColor[channel] = fill;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SetBandColor(const IColor& color)
{
  mBandColor = color;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SetChannelEnabled(int channel, bool on)
{
  if (channel < 0 || channel >= MAXNC)
    return;
  mChannelEnabled[channel] = on;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SetBallisticsTimes(float attackMs, float releaseMs)
{
  mAttackMs = attackMs;
  mReleaseMs = releaseMs;
  ComputeBallistics();
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::ShowLevelLabels()
{
  mShowLevelLabels = 1;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::ShowLevelGrid()
{
  mShowLevelGrid = 1;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::ShowFrequencyLabels()
{
  mShowFrequencyLabels = 1;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::ShowFrequencyGrid()
{
  mShowFrequencyGrid = 1;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::ShowCursorReadout()
{
  mShowCursorReadout = true;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::ComputeBallistics()
{
  // Each packet moves a bin one step towards its new magnitude: a time t lets the remaining
  // distance fall tenfold over t x r packets for t in seconds, r = 240 at 48 kHz (5 ms: a factor
  // of 0.14678 per packet).
  const float r = mSampleRate * 0.02f * 0.25f;
  mMagnitudeGain = static_cast<float>(std::pow(10.0, 0.3)); // +6 dB: a full-scale sine reads 0 dB
  mAttackCoef = std::pow(10.f, -1.f / (mAttackMs / 1000.f * r));
  mReleaseCoef = std::pow(10.f, -1.f / (mReleaseMs / 1000.f * r));
}

// Analysis -----------------------------------------------------------------------------------------

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMsgFromDelegate(int msgTag, int dataSize, const void* pData)
{
  if (msgTag != 0 || IsDisabled())
    return;

  // The older half of each frame: the previous packet.
  for (int c = 0; c < MAXNC; ++c)
    if (mChannelEnabled[c])
      std::copy(mPacket.vals[c].begin(), mPacket.vals[c].end(), mFFTBuffer[c].v);

  if (pData && dataSize >= static_cast<int>(sizeof(Packet)))
    std::memcpy(static_cast<void*>(&mPacket), pData, sizeof(Packet));
  if (mPacket.sampleRate == -1.f)
    return; // kept as the next frame's older half, nothing analysed
  if (mPacket.sampleRate != mSampleRate)
  {
    mSampleRate = mPacket.sampleRate;
    ComputeBallistics();
  }

  for (int c = 0; c < MAXNC; ++c)
  {
    if (!mChannelEnabled[c])
      continue;
    float* frame = mFFTBuffer[c].v;
    std::copy(mPacket.vals[c].begin(), mPacket.vals[c].end(), frame + MAXBUF);
    for (int j = 0; j < kFrameSize; ++j)
      frame[j] *= mWindow[j];
    frame[kFrameSize] = 0.f;
    frame[kFrameSize + 1] = 0.f;
    if (mPlan)
      fftwf_execute_dft_r2c(mPlan, frame, reinterpret_cast<fftwf_complex*>(frame));

    float* smoothed = mSpectrum.vals[c].data();
    for (int k = 0; k < kNumBins; ++k)
    {
      const float re = frame[2 * k];
      const float im = frame[2 * k + 1];
      const float m = std::fabs(std::sqrt(re * re + im * im) * mMagnitudeGain);
      const float s = smoothed[k];
      smoothed[k] = m + (s - m) * (m > s ? mAttackCoef : mReleaseCoef);
    }
  }
  SetDirty(false);
}

// Geometry and values ------------------------------------------------------------------------------

template <int MAXNC, int MAXBUF, int U0, int U1>
double IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SlotValue(int slot) const
{
  const IParam* pParam = GetParam(slot);
  return pParam ? pParam->FromNormalized(GetValue(slot)) : 0.0;
}

template <int MAXNC, int MAXBUF, int U0, int U1>
bool IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::MultiBandOn() const
{
  return static_cast<int>(SlotValue(kSlotEnableMB)) == 1;
}

template <int MAXNC, int MAXBUF, int U0, int U1>
float IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::FrequencyFraction(float hz)
{
  static const float lo = std::log10(kMinHz);
  static const float span = std::log10(kMaxHz) - std::log10(kMinHz);
  return (std::log10(hz) - lo) / span;
}

template <int MAXNC, int MAXBUF, int U0, int U1>
float IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::LevelY(float db) const
{
  return mPlotRect.B - (db - kBottomDb) / -kBottomDb * mPlotRect.H();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
float IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::BandLevelY(float db) const
{
  return mPlotRect.B - (db + kBandRangeDb / 2.f) / kBandRangeDb * mPlotRect.H();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SetValueClamped(double value, int slot)
{
  const IParam* pParam = GetParam(slot);
  if (!pParam)
    return;
  const bool integer = slot == kSlotActiveBand || (slot >= kSlotBandActive1 && slot < kSlotBandActive1 + 3);
  if (integer)
    value = std::clamp(static_cast<int>(value), static_cast<int>(pParam->GetMin()), static_cast<int>(pParam->GetMax()));
  else
    value = std::clamp(static_cast<float>(value), static_cast<float>(pParam->GetMin()),
                       static_cast<float>(pParam->GetMax()));
  SetValue(pParam->ToNormalized(value), slot);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnResize()
{
  SetTargetRECT(MakeRects(mRECT, false));
  mPlotRect = GetWidgetBounds().GetPadded(-mPadding);
  UpdateHandleRects(true); // the handles follow the plot as well as the values
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::UpdateHandleRects(bool force)
{
  bool changed = force;
  for (int i = 0; i < 5; ++i)
  {
    const double v = static_cast<float>(SlotValue(kSlotCrossover1 + i));
    if (std::fabs(mCachedValue[i] - v) > 0.00001)
    {
      mCachedValue[i] = v;
      changed = true;
    }
  }
  if (!changed)
    return;

  const IRECT& p = mPlotRect;
  const float x1 = p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[0]))) * p.W();
  const float x2 = p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[1]))) * p.W();
  const float y1 = BandLevelY(static_cast<float>(mCachedValue[2]));
  const float y2 = BandLevelY(static_cast<float>(mCachedValue[3]));
  const float y3 = BandLevelY(static_cast<float>(mCachedValue[4]));
  const float h = kHandleHalfWidth;
  mCrossoverRect[0] = IRECT(x1 - h, p.T, x1 + h, p.B);
  mCrossoverRect[1] = IRECT(x2 - h, p.T, x2 + h, p.B);
  mBandRect[0] = IRECT(p.L, y1 - h, x1 - h, y1 + h);
  mBandRect[1] = IRECT(x1 + h, y2 - h, x2 - h, y2 + h);
  mBandRect[2] = IRECT(x2 + h, y3 - h, p.R, y3 + h);
}

// Drawing ------------------------------------------------------------------------------------------

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::Draw(IGraphics& g)
{
  if (mStyle.drawFrame)
    g.DrawRect(GetColor(kFR), mRECT, &mBlend, mStyle.frameThickness);
  DrawWidget(g);
  DrawLabel(g);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawWidget(IGraphics& g)
{
  UpdateHandleRects(false);
  DrawGrid(g);
  for (int c = 0; c < MAXNC; ++c)
    if (mChannelEnabled[c])
      DrawCurve(g, c);
  if (MultiBandOn())
    DrawBandOverlay(g);
  if (mMouseIsOver && mShowCursorReadout)
    DrawCursorReadout(g);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawGrid(IGraphics& g)
{
  const IRECT& p = mPlotRect;
  const IColor& lineColor = GetColor(kFG);
  const float thickness = mStyle.frameThickness;
  char text[32];
  g.PathClipRegion(p);

  if (mShowLevelGrid > 0)
    for (int db = 0; db >= -96; db -= 12)
      g.DrawHorizontalLine(lineColor, LevelY(static_cast<float>(db)), p.L, p.R, &mBlend, thickness);

  if (mShowLevelLabels > 0)
  {
    const IText labelText = mStyle.labelText.WithAlign(EAlign::Far);
    for (int db = 0; db >= -96; db -= 24)
    {
      const float y = LevelY(static_cast<float>(db));
      Format(text, "%.f", static_cast<double>(db));
      g.DrawText(labelText, text, IRECT(p.L + 12.f, y - 6.f, p.L + 18.f, y + 6.f), &mBlend);
    }
  }

  if (mShowFrequencyGrid > 0)
    for (float hz : kGridHz)
    {
      const float t = FrequencyFraction(hz);
      if (t > 0.f && t < 1.f)
        g.DrawVerticalLine(lineColor, p, t, &mBlend, thickness);
    }

  if (mShowFrequencyLabels > 0)
  {
    for (float hz : kLabelHz)
    {
      if (hz < 1000.f)
        Format(text, "%.f", static_cast<double>(hz));
      else
        Format(text, "%.fk", static_cast<double>(hz / 1000.f));
      const float xl = p.L + std::trunc(FrequencyFraction(hz) * p.W());
      g.DrawText(mStyle.labelText, text, IRECT(xl - 6.f, p.B - 12.f, xl + 6.f, p.B), &mBlend);
    }
  }
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::UpdateCurveColumns()
{
  if (mCurveColumnsRate == mSampleRate && mCurveColumnsRect == mPlotRect && !mCurveFirstBin.empty())
    return;
  mCurveColumnsRate = mSampleRate;
  mCurveColumnsRect = mPlotRect;
  mCurveX.clear();
  mCurveFirstBin.clear();

  // Columns 0..N across the plot, two pixels each; every bin lands in one, and a column's point
  // lies at the frequency of the last bin in it. Bins below 10 Hz gather in column 0, bins above
  // 20 kHz in column N.
  const IRECT& p = mPlotRect;
  const int n = static_cast<int>(std::trunc(p.W())) / 2;
  int lastColumn = -1;
  for (int i = 0; i < kNumBins; ++i)
  {
    // kNumBins - 1 (not kNumBins): the last bin lands exactly at half the sample rate.
    const float f = std::clamp(static_cast<float>(i) * mSampleRate * 0.5f / static_cast<float>(kNumBins - 1), kMinHz,
                               kMaxHz);
    const int column = std::clamp(static_cast<int>(FrequencyFraction(std::max(1.f, f)) * static_cast<float>(n)), 0, n);
    const float x = p.L + FrequencyFraction(std::max(1.f, f)) * p.W();
    if (column != lastColumn)
    {
      mCurveFirstBin.push_back(i);
      mCurveX.push_back(x);
      lastColumn = column;
    }
    else
      mCurveX.back() = x;
  }
  mCurveFirstBin.push_back(kNumBins);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawCurve(IGraphics& g, int channel)
{
  if (channel < 0 || channel >= MAXNC)
    return;
  UpdateCurveColumns();
  const IRECT& p = mPlotRect;
  const float* spectrum = mSpectrum.vals[channel].data();
  const size_t nPoints = mCurveX.size();
  mCurveY.resize(nPoints);
  for (size_t c = 0; c < nPoints; ++c)
  {
    const float* first = spectrum + mCurveFirstBin[c];
    const float* last = spectrum + mCurveFirstBin[c + 1];
    const float amplitude = std::max(0.f, *std::max_element(first, last));
    mCurveY[c] = LevelY(20.f * std::log10(amplitude > 0.f ? amplitude : kSmallestAmplitude));
  }
  if (nPoints == 0)
    return;

  g.PathClipRegion(p);
  // A smooth curve through the points: each segment a cubic from p1 to p2 with control points
  // p1 + (p2 - p0) / 4 and p2 - (p3 - p1) / 4 (p0 and p3 the neighbours, or the ends themselves).
  auto tracePath = [&]() {
    g.PathMoveTo(mCurveX[0], mCurveY[0]);
    for (size_t i = 1; i < nPoints; ++i)
    {
      const size_t i0 = i >= 2 ? i - 2 : i - 1;
      const size_t i1 = i - 1;
      const size_t i3 = i + 1 < nPoints ? i + 1 : i;
      g.PathCubicBezierTo(mCurveX[i1] + (mCurveX[i] - mCurveX[i0]) / 4.f, mCurveY[i1] + (mCurveY[i] - mCurveY[i0]) / 4.f,
                          mCurveX[i] - (mCurveX[i3] - mCurveX[i1]) / 4.f, mCurveY[i] - (mCurveY[i3] - mCurveY[i1]) / 4.f,
                          mCurveX[i], mCurveY[i]);
    }
  };

  // Two curves of a few hundred segments are most of the display's drawing time: a coarser
  // antialiasing halves it, and looks the same on thin lines and soft fills.
  g.PathSetCoarseAntialias(true);
  const IColor& fill = mCurveFillColor[channel];
  tracePath();
  g.PathLineTo(p.R, p.B + 1.f);
  g.PathLineTo(p.L, p.B + 1.f);
  IPattern gradient = IPattern::CreateLinearGradient(p.L, p.B, p.L, p.T);
  gradient.AddStop(IColor(25, fill.R, fill.G, fill.B), 0.f);
  gradient.AddStop(fill, 1.f);
  g.PathFill(gradient, IFillOptions(), &mBlend);

  tracePath();
  g.PathStroke(mCurveLineColor[channel], mTrackSize, IStrokeOptions(), &mBlend);
  g.PathSetCoarseAntialias(false);
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawBandOverlay(IGraphics& g)
{
  const IRECT& p = mPlotRect;
  const IColor highlight = GetColor(kHL);
  const IColor translucent = highlight.WithOpacity(51.f / 255.f);
  const IColor dark = highlight.WithContrast(-0.5f);
  const IColor active = GetColor(kX1).WithOpacity(191.f / 255.f);
  const float x[2] = {p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[0]))) * p.W(),
                      p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[1]))) * p.W()};
  g.PathClipRegion(p);

  for (int k = 0; k < 2; ++k)
  {
    if (mHoverCrossover[k])
      g.DrawLine(translucent, x[k], p.T, x[k], p.B, &mBlend, 12.f);
    g.DrawDottedLine(dark, x[k], p.T, x[k], p.B, &mBlend, 1.f, 10.f);
  }

  const float from[3] = {p.L, x[0], x[1]};
  const float to[3] = {x[0], x[1], p.R};
  for (int b = 0; b < 3; ++b)
  {
    const float y = BandLevelY(static_cast<float>(mCachedValue[2 + b]));
    if (mHoverBand[b])
      g.DrawLine(translucent, from[b], y, to[b], y, &mBlend, 12.f);
    const bool bandActive = static_cast<int>(SlotValue(kSlotBandActive1 + b)) > 0;
    g.DrawLine(bandActive ? active : dark, from[b], y, to[b], y, &mBlend, 2.f);
  }
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawCursorReadout(IGraphics& g)
{
  const IRECT& p = mPlotRect;
  const float cx = std::clamp(mMouseX, p.L, p.R);
  const float cy = std::clamp(mMouseY, p.T, p.B);
  const float fromBottom = (p.B - mMouseY) / p.H();
  const float hz = std::pow(10.f, std::log10(kMinHz) + (mMouseX - p.L) / p.W() * (std::log10(kMaxHz) - std::log10(kMinHz)));
  const IText centred = mStyle.labelText.WithFGColor(GetColor(kHL)).WithAlign(EAlign::Center);
  const IText right = mStyle.labelText.WithFGColor(GetColor(kHL)).WithAlign(EAlign::Far);
  char text[32];
  g.PathClipRegion(p);
  Format(text, "%.f", static_cast<double>(hz));
  g.DrawText(centred, text, IRECT(cx - 12.f, p.B - 12.f, cx + 12.f, p.B), &mBlend);
  Format(text, "%.f", static_cast<double>(kBottomDb + fromBottom * -kBottomDb));
  g.DrawText(right, text, IRECT(p.L, cy - 6.f, p.L + 18.f, cy + 6.f), &mBlend);
  Format(text, "%.f", static_cast<double>(-kBandRangeDb / 2.f + fromBottom * kBandRangeDb));
  g.DrawText(right.WithFGColor(mBandColor), text, IRECT(p.R - 12.f, cy - 6.f, p.R - 6.f, cy + 6.f), &mBlend);
  g.PathClipRegion();
}

// Mouse --------------------------------------------------------------------------------------------

template <int MAXNC, int MAXBUF, int U0, int U1>
int IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::GetValIdxForPos(float x, float y) const
{
  if (!MultiBandOn())
    return kNoSlotValIdx;
  for (int b = 0; b < 3; ++b)
    if (mBandRect[b].Contains(x, y))
      return kSlotBandLevel1 + b;
  for (int k = 0; k < 2; ++k)
    if (mCrossoverRect[k].Contains(x, y))
      return kSlotCrossover1 + k;
  return kNoSlotValIdx;
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  mMouseX = x;
  mMouseY = y;
  mMouseIsOver = true;
  if (MultiBandOn())
  {
    for (int k = 0; k < 2; ++k)
      mHoverCrossover[k] = mCrossoverRect[k].Contains(x, y);
    for (int b = 0; b < 3; ++b)
      mHoverBand[b] = mBandRect[b].Contains(x, y);
  }
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseOut()
{
  mMouseIsOver = false;
  std::fill(std::begin(mHoverCrossover), std::end(mHoverCrossover), false);
  std::fill(std::begin(mHoverBand), std::end(mHoverBand), false);
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (!MultiBandOn())
    return;
  for (int b = 0; b < 3; ++b)
  {
    if (!mBandRect[b].Contains(x, y))
      continue;
    if (mod.S)
    {
      // Shift: the band's switch.
      const int slot = kSlotBandActive1 + b;
      SetValueClamped(static_cast<int>(SlotValue(slot)) <= 0 ? 1 : 0, slot);
      SetDirty(true, slot);
    }
    else
    {
      // The band's controls come to the front.
      SetValueClamped(b, kSlotActiveBand);
      SetDirty(true, kSlotActiveBand);
    }
  }
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseDrag(float x, float y, float dX, float dY,
                                                                 const IMouseMod& mod)
{
  (void) mod;
  mMouseX = x;
  mMouseY = y;
  if (!MultiBandOn())
    return;
  // Each step adds the pointer's movement since the last one to the current values; the handles
  // are those the pointer was over when the button went down.
  auto report = [this](int slot) {
    UpdateHandleRects(true);
    SetDirty(true, slot);
  };
  for (int b = 0; b < 3; ++b)
    if (mHoverBand[b])
    {
      const int slot = kSlotBandLevel1 + b;
      SetValueClamped(static_cast<float>(SlotValue(slot)) - dY / mPlotRect.H() * kBandRangeDb, slot);
      report(slot);
    }

  const float decades = std::log10(kMaxHz) - std::log10(kMinHz);
  if (mHoverCrossover[0])
  {
    const float c1 = static_cast<float>(SlotValue(kSlotCrossover1));
    float f = std::pow(10.f, std::log10(c1) + dX / mPlotRect.W() * decades);
    f = std::max(kMinHz, f);
    f = std::min(f, static_cast<float>(SlotValue(kSlotCrossover2)) - 1.f);
    SetValueClamped(f, kSlotCrossover1);
    report(kSlotCrossover1);
  }
  if (mHoverCrossover[1])
  {
    const float c2 = static_cast<float>(SlotValue(kSlotCrossover2));
    float f = std::pow(10.f, std::log10(c2) + dX / mPlotRect.W() * decades);
    f = std::max(static_cast<float>(SlotValue(kSlotCrossover1)) + 1.f, f);
    f = std::min(f, kMaxHz);
    SetValueClamped(f, kSlotCrossover2);
    report(kSlotCrossover2);
  }
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  if (!MultiBandOn())
    return;
  // The band levels, then the crossovers, under the pointer go back to their defaults.
  int changed[5];
  int nChanged = 0;
  for (int b = 0; b < 3; ++b)
    if (mBandRect[b].Contains(x, y))
      changed[nChanged++] = kSlotBandLevel1 + b;
  for (int k = 0; k < 2; ++k)
    if (mCrossoverRect[k].Contains(x, y))
      changed[nChanged++] = kSlotCrossover1 + k;
  for (int i = 0; i < nChanged; ++i)
    if (const IParam* pParam = GetParam(changed[i]))
      SetValueClamped(pParam->GetDefault(), changed[i]);
  for (int i = 0; i < nChanged; ++i)
    SetDirty(true, changed[i]);
  if (nChanged == 0)
    SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x;
  (void) y;
  (void) mod;
  (void) d;
}

template class IVSpectrumExtControlMBKS<2, 4096, 0, 0>;
