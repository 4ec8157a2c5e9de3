// Engine set-up: (re)initialisation for rate, block size and oversampling factor, the finisher and
// safety stages, the crossovers, and the latency the plug-in reports.

#include "plugin/Sheercut.h"

#include "dsp/OversamplerLatency.h"
#include "plugin/HostIdentification.h"

#include <algorithm>
#include <cmath>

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
  settings.feedback = 0.0;
  settings.smartSilence = false;
  settings.drive = 0.0;
  settings.satPower = false;
  settings.satType = 0;
  return settings;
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

void Sheercut::InitDSP()
{
  const int factor = FactorForModeIndex(mOSModeIndex);
  const double sampleRate = mAudioConfig.sampleRate;
  const double rate = factor * sampleRate;
  const int blockSize = std::max(1, static_cast<int>(mAudioConfig.blockSize));

  mOversampler.Build(Oversampler::kMaxFactor, sampleRate, blockSize);
  if (mOversampler.GetCurrentFactor() != factor && factor <= mOversampler.GetMaxFactor())
    mOversampler.SetCurrentFactor(factor);
  mOversampler.SelectFactor();

  for (auto& crossover : mCrossovers)
    crossover.Reset();

  for (int s = 0; s < kNumClipStages; ++s)
  {
    mStages[0][s].Init(rate);
    mStages[1][s].Init(rate);
  }
  for (auto& stage : mFinisherStages)
    stage.Init(sampleRate, false);
  for (auto& stage : mSafetyStages)
    stage.Init(rate, false);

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
    mInputCopy.assign(static_cast<size_t>(nInputs), std::vector<double>(static_cast<size_t>(blockSize), 0.0));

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
  {
    const int capacity = std::max(1, latency);
    line.buffer.assign(static_cast<size_t>(capacity), 0.0);
    line.capacity = capacity;
    line.writeIndex = 0;
    line.length = std::min(capacity, latency);
  }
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

void Sheercut::ReconfigureForHost()
{
  os::CriticalSectionLock lock(mCriticalSection);
  mAudioConfig.nInputs = std::max(1, MaxNChannels(kInput));
  mAudioConfig.nOutputs = std::max(1, MaxNChannels(kOutput));

  const bool offline = GetRenderingOffline();
  int modeIndex = mOSMode;
  if (offline && mOSOfflineMode > 0)
    modeIndex = mOSOfflineMode - 1;
  mOnline = !offline;

  if (GetSampleRate() != mAudioConfig.sampleRate || GetBlockSize() != mAudioConfig.blockSize
      || modeIndex != mOSModeIndex)
  {
    mAudioConfig.sampleRate = GetSampleRate();
    mAudioConfig.blockSize = GetBlockSize();
    mOSModeIndex = modeIndex;
    InitDSP();
    mPendingLatency = mAudioConfig.computedLatency;
    if (mPendingLatency != GetLatency())
      ApplyLatency(mPendingLatency);
  }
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
  UpdateCeilingStages();
  UpdateGUI();
}
