// Block processing on the audio thread: ramps, measurement gating, the clip path at the
// processing rate (single-band or three-band), DC blocker and finisher, the dry delay, meters,
// display feeds and the bypass crossfade.

#include "plugin/Sheercut.h"

#include "dsp/LargerMagnitude.h"
#include "plugin/HostIdentification.h"

#include <algorithm>
#include <cmath>

using namespace iplug;

namespace {

// Maps NaN and both infinities to 0.0 and leaves every finite value unchanged.
inline double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

} // namespace

void Sheercut::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
  // mCriticalSection is held for the whole host block, publishing of meters and readouts included.
  os::CriticalSectionLock lock(mCriticalSection);
  FollowRenderMode();

  // Under Pro Tools, a pending latency that differs from the reported one is set here, at the
  // start of a block.
  if (GetHost() == kHostProTools && mPendingLatency != GetLatency())
    SetLatency(mPendingLatency);

  const int nIn = std::min(NInChansConnected(), 2);
  const int nOut = std::min(NOutChansConnected(), 2);
  // At most two channels are used each way; no channel on either side, or an empty block, returns
  // before any output is written.
  if (std::min(nIn, nOut) == 0 || nFrames <= 0)
    return;

  // The engine's buffers hold one announced block; a host that sends more is served in pieces.
  const int blockSize = std::max(1, static_cast<int>(mAudioConfig.blockSize));
  sample* in[2];
  sample* out[2];
  // Example: nFrames 1000 with blockSize 512 gives chunks of 512 and 488 frames, each channel
  // pointer offset by start.
  for (int start = 0; start < nFrames; start += blockSize)
  {
    for (int c = 0; c < 2; ++c)
    {
      // Channels past the connected count, or with a null host buffer, are passed on as null.
      in[c] = c < nIn && inputs[c] ? inputs[c] + start : nullptr;
      out[c] = c < nOut && outputs[c] ? outputs[c] + start : nullptr;
    }
    ProcessChunk(in, out, std::min(blockSize, nFrames - start), nIn, nOut);
  }
  // Meter and readout levels are published once per host block, after all its chunks.
  PublishMeterLevels();
  PublishReadoutLevels();
}

