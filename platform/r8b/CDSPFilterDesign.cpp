#include "platform/r8b/CDSPFilterDesign.h"

#include <algorithm>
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

// Equiripple linear-phase low-pass of length 2 * delay + 1 by the Remez exchange (Parks-McClellan):
// amplitude 1 on [0, passEdge] with its error weighted by passWeight, 0 on [stopEdge, 0.5]
// (fractions of the sample rate). The exchange starts from the error extrema of `start`, a filter
// of the same length close to the answer (a window design), since from an arbitrary start the first
// errors of a filter this long are lost in rounding. Returns an empty vector when the exchange does
// not settle.
std::vector<double> EquirippleLowpass(int delay, double passEdge, double stopEdge,
                                      double passWeight, const std::vector<double>& start)
{
  const int extremals = delay + 2;
  // The grid: about 16 points per extremal, shared between the bands by their widths.
  const int gridSize = 16 * extremals;
  const double passWidth = passEdge;
  const double stopWidth = 0.5 - stopEdge;
  const int passPoints =
      std::max(4, static_cast<int>(gridSize * passWidth / (passWidth + stopWidth)));
  const int stopPoints = std::max(4, gridSize - passPoints);
  std::vector<double> freq, desired, weight;
  std::vector<int> band;
  for (int i = 0; i < passPoints; ++i)
  {
    freq.push_back(passEdge * i / (passPoints - 1));
    desired.push_back(1.0);
    weight.push_back(passWeight);
    band.push_back(0);
  }
  for (int i = 0; i < stopPoints; ++i)
  {
    freq.push_back(stopEdge + stopWidth * i / (stopPoints - 1));
    desired.push_back(0.0);
    weight.push_back(1.0);
    band.push_back(1);
  }
  const int grid = static_cast<int>(freq.size());
  std::vector<double> gridX(static_cast<size_t>(grid));
  for (int i = 0; i < grid; ++i)
    gridX[static_cast<size_t>(i)] = std::cos(2.0 * kPi * freq[static_cast<size_t>(i)]);

  // Local extrema of an error within each band, merged to alternate in sign (of two neighbours of
  // one sign the larger stays), then the smaller end dropped until the count fits.
  auto pickExtrema = [&](const std::vector<double>& err) {
    std::vector<int> found;
    for (int i = 0; i < grid; ++i)
    {
      const double e = err[static_cast<size_t>(i)];
      // A peak of its own sign: at least as far from zero as its neighbours of the same band.
      const double sign = e >= 0.0 ? 1.0 : -1.0;
      const bool leftOk = i == 0 ||
                          band[static_cast<size_t>(i - 1)] != band[static_cast<size_t>(i)] ||
                          sign * e >= sign * err[static_cast<size_t>(i - 1)];
      const bool rightOk = i == grid - 1 ||
                           band[static_cast<size_t>(i + 1)] != band[static_cast<size_t>(i)] ||
                           sign * e > sign * err[static_cast<size_t>(i + 1)];
      if (!leftOk || !rightOk)
        continue;
      if (!found.empty() && (err[static_cast<size_t>(found.back())] > 0.0) == (e > 0.0))
      {
        if (std::fabs(e) > std::fabs(err[static_cast<size_t>(found.back())]))
          found.back() = i;
        continue;
      }
      found.push_back(i);
    }
    while (static_cast<int>(found.size()) > extremals)
    {
      if (std::fabs(err[static_cast<size_t>(found.front())]) <
          std::fabs(err[static_cast<size_t>(found.back())]))
        found.erase(found.begin());
      else
        found.pop_back();
    }
    return found;
  };

  std::vector<double> error(static_cast<size_t>(grid));
  for (int i = 0; i < grid; ++i)
  {
    // The start's amplitude: start[delay] + 2 * sum over n of start[delay + n] * cos(n w).
    const double w = 2.0 * kPi * freq[static_cast<size_t>(i)];
    double a = start[static_cast<size_t>(delay)];
    for (int n = 1; n <= delay; ++n)
      a += 2.0 * start[static_cast<size_t>(delay + n)] * std::cos(n * w);
    error[static_cast<size_t>(i)] =
        weight[static_cast<size_t>(i)] * (desired[static_cast<size_t>(i)] - a);
  }
  std::vector<int> ext = pickExtrema(error);
  if (static_cast<int>(ext.size()) < extremals)
    return {};

  // Barycentric weights over points x[0, n), scaled by a common factor (it cancels).
  auto baryWeights = [](const std::vector<double>& x, int n) {
    std::vector<double> logs(static_cast<size_t>(n)), signs(static_cast<size_t>(n));
    double maxLog = -1e300;
    for (int i = 0; i < n; ++i)
    {
      double logSum = 0.0, sign = 1.0;
      for (int j = 0; j < n; ++j)
        if (j != i)
        {
          const double d = x[static_cast<size_t>(i)] - x[static_cast<size_t>(j)];
          logSum -= std::log(std::fabs(d));
          sign = d < 0.0 ? -sign : sign;
        }
      logs[static_cast<size_t>(i)] = logSum;
      signs[static_cast<size_t>(i)] = sign;
      maxLog = std::max(maxLog, logSum);
    }
    std::vector<double> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      w[static_cast<size_t>(i)] =
          signs[static_cast<size_t>(i)] * std::exp(logs[static_cast<size_t>(i)] - maxLog);
    return w;
  };

  std::vector<double> x(static_cast<size_t>(extremals)), c(static_cast<size_t>(extremals));
  std::vector<double> interpW;
  double delta = 0.0;
  auto amplitudeAt = [&](double xv) {
    double num = 0.0, den = 0.0;
    for (int i = 0; i <= delay; ++i)
    {
      const double d = xv - x[static_cast<size_t>(i)];
      if (std::fabs(d) < 1e-15)
        return c[static_cast<size_t>(i)];
      const double t = interpW[static_cast<size_t>(i)] / d;
      num += t * c[static_cast<size_t>(i)];
      den += t;
    }
    return num / den;
  };

  bool settled = false;
  for (int iteration = 0; iteration < 100 && !settled; ++iteration)
  {
    for (int i = 0; i < extremals; ++i)
      x[static_cast<size_t>(i)] = gridX[static_cast<size_t>(ext[static_cast<size_t>(i)])];
    const std::vector<double> b = baryWeights(x, extremals);
    double num = 0.0, den = 0.0;
    for (int i = 0; i < extremals; ++i)
    {
      const size_t g = static_cast<size_t>(ext[static_cast<size_t>(i)]);
      num += b[static_cast<size_t>(i)] * desired[g];
      den += b[static_cast<size_t>(i)] * ((i & 1) ? -1.0 : 1.0) / weight[g];
    }
    delta = num / den;
    for (int i = 0; i < extremals; ++i)
    {
      const size_t g = static_cast<size_t>(ext[static_cast<size_t>(i)]);
      c[static_cast<size_t>(i)] = desired[g] - ((i & 1) ? -1.0 : 1.0) * delta / weight[g];
    }
    interpW = baryWeights(x, delay + 1);

    for (int i = 0; i < grid; ++i)
      error[static_cast<size_t>(i)] =
          weight[static_cast<size_t>(i)] *
          (desired[static_cast<size_t>(i)] - amplitudeAt(gridX[static_cast<size_t>(i)]));

    const std::vector<int> found = pickExtrema(error);
    if (static_cast<int>(found.size()) < extremals)
      return {};

    double maxError = 0.0;
    for (int i : found)
      maxError = std::max(maxError, std::fabs(error[static_cast<size_t>(i)]));
    settled = found == ext || maxError - std::fabs(delta) <= 1e-6 * std::fabs(delta);
    ext = found;
  }
  if (!settled)
    return {};

  // Taps from the amplitude sampled at 2 * delay + 1 equally spaced frequencies.
  const int length = 2 * delay + 1;
  std::vector<double> amplitude(static_cast<size_t>(delay + 1));
  for (int m = 0; m <= delay; ++m)
    amplitude[static_cast<size_t>(m)] = amplitudeAt(std::cos(2.0 * kPi * m / length));
  std::vector<double> taps(static_cast<size_t>(length));
  for (int n = 0; n <= delay; ++n)
  {
    double sum = amplitude[0];
    for (int m = 1; m <= delay; ++m)
      sum += 2.0 * amplitude[static_cast<size_t>(m)] * std::cos(2.0 * kPi * n * m / length);
    taps[static_cast<size_t>(delay + n)] = sum / length;
    taps[static_cast<size_t>(delay - n)] = sum / length;
  }
  return taps;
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

double KaiserBeta(double attenDb)
{
  return 0.1102 * (attenDb - 8.7);
}

double KaiserLength(double attenDb, double transitionWidth)
{
  return (attenDb - 7.95) / (2.285 * 2.0 * kPi * transitionWidth) + 1.0;
}

CDSPStageFilter DesignBaseStage(double transBandPercent, double attenDb)
{
  const double stopEdge = 0.25; // the base Nyquist frequency
  const double passEdge = stopEdge * (1.0 - transBandPercent / 100.0);
  const double width = stopEdge - passEdge;
  const double limit = std::pow(10.0, -attenDb / 20.0);
  const double cutoff = 0.5 * (passEdge + stopEdge);

  // Equiripple: the shortest filter (half length kept even, so both polyphase halves have odd
  // length) whose stop band, evaluated, meets attenDb, with a pass-band ripple of kPassRipple. It
  // needs about a fifth fewer taps than a window design.
  const double kPassRipple = 1e-5; // +-0.0001 dB
  const int kaiserHalf = static_cast<int>(std::ceil((KaiserLength(attenDb, width) - 1.0) / 2.0));
  for (int delay = (kaiserHalf * 4 / 5) & ~1; delay <= kaiserHalf; delay += 2)
  {
    const std::vector<double> start = WindowedSinc(delay, cutoff, KaiserBeta(attenDb));
    std::vector<double> taps =
        EquirippleLowpass(delay, passEdge, stopEdge, limit / kPassRipple, start);
    if (!taps.empty() && PeakResponse(taps, delay, stopEdge, 0.5) <= limit)
      return {std::move(taps), delay};
  }

  // Should the exchange not settle: Kaiser window, the shortest filter and for it the least window
  // shape parameter whose stop band, evaluated, meets attenDb (Kaiser's formulas fall a little
  // short at these attenuations).
  for (int delay = kaiserHalf - 8 + (kaiserHalf & 1);; delay += 2)
    for (double extraDb = 0.0; extraDb <= 8.0; extraDb += 1.0)
    {
      CDSPStageFilter filter;
      filter.delay = delay;
      filter.taps = WindowedSinc(delay, cutoff, KaiserBeta(attenDb + extraDb));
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
