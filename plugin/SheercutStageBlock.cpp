// The block path of the clip stages: while a stage's parameters rest, its samples go through in
// chunks of arrays: the gains, the processing mode, the mix, unity gain, decode and delta as array
// operations, the two channel clip stages a chunk at a time (their curves a vector at a time), and
// the level followers and the peak-display collector fed a chunk at a time. The arithmetic of
// every sample is that of ProcessStageSample and of the per-sample paths, operation for operation,
// with parameters read once per block and the ramps of levels and mix stepped into arrays: while
// the curves' settings rest, the per-sample paths read the same at every sample.

#include "plugin/Sheercut.h"

#include "dsp/VectorKernels.h"
#include "plugin/StageProcessingMode.h"

#include <algorithm>
#include <cmath>

bool Sheercut::StageRestsThisBlock(int stage) const
{
  return !mPlainStageProcessing && mStageBlockState[stage].shapeAtRest && !mDeltaRamp.startedThisBlock;
}

void Sheercut::ProcessStageChunk(const double* l, const double* r, int n, double d, int stage, StageChunkTaps& taps)
{
  const int baseOffset = kClipStageStride * stage;
  const int b = kClipStageBase + baseOffset;
  StageBlockState& block = mStageBlockState[stage];
  if (!block.updatedThisBlock)
  {
    UpdateStageCoefficients(baseOffset, stage);
    block.updatedThisBlock = true;
  }

  const double inputDb = ParamValue(b + kStageInputVolume_dB);
  const double gIn = block.input.Get(inputDb);
  const double gOut = block.output.Get(ParamValue(b + kStageOutputVolume_dB));
  const bool unity = inputDb > 0.0 && ParamInt(b + kStageUnityGainMode) > 0;
  // The levels and the mix, sample by sample as their ramps hand them out (their targets, once
  // resting).
  double rampedIn[kChunk];
  double rampedOut[kChunk];
  double mix[kChunk];
  ParamRamp& inputRamp = mRamps[b + kStageInputVolume_dB];
  ParamRamp& outputRamp = mRamps[b + kStageOutputVolume_dB];
  ParamRamp& mixRamp = mRamps[b + kStageMix_pct];
  if (block.atRest)
  {
    std::fill(rampedIn, rampedIn + n, block.rampedInput.Get(inputRamp.Next()));
    std::fill(rampedOut, rampedOut + n, block.rampedOutput.Get(outputRamp.Next()));
    std::fill(mix, mix + n, mixRamp.Next() / 100.0);
  }
  else
  {
    for (int i = 0; i < n; ++i)
    {
      rampedIn[i] = block.rampedInput.Get(inputRamp.Next());
      rampedOut[i] = block.rampedOutput.Get(outputRamp.Next());
      mix[i] = mixRamp.Next() / 100.0;
    }
  }
  const int mode = ParamInt(b + kStageProcessingMode);

  // Encode: the dry pair is the stage's input pair, so it encodes alike.
  double encodedBuffer[kChunk];
  const double* encodedL = l;
  const double* encodedR = r;
  switch (mode)
  {
    case kModeLeft: encodedR = l; break;
    case kModeRight: encodedL = r; break;
    case kModeMid:
      for (int i = 0; i < n; ++i)
        encodedBuffer[i] = (l[i] + r[i]) * 0.5;
      encodedL = encodedR = encodedBuffer;
      break;
    case kModeSide:
      for (int i = 0; i < n; ++i)
        encodedBuffer[i] = (l[i] - r[i]) * 0.5;
      encodedL = encodedR = encodedBuffer;
      break;
    default: break;
  }

  const vectorkernels::Table& kernels = vectorkernels::Get();
  double* gainedL = taps.gained[0];
  double* gainedR = taps.gained[1];
  double* mixedL = taps.mixed[0];
  double* mixedR = taps.mixed[1];
  kernels.stageGain(encodedL, encodedR, rampedIn, gainedL, gainedR, taps.larger, n);
  std::copy(gainedL, gainedL + n, mixedL);
  std::copy(gainedR, gainedR + n, mixedR);

  mStages[0][stage].ProcessBlock(mixedL, n);
  mStages[1][stage].ProcessBlock(mixedR, n);

  // Mix, unity gain (dividing by the input level), output level.
  double* outputL = taps.output[0];
  double* outputR = taps.output[1];
  kernels.stageMix(mix, encodedL, encodedR, mixedL, mixedR, unity ? rampedIn : nullptr, rampedOut, outputL, outputR,
                   n);

  // Decode: the stage's result, from l and r, the incoming pair.
  double* decodedL = taps.decodedBuffer[0];
  double* decodedR = taps.decodedBuffer[1];
  switch (mode)
  {
    case kModeLeft:
      taps.decoded[0] = outputL;
      taps.decoded[1] = r;
      break;
    case kModeRight:
      taps.decoded[0] = l;
      taps.decoded[1] = outputR;
      break;
    case kModeMid:
    case kModeSide:
    {
      // The processed half with the other one of the incoming pair.
      const bool processedMid = mode == kModeMid;
      for (int i = 0; i < n; ++i)
      {
        const double mid = processedMid ? outputL[i] : (l[i] + r[i]) * 0.5;
        const double side = processedMid ? (l[i] - r[i]) * 0.5 : outputR[i];
        decodedL[i] = mid + side;
        decodedR[i] = mid - side;
      }
      taps.decoded[0] = decodedL;
      taps.decoded[1] = decodedR;
      break;
    }
    default:
      taps.decoded[0] = outputL;
      taps.decoded[1] = outputR;
      break;
  }

  // The delta signal is heard only while delta listening is on or fading.
  if (d < 100.0)
  {
    const double t = d / 100.0;
    for (int i = 0; i < n; ++i)
    {
      taps.delta[0][i] = ((gIn * encodedL[i] - mixedL[i]) * (1.0 - t) + t * mixedL[i]) * gOut;
      taps.delta[1][i] = ((gIn * encodedR[i] - mixedR[i]) * (1.0 - t) + t * mixedR[i]) * gOut;
    }
    mSafetyStages[0].ProcessBlock(taps.delta[0], n);
    mSafetyStages[1].ProcessBlock(taps.delta[1], n);
  }
}