void Sheercut::ProcessChunk(sample** inputs, sample** outputs, int nFrames, int nIn, int nOut)
{
  for (int i = 0; i < kNumParams; ++i)
    mRamps[i].BeginBlock(GetParam(i)->Value());
  // The bypass and delta ramps aim at 1 minus their mode, so a mode of 1 ramps toward 0.
  mBypassRamp.BeginBlock(1.0 - mBypassMode);
  mDeltaRamp.BeginBlock(1.0 - mDeltaMode);
  for (int s = 0; s < kNumClipStages; ++s)
  {
    // The level and mix ramps only scale the stage; every other field shapes its curves.
    bool shapeAtRest = !mRamps[kSmartSilence_mode].startedThisBlock;
    bool levelsAtRest = true;
    for (int field = 0; field < kNumStageFields; ++field)
    {
      const bool started = mRamps[StageParamIdx(s, field)].startedThisBlock;
      if (field == kStageInputVolume_dB || field == kStageOutputVolume_dB || field == kStageMix_pct)
        levelsAtRest = levelsAtRest && !started;
      else
        shapeAtRest = shapeAtRest && !started;
    }
    // atRest needs both shape and level ramps idle, while shapeAtRest alone lets the chunked path
    // run with levels or mix still ramping; a smart silence ramp that started this block unsettles
    // the shape of every stage.
    mStageBlockState[s].atRest = shapeAtRest && levelsAtRest;
    mStageBlockState[s].shapeAtRest = shapeAtRest;
    // Cleared per chunk so each stage recomputes its coefficients at least once;
    // ProcessStageSample and ProcessStageChunk set it after doing so.
    mStageBlockState[s].updatedThisBlock = false;
  }

  // Measurements follow the host's transport while DAW sync is on and the host gives a tempo.
  const ITimeInfo& timeInfo = GetTimeInfo();
  // With DAW sync off, or no tempo from the host (mTempo of -1), measurements run.
  bool run = true;
  if (mDAWSyncMode > 0 && timeInfo.mTempo != -1.0)
  {
    run = timeInfo.mTransportIsRunning;
    // When the transport runs after a block where measurements were stopped, both the measurements
    // and the peak display are reset, so each playback is measured from its start.
    if (run && !mMetersRun)
    {
      mMeasurementResetRequest = true;
      mPeakDisplayResetRequest = true;
    }
  }
  mMetersRun = run;
  for (auto& channel : mStages)
  {
    for (auto& stage : channel)
    {
      stage.InputMeter().SetRun(run);
      stage.DistortionMeter().SetRun(run);
    }
  }

  if (mMeasurementResetRequest)
  {
    // The request is cleared first; the reset covers clip and distortion meters, both loudness
    // meters, the maxima and every level follower.
    mMeasurementResetRequest = false;
    for (auto& channel : mStages)
    {
      for (auto& stage : channel)
      {
        stage.InputMeter().Reset();
        stage.DistortionMeter().Reset();
      }
    }
    mInputLoudness.Reset();
    mOutputLoudness.Reset();
    mDryMaximum = 0.0;
    mOutputMaximum = 0.0;
    mStageInputFollower.ResetMeasurement();
    for (int c = 0; c < 2; ++c)
    {
      mInputFast[c].ResetMeasurement();
      mInputHold[c].ResetMeasurement();
      mOutputFast[c].ResetMeasurement();
      mOutputHold[c].ResetMeasurement();
    }
  }

  // A non-finite sample from the host would poison every filter and meter state after it: the
  // engine takes it as silence.
  const int nCopy = std::min(nIn, static_cast<int>(mInputCopy.size()));
  for (int c = 0; c < nCopy; ++c)
  {
    if (!inputs[c])
      continue;
    double* copy = mInputCopy[static_cast<size_t>(c)].data();
    for (int j = 0; j < nFrames; ++j)
      copy[j] = Finite(inputs[c][j]);
  }
  // With fewer than two copied channels, the right pointer repeats the left copy, so the stereo
  // paths read the same signal twice.
  double* inputCopy[2] = {mInputCopy[0].data(), nCopy > 1 ? mInputCopy[1].data() : mInputCopy[0].data()};

  const int factor = mOversampler.GetCurrentFactor();
  // A factor of 1 or less processes at the host rate; otherwise the input is upsampled, processed
  // at the higher rate, then downsampled.
  if (factor <= 1)
  {
    if (mEnableMB == 1)
      ProcessMultiBand(inputCopy, outputs, nFrames, nIn, nOut);
    else
      ProcessSingleBand(inputCopy, outputs, nFrames, nIn, nOut);
  }
  else
  {
    int nUp = 0;
    for (int c = 0; c < nIn; ++c)
    {
      std::copy(inputCopy[c], inputCopy[c] + nFrames, mOversampler.GetUpInput(c));
      // nUp keeps the count returned by the last channel's Upsample.
      nUp = mOversampler.Upsample(c, nFrames);
    }
    // A mono input reads upsampled channel 0 for both sides.
    double* upIn[2] = {const_cast<double*>(mOversampler.GetUpOutput(0)),
                       const_cast<double*>(mOversampler.GetUpOutput(nIn > 1 ? 1 : 0))};
    double* upOut[2] = {mOversampler.GetProcessingBuffer(0), mOversampler.GetProcessingBuffer(1)};
    if (mEnableMB == 1)
      ProcessMultiBand(upIn, upOut, nUp, nIn, nOut);
    else
      ProcessSingleBand(upIn, upOut, nUp, nIn, nOut);
    int nDown = 0;
    for (int c = 0; c < nOut; ++c)
      nDown = mOversampler.Downsample(c, nUp);
    for (int c = 0; c < nOut; ++c)
    {
      // While the resamplers fill at a restart the chain delivers less than a block: silence.
      if (nDown != nFrames)
        std::fill(outputs[c], outputs[c] + nFrames, 0.0);
      else
        std::copy(mOversampler.GetDownOutput(c), mOversampler.GetDownOutput(c) + nFrames, outputs[c]);
    }
  }

  double* outL = outputs[0];
  double* outR = nOut > 1 ? outputs[1] : outputs[0];
  // The DC blocker computes y = coefficient * yPrev + x - xPrev, a first-order high-pass; NaN
  // inputs enter as 0 so its state stays a number. Example with coefficient 0.995 and a constant
  // input of 1: outputs 1, 0.995, 0.990025, decaying toward 0.
  if (mDCBlockMode > 0 || mFinisherMode == 1)
  {
    for (int j = 0; j < nFrames; ++j)
    {
      double left = outL[j];
      double right = outR[j];
      if (mDCBlockMode > 0)
      {
        double* samples[2] = {&left, &right};
        for (int c = 0; c < 2; ++c)
        {
          DCBlocker& blocker = mDCBlockers[c];
          const double x = std::isnan(*samples[c]) ? 0.0 : *samples[c];
          const double y = blocker.coefficient * blocker.yPrev + x - blocker.xPrev;
          blocker.xPrev = x;
          blocker.yPrev = y;
          *samples[c] = y;
        }
      }
      if (mFinisherMode == 1)
      {
        left = mFinisherStages[0].Process(left);
        right = mFinisherStages[1].Process(right);
      }
      outL[j] = left;
      // With one output channel outR aliases outL, so the right result is not written back over
      // the left.
      if (nOut > 1)
        outR[j] = right;
    }
  }

  // Both loudness meters get layout 0 for a mono input and 1 otherwise.
  const int layout = nIn == 1 ? 0 : 1;
  // In multiband mode the dry signal enters the bypass crossfade unscaled; otherwise it is scaled
  // by mUnityGain's value for stage 0's output level.
  const double unity = ParamInt(kEnableMultiBand) == 1 ? 1.0 : mUnityGain.Get(ParamValue(kClip0OutputVolume_dB));
  // The dry signal is the sanitized input copy, delayed by mDryDelay before use.
  const double* dryInL = inputCopy[0];
  const double* dryInR = inputCopy[1];
  // The followers and maxima on copies that live in registers: the members could alias the
  // outputs written below.
  PeakEnvelope outputFastL = mOutputFast[0];
  PeakEnvelope outputHoldL = mOutputHold[0];
  PeakEnvelope outputFastR = mOutputFast[1];
  PeakEnvelope outputHoldR = mOutputHold[1];
  double dryMaximum = mDryMaximum;
  double outputMaximum = mOutputMaximum;
  for (int j = 0; j < nFrames; ++j)
  {
    // The dry delays run for every sample, not only while bypassing, so their history is current
    // when a crossfade starts.
    const double dryL = mDryDelay[0].Process(dryInL[j]);
    const double dryR = mDryDelay[1].Process(dryInR[j]);
    const double procL = outL[j];
    const double procR = outR[j];

    outputFastL.Process(procL);
    outputHoldL.Process(procL);
    outputFastR.Process(procR);
    outputHoldR.Process(procR);

    mInputLoudness.Process(dryL, dryR, layout, mMetersRun);
    dryMaximum = std::max({dryMaximum, std::fabs(dryL), std::fabs(dryR)});
    mOutputLoudness.Process(procL, procR, layout, mMetersRun);
    outputMaximum = std::max({outputMaximum, std::fabs(procL), std::fabs(procR)});

    // The spectrum packet is pushed once full, before the next sample is stored, so that sample
    // becomes slot 0; channel 0 carries the dry mid (dryL + dryR) / 2 and channel 1 the processed
    // mid.
    if (!mDisableDisplayAnimations)
    {
      if (mSpectrumFill >= kSpectrumSize)
      {
        mSpectrumPacket.ctrlTag = kCtrlTagSpectrum;
        mSpectrumPacket.nChans = 2;
        mSpectrumPacket.chanOffset = 0;
        mSpectrumPacket.bufferSize = kSpectrumSize;
        mSpectrumPacket.bufferCount = kSpectrumSize;
        mSpectrumPacket.sampleRate = static_cast<float>(mAudioConfig.sampleRate);
        mSpectrumPacket.reset = false;
        mSpectrumSender.PushData(mSpectrumPacket);
        mSpectrumFill = 0;
      }
      mSpectrumPacket.vals[0][static_cast<size_t>(mSpectrumFill)] = static_cast<float>((dryL + dryR) * 0.5);
      mSpectrumPacket.vals[1][static_cast<size_t>(mSpectrumFill)] = static_cast<float>((procL + procR) * 0.5);
      ++mSpectrumFill;
    }

    // b falls toward 0 as bypass turns on: b = 1 gives only the processed signal, b = 0 only the
    // scaled dry one, b = 0.5 half of each.
    const double b = mBypassRamp.Next();
    outL[j] = dryL * unity * (1.0 - b) + procL * b;
    if (nOut > 1)
      outR[j] = dryR * unity * (1.0 - b) + procR * b;
  }
  // The register copies are written back once, after the loop.
  mOutputFast[0] = outputFastL;
  mOutputHold[0] = outputHoldL;
  mOutputFast[1] = outputFastR;
  mOutputHold[1] = outputHoldR;
  mDryMaximum = dryMaximum;
  mOutputMaximum = outputMaximum;
}

