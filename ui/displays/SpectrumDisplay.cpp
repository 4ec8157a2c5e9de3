// The spectrum display's data and analysis: construction, the configuration operations, the
// analysis of each packet, and the geometry and values the drawing and the handles share. The
// drawing is in SpectrumDisplayDrawing.cpp, the handles and the mouse in SpectrumDisplayHandles.cpp.

#include "ui/displays/SpectrumDisplay.h"

#include "platform/iplug/IParam.h"
#include "plugin/DisplaySenders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <type_traits>

using namespace iplug;
using namespace iplug::igraphics;

// The editor's spectrum display analyses the plug-in's spectrum packets as they are.
static_assert(std::is_same_v<IVSpectrumExtControlMBKS<2, kSpectrumPacketSize, 0, 0>::Packet, SpectrumSender::Data>,
              "the spectrum display reads the spectrum sender's packets");

namespace {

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

// Configuration ----------------------------------------------------------------------------------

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

// Analysis ---------------------------------------------------------------------------------------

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
  bool changed = false;
  if (mPacket.sampleRate != mSampleRate)
  {
    mSampleRate = mPacket.sampleRate;
    ComputeBallistics();
    changed = true;
  }
  // A bin below the plot by more than the line's reach (and a pixel) is drawn where nobody sees it:
  // a change among such bins alone, a silence's release, leaves the picture as it is.
  const float plotH = mPlotRect.H();
  const float hiddenDb = kBottomDb - (plotH > 0.f ? (mTrackSize + 2.f) / plotH * -kBottomDb : -kBottomDb);
  const float hiddenAmplitude = std::pow(10.f, hiddenDb / 20.f);

  for (int c = 0; c < MAXNC; ++c)
  {
    if (!mChannelEnabled[c])
      continue;
    float* frame = mFFTBuffer[c].v;
    std::copy(mPacket.vals[c].begin(), mPacket.vals[c].end(), frame + MAXBUF);
    // A frame of silence has a spectrum of zeros: no transform needed.
    const bool silent = std::all_of(frame, frame + kFrameSize, [](float v) { return v == 0.f; });
    if (silent)
      std::fill(frame, frame + kFrameSize + 2, 0.f);
    else
    {
      for (int j = 0; j < kFrameSize; ++j)
        frame[j] *= mWindow[j];
      frame[kFrameSize] = 0.f;
      frame[kFrameSize + 1] = 0.f;
      if (mPlan)
        fftwf_execute_dft_r2c(mPlan, frame, reinterpret_cast<fftwf_complex*>(frame));
    }

    float* smoothed = mSpectrum.vals[c].data();
    for (int k = 0; k < kNumBins; ++k)
    {
      const float re = frame[2 * k];
      const float im = frame[2 * k + 1];
      const float m = std::fabs(std::sqrt(re * re + im * im) * mMagnitudeGain);
      const float s = smoothed[k];
      const float next = m + (s - m) * (m > s ? mAttackCoef : mReleaseCoef);
      changed = changed || (next != s && std::max(next, s) > hiddenAmplitude);
      smoothed[k] = next;
    }
  }
  if (changed)
    SetDirty(false);
}

// Geometry and values ----------------------------------------------------------------------------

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
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnResize()
{
  SetTargetRECT(MakeRects(mRECT, false));
  mPlotRect = GetWidgetBounds().GetPadded(-mPadding);
  UpdateHandleRects(true); // the handles follow the plot as well as the values
  SetDirty(false);
}

// The members defined here and, with those of the drawing's and the handles' files, the class.
template class IVSpectrumExtControlMBKS<2, 4096, 0, 0>;
