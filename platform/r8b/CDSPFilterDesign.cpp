#include "platform/r8b/CDSPFilterDesign.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace r8b {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x)
{
  const double q = 0.25 * x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 500 && term > 1e-18 * sum; ++k)
  {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

double Kaiser(int n, int delay, double beta, double i0Beta)
{
  const double r = static_cast<double>(n - delay) / delay;
  return BesselI0(beta * std::sqrt(std::fmax(0.0, 1.0 - r * r))) / i0Beta;
}

// Windowed ideal low-pass with cutoff fc (fraction of the sample rate), length 2 * delay + 1.
std::vector<double> WindowedSinc(int delay, double fc, double beta)
{
  const double i0Beta = BesselI0(beta);
  std::vector<double> h(static_cast<size_t>(2 * delay + 1));
  for (int n = 0; n <= 2 * delay; ++n)
  {
    const double x = 2.0 * fc * (n - delay);
    const double sinc = n == delay ? 1.0 : std::sin(kPi * x) / (kPi * x);
    h[static_cast<size_t>(n)] = 2.0 * fc * sinc * Kaiser(n, delay, beta, i0Beta);
  }
  return h;
}

// Largest magnitude of the response of a symmetric filter over [from, to] (fractions of the sample
// rate), sampled on a grid of about 16 points per stop-band ripple.
double PeakResponse(const std::vector<double>& taps, int delay, double from, double to)
{
  const int points = 16 * static_cast<int>(std::ceil((to - from) * 2 * delay)) + 16;
  double peak = 0.0;
  for (int i = 0; i <= points; ++i)
  {
    const double w = 2.0 * kPi * (from + (to - from) * i / points);
    // h[delay] + 2 * sum over n of h[delay + n] * cos(n w), with cos(n w) by its recurrence.
    const double c1 = std::cos(w);
    double cPrev = 1.0;
    double c = c1;
    double sum = taps[static_cast<size_t>(delay)];
    for (int n = 1; n <= delay; ++n)
    {
      sum += 2.0 * taps[static_cast<size_t>(delay + n)] * c;
      const double next = 2.0 * c1 * c - cPrev;
      cPrev = c;
      c = next;
    }
    peak = std::fmax(peak, std::fabs(sum));
  }
  return peak;
}

// Kaiser-window (shape beta) half-band filter of length 4m - 1, exact zeros and centre, DC gain 1.
CDSPStageFilter HalfbandOfLength(int m, double beta)
{
  CDSPStageFilter filter;
  filter.delay = 2 * m - 1;
  filter.taps = WindowedSinc(filter.delay, 0.25, beta);

  double sum = 0.0;
  for (int n = 0; n <= 2 * filter.delay; ++n)
  {
    const int distance = n - filter.delay;
    if (distance != 0 && distance % 2 == 0)
      filter.taps[static_cast<size_t>(n)] = 0.0;
    else if (distance != 0)
      sum += filter.taps[static_cast<size_t>(n)];
  }
  for (int n = 0; n <= 2 * filter.delay; ++n)
    if ((n - filter.delay) % 2 != 0)
      filter.taps[static_cast<size_t>(n)] *= 0.5 / sum;
  filter.taps[static_cast<size_t>(filter.delay)] = 0.5;
  return filter;
}

} // namespace

double KaiserBeta(double attenDb) { return 0.1102 * (attenDb - 8.7); }

double KaiserLength(double attenDb, double transitionWidth)
{
  return (attenDb - 7.95) / (2.285 * 2.0 * kPi * transitionWidth) + 1.0;
}

CDSPStageFilter DesignBaseStage(double transBandPercent, double attenDb)
{
  const double stopEdge = 0.25; // the base Nyquist frequency
  const double passEdge = stopEdge * (1.0 - transBandPercent / 100.0);
  const double width = stopEdge - passEdge;

  // Kaiser's formulas fall a little short at these attenuations: take the shortest filter, and for
  // it the least window shape parameter, whose stop band, evaluated, meets attenDb. Half the length
  // is kept even, so both polyphase halves have odd length.
  const double limit = std::pow(10.0, -attenDb / 20.0);
  const int half = static_cast<int>(std::ceil((KaiserLength(attenDb, width) - 1.0) / 2.0));
  for (int delay = half - 8 + (half & 1);; delay += 2)
    for (double extraDb = 0.0; extraDb <= 8.0; extraDb += 1.0)
    {
      CDSPStageFilter filter;
      filter.delay = delay;
      filter.taps = WindowedSinc(delay, 0.5 * (passEdge + stopEdge), KaiserBeta(attenDb + extraDb));
      for (int phase = 0; phase < 2; ++phase)
      {
        double sum = 0.0;
        for (size_t n = static_cast<size_t>(phase); n < filter.taps.size(); n += 2)
          sum += filter.taps[n];
        for (size_t n = static_cast<size_t>(phase); n < filter.taps.size(); n += 2)
          filter.taps[n] *= 0.5 / sum;
      }
      if (PeakResponse(filter.taps, filter.delay, stopEdge, 0.5) <= limit)
        return filter;
    }
}

CDSPStageFilter DesignHalfbandStage(int stage, double attenDb)
{
  // The base band's edge and the transition band, as fractions of this stage's rate 2^stage.
  const double passEdge = 0.5 / static_cast<double>(1 << stage);
  const double width = 0.5 - 2.0 * passEdge;

  // Length 4m - 1: taps at odd distance 1, 3, ..., 2m - 1 from the centre. Kaiser's formulas are
  // optimistic for such wide transition bands: take the shortest filter, and for it the least
  // window shape parameter, whose stop band, evaluated, meets attenDb.
  const double limit = std::pow(10.0, -attenDb / 20.0);
  const double length = KaiserLength(attenDb, width);
  for (int m = static_cast<int>(std::ceil((length + 1.0) / 4.0));; ++m)
    for (double extraDb = 0.0; extraDb <= 40.0; extraDb += 2.0)
    {
      CDSPStageFilter filter = HalfbandOfLength(m, KaiserBeta(attenDb + extraDb));
      if (PeakResponse(filter.taps, filter.delay, 0.5 - passEdge, 0.5) <= limit)
        return filter;
    }
}

const CDSPStageFilter& GetStageFilter(int stage, double transBandPercent, double attenDb)
{
  static std::mutex mutex;
  static std::map<std::tuple<int, double, double>, CDSPStageFilter> designs;
  const std::lock_guard<std::mutex> lock(mutex);
  // The half-band stages do not depend on the transition band.
  const auto key = std::make_tuple(stage, stage == 1 ? transBandPercent : 0.0, attenDb);
  auto found = designs.find(key);
  if (found == designs.end())
    found = designs
              .emplace(key, stage == 1 ? DesignBaseStage(transBandPercent, attenDb)
                                       : DesignHalfbandStage(stage, attenDb))
              .first;
  return found->second;
}

} // namespace r8b
