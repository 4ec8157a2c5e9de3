// Engine set-up: (re)initialisation for rate, block size and oversampling factor, the finisher and
// safety stages, the crossovers, and the latency the plug-in reports.

#include "plugin/Sheercut.h"

#include "dsp/OversamplerLatency.h"
#include "dsp/VectorKernels.h"
#include "plugin/ClipStageRecipe.h"
#include "plugin/HostIdentification.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace iplug;

namespace {

// Finisher and safety stages clip hard at a ceiling, without tone, points or saturation.
ClipStageSettings HardClipSettings(double ceilingP, double ceilingN, bool singleCurve)
{
  ClipStageSettings settings;
  settings.mode = kClipCurveHard;
  settings.ceilingP = ceilingP;
  settings.ceilingN = ceilingN;
  settings.toneP = 100.0;
  settings.toneN = 100.0;
  settings.powerP = true;
  settings.powerN = true;
  settings.singleCurve = singleCurve;
  for (int i = 0; i < 4; ++i)
  {
    settings.advP[i] = 0.0;
    settings.advN[i] = 0.0;
  }
  return CurveOnly(settings);
}

// Keeps the finisher a hair above the stage ceiling at factor 1, so that it does not touch what
// the stage already limited.
constexpr double kFinisherMarginDb = 0.0004;
// The delta signal is limited here, well above full scale.
constexpr double kSafetyCeilingDbfs = 3.0;
constexpr double kDCBlockerCoefficient = 0.999;

} // namespace

int Sheercut::FactorForModeIndex(int modeIndex)
{
  return modeIndex >= 0 && modeIndex <= 8 ? 1 << modeIndex : 1;
}

Sheercut::ReconfigurationScope::ReconfigurationScope(Sheercut& plug)
  : mPlug(plug)
{
  mPlug.mReconfigureSection.Enter();
  ++mPlug.mReconfigureDepth;
}

Sheercut::ReconfigurationScope::~ReconfigurationScope()
{
  if (--mPlug.mReconfigureDepth == 0)
    mPlug.ReleaseUnusedDSP();
  mPlug.mReconfigureSection.Leave();
}

namespace {

// The largest round-trip latency of any factor: the dry delay lines hold that many samples.
int LargestLatency()
{
  static const int largest = [] {
    int most = 0;
    for (int factor = 2; factor <= Oversampler::kMaxFactor; factor *= 2)
      most = std::max(most, Oversampler::GetLatency(factor));
    return most;
  }();
  return largest;
}

} // namespace

void Sheercut::DelayLine::Init(int latency)
{
  const size_t size = static_cast<size_t>(std::max({1, latency, LargestLatency()}));
  if (buffer.size() != size)
    buffer.assign(size, 0.0);
  capacity = std::max(1, latency);
  std::fill(buffer.begin(), buffer.begin() + capacity, 0.0);
  writeIndex = 0;
  length = std::min(capacity, latency);
}

int Sheercut::OfflineModeIndex() const
{
  return mOSOfflineMode > 0 ? mOSOfflineMode - 1 : mOSMode.Load();
}

int Sheercut::OtherRenderFactor() const
{
  return FactorForModeIndex(mOnline ? OfflineModeIndex() : mOSMode.Load());
}

void Sheercut::PrepareDSP(int modeIndex, double sampleRate, int blockSize, int nInputs)
{
  const int factor = FactorForModeIndex(modeIndex);
  const double rate = factor * sampleRate;
  blockSize = std::max(1, blockSize);
  if (mHostConfigured)
    mOversampler.Prepare(factor, sampleRate, blockSize);
  for (int s = 0; s < kNumClipStages; ++s)
  {
    mStages[0][s].Reserve(rate, factor);
    mStages[1][s].Reserve(rate, factor);
  }
  mInputLoudness.Reserve(sampleRate);
  mOutputLoudness.Reserve(sampleRate);
  nInputs = std::max(1, nInputs);
  const bool inputCopyFits = static_cast<int>(mInputCopy.size()) == nInputs
                             && mInputCopy[0].size() == static_cast<size_t>(blockSize);
  if (!inputCopyFits)
    mInputCopySpare.assign(static_cast<size_t>(nInputs), std::vector<double>(static_cast<size_t>(blockSize), 0.0));
  // Made once per process, here rather than on the audio thread: the filter designs and the
  // choice of vector kernels.
  LargestLatency();
  vectorkernels::Get();
}