void Sheercut::FeedStageFollowers(const double* tap)
{
  // Tap slots as ProcessStageSample fills them: 12 is the larger magnitude after input gain, 4 and
  // 5 the left and right after input gain, 6 and 7 that pair again, 8 and 9 the pair after clip
  // and mix.
  mStageInputFollower.Process(tap[12]);
  mInputFast[0].Process(tap[4]);
  mInputHold[0].Process(tap[4]);
  mInputFast[1].Process(tap[5]);
  mInputHold[1].Process(tap[5]);

  // The level followers run even while the peak display is paused or animations are off; only the
  // display feed stops.
  if (mPeakDisplayPause || mDisableDisplayAnimations)
    return;
  const double afterInput = LargerMagnitude(tap[6], tap[7]);
  const double afterClip = LargerMagnitude(tap[8], tap[9]);
  // On a completed period the previously held packet is pushed first, then the new maxima are
  // stored and held, so each packet goes out at the following completion; the rate is the host
  // rate times the factor for mOSMode.
  if (mPeakDisplayCollector.Collect(afterInput, afterClip))
  {
    PushPeakDisplayData(mAudioConfig.sampleRate * FactorForModeIndex(mOSMode));
    mPeakDisplayPacket.vals[0][0] = static_cast<float>(mPeakDisplayCollector.CompletedMax(1));
    mPeakDisplayPacket.vals[1][0] = static_cast<float>(mPeakDisplayCollector.CompletedMax(0));
    mPeakDisplayHeld = 1;
  }
}