void Sheercut::FeedStageFollowersChunk(const StageChunkTaps& taps, int n)
{
  const vectorkernels::Table& kernels = vectorkernels::Get();
  // The magnitudes the followers take, and their maxima for the held maxima (taps.larger holds
  // magnitudes already).
  double magnitudeL[kChunk];
  double magnitudeR[kChunk];
  for (int i = 0; i < n; ++i)
  {
    magnitudeL[i] = std::fabs(taps.gained[0][i]);
    magnitudeR[i] = std::fabs(taps.gained[1][i]);
  }
  const double maxLarger = kernels.maximum(taps.larger, n, 0.0);
  const double maxL = kernels.maximum(magnitudeL, n, 0.0);
  const double maxR = kernels.maximum(magnitudeR, n, 0.0);

  // Serial chains side by side, on copies that live in registers (the members could alias the
  // taps): each sample's steps of one chain wait for the last, the chains' steps overlap. Their
  // branches follow the peaks, which a predictor learns. A hold follower inside a hold takes the
  // chunk as a whole.
  PeakEnvelope stageInput = mStageInputFollower;
  PeakEnvelope fastL = mInputFast[0];
  PeakEnvelope holdL = mInputHold[0];
  PeakEnvelope fastR = mInputFast[1];
  PeakEnvelope holdR = mInputHold[1];
  stageInput.TakeMaximum(maxLarger);
  fastL.TakeMaximum(maxL);
  holdL.TakeMaximum(maxL);
  fastR.TakeMaximum(maxR);
  holdR.TakeMaximum(maxR);
  const bool heldL = holdL.StepHeldRun(magnitudeL, n, maxL);
  const bool heldR = holdR.StepHeldRun(magnitudeR, n, maxR);
  if (heldL && heldR)
  {
    for (int i = 0; i < n; ++i)
    {
      stageInput.Step(taps.larger[i]);
      fastL.Step(magnitudeL[i]);
      fastR.Step(magnitudeR[i]);
    }
  }
  else
  {
    for (int i = 0; i < n; ++i)
    {
      stageInput.Step(taps.larger[i]);
      fastL.Step(magnitudeL[i]);
      fastR.Step(magnitudeR[i]);
      if (!heldL)
        holdL.Step(magnitudeL[i]);
      if (!heldR)
        holdR.Step(magnitudeR[i]);
    }
  }
  mStageInputFollower = stageInput;
  mInputFast[0] = fastL;
  mInputHold[0] = holdL;
  mInputFast[1] = fastR;
  mInputHold[1] = holdR;

  if (mPeakDisplayPause || mDisableDisplayAnimations)
    return;
  // After input gain: the larger magnitude of the pair, which taps.larger is.
  const double* afterInput = taps.larger;
  double afterClip[kChunk];
  kernels.largerMagnitude(taps.mixed[0], taps.mixed[1], afterClip, n);
  for (int i = 0; i < n;)
  {
    const int run = std::min(n - i, mPeakDisplayCollector.SamplesBeforeCompletion());
    mPeakDisplayCollector.CollectRun(afterInput + i, afterClip + i, run);
    i += run;
    if (i < n && mPeakDisplayCollector.Collect(afterInput[i], afterClip[i]))
    {
      PushPeakDisplayData(mAudioConfig.sampleRate * FactorForModeIndex(mOSMode));
      mPeakDisplayPacket.vals[0][0] = static_cast<float>(mPeakDisplayCollector.CompletedMax(1));
      mPeakDisplayPacket.vals[1][0] = static_cast<float>(mPeakDisplayCollector.CompletedMax(0));
      mPeakDisplayHeld = 1;
    }
    if (i < n)
      ++i;
  }
}

