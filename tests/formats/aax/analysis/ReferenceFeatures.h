/*
 * Computes seven audio features from the full history of 1024-sample frames, using direct DFTs,
 * direct autocorrelation sums and a plain sort. AddFrame splits each frame three ways: two
 * 512-sample halves feed the spectral-slope history, four 256-sample sub-blocks feed the energy,
 * variance and zero-crossing histories, and the whole frame feeds the spectral-flux history. Every
 * history is an unbounded vector with one entry per half, sub-block or frame. Features reads
 * trailing windows of those histories through Last, which pads with leading zeros while too few
 * entries exist. Some state carries from call to call: the crossing sign spans sub-blocks and
 * frames, the previous magnitude spectrum spans frames, and VarianceFeature smooths over the
 * results of earlier Features calls. So the result depends on how often Features was called, not
 * only on the frames.
 */
#pragma once
// The seven analysis features written out directly in double precision from the whole sequence of
// frames seen so far: direct DFTs, direct autocorrelation sums, a plain sort. No ring buffers and no
// FFT, so they check the engine's bookkeeping as well as its arithmetic.

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace reference {

constexpr double kPi = 3.14159265358979323846;

// Hamming window sampled at half-sample offsets n + 0.5, so it is symmetric about length/2 and has
// no sample exactly at its ends. For n = 0 and length 512 it gives about 0.08.
inline double HalfSampleHamming(int n, int length)
{
  return 0.54 - 0.46 * std::cos(2.0 * kPi * (n + 0.5) / length);
}

// Power of the first length/2 bins of the DFT of x.
inline std::vector<double> PowerSpectrum(const std::vector<double>& x)
{
  // Direct O(n²) DFT. A tabled angle index of (k*m) % n works because cos and sin of 2πkm/n repeat
  // every n. For odd n, n/2 rounds down, and an empty input returns an empty vector. Example: x =
  // {1,1,1,1} gives power {16, 0}.
  const size_t n = x.size();
  std::vector<double> cosTable(n), sinTable(n);
  for (size_t i = 0; i < n; ++i)
  {
    cosTable[i] = std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n));
    sinTable[i] = std::sin(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n));
  }
  std::vector<double> power(n / 2);
  for (size_t k = 0; k < n / 2; ++k)
  {
    double re = 0.0, im = 0.0;
    for (size_t m = 0; m < n; ++m)
    {
      re += x[m] * cosTable[(k * m) % n];
      // The sign follows the e^{-iθ} convention of the forward DFT. It does not change the power.
      im -= x[m] * sinTable[(k * m) % n];
    }
    power[k] = re * re + im * im;
  }
  return power;
}

// Linear autocorrelation sum_n y[n] y[n + lag].
inline double Autocorrelation(const std::vector<double>& y, size_t lag)
{
  double sum = 0.0;
  // Written as n + lag < size so the unsigned subtraction cannot wrap. Any lag at or beyond the
  // length sums nothing and returns 0.
  for (size_t n = 0; n + lag < y.size(); ++n)
    sum += y[n] * y[n + lag];
  return sum;
}

class Analysis
{
public:
  using Frame = std::array<float, 1024>;

  void AddFrame(const Frame& frame)
  {
    // Halves and sub-blocks are added in time order. The crossing state in AddSubBlock depends on
    // this order.
    for (int half = 0; half < 2; ++half)
      AddSlope(frame.data() + 512 * half);
    for (int q = 0; q < 4; ++q)
      AddSubBlock(frame.data() + 256 * q);
    AddFlux(frame);
  }

  // The features at a decision point: every 8 frames, from the 32nd frame on.
  std::array<double, 7> Features()
  {
    std::array<double, 7> f{};
    f[0] = FluxFeature();
    f[1] = SlopeFeature();
    f[2] = DipFeature();
    f[3] = SkewnessFeature();
    f[4] = SpreadFeature();
    f[5] = VarianceFeature();
    f[6] = EnergyPeriodicityFeature();
    return f;
  }

private:
  void AddSlope(const float* x)
  {
    // peak starts at 1.0, so it and the norm derived from it are never below 1.
    double absSum = 0.0, sum = 0.0, peak = 1.0;
    for (int n = 0; n < 512; ++n)
    {
      absSum += std::fabs(x[n]);
      sum += x[n];
      peak = std::max(peak, static_cast<double>(std::fabs(x[n])));
    }
    // A quiet half records a slope of 0 and adds no peak. mPeaks therefore holds entries only for
    // loud halves, and the 16-peak window below spans only those.
    if (absSum < 5120.0)
    {
      mSlopes.push_back(0.0);
      return;
    }
    mPeaks.push_back(peak);
    double norm = 1.0;
    // The norm is the maximum of the last 16 recorded peaks. While fewer than 16 exist, the
    // missing ones count as 32768. So after three loud halves the norm stays 32768 unless a
    // recorded peak exceeds it.
    for (size_t i = 0; i < 16; ++i)
      norm = std::max(norm, i < mPeaks.size() ? mPeaks[mPeaks.size() - 1 - i] : 32768.0);
    const double mean = sum / 512.0;
    std::vector<double> y(512);
    for (int n = 0; n < 512; ++n)
      y[static_cast<size_t>(n)] = (x[n] - mean) * HalfSampleHamming(n, 512) / norm;
    const auto power = PowerSpectrum(y);
    // Least-squares slope of the dB spectrum over bins 0..255.
    double sk = 0.0, sd = 0.0, skk = 0.0, skd = 0.0;
    for (int k = 0; k < 256; ++k)
    {
      // A zero-power bin is floored at -120 dB so log10 is never given 0.
      const double d = power[static_cast<size_t>(k)] > 0.0 ? 10.0 * std::log10(power[static_cast<size_t>(k)]) : -120.0;
      sk += k;
      sd += d;
      skk += static_cast<double>(k) * k;
      skd += k * d;
    }
    // Least-squares slope (N·Σkd − Σk·Σd) / (N·Σk² − (Σk)²) with N = 256. Here Σk = 32640 and Σk²
    // = 5559680, so the denominator is the constant 357908480.
    mSlopes.push_back((256.0 * skd - sk * sd) / (256.0 * skk - sk * sk));
  }