void Sheercut::PushPeakDisplayData(double rate)
{
  // With no packet held nothing is sent, and a pending reset waits as well.
  if (mPeakDisplayHeld == 0)
    return;
  // A reset asked for while the queue is full waits for the first packet that gets through: the
  // display must not keep its old history.
  const bool reset = mPeakDisplayResetRequest;
  mPeakDisplayPacket.ctrlTag = kCtrlTagPeakDisplay;
  mPeakDisplayPacket.nChans = 5;
  mPeakDisplayPacket.chanOffset = 0;
  mPeakDisplayPacket.bufferSize = 1;
  mPeakDisplayPacket.bufferCount = 1;
  mPeakDisplayPacket.sampleRate = static_cast<float>(rate);
  mPeakDisplayPacket.reset = reset;
  // The held flag is cleared whether or not the push succeeds, so a refused packet is dropped;
  // only the reset request survives it.
  if (mPeakDisplaySender.PushData(mPeakDisplayPacket) && reset)
    mPeakDisplayResetRequest = false;
  mPeakDisplayHeld = 0;
}

void Sheercut::ProcessSingleBand(sample** inputs, sample** outputs, int nFrames, int nIn, int nOut)
{
  // Stereo needs 2 to 4 inputs and exactly 2 outputs; otherwise the left input feeds both sides.
  const bool stereo = nIn >= 2 && nIn <= 4 && nOut == 2;
  const double* inL = inputs[0];
  const double* inR = stereo ? inputs[1] : inputs[0];
  double* outL = outputs[0];
  double* outR = nOut > 1 ? outputs[1] : nullptr;
  // While stage 0's shape rests, the chunked path handles the whole block.
  if (StageRestsThisBlock(0))
  {
    ProcessSingleBandBlocks(inL, inR, outL, outR, nFrames);
    return;
  }
  const bool monitor = ParamInt(kMonitor_mode) == 1;
  double tap[kStageTapSize];

  for (int j = 0; j < nFrames; ++j)
  {
    // d is 100 with delta listening off and falls toward 0 as it turns on; any value below 100
    // plays the delta taps.
    const double d = 100.0 * mDeltaRamp.Next();
    double l = inL[j];
    double r = inR[j];
    // l and r are processed in place while inL[j] and inR[j] supply the dry pair.
    ProcessStageSample(l, r, inL[j], inR[j], tap, d, 0, 0);

    double heardL = l;
    double heardR = r;
    // Priority: a delta fade plays taps 2 and 3, else monitor mode plays the stage output before
    // decode (taps 0 and 1), else the decoded result.
    if (d < 100.0)
    {
      heardL = tap[2];
      heardR = tap[3];
    }
    else if (monitor)
    {
      heardL = tap[0];
      heardR = tap[1];
    }
    outL[j] = heardL;
    if (outR)
      outR[j] = heardR;

    FeedStageFollowers(tap);
  }
}