void Sheercut::ProcessSingleBandBlocks(const double* inL, const double* inR, double* outL, double* outR, int nFrames)
{
  const bool monitor = ParamInt(kMonitor_mode) == 1;
  const double d = 100.0 * mDeltaRamp.Next();
  StageChunkTaps& taps = mChunkTaps[0];
  for (int at = 0; at < nFrames; at += kChunk)
  {
    const int n = std::min(kChunk, nFrames - at);
    ProcessStageChunk(inL + at, inR + at, n, d, 0, taps);
    const double* heardL = taps.decoded[0];
    const double* heardR = taps.decoded[1];
    if (d < 100.0)
    {
      heardL = taps.delta[0];
      heardR = taps.delta[1];
    }
    else if (monitor)
    {
      heardL = taps.output[0];
      heardR = taps.output[1];
    }
    std::copy(heardL, heardL + n, outL + at);
    if (outR)
      std::copy(heardR, heardR + n, outR + at);
    FeedStageFollowersChunk(taps, n);
  }
}

void Sheercut::ProcessMultiBandBlocks(const double* inL, const double* inR, double* outL, double* outR, int nFrames,
                                      const double* gains, int slope, bool monitor, int activeBand)
{
  const double d = 100.0 * mDeltaRamp.Next();
  const double g = mMBOutputGain.Get(mRamps[kMBOutputVolume_dB].Next());
  StageChunkTaps& monitorTaps = mChunkTaps[0];
  StageChunkTaps& otherTaps = mChunkTaps[1];
  double bandL[3][kChunk];
  double bandR[3][kChunk];
  for (int at = 0; at < nFrames; at += kChunk)
  {
    const int n = std::min(kChunk, nFrames - at);
    double* const bands[6] = {bandL[0], bandL[1], bandL[2], bandR[0], bandR[1], bandR[2]};
    Crossover3Band::SplitBlock(mCrossovers[0], mCrossovers[1], inL + at, inR + at, n, slope, bands);

    // Each active band's result, copied: the next band's chunk reuses the taps.
    bool monitored = false;
    for (int k = 1; k <= 3; ++k)
    {
      if (ParamInt(StageParamIdx(k, kStageActive)) == 0)
        continue;
      const bool isMonitored = activeBand == k - 1;
      StageChunkTaps& taps = isMonitored ? monitorTaps : otherTaps;
      ProcessStageChunk(bandL[k - 1], bandR[k - 1], n, d, k, taps);
      const double* resultL = taps.decoded[0];
      const double* resultR = taps.decoded[1];
      if (resultL != bandL[k - 1])
        std::copy(resultL, resultL + n, bandL[k - 1]);
      if (resultR != bandR[k - 1])
        std::copy(resultR, resultR + n, bandR[k - 1]);
      monitored = monitored || isMonitored;
    }
    if (!monitored)
      monitorTaps = StageChunkTaps();

    for (int i = 0; i < n; ++i)
    {
      double l = 0.0;
      double r = 0.0;
      if (monitor)
      {
        l = d < 100.0 ? monitorTaps.delta[0][i] : monitorTaps.output[0][i];
        r = d < 100.0 ? monitorTaps.delta[1][i] : monitorTaps.output[1][i];
      }
      else
      {
        const double sumL = bandL[0][i] * gains[0] + bandL[1][i] * gains[1] + bandL[2][i] * gains[2];
        const double sumR = bandR[0][i] * gains[0] + bandR[1][i] * gains[1] + bandR[2][i] * gains[2];
        l = sumL;
        r = sumR;
        if (d < 100.0)
        {
          const double t = d / 100.0;
          l = (inL[at + i] - sumL) * (1.0 - t) + t * sumL;
          r = (inR[at + i] - sumR) * (1.0 - t) + t * sumR;
        }
        l *= g;
        r *= g;
      }
      outL[at + i] = l;
      if (outR)
        outR[at + i] = r;
    }
    FeedStageFollowersChunk(monitorTaps, n);
  }
}
