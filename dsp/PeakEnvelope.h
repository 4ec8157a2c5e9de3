#pragma once
// Level follower for the level meters: instant (or smoothed) attack, an optional hold after each
// new peak, then an exponential release; it also keeps the largest magnitude since the last
// measurement reset.
//
// Contract: no allocation anywhere; Init sets the coefficients for a rate and clears the
// measurement; ResetMeasurement clears envelope, held maximum and state (the hold counter is
// irrelevant until the next rise, which restarts it); Process never allocates. The editor thread
// may read EnvelopeDb and HeldPeakDb without a lock: each is one double.

#include <algorithm>
#include <cmath>

class PeakEnvelope
{
public:
  enum EState
  {
    kIdle = 0,
    kAttackHold = 1,
    kRelease = 4
  };

  // The meters fall by 20 dB in this time (40 dB per second).
  static constexpr double kReleaseSeconds = 0.5;
  // A hold follower keeps each new peak this long before it releases.
  static constexpr double kHoldSeconds = 2.0;
  // Envelopes below this (-160 dB) snap to 0.
  static constexpr double kFloor = 1e-8;
  // What the dB readings show for an envelope of 0.
  static constexpr double kSilenceDb = -144.0;

  // Per-sample release factor for kReleaseSeconds at sampleRate: 10^(-1 / (0.5 * rate)).
  static double ReleaseCoefficient(double sampleRate);

  // Instant attack, kReleaseSeconds release, and a hold of kHoldSeconds when holdPeaks is set
  // (else none), at sampleRate; clears envelope, held maximum and state.
  void Init(double sampleRate, bool holdPeaks);

  // attack and release are per-sample factors in [0, 1) (0 = instant); holdSamples >= 0.
  void SetCoefficients(double attack, double release, int holdSamples);

  // [audio-thread] Clears envelope, held maximum and state; the hold counter stays.
  void ResetMeasurement();

  // [audio-thread]
  double Process(double x)
  {
    const double v = std::fabs(x);
    mHeldMax = std::max(mHeldMax, v);
    Step(v);
    return mEnvelope;
  }

  // [audio-thread] For a run of values processed elsewhere by Step: takes the largest of their
  // magnitudes into the held maximum (which std::max makes independent of their order).
  void TakeMaximum(double largestMagnitude) { mHeldMax = std::max(mHeldMax, largestMagnitude); }

  // [audio-thread] The envelope's part of Process for one magnitude v = |x| (without the held
  // maximum: see TakeMaximum).
  void Step(double v)
  {
    if (v > mEnvelope)
    {
      mHoldCounter = 0;
      mState = kAttackHold;
      mEnvelope = (mEnvelope - v) * mAttack + v;
    }
    else
    {
      if (mState == kAttackHold && ++mHoldCounter > mHold)
        mState = kRelease;
      if (mState == kRelease)
        mEnvelope = (mEnvelope - v) * mRelease + v;
    }

    if (mEnvelope < kFloor)
      mEnvelope = 0.0;
  }

  // [audio-thread] Step for each of the n magnitudes when the run falls wholly inside a hold (an
  // instant attack holding a level above the floor, with at least n samples of hold left), where
  // the envelope only rises to each new peak: it ends at the largest magnitude, maxMagnitude, when
  // that is above it, and the hold counts from the first sample of that value. Returns false,
  // changing nothing, when the run does not fit in the hold: the caller steps it.
  bool StepHeldRun(const double* pMagnitudes, int n, double maxMagnitude)
  {
    if (mState != kAttackHold || mAttack != 0.0 || !(mEnvelope >= kFloor) || n > mHold - mHoldCounter
        || !(maxMagnitude < HUGE_VAL))
      return false;
    if (!(maxMagnitude > mEnvelope))
    {
      mHoldCounter += n;
      return true;
    }
    int peak = 0;
    while (!(pMagnitudes[peak] == maxMagnitude))
      ++peak;
    mEnvelope = maxMagnitude; // (envelope - v) * 0 + v
    mHoldCounter = n - 1 - peak;
    return true;
  }

  double Envelope() const { return mEnvelope; }
  double HeldMaximum() const { return mHeldMax; }
  EState State() const { return mState; }

  // [any-thread] 20 log10 of the envelope / held maximum, or kSilenceDb when it is 0.
  double EnvelopeDb() const { return ToDb(mEnvelope); }
  double HeldPeakDb() const { return ToDb(mHeldMax); }

  // 20 log10 of a magnitude, or kSilenceDb for 0.
  static double ToDb(double magnitude);

private:

  double mAttack = 0.0;
  double mRelease = 0.0;
  int mHold = 0;
  int mHoldCounter = 0;
  double mEnvelope = 0.0;
  double mHeldMax = 0.0;
  EState mState = kIdle;
};