  void AddSubBlock(const float* x)
  {
    double sum = 0.0, sumSquares = 0.0;
    for (int n = 0; n < 256; ++n)
    {
      sum += x[n];
      sumSquares += static_cast<double>(x[n]) * x[n];
    }
    // Mean square without removing the mean, so DC counts as energy. The variance below removes
    // it.
    mEnergies.push_back(sumSquares / 256.0);
    const double mean = sum / 256.0;
    double variance = 0.0;
    for (int n = 0; n < 256; ++n)
      variance += (x[n] - mean) * (x[n] - mean);
    mVariances.push_back(variance / 256.0);
    // Zero samples change neither the count nor the state. The first sub-block starts from the
    // positive state, so a negative first sample already counts as one crossing.
    int count = 0;
    for (int n = 0; n < 256; ++n)
    {
      if (mNegative && x[n] > 0.0f)
      {
        ++count;
        mNegative = false;
      }
      else if (!mNegative && x[n] < 0.0f)
      {
        ++count;
        mNegative = true;
      }
    }
    mCrossings.push_back(count);
  }

  void AddFlux(const Frame& x)
  {
    // Each frame is scaled by its own peak, floored at 1, before windowing. The flux is therefore
    // independent of the overall level for frames louder than 1.
    double peak = 1.0;
    for (float v : x)
      peak = std::max(peak, static_cast<double>(std::fabs(v)));
    std::vector<double> y(1024);
    for (int n = 0; n < 1024; ++n)
      y[static_cast<size_t>(n)] = x[static_cast<size_t>(n)] / peak * HalfSampleHamming(n, 1024);
    const auto power = PowerSpectrum(y);
    std::vector<double> magnitude(512);
    double energy = 0.0;
    for (size_t k = 0; k < 512; ++k)
    {
      magnitude[k] = std::sqrt(power[k]);
      // On the first frame the previous spectrum is all zeros, so the flux measures the frame
      // against silence.
      const double previous = mPreviousMagnitudes.empty() ? 0.0 : mPreviousMagnitudes[k];
      energy += power[k] + previous * previous;
    }
    // The energy covers all 512 bins of both the current and previous spectra. Dividing by norm *
    // norm below equals dividing by this energy, or by 1 when it is zero.
    energy /= 1024.0;
    const double norm = energy > 0.0 ? std::sqrt(energy) : 1.0;
    double flux = 0.0;
    // Only bins 7 through 499 contribute to the flux. The lowest and highest bins still count in
    // the energy above.
    for (size_t k = 7; k <= 499; ++k)
    {
      const double previous = mPreviousMagnitudes.empty() ? 0.0 : mPreviousMagnitudes[k];
      flux += (magnitude[k] - previous) * (magnitude[k] - previous) / (norm * norm);
    }
    mPreviousMagnitudes = magnitude;
    mFluxes.push_back(flux);
  }

  // Always returns exactly count values, converted to double and padded with leading zeros.
  // Example: all = {5, 6} with count 4 gives {0, 0, 5, 6}.
  template <typename T>
  static std::vector<double> Last(const std::vector<T>& all, size_t count)
  {
    std::vector<double> out;
    for (size_t i = all.size() - std::min(count, all.size()); i < all.size(); ++i)
      out.push_back(static_cast<double>(all[i]));
    out.insert(out.begin(), count - out.size(), 0.0); // histories start out as zeros
    return out;
  }

  static double Mean(const std::vector<double>& x)
  {
    double sum = 0.0;
    for (double v : x)
      sum += v;
    return sum / static_cast<double>(x.size());
  }

