#pragma once
// One stage of the BS.1770 K-weighting filter, designed for any rate from its analogue prototype.

// Direct form I biquad with its own design. Adds 1e-25 to its input and its output so that its
// history never holds denormal numbers.
class KWeightingBiquad
{
public:
  // The two K-weighting stages.
  struct Design
  {
    double f0Hz;
    double q;
    double vh; // gain of the high band
    double vb; // gain of the band term
    double vl; // gain of the low band
  };
  static const Design kHighShelf; // stage 1: +4 dB above about 1.7 kHz
  static const Design kHighPass;  // stage 2: second-order high-pass at about 38 Hz

  // [set-up] Coefficients for the rate; clears the history.
  void SetUp(const Design& design, double sampleRate);
  void Reset() { mX1 = mX2 = mY1 = mY2 = 0.0; }

  // [audio-thread]
  double Process(double x)
  {
    const double in = x + kAntiDenormal;
    const double out = mB0 * in + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2 + kAntiDenormal;
    mX2 = mX1;
    mX1 = in;
    mY2 = mY1;
    mY1 = out;
    return out;
  }

  double B0() const { return mB0; }
  double B1() const { return mB1; }
  double B2() const { return mB2; }
  double A1() const { return mA1; }
  double A2() const { return mA2; }

private:
  static constexpr double kAntiDenormal = 1e-25;

  double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
  double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;
};
