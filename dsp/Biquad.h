#pragma once
// One second-order IIR section in direct form I, designed by the audio-cookbook formulas
// (the bilinear transform of the analogue second-order prototype, pre-warped to the corner).
//
// Contract: Design computes coefficients and leaves the running state alone, so a redesign while
// audio runs does not click; Clear returns to the constructed state (all coefficients and state
// zero); Process neither allocates nor blocks. Latency: 0 samples.

class Biquad
{
public:
  enum EType
  {
    kHighPass = 1,
    kLowPass = 2
  };

  // Coefficients normalised by a0.
  struct Coefficients
  {
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
  };

  // Previous inputs (with the anti-denormal offset) and outputs.
  struct State
  {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
  };

  // Added to every input and output sample: keeps the recursion clear of denormal numbers after
  // the signal has decayed, far below anything audible (-480 dBFS).
  static constexpr double kAntiDenormal = 1e-24;

  // Designs the section for a corner at freqHz with quality factor q at sampleRate (all > 0). A
  // corner above 49 % of the rate is designed there, just below the Nyquist frequency (see
  // DesignFrequency.h). gainDb is the design call's gain for responses that have one; high- and
  // low-pass, the only responses here, ignore it (callers pass 0).
  void Design(EType type, double freqHz, double gainDb, double q, double sampleRate);

  // Zeroes coefficients and state.
  void Clear();
  // Zeroes the state only; the designed response stays.
  void ClearState() { mState = State(); }

  // [audio-thread] y = b0 x' + b1 x1 + b2 x2 - a1 y1 - a2 y2 + offset, with x' = x + offset. The
  // terms of past samples are summed first, so in a chain of sections each new input is a single
  // multiply-add away from its output.
  double Process(double x)
  {
    const double xd = x + kAntiDenormal;
    const double past = mCoeffs.b1 * mState.x1 + mCoeffs.b2 * mState.x2 - mCoeffs.a1 * mState.y1
                        - mCoeffs.a2 * mState.y2 + kAntiDenormal;
    const double y = mCoeffs.b0 * xd + past;
    mState.x2 = mState.x1;
    mState.x1 = xd;
    mState.y2 = mState.y1;
    mState.y1 = y;
    return y;
  }

  EType GetType() const { return mType; }
  const Coefficients& GetCoefficients() const { return mCoeffs; }
  const State& GetState() const { return mState; }
  // Takes over a state (from a block run of the same section's arithmetic).
  void SetState(const State& state) { mState = state; }

private:
  EType mType = kHighPass;
  Coefficients mCoeffs;
  State mState;
};