void Sheercut::ReleaseUnusedDSP()
{
  // What the render mode not in force needs stays, or is made now: the host's switch between
  // real-time and offline rendering then swaps it in on the audio thread without building or
  // drawing from the C generator.
  if (!mAheadDriftSeedsDrawn)
  {
    for (int& seed : mAheadDriftSeeds)
      seed = NextDriftSeed();
    mAheadDriftSeedsDrawn = true;
  }
  const int otherFactor = OtherRenderFactor();
  const double otherRate = otherFactor * mAudioConfig.sampleRate;
  mOversampler.Release(otherFactor);
  for (auto& channel : mStages)
    for (auto& stage : channel)
      stage.ReleaseSpareUnlessFor(otherRate, otherFactor);
  mInputLoudness.ReleaseSpare();
  mOutputLoudness.ReleaseSpare();
  std::vector<std::vector<double>>().swap(mInputCopySpare);
  if (!mHostConfigured)
    return;
  mOversampler.Prepare(otherFactor, mAudioConfig.sampleRate, std::max(1, static_cast<int>(mAudioConfig.blockSize)));
  for (auto& channel : mStages)
    for (auto& stage : channel)
      stage.Reserve(otherRate, otherFactor);
}

bool Sheercut::IsReadyForModeIndex(int modeIndex) const
{
  const int factor = FactorForModeIndex(modeIndex);
  const double rate = factor * mAudioConfig.sampleRate;
  if (!mOversampler.IsPrepared(factor, mAudioConfig.sampleRate, std::max(1, static_cast<int>(mAudioConfig.blockSize))))
    return false;
  for (const auto& channel : mStages)
    for (const auto& stage : channel)
      if (!stage.IsReadyFor(rate, factor))
        return false;
  return true;
}

void Sheercut::FollowRenderMode()
{
  const bool offline = GetRenderingOffline();
  if (offline != mOnline)
    return;
  // A reconfiguration under way (its preparation outside the DSP lock may be touching what a
  // switch would take) settles the mode itself when it swaps under the DSP lock, or leaves the
  // switch to a later block: the audio thread never waits for it.
  if (!mReconfigureSection.TryEnter())
    return;
  const int modeIndex = offline ? OfflineModeIndex() : mOSMode.Load();
  if (modeIndex == mOSModeIndex)
  {
    mOnline = !offline;
  }
  else if (mAheadDriftSeedsDrawn && IsReadyForModeIndex(modeIndex))
  {
    mOnline = !offline;
    mOSModeIndex = modeIndex;
    InitDSP(mAheadDriftSeeds);
    // The seeds are spent: the idle task draws the next ones (and keeps the mode now not in force
    // prepared) for the switch back.
    mAheadDriftSeedsDrawn = false;
    mRenderModePrepareRequest = true;
    // The delay changes with this block; the host hears of it from the main thread (Pro Tools
    // from the audio thread, as always).
    mPendingLatency = mAudioConfig.computedLatency;
    SetLatencyInForce(mPendingLatency);
  }
  else
  {
    // Nothing prepared for the new mode (a reconfiguration was cut short): the idle task builds it
    // and a later block switches.
    mRenderModePrepareRequest = true;
  }
  mReconfigureSection.Leave();
}

void Sheercut::PrepareRequestedRenderMode()
{
  if (mRenderModePrepareRequest.Exchange(false))
  {
    ReconfigurationScope scope(*this); // its end prepares the render mode not in force
  }
}