void Sheercut::ProcessMultiBand(sample** inputs, sample** outputs, int nFrames, int nIn, int nOut)
{
  const bool stereo = nIn >= 2 && nIn <= 4 && nOut == 2;
  const double* inL = inputs[0];
  const double* inR = stereo ? inputs[1] : inputs[0];
  double* outL = outputs[0];
  double* outR = nOut > 1 ? outputs[1] : nullptr;

  double gains[3];
  bool anySolo = false;
  // Solo wins over mute: with any band soloed only soloed bands pass; otherwise muted bands get 0.
  // Example: bands 1 and 3 soloed give gains 1, 0, 1 whatever band 2's mute says.
  for (int k = 1; k <= 3; ++k)
    anySolo = anySolo || ParamInt(StageParamIdx(k, kStageSolo)) != 0;
  for (int k = 1; k <= 3; ++k)
  {
    if (anySolo)
      gains[k - 1] = ParamInt(StageParamIdx(k, kStageSolo)) != 0 ? 1.0 : 0.0;
    else
      gains[k - 1] = ParamInt(StageParamIdx(k, kStageMute)) != 0 ? 0.0 : 1.0;
  }
  const int slope = mMBFilterSlope > 0 ? 1 : 0;
  const bool monitor = ParamInt(kMonitor_mode) == 1;
  const int activeBand = ParamInt(kActiveBand);
  // The chunked path needs the output-level ramp idle, each band inactive or resting, no
  // plain-stage processing and a delta ramp that did not start this block.
  bool blocks = !mRamps[kMBOutputVolume_dB].startedThisBlock;
  for (int k = 1; k <= 3 && blocks; ++k)
    blocks = ParamInt(StageParamIdx(k, kStageActive)) == 0 || StageRestsThisBlock(k);
  if (blocks && !mPlainStageProcessing && !mDeltaRamp.startedThisBlock)
  {
    ProcessMultiBandBlocks(inL, inR, outL, outR, nFrames, gains, slope, monitor, activeBand);
    return;
  }
  double tap[kStageTapSize];
  double monitorTap[kStageTapSize];

  for (int j = 0; j < nFrames; ++j)
  {
    const double d = 100.0 * mDeltaRamp.Next();
    const Crossover3Band::Bands left = mCrossovers[0].Split(inL[j], slope);
    const Crossover3Band::Bands right = mCrossovers[1].Split(inR[j], slope);
    double bandL[3] = {left.low, left.mid, left.high};
    double bandR[3] = {right.low, right.mid, right.high};

    // Zeroed per sample, so when the selected band is inactive, monitor output and the followers
    // get silence.
    std::fill(monitorTap, monitorTap + kStageTapSize, 0.0);
    for (int k = 1; k <= 3; ++k)
    {
      if (ParamInt(StageParamIdx(k, kStageActive)) == 0)
        continue;
      const double dryL = bandL[k - 1];
      const double dryR = bandR[k - 1];
      // Each band's result replaces its own entries in bandL and bandR, and stage k reads the
      // parameter block at kClipStageStride * k.
      ProcessStageSample(bandL[k - 1], bandR[k - 1], dryL, dryR, tap, d, kClipStageStride * k, k);
      // activeBand counts from 0 and selects stage activeBand + 1.
      if (activeBand == k - 1)
        std::copy(tap, tap + kStageTapSize, monitorTap);
    }

    // The output-level ramp steps every sample, even in monitor mode where g is not applied.
    const double g = mMBOutputGain.Get(mRamps[kMBOutputVolume_dB].Next());
    double l = 0.0;
    double r = 0.0;
    if (monitor)
    {
      l = d < 100.0 ? monitorTap[2] : monitorTap[0];
      r = d < 100.0 ? monitorTap[3] : monitorTap[1];
    }
    else
    {
      const double sumL = bandL[0] * gains[0] + bandL[1] * gains[1] + bandL[2] * gains[2];
      const double sumR = bandR[0] * gains[0] + bandR[1] * gains[1] + bandR[2] * gains[2];
      l = sumL;
      r = sumR;
      if (d < 100.0)
      {
        const double t = d / 100.0;
        // While delta fades, the result blends input minus band sum with the sum: t = 0 gives only
        // input minus sum, t = 1 only the sum. Example: input 1, sum 0.8, t 0.5 gives 0.1 + 0.4 =
        // 0.5.
        l = (inL[j] - sumL) * (1.0 - t) + t * sumL;
        r = (inR[j] - sumR) * (1.0 - t) + t * sumR;
      }
      l *= g;
      r *= g;
    }
    outL[j] = l;
    if (outR)
      outR[j] = r;

    FeedStageFollowers(monitorTap);
  }
}