  double FluxFeature() const
  {
    // 32 fluxes cover 32 frames. A mean of zero, such as before any frame, gives 0 rather than
    // log(0).
    const double mean = Mean(Last(mFluxes, 32));
    return mean > 0.0 ? std::log(mean) : 0.0;
  }

  double SlopeFeature() const
  {
    // 64 slopes cover 32 frames, two per frame. The feature is the log of the absolute third
    // central moment, or 0 when that moment is exactly zero.
    const auto slopes = Last(mSlopes, 64);
    const double mean = Mean(slopes);
    double third = 0.0;
    for (double s : slopes)
      third += (s - mean) * (s - mean) * (s - mean);
    third /= 64.0;
    return third != 0.0 ? std::log(std::fabs(third)) : 0.0;
  }

  double DipFeature() const
  {
    // The history array holds sub-block s at position s mod 128; dips are counted in array order.
    std::vector<double> array(128, 0.0);
    for (size_t s = 0; s < mEnergies.size(); ++s)
      array[s % 128] = mEnergies[s];
    const double mean = Mean(array);
    int dips = 0;
    for (size_t i = 1; i < 128; ++i)
      dips += mean > 4.0 * array[i] && 4.0 * array[i - 1] > mean;
    return dips;
  }

  double SkewnessFeature() const
  {
    // 128 sub-blocks cover 32 frames. The result is the sample skewness, or 0 when the counts are
    // all equal.
    const auto counts = Last(mCrossings, 128);
    const double mean = Mean(counts);
    double second = 0.0, third = 0.0;
    for (double c : counts)
    {
      second += (c - mean) * (c - mean);
      third += (c - mean) * (c - mean) * (c - mean);
    }
    second /= 128.0;
    third /= 128.0;
    return third != 0.0 && second > 0.0 ? third / std::pow(second, 1.5) : 0.0;
  }

  double SpreadFeature() const
  {
    auto counts = Last(mCrossings, 128);
    const double mean = Mean(counts);
    std::sort(counts.begin(), counts.end());
    // With 128 sorted values the median is the mean of the 64th and 65th values.
    const double median = 0.5 * (counts[63] + counts[64]);
    return mean == 0.0 ? 0.0 : median / mean;
  }

  double VarianceFeature()
  {
    const auto v = Last(mVariances, 128);
    const double mean = Mean(v);
    // Written as a negated test so NaN also returns early. An early return appends nothing to the
    // autocorrelation history.
    if (!(mean > 0.0))
      return 0.0;
    std::vector<double> u(128);
    for (size_t k = 0; k < 128; ++k)
      u[k] = v[k] / mean;
    // After dividing by the mean, u averages 1 up to rounding. Subtracting meanU centres it
    // exactly as computed.
    const double meanU = Mean(u);
    for (double& x : u)
      x -= meanU;
    std::vector<double> a(128);
    for (size_t k = 0; k < 128; ++k)
      a[k] = Autocorrelation(u, k);
    // Each successful call adds one vector, and the smoothing below weights the current vector 1,
    // the previous call's 0.5 and the one before 0.25. Calling Features more or less often changes
    // this feature.
    mVarianceAutocorrelations.push_back(a);
    const size_t d = mVarianceAutocorrelations.size() - 1;
    std::vector<double> s(a);
    for (size_t k = 0; k < 128; ++k)
    {
      if (d >= 1)
        s[k] += 0.5 * mVarianceAutocorrelations[d - 1][k];
      if (d >= 2)
        s[k] += 0.25 * mVarianceAutocorrelations[d - 2][k];
    }
    if (s[0] == 0.0)
      return 0.0;
    double best = 0.0;
    // Lags below 10 are skipped. best starts at 0, so a purely negative correlation yields 0.
    for (size_t k = 10; k < 128; ++k)
      best = std::max(best, s[k]);
    return best / s[0];
  }

  double EnergyPeriodicityFeature() const
  {
    // 256 sub-block energies cover 64 frames. The result is the largest autocorrelation at lags 30
    // to 255 relative to lag 0, floored at 0.
    auto y = Last(mEnergies, 256);
    const double mean = Mean(y);
    for (double& x : y)
      x -= mean;
    const double r0 = Autocorrelation(y, 0);
    if (!(r0 > 0.0))
      return 0.0;
    double best = 0.0;
    for (size_t k = 30; k <= 255; ++k)
      best = std::max(best, Autocorrelation(y, k));
    return best / r0;
  }

  // One entry is added per half (mSlopes), per loud half (mPeaks), per sub-block (mEnergies,
  // mVariances) or per frame (mFluxes). mPreviousMagnitudes holds only the last frame's 512
  // magnitudes.
  std::vector<double> mSlopes, mPeaks, mEnergies, mVariances, mFluxes, mPreviousMagnitudes;
  std::vector<int> mCrossings;
  std::vector<std::vector<double>> mVarianceAutocorrelations;
  // Sign of the last nonzero sample seen across all sub-blocks and frames.
  bool mNegative = false;
};

} // namespace reference