void Sheercut::InitDSP(const int* pDriftSeeds)
{
  const int factor = FactorForModeIndex(mOSModeIndex);
  const double sampleRate = mAudioConfig.sampleRate;
  const double rate = factor * sampleRate;
  const int blockSize = std::max(1, static_cast<int>(mAudioConfig.blockSize));

  // Prepared outside the DSP lock by the reconfigurations; built here only when that was skipped.
  // Until the host first sets the engine up, its rate and block size are placeholders: no resampler
  // is built for them (the engine runs unresampled until then).
  if (factor <= Oversampler::kMaxFactor && mHostConfigured)
    mOversampler.Prepare(factor, sampleRate, blockSize);
  mOversampler.Select(factor, sampleRate, blockSize);

  for (auto& crossover : mCrossovers)
    crossover.Reset();

  const int* pSeeds = pDriftSeeds;
  const auto nextSeeds = [&pSeeds] { return pSeeds ? std::exchange(pSeeds, pSeeds + 2) : nullptr; };
  for (int s = 0; s < kNumClipStages; ++s)
  {
    mStages[0][s].Init(rate, true, factor, nextSeeds());
    mStages[1][s].Init(rate, true, factor, nextSeeds());
  }
  for (auto& stage : mFinisherStages)
    stage.Init(sampleRate, false, 1, nextSeeds());
  for (auto& stage : mSafetyStages)
    stage.Init(rate, false, 1, nextSeeds());

  mInputLoudness.Init(sampleRate);
  mOutputLoudness.Init(sampleRate);

  const int rampSteps = std::max(1, static_cast<int>(static_cast<double>(blockSize) / sampleRate * rate));
  mBypassRamp.Setup(1.0 - mBypassMode, blockSize);
  mDeltaRamp.Setup(1.0 - mDeltaMode, rampSteps);
  for (int i = 0; i < kNumParams; ++i)
    mRamps[i].Setup(GetParam(i)->GetDefault(), rampSteps);

  for (auto& blocker : mDCBlockers)
    blocker = DCBlocker{0.0, 0.0, kDCBlockerCoefficient};

  const int nInputs = std::max(1, static_cast<int>(mAudioConfig.nInputs));
  if (static_cast<int>(mInputCopy.size()) != nInputs || mInputCopy[0].size() != static_cast<size_t>(blockSize))
  {
    mInputCopy.swap(mInputCopySpare);
    if (static_cast<int>(mInputCopy.size()) != nInputs || mInputCopy[0].size() != static_cast<size_t>(blockSize))
      mInputCopy.assign(static_cast<size_t>(nInputs), std::vector<double>(static_cast<size_t>(blockSize), 0.0));
  }

  UpdateCeilingStages();

  // Instant attack, a 0.5 s release (-40 dB per second), and a 2 s hold for the hold followers.
  mStageInputFollower.Init(rate, false);
  for (int c = 0; c < 2; ++c)
  {
    mInputFast[c].Init(rate, false);
    mInputHold[c].Init(rate, true);
    mOutputFast[c].Init(sampleRate, false);
    mOutputHold[c].Init(sampleRate, true);
  }

  mPeakDisplayCollector.SetSpeed(rate, mPeakDisplaySpeed, PeakDisplayCollector::kCollectMax,
                                 PeakDisplayCollector::kCollectMax);

  const int latency = ComputeLatency();
  for (auto& line : mDryDelay)
    line.Init(latency);
}

