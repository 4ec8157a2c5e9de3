/*
 * Designs the resampler's prototype filters for 32000, 44100 and 48000 Hz input. The 32000 and
 * 48000 Hz filters are Kaiser-windowed sincs with an optional raised-cosine roll-off; the 44100 Hz
 * filter comes from the two-stage assembly. DesignPrototype scales every design so its taps sum to
 * kAnalysisPrototypeDcGain times the up factor. GetPrototype keeps one float copy per rate in a
 * function-local static, built on the first request. The static asserts fix the configuration
 * table's order as 32000, 44100, 48000.
 */
#include "formats/aax/analysis/AnalysisPrototypeFilters.h"

#include "formats/aax/analysis/AnalysisPrototype44100.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Windowed-sinc designs, each the best fit of its family to its rate's measured response.
struct WindowedSincDesign
{
  double cutoffHz;
  double rolloffHz;
  double kaiserBeta;
};
constexpr WindowedSincDesign kDesign32000 = {7175.0, 0.0, 8.6};   // -2.3 dB at 7000 Hz, -88 dB at 8000 Hz
constexpr WindowedSincDesign kDesign48000 = {7452.0, 650.0, 5.25}; // -0.2 dB at 7000 Hz, -47 dB at 8000 Hz

// Modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x)
{
  // Each term is the previous one times (x / 2k)^2; the loop stops once a term falls below 1e-17
  // of the sum, and the 500 cap only bounds it.
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 500; ++k)
  {
    const double ratio = x / (2.0 * k);
    term *= ratio * ratio;
    sum += term;
    if (term < 1e-17 * sum)
      break;
  }
  return sum;
}

template <size_t N>
std::array<float, N> DesignTable(const AnalysisResamplerConfig& config)
{
  std::vector<double> taps(N);
  AnalysisResampler_DesignPrototype(config, taps.data());
  std::array<float, N> table{};
  for (size_t n = 0; n < N; ++n)
    table[n] = static_cast<float>(taps[n]);
  return table;
}

} // namespace

const AnalysisResamplerConfig* AnalysisResampler_FindConfig(int inputRateHz, int outputRateHz)
{
  for (const AnalysisResamplerConfig& config : kAnalysisResamplerConfigs)
    if (config.inputRateHz == inputRateHz && config.outputRateHz == outputRateHz)
      return &config;
  return nullptr;
}

void AnalysisPrototype_DesignWindowedSinc(double* pTaps, int n, double rateHz, double cutoffHz, double rolloffHz,
                                          double kaiserBeta)
{
  const double middle = 0.5 * (n - 1);
  // Divides by I0(beta) so the window is 1 at the centre tap.
  const double windowNorm = 1.0 / BesselI0(kaiserBeta);
  for (int i = 0; i < n; ++i)
  {
    const double offset = i - middle;
    const double t = offset / rateHz;

    const double arg = 2.0 * kPi * cutoffHz * t;
    // Uses the sinc's limit of 1 at the centre tap, where arg is 0.
    const double sinc = offset == 0.0 ? 1.0 : std::sin(arg) / arg;

    // Raised-cosine transition: cos(pi b t) / (1 - (2 b t)^2), with its limit pi/4 where the
    // denominator vanishes.
    const double q = 2.0 * rolloffHz * t;
    // When rolloffHz is 0, q is 0 and the factor is 1, as in the 32000 Hz design.
    const double rolloff =
      std::fabs(std::fabs(q) - 1.0) < 1e-12 ? kPi / 4.0 : std::cos(kPi * rolloffHz * t) / (1.0 - q * q);

    // r runs from -1 at the first tap to 1 at the last; a single tap gets r = 0.
    const double r = middle > 0.0 ? offset / middle : 0.0;
    const double window = BesselI0(kaiserBeta * std::sqrt(std::fmax(0.0, 1.0 - r * r))) * windowNorm;

    pTaps[i] = sinc * rolloff * window;
  }
}

bool AnalysisResampler_DesignPrototype(const AnalysisResamplerConfig& config, double* pTaps)
{
  const double upsampledRateHz = static_cast<double>(config.inputRateHz) * config.upFactor;
  switch (config.inputRateHz)
  {
  case 32000:
    AnalysisPrototype_DesignWindowedSinc(pTaps, config.tapCount, upsampledRateHz, kDesign32000.cutoffHz,
                                         kDesign32000.rolloffHz, kDesign32000.kaiserBeta);
    break;
  case 44100:
    AnalysisPrototype44100_Assemble(kPrototype44100Core, pTaps);
    break;
  case 48000:
    AnalysisPrototype_DesignWindowedSinc(pTaps, config.tapCount, upsampledRateHz, kDesign48000.cutoffHz,
                                         kDesign48000.rolloffHz, kDesign48000.kaiserBeta);
    break;
  default:
    // Any other rate leaves pTaps untouched.
    return false;
  }

  double sum = 0.0;
  for (int i = 0; i < config.tapCount; ++i)
    sum += pTaps[i];
  // Scales the taps to sum to kAnalysisPrototypeDcGain times upFactor, so the gain at 0 Hz after
  // upsampling by upFactor is kAnalysisPrototypeDcGain.
  const double scale = kAnalysisPrototypeDcGain * config.upFactor / sum;
  for (int i = 0; i < config.tapCount; ++i)
    pTaps[i] *= scale;
  return true;
}

const float* AnalysisResampler_GetPrototype(const AnalysisResamplerConfig& config)
{
  static_assert(kAnalysisResamplerConfigs[0].tapCount == 129, "table sizes follow the configurations");
  static_assert(kAnalysisResamplerConfigs[1].tapCount == 28225, "table sizes follow the configurations");
  static_assert(kAnalysisResamplerConfigs[2].tapCount == 193, "table sizes follow the configurations");
  switch (config.inputRateHz)
  {
  case 32000:
  {
    // Designed in double and rounded to float on the first call only; C++ initialises the local
    // static once, even under concurrent calls. The 28225-tap 44100 Hz table makes that first call
    // costly.
    static const std::array<float, 129> kTable = DesignTable<129>(kAnalysisResamplerConfigs[0]);
    return kTable.data();
  }
  case 44100:
  {
    static const std::array<float, 28225> kTable = DesignTable<28225>(kAnalysisResamplerConfigs[1]);
    return kTable.data();
  }
  case 48000:
  {
    static const std::array<float, 193> kTable = DesignTable<193>(kAnalysisResamplerConfigs[2]);
    return kTable.data();
  }
  default:
    // Rates without a configuration get no table.
    return nullptr;
  }
}