void Sheercut::UpdateCeilingStages()
{
  const int factor = FactorForModeIndex(mOSModeIndex);
  const double margin = factor > 1 ? 0.0 : kFinisherMarginDb;
  const bool dual = ParamInt(kClip0DualMode) != 0;

  double ceilingP = 0.0;
  double ceilingN = 0.0;
  if (mEnableMB == 1)
  {
    ceilingP = ceilingN = ParamValue(kMBCeil_dBFS) + ParamValue(kMBOutputVolume_dB) + margin;
  }
  else
  {
    const double output = ParamValue(kClip0OutputVolume_dB);
    ceilingP = ParamValue(kClip0Ceiling_dBFS) + output + margin;
    if (!dual)
      ceilingN = ceilingP;
    else
      ceilingN = (ParamInt(kClip0LinkCeilPN_mode) != 0 ? ParamValue(kClip0Ceiling_dBFS)
                                                       : ParamValue(kClip0CeilingN_dBFS))
                 + output + margin;
  }
  for (auto& stage : mFinisherStages)
    stage.Update(HardClipSettings(ceilingP, ceilingN, !dual));
  for (auto& stage : mSafetyStages)
    stage.Update(HardClipSettings(kSafetyCeilingDbfs, kSafetyCeilingDbfs, true));

  const int slope = mMBFilterSlope;
  for (auto& crossover : mCrossovers)
    crossover.SetFrequencies(ParamValue(kMB0CrossOverFreq), ParamValue(kMB1CrossOverFreq), slope,
                             factor * mAudioConfig.sampleRate);

  mAudioConfig.computedLatency = ComputeLatency();
}

void Sheercut::UpdateCeilingStagesLocked()
{
  os::CriticalSectionLock lock(mCriticalSection);
  UpdateCeilingStages();
}

int32_t Sheercut::ComputeLatency() const
{
  // The oversampler's round trip is measured exactly; the dry path is delayed by the same amount.
  return OversamplerLatency(mOversampler, mOversampler.GetCurrentFactor());
}

void Sheercut::ApplyLatency(int latency)
{
  if (GetHost() != kHostUninit)
    SetLatency(latency);
}

void Sheercut::ReportPendingLatency()
{
  // Pro Tools takes it from the audio thread.
  if (GetHost() != kHostProTools && mPendingLatency != GetLatency())
    ApplyLatency(mPendingLatency);
}

void Sheercut::ReconfigureForHost()
{
  ReconfigurationScope scope(*this);
  const int nInputs = std::max(1, MaxNChannels(kInput));
  const bool offline = GetRenderingOffline();
  const int modeIndex = offline ? OfflineModeIndex() : mOSMode.Load();
  const double sampleRate = GetSampleRate();
  const int blockSize = GetBlockSize();
  const bool changed = !mHostConfigured || sampleRate != mAudioConfig.sampleRate
                       || blockSize != mAudioConfig.blockSize || modeIndex != mOSModeIndex;
  mHostConfigured = true;
  if (changed)
    PrepareDSP(modeIndex, sampleRate, blockSize, nInputs);

  os::CriticalSectionLock lock(mCriticalSection);
  mAudioConfig.nInputs = nInputs;
  mAudioConfig.nOutputs = std::max(1, MaxNChannels(kOutput));
  mOnline = !offline;
  if (changed)
  {
    mAudioConfig.sampleRate = sampleRate;
    mAudioConfig.blockSize = blockSize;
    mOSModeIndex = modeIndex;
    InitDSP();
    mPendingLatency = mAudioConfig.computedLatency;
    SetLatencyInForce(mPendingLatency);
  }
  // Whatever changed, a host that activates or resets the plug-in reads the delay in force, also
  // when a state load changed it while the report waited for an idle tick.
  if (mPendingLatency != GetLatency())
    ApplyLatency(mPendingLatency);
}

void Sheercut::ApplyOSMode()
{
  ReconfigurationScope scope(*this);
  PrepareDSP(mOSMode, mAudioConfig.sampleRate, mAudioConfig.blockSize, mAudioConfig.nInputs);
  {
    os::CriticalSectionLock lock(mCriticalSection);
    mOSModeIndex = mOSMode;
    InitDSP();
    mPeakDisplayResetRequest = true;
    mMeasurementResetRequest = true;
  }
  UpdateGUI();
}

void Sheercut::OnReset()
{
  ReconfigureForHost();
}

void Sheercut::OnActivate(bool active)
{
  (void) active;
  ReconfigureForHost();
}

void Sheercut::OnBypassChanged()
{
  // The host calls on its audio thread before a block (VST3) or on any thread (VST2): the stages
  // and crossovers the block uses change under the DSP lock only.
  UpdateCeilingStagesLocked();
  UpdateGUI();
}
