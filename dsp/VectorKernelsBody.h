// The body of one instruction set's vector kernels (see VectorKernels.h), included once by each
// VectorKernels<Isa>.cpp after it has defined:
//   VK_NAMESPACE   a namespace of its own, so that no function of one instruction set can stand in
//                  for another's at link time
//   VK_WIDTH       doubles per vector
// and either, with SLEEF (Linux),
//   VK_NATIVE      the vector type SLEEF's functions take
//   VK_TANH, VK_SIN, VK_TAN, VK_EXP, VK_POW   SLEEF's functions for that type
// or, where SLEEF is not at hand (Windows), VK_XSIMD_ARCH: the xsimd architecture whose functions
// stand in for SLEEF's (VectorKernelsXsimd.h), after including xsimd.
// It is compiled with that instruction set and with -ffp-contract=off, so that a * b + c stays two
// roundings, as in the plain C++ it must match. It includes no C++ library header of its own:
// nothing here may be an inline function that another translation unit also compiles (xsimd's
// functions are templates of the architecture, each instruction set's its own).

namespace vectorkernels {
namespace VK_NAMESPACE {
namespace {

constexpr int W = VK_WIDTH;
typedef double V __attribute__((vector_size(8 * VK_WIDTH)));
typedef decltype(V{} > V{}) M; // comparison results: -1 or 0 per lane

inline V Load(const double* p)
{
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void Store(double* p, V v) { __builtin_memcpy(p, &v, sizeof v); }

inline V Splat(double x) { return V{} + x; }

// A partial vector at the end: the missing lanes take fill.
inline V LoadPart(const double* p, int count, double fill)
{
  double lanes[W];
  for (int k = 0; k < W; ++k)
    lanes[k] = k < count ? p[k] : fill;
  return Load(lanes);
}

inline void StorePart(double* p, int count, V v)
{
  double lanes[W];
  Store(lanes, v);
  for (int k = 0; k < count; ++k)
    p[k] = lanes[k];
}

// count <= W samples: a whole vector, or a partial one at the end.
inline V LoadSome(const double* p, int count, double fill)
{
  return count == W ? Load(p) : LoadPart(p, count, fill);
}

inline void StoreSome(double* p, int count, V v)
{
  if (count == W)
    Store(p, v);
  else
    StorePart(p, count, v);
}

// Lanes 0 to count - 1.
inline M LanesBelow(int count)
{
  M m = M{};
  for (int k = 0; k < W; ++k)
    m[k] = k < count ? -1 : 0;
  return m;
}

inline bool Any(M m)
{
  long long any = 0;
  for (int k = 0; k < W; ++k)
    any |= m[k];
  return any != 0;
}

inline V Abs(V v) { return (V) ((M) v & (M{} + 0x7fffffffffffffffLL)); }

// 64-bit lanes of the type comparisons give (long long where long has 32 bits, as on Windows).
#if __SIZEOF_LONG__ == 8
typedef long I __attribute__((vector_size(8 * VK_WIDTH)));
typedef unsigned long U __attribute__((vector_size(8 * VK_WIDTH)));
#else
typedef long long I __attribute__((vector_size(8 * VK_WIDTH)));
typedef unsigned long long U __attribute__((vector_size(8 * VK_WIDTH)));
#endif

inline U Bits(V v)
{
  U u;
  __builtin_memcpy(&u, &v, sizeof u);
  return u;
}

inline V FromBits(U u)
{
  V v;
  __builtin_memcpy(&v, &u, sizeof v);
  return v;
}

constexpr unsigned long long kMantissa = (1ULL << 52) - 1;
constexpr unsigned long long kOneBits = 1023ULL << 52; // the bits of 1.0

// floor(log2 v) of a positive normal v.
inline I Exponent(V v) { return (I) (Bits(v) >> 52) - 1023; }
// 2^e for -1022 <= e <= 1023.
inline V PowerOfTwo(I e) { return FromBits((U) (e + 1023) << 52); }

#if defined(VK_XSIMD_ARCH)
#include "dsp/VectorKernelsXsimd.h"
#endif

// The square root, a NaN below 0: the instruction's, correctly rounded.
#if VK_WIDTH == 8
inline V Root(V v) { return (V) _mm512_sqrt_pd((__m512d) v); }
#elif VK_WIDTH == 4
inline V Root(V v) { return (V) _mm256_sqrt_pd((__m256d) v); }
#else
inline V Root(V v) { return (V) _mm_sqrt_pd((__m128d) v); }
#endif

// One function of x over the array, a vector at a time.
#define VK_UNARY(Name, F)                                                                                          \
  void Name(const double* pX, double* pOut, int n)                                                                 \
  {                                                                                                                \
    int i = 0;                                                                                                     \
    for (; i + W <= n; i += W)                                                                                     \
      Store(pOut + i, (V) F((VK_NATIVE) Load(pX + i)));                                                            \
    if (i < n)                                                                                                     \
      StorePart(pOut + i, n - i, (V) F((VK_NATIVE) LoadPart(pX + i, n - i, 0.0)));                                 \
  }

VK_UNARY(Tanh, VK_TANH)
VK_UNARY(Sin, VK_SIN)
VK_UNARY(Tan, VK_TAN)
VK_UNARY(Exp, VK_EXP)
#undef VK_UNARY

void Pow(const double* pX, const double* pY, double* pOut, int n)
{
  int i = 0;
  for (; i + W <= n; i += W)
    Store(pOut + i, (V) VK_POW((VK_NATIVE) Load(pX + i), (VK_NATIVE) Load(pY + i)));
  if (i < n)
    StorePart(pOut + i, n - i,
              (V) VK_POW((VK_NATIVE) LoadPart(pX + i, n - i, 1.0), (VK_NATIVE) LoadPart(pY + i, n - i, 1.0)));
}

// BezierCoordinate(s, c0, c1, c2, c3), term for term and in its order.
inline V Cubic(V s, V c0, V c1, V c2, V c3)
{
  const V r = Splat(1.0) - s;
  return r * r * r * c0 + Splat(3.0) * s * r * r * c1 + Splat(3.0) * s * s * r * c2 + s * s * s * c3;
}

// The bisection of SolveBezierForX, a vector of samples per lane set, kGroups sets side by side
// (independent chains fill the pipeline), every halving it takes the plain loop's to the bit.
//
// Most of the plain loop's halvings are foregone conclusions: far from the root s* of X(s) = x,
// the middle tested is far from x too, and the loop goes on toward s*. So a few cheap halvings and
// Newton's method estimate s* as p, and a window (p - w, p + w) is checked to hold s* with margin:
// X(p - w) below x - tolerance and X(p + w) above x + tolerance (X does not fall). Every middle
// outside the window is then a halving the plain loop takes toward p, and the loop is resumed at
// the first level whose middle may lie inside: its interval is p's (see Resume). Where a check
// fails (a flat stretch of X, Newton not yet close) the lane halves from the start as the plain
// loop does; the estimate only decides how many halvings are skipped, never where the loop ends.
constexpr int kGroups = 4;
constexpr int kBisectLanes = kGroups * W;
constexpr int kMaxHalvings = 64;     // the plain loop's guard
constexpr int kLeadHalvings = 6;     // before Newton, with a cheaper X: an interval of 1/64 around s*
constexpr int kNewtonSteps = 3;      // from there to well below the tolerance on the curves in use
constexpr double kWindowSlack = 1.5; // the window's half-width: at least 1.5 tolerances in x
// Rounding of X's evaluations, far below: at most a few units of 2^-53 on values up to 1.
constexpr double kEvaluationMargin = 1e-13;

// A whole number below 2^52 as a double, and a double in [0, 1) on the grid of 2^-52 as the whole
// number of 2^-52 it holds: through the bits of 1 + v, whose mantissa they are.
inline V FromUnits(U units) { return FromBits(units | kOneBits) - Splat(1.0); }
inline U ToUnits(V v) { return Bits(v + Splat(1.0)) & kMantissa; }

// The state of the plain loop in each lane: the middle s of [lo, hi], X(s), halvings taken.
struct Bisection
{
  V s, lo, hi, xs;
  I halvings;
};

// Whether the plain loop halves again.
inline M GoesOn(V x, V tolerance, const Bisection& b)
{
  return (Abs(x - b.xs) > tolerance) & (b.halvings < kMaxHalvings);
}

// One halving of the plain loop, in the lanes where it goes on.
inline M Halve(V x, V x1, V x2, V tolerance, Bisection& b)
{
  const M active = GoesOn(x, tolerance, b);
  const M right = x > b.xs;
  b.lo = (active & right) ? b.s : b.lo;
  b.hi = (active & ~right) ? b.s : b.hi;
  b.s = active ? (b.lo + b.hi) / Splat(2.0) : b.s;
  b.xs = active ? Cubic(b.s, Splat(0.0), x1, x2, Splat(1.0)) : b.xs;
  b.halvings -= active; // active lanes are -1
  return active;
}

// Where s* lies: p in [0, 1) on the grid of 2^-52 (units: p in units of 2^-52), and the window
// (p - w, p + w), w = 2^(c - 52), checked (held) to hold s*.
struct Estimate
{
  V p;
  U units;
  I c;
  V w;
  M held;
};

// The estimates of kGroups vectors, side by side: each step is a chain of dependent operations
// (Newton's through a division), and independent chains fill the pipeline.
void Estimated(const V* x, const V* x1, const V* x2, const V* tolerance, Estimate* estimates)
{
  // X(s) = ((a s + c2) s + c1) s, X'(s) = (3 a s + 2 c2) s + c1.
  V c1[kGroups], c2[kGroups], a[kGroups], from[kGroups], to[kGroups], s[kGroups];
  for (int g = 0; g < kGroups; ++g)
  {
    c1[g] = Splat(3.0) * x1[g];
    c2[g] = Splat(3.0) * x2[g] - Splat(6.0) * x1[g];
    a[g] = Splat(3.0) * x1[g] - Splat(3.0) * x2[g] + Splat(1.0);
    from[g] = Splat(0.0);
    to[g] = Splat(1.0);
  }
  auto curve = [&](int g, V v) { return ((a[g] * v + c2[g]) * v + c1[g]) * v; };
  auto slope = [&](int g, V v) { return (Splat(3.0) * a[g] * v + Splat(2.0) * c2[g]) * v + c1[g]; };
  // A few halvings toward s* to start Newton from.
  for (int halving = 0; halving < kLeadHalvings; ++halving)
    for (int g = 0; g < kGroups; ++g)
    {
      const V middle = (from[g] + to[g]) * Splat(0.5);
      const M below = curve(g, middle) < x[g];
      from[g] = below ? middle : from[g];
      to[g] = below ? to[g] : middle;
    }
  // Newton's start: the middle, or where s* lies in the first or the last interval, the root of
  // X's second-order expansion at that end (where X runs flat, as near 0 on curves whose P1 lies
  // on the x axis, Newton from the middle would only halve its way down).
  for (int g = 0; g < kGroups; ++g)
  {
    const V middle = (from[g] + to[g]) * Splat(0.5);
    // X(s) near 0: c1 s + c2 s^2; 1 - X(1 - t) near 1: d1 t + d2 t^2.
    const V d1 = Splat(3.0) * a[g] + Splat(2.0) * c2[g] + c1[g];
    const V d2 = -(Splat(3.0) * a[g] + c2[g]);
    const V rest = Splat(1.0) - x[g];
    const V atStart = Splat(2.0) * x[g] / (c1[g] + Root(c1[g] * c1[g] + Splat(4.0) * c2[g] * x[g]));
    const V atEnd = Splat(1.0) - Splat(2.0) * rest / (d1 + Root(d1 * d1 + Splat(4.0) * d2 * rest));
    V start = from[g] == Splat(0.0) ? atStart : (to[g] == Splat(1.0) ? atEnd : middle);
    start = ((start > from[g]) & (start < to[g])) ? start : middle; // a NaN too
    s[g] = start;
  }
  for (int step = 0; step < kNewtonSteps; ++step)
    for (int g = 0; g < kGroups; ++g)
    {
      const V next = s[g] - (curve(g, s[g]) - x[g]) / slope(g, s[g]);
      s[g] = next > from[g] ? next : from[g]; // a NaN takes the lower end
      s[g] = s[g] < to[g] ? s[g] : to[g];
    }

  for (int g = 0; g < kGroups; ++g)
  {
    Estimate& e = estimates[g];
    e.units = ToUnits(s[g] < Splat(1.0 - 0x1p-52) ? s[g] : Splat(1.0 - 0x1p-52));
    e.p = FromUnits(e.units);
    // w: the power of two above q = kWindowSlack tolerances over the slope, 2 to 2^50 units. The
    // exponents of numerator and denominator give q's within one, their mantissas decide which.
    // Where X runs flat, its curvature reaches the tolerance first: at most the power of two above
    // sqrt(2 kWindowSlack tolerances over |X''|) then.
    const V numerator = Splat(kWindowSlack) * tolerance[g];
    const V denominator = slope(g, e.p);
    const U mantissas = Bits(numerator) & kMantissa;
    const I qExponent =
      Exponent(numerator) - Exponent(denominator) - ((mantissas < (Bits(denominator) & kMantissa)) & 1);
    const M usable = (numerator > Splat(0x1p-1000)) & (denominator > Splat(0x1p-1000)) & (denominator < Splat(1e300));
    const V curvature = Abs(Splat(6.0) * a[g] * e.p + Splat(2.0) * c2[g]);
    const I curvedExponent = Exponent(Splat(2.0) * numerator) - Exponent(curvature) + 1; // above log2 of the quotient
    const I rootExponent = (curvedExponent + 1) >> 1;                                    // half of it, rounded up
    const M curved = (numerator > Splat(0x1p-1000)) & (curvature > Splat(0x1p-1000)) & (curvature < Splat(1e300));
    I c = usable ? qExponent + 53 : I{} + 50;
    const I cCurved = curved ? rootExponent + 52 : I{} + 50;
    c = c < cCurved ? c : cCurved;
    c = c > 1 ? c : 1;
    e.c = c < 50 ? c : 50;
    e.w = PowerOfTwo(e.c - 52);
    const V left = e.p - e.w;
    const V right = e.p + e.w;
    const V bound = tolerance[g] + Splat(kEvaluationMargin);
    e.held = (~(left > Splat(0.0)) | (x[g] - curve(g, left) > bound))
             & (~(right < Splat(1.0)) | (curve(g, right) - x[g] > bound));
  }
}

// Moves the lanes that go on, where the window held, to the first level from theirs whose middle
// may lie inside the window (an earlier level, never a later one).
//
// While the loop's interval holds p, every middle it tests outside the window sends it toward p
// (and s*): it follows p's intervals until it tests a middle inside. Bit k of p's units decides
// its level 51 - k. A middle at bit k lies within w = 2^c units of p when k < c; for k > c only
// if p's bits k - 1 down to c all differ from bit k, that is, k - 1 is the lowest bit at or above
// c where p's bits change: one level at most.
//
// Once a middle m inside the window has sent the loop away from p, the interval has m at one end
// and the window's part of it lies next to m: the middles of the levels that follow approach m
// from the far side, at m -/+ 2^-(level + 1), and stay outside until that distance is below the
// one from m to the window's edge beyond it.
inline void Resume(V x, V x1, V x2, V tolerance, const Estimate& e, Bisection& b)
{
  const M active = GoesOn(x, tolerance, b) & e.held;
  const M below = e.p < b.lo;
  const M above = ~(e.p < b.hi);

  // p in the interval.
  const U changes = (e.units ^ (e.units >> 1)) >> (U) e.c; // bit j: bits j + c and j + c + 1 differ
  const U lowest = changes & -changes;
  const I coarse = lowest != 0 ? Exponent(FromBits(lowest | Bits(Splat(0x1p52))) - Splat(0x1p52)) + e.c + 1 : I{} - 1;
  const I here = 51 - b.halvings; // the bit of the current level
  const I fine = e.c < here ? e.c : here;
  const I bit = ((coarse <= here) & (coarse > fine)) ? coarse : fine;
  I level = 51 - bit;

  // p beyond the interval: the distance d from its end m to the window's far edge; the first level
  // with 2^-(level + 1) < d is at least -floor(log2 d) - 1.
  const V edgeDistance = below ? e.p + e.w - b.lo : b.hi - (e.p - e.w);
  const I away = Splat(0.0) < edgeDistance ? -Exponent(edgeDistance) - 1 : I{};
  level = (below | above) ? away : level;
  level = level > 0 ? level : 0;
  level = level < 50 ? level : 50;
  const M jumps = active & (level > b.halvings);

  // The interval at that level: p's, or the one next to m.
  const U shift = (U) (52 - level);
  const V width = PowerOfTwo(-level);
  const V start = below ? b.lo : (above ? b.hi - width : FromUnits((e.units >> shift) << shift));
  const V middle = start + width / Splat(2.0);
  b.lo = jumps ? start : b.lo;
  b.hi = jumps ? start + width : b.hi;
  b.s = jumps ? middle : b.s;
  b.xs = jumps ? Cubic(middle, Splat(0.0), x1, x2, Splat(1.0)) : b.xs;
  b.halvings = jumps ? level : b.halvings;
}

void Bisect(const V* x, const V* x1, const V* x2, const V* tolerance, V* s)
{
  Bisection b[kGroups];
  for (int g = 0; g < kGroups; ++g)
  {
    b[g].s = Splat(0.5);
    b[g].lo = Splat(0.0);
    b[g].hi = Splat(1.0);
    b[g].xs = Splat(0.125) * Splat(0.0) + Splat(0.375) * x1[g] + Splat(0.375) * x2[g] + Splat(0.125) * Splat(1.0);
    b[g].halvings = I{};
  }
  Estimate e[kGroups];
  Estimated(x, x1, x2, tolerance, e);
  for (int g = 0; g < kGroups; ++g)
    Resume(x[g], x1[g], x2[g], tolerance[g], e[g], b[g]);
  for (int g = 0; g < kGroups; ++g)
  {
    Halve(x[g], x1[g], x2[g], tolerance[g], b[g]);
    Resume(x[g], x1[g], x2[g], tolerance[g], e[g], b[g]);
  }
  // The rest side by side; where the window did not hold, as many as the plain loop takes.
  for (;;)
  {
    M any = M{};
    for (int g = 0; g < kGroups; ++g)
      any |= Halve(x[g], x1[g], x2[g], tolerance[g], b[g]);
    if (!Any(any))
      break;
  }
  for (int g = 0; g < kGroups; ++g)
    s[g] = b[g].s;
}

// Loads kBisectLanes lanes from p (fill where the array ends) and stores them back.
inline void LoadGroups(const double* p, int count, double fill, V* v)
{
  for (int g = 0; g < kGroups; ++g)
  {
    const int lanes = count - g * W;
    v[g] = lanes >= W ? Load(p + g * W) : LoadPart(p + g * W, lanes > 0 ? lanes : 0, fill);
  }
}

inline void StoreGroups(double* p, int count, const V* v)
{
  for (int g = 0; g < kGroups && g * W < count; ++g)
  {
    const int lanes = count - g * W;
    if (lanes >= W)
      Store(p + g * W, v[g]);
    else
      StorePart(p + g * W, lanes, v[g]);
  }
}

void BezierBisect(const double* pX, const double* pX1, const double* pX2, const double* pTolerance, double* pOut,
                  int n)
{
  for (int i = 0; i < n; i += kBisectLanes)
  {
    // Missing lanes: a straight line hit at its middle, which stops at once.
    const int count = n - i < kBisectLanes ? n - i : kBisectLanes;
    V x[kGroups], x1[kGroups], x2[kGroups], tolerance[kGroups], s[kGroups];
    LoadGroups(pX + i, count, 0.5, x);
    LoadGroups(pX1 + i, count, 1.0 / 3.0, x1);
    LoadGroups(pX2 + i, count, 2.0 / 3.0, x2);
    LoadGroups(pTolerance + i, count, 1.0, tolerance);
    Bisect(x, x1, x2, tolerance, s);
    StoreGroups(pOut + i, count, s);
  }
}

inline V Select(M mask, V a, V b) { return mask ? a : b; }
inline M Lanes(bool value) { return M{} + (value ? -1 : 0); }

// -1, 0 or 1 as ClipCurve's Sign gives it (NaN gives 0).
inline V Sign(V v) { return v > Splat(0.0) ? Splat(1.0) : (v < Splat(0.0) ? Splat(-1.0) : Splat(0.0)); }

inline void StoreMask(uint8_t* p, M m, int count)
{
  typedef unsigned char B __attribute__((vector_size(VK_WIDTH)));
  const B bytes = __builtin_convertvector(m & 1, B); // lanes of -1 or 0 to bytes of 1 or 0
  __builtin_memcpy(p, &bytes, static_cast<unsigned>(count));
}

// W samples of the curves (see VectorKernels.h), the operations of ClipCurve::Evaluate in its
// order, each sample's curve chosen by its lane.
M CurvesVector(const CurvePair& p, double* pX, uint8_t* pClipped, double* pAmount, uint8_t* pFallback,
               const double* pParameter, int count)
{
  const V x = LoadSome(pX, count, 0.0);
  const M negative = p.split ? ~(x > Splat(0.0)) : M{};
  auto pick = [&](const double (&values)[2]) { return Select(negative, Splat(values[1]), Splat(values[0])); };
  const M on = negative ? Lanes(p.power[1]) : Lanes(p.power[0]);
  const V g = pick(p.ceiling);
  const V b = Select(g > Splat(0.0), x / g, Splat(0.0));
  const V u = Abs(b);
  const V sign = Sign(b);
  const M beyond = u > Splat(1.0);
  const M shaped = on & ~beyond;

  V s;
  M fallback = M{};
  M passes = M{};
  switch (p.mode)
  {
    case 0: // "Tanh"
    {
      const V t = (V) VK_TANH((VK_NATIVE) (pick(p.shape) * u));
      s = t * pick(p.norm); // a product with the reciprocal, within a unit of the quotient
      fallback = shaped & ~(s < Splat(kCurveNearOne));
      break;
    }
    case 1: // "Sin"
    {
      const V q = (V) VK_SIN((VK_NATIVE) (pick(p.shape) * u)) * pick(p.norm);
      s = q < Splat(1.0) ? q : Splat(1.0); // std::min(1.0, q)
      fallback = shaped & ~(s < Splat(kCurveNearOne));
      break;
    }
    case 2: // "Exp"
    {
      s = Splat(1.0) - (V) VK_POW((VK_NATIVE) (Splat(1.0) - u), (VK_NATIVE) pick(p.shape));
      fallback = shaped & (~(s < Splat(kCurveNearOne)) | (s < Splat(kExpCancels)));
      break;
    }
    default: // Bezier: the parameter was found before (pParameter, null where no lane bisects)
    {
      const V parameter = pParameter ? LoadSome(pParameter, count, 0.5) : Splat(0.5);
      const V y = Cubic(parameter, Splat(0.0), pick(p.y1), pick(p.y2), Splat(1.0));
      s = u == Splat(0.0) ? Splat(0.0) : (u == Splat(1.0) ? Splat(1.0) : y);
      // On the line y = x a sample below the ceiling keeps its input: s(u) = u.
      passes = (negative ? Lanes(p.straight[1]) : Lanes(p.straight[0])) & (u < Splat(1.0)) & (g > Splat(0.0));
      s = passes ? u : s;
      break;
    }
  }

  // A sample left to the C library, or on a straight line below the ceiling, keeps its input.
  const V y = Select(on & ~fallback & ~passes, Select(beyond, sign * g, sign * g * s), x);
  const V amount = Select(shaped, Abs(sign * s - b), Splat(0.0));
  StoreSome(pX, count, y);
  StoreSome(pAmount, count, amount);
  StoreMask(pClipped, on & beyond, count);
  StoreMask(pFallback, fallback, count);
  return count == W ? fallback : fallback & LanesBelow(count);
}

// The Bezier curves' bisection parameter of every sample (0.5 where there is nothing to bisect:
// a sample that passes, is beyond the ceiling, sits at 0 or 1, or lies on a straight curve),
// kBisectLanes at a time.
void BezierParameters(const CurvePair& p, const double* pX, double* pParameter, int n)
{
  double x[256], x1[256], x2[256], tolerance[256];
  for (int i = 0; i < n; i += W)
  {
    const int count = n - i < W ? n - i : W;
    const V v = LoadSome(pX + i, count, 0.0);
    const M negative = p.split ? ~(v > Splat(0.0)) : M{};
    auto pick = [&](const double (&values)[2]) { return Select(negative, Splat(values[1]), Splat(values[0])); };
    const M on = negative ? Lanes(p.power[1]) : Lanes(p.power[0]);
    const V g = pick(p.ceiling);
    const V u = Abs(Select(g > Splat(0.0), v / g, Splat(0.0)));
    const M straight = negative ? Lanes(p.straight[1]) : Lanes(p.straight[0]);
    const M bisects = on & ~straight & (u > Splat(0.0)) & (u < Splat(1.0));
    StoreSome(x + i, count, Select(bisects, u, Splat(0.5)));
    StoreSome(x1 + i, count, Select(bisects, pick(p.shape), Splat(1.0 / 3.0)));
    StoreSome(x2 + i, count, Select(bisects, pick(p.norm), Splat(2.0 / 3.0)));
    StoreSome(tolerance + i, count, Select(bisects, pick(p.tolerance), Splat(1.0)));
  }
  BezierBisect(x, x1, x2, tolerance, pParameter, n);
}

// Samples that pass a straight Bezier curve (or a curve switched off) as they are: those whose
// magnitude lies below bound[c] for the curve c that takes them, far enough below the ceiling
// that x / g rounds below 1 (g (1 - 2^-50), rounded, is). A sample of a curve that no bound lets
// pass (a bent one), a NaN, or one that comes close to its ceiling, is shaped by CurvesVector.
inline M Passing(const CurvePair& p, V x, const double (&bound)[2])
{
  const M negative = p.split ? ~(x > Splat(0.0)) : M{};
  return Abs(x) < Select(negative, Splat(bound[1]), Splat(bound[0]));
}

bool Curves(const CurvePair& p, double* pX, uint8_t* pClipped, double* pAmount, uint8_t* pFallback, int n)
{
  M any = M{};
  double parameter[256];
  // Only curves that are applied and not straight need the bisection.
  const bool bisects = p.mode > 2
                       && ((p.power[0] && !p.straight[0]) || (p.split && p.power[1] && !p.straight[1]));
  double bound[2];
  for (int c = 0; c < 2; ++c)
    bound[c] = p.mode < 3 || (p.power[c] && !p.straight[c]) ? 0.0
               : p.power[c] ? p.ceiling[c] * (1.0 - 0x1p-50) : __builtin_inf();
  const bool passes = bound[0] > 0.0 || bound[1] > 0.0;
  for (int at = 0; at < n; at += 256)
  {
    const int m = n - at < 256 ? n - at : 256;
    if (bisects)
      BezierParameters(p, pX + at, parameter, m);
    if (!passes)
    {
      for (int i = 0; i < m; i += W)
        any |= CurvesVector(p, pX + at + i, pClipped + at + i, pAmount + at + i, pFallback + at + i,
                            bisects ? parameter + i : nullptr, m - i < W ? m - i : W);
      continue;
    }
    for (int i = 0; i < m; i += W)
    {
      const int count = m - i < W ? m - i : W;
      if (!Any(~Passing(p, LoadSome(pX + at + i, count, 0.0), bound)))
      {
        // The whole vector passes: its input, no clip, no amount.
        StoreSome(pAmount + at + i, count, Splat(0.0));
        StoreMask(pClipped + at + i, M{}, count);
        StoreMask(pFallback + at + i, M{}, count);
        continue;
      }
      any |= CurvesVector(p, pX + at + i, pClipped + at + i, pAmount + at + i, pFallback + at + i,
                          bisects ? parameter + i : nullptr, count);
    }
  }
  return Any(any);
}

void ToFixed(const double* pX, double scale, double limit, uint64_t* pOut, int n)
{
  int i = 0;
  for (; i + W <= n; i += W)
  {
    const V scaled = Load(pX + i) * Splat(scale);
    const V floored = Splat(0.0) < scaled ? scaled : Splat(0.0); // std::max(0.0, scaled)
    const V limited = Splat(limit) < floored ? Splat(limit) : floored; // std::min(floored, limit)
    const I whole = __builtin_convertvector(limited, I);
    __builtin_memcpy(pOut + i, &whole, sizeof whole);
  }
  for (; i < n; ++i)
  {
    const double scaled = pX[i] * scale;
    const double floored = 0.0 < scaled ? scaled : 0.0;
    pOut[i] = static_cast<uint64_t>(static_cast<long long>(limit < floored ? limit : floored));
  }
}

#if VK_WIDTH == 8 || (VK_WIDTH == 4 && defined(__FMA__))
// a * b + c, rounded once.
#if VK_WIDTH == 8
inline V MulAdd(V a, V b, V c) { return (V) _mm512_fmadd_pd((__m512d) a, (__m512d) b, (__m512d) c); }
#else
inline V MulAdd(V a, V b, V c) { return (V) _mm256_fmadd_pd((__m256d) a, (__m256d) b, (__m256d) c); }
#endif

// The tube's exponentials where the instruction set has fused products: inline, so that the
// sigmoid's three share the registers with the rest of it. For |x| <= kTubeExpRange only (the
// caller leaves other lanes to the C library): exp(x) = 2^n exp(t) with n = round(x / log 2) and
// t = x - n log 2 in [-0.35, 0.35]; log 2 in two parts, the first with 11 zero bits below, so that
// n times it (|n| <= 1010) and x minus that are exact, and t is off by under half a unit of itself.
// exp(t) by its series to t^13, whose rest is below 2^-57 of it, evaluated from the highest term
// with one rounding per step: within one unit in the last place of the exact value (the tests
// hold the sigmoid to its bound). 2^n p is a normal number for every such x: p's exponent moved.
constexpr double kTubeExpRange = 700.0;
inline V TubeExp(V x)
{
  const V shifter = Splat(0x1.8p52); // adding it rounds to an integer, kept in the low bits
  const V shifted = MulAdd(x, Splat(1.4426950408889634), shifter);
  const V n = shifted - shifter;
  const V t = MulAdd(n, Splat(-0x1.ef35793c76730p-45), MulAdd(n, Splat(-0x1.62e42fefa3800p-1), x));
  V p = Splat(1.0 / 6227020800.0);
  p = MulAdd(p, t, Splat(1.0 / 479001600.0));
  p = MulAdd(p, t, Splat(1.0 / 39916800.0));
  p = MulAdd(p, t, Splat(1.0 / 3628800.0));
  p = MulAdd(p, t, Splat(1.0 / 362880.0));
  p = MulAdd(p, t, Splat(1.0 / 40320.0));
  p = MulAdd(p, t, Splat(1.0 / 5040.0));
  p = MulAdd(p, t, Splat(1.0 / 720.0));
  p = MulAdd(p, t, Splat(1.0 / 120.0));
  p = MulAdd(p, t, Splat(1.0 / 24.0));
  p = MulAdd(p, t, Splat(1.0 / 6.0));
  p = MulAdd(p, t, Splat(0.5));
  p = MulAdd(p, t, Splat(1.0));
  p = MulAdd(p, t, Splat(1.0));
  return FromBits(Bits(p) + (Bits(shifted) << 52));
}
#define VK_TUBE_EXP(x) TubeExp(x)
#else
constexpr double kTubeExpRange = __builtin_inf();
#define VK_TUBE_EXP(x) ((V) VK_EXP((VK_NATIVE) (x)))
#endif

// The sigmoid of TubeShaper::Shaped, W samples at a time: its exponentials' arguments computed as
// it computes them, each exponential then taken of the argument plus r (see kTubeCancellation).
// Returns the lanes left to the C library.
M TubeVector(const double* pE, double floor, const double* pV, const double* pL, const double* pDr, double* pB,
             uint8_t* pFallback, int count)
{
  const V input = LoadSome(pE, count, 0.0);
  const M zero = Abs(input) < Splat(floor);
  const V e = zero ? Splat(0.0) : input;
  const V v = LoadSome(pV, count, 0.0);
  const V l = LoadSome(pL, count, 0.0);
  const V dr = LoadSome(pDr, count, 0.0);
  const V r = Splat(kTubeRange) * (V) VK_TANH((VK_NATIVE) (Splat(kTubeInputSlope) * e));
  const V risingArgument = Splat(0.25) * r * (v - l);
  const V fallingArgument = Splat(-1.2) * r;
  // The denominator's exponent with a product in place of the division by 9: a unit in the last
  // place of the argument, parts in 1e15 of the exponential, where the sigmoid needs parts in 1e13.
  const V upperArgument = r * (Splat(9.0) - l - dr) * Splat(1.0 / 9.0);
  const V risingExponent = risingArgument + r;
  const V fallingExponent = fallingArgument + r;
  const V upperExponent = upperArgument + r;
  const M inRange = (Abs(risingExponent) <= Splat(kTubeExpRange)) & (Abs(fallingExponent) <= Splat(kTubeExpRange))
                    & (Abs(upperExponent) <= Splat(kTubeExpRange));
  const V rising = VK_TUBE_EXP(risingExponent);
  const V falling = VK_TUBE_EXP(fallingExponent);
  const V numerator = rising - falling;
  const V denominator = VK_TUBE_EXP(upperExponent) + Splat(1.0);
  // a = numerator / denominator / kTubeRange, then scaled: one factor for the three.
  const V b = numerator / denominator * Splat(kTubeScale1 * kTubeScale2 / kTubeRange);
  const V sum = rising + falling;
  const M kept = zero
                 | (inRange & (Abs(numerator) * Splat(kTubeCancellation) >= sum) & (sum < Splat(__builtin_inf()))
                    & (denominator < Splat(__builtin_inf())) & (Abs(b) < Splat(__builtin_inf())));
  StoreSome(pB, count, zero ? Splat(0.0) : b);
  StoreMask(pFallback, ~kept, count);
  return ~kept;
}

bool Tube(const double* pE, double floor, const double* pV, const double* pL, const double* pDr, double* pB,
          uint8_t* pFallback, int n)
{
  M any = M{};
  for (int i = 0; i < n; i += W)
  {
    const int count = n - i < W ? n - i : W;
    // Lanes past the end take input 0, which keeps them.
    any |= TubeVector(pE + i, floor, pV + i, pL + i, pDr + i, pB + i, pFallback + i, count);
  }
  return Any(any);
}

// v's lanes moved up by `by` (lane k takes lane k - by), the lowest `by` lanes 0.
#if VK_WIDTH == 8
inline V Up1(V v) { return __builtin_shufflevector(v, V{}, 8, 0, 1, 2, 3, 4, 5, 6); }
inline V Up2(V v) { return __builtin_shufflevector(v, V{}, 8, 8, 0, 1, 2, 3, 4, 5); }
inline V Up4(V v) { return __builtin_shufflevector(v, V{}, 8, 8, 8, 8, 0, 1, 2, 3); }
#elif VK_WIDTH == 4
inline V Up1(V v) { return __builtin_shufflevector(v, V{}, 4, 0, 1, 2); }
inline V Up2(V v) { return __builtin_shufflevector(v, V{}, 4, 4, 0, 1); }
#else
inline V Up1(V v) { return __builtin_shufflevector(v, V{}, 2, 0); }
#endif

double TubeOutput(const double* pX, const double* pB, double* pY, double* pAmount, int n, double dc, double dd,
                  double gain, double keep, double take, double floor)
{
  // keep^k for the prefix sums' steps, and keep^(k + 1) in lane k for the carried-in value, each
  // within half a unit of the exact power (its product in long double: x87's 64 bits where the
  // compilers in use put it, rounded once).
  V powers;
  long double power = keep;
  for (int k = 0; k < W; ++k)
  {
    powers[k] = static_cast<double>(power);
    power *= keep;
  }
  const V keep1 = Splat(powers[0]);
#if VK_WIDTH >= 4
  const V keep2 = Splat(powers[1]);
#endif
#if VK_WIDTH == 8
  const V keep4 = Splat(powers[3]);
#endif
  for (int i = 0; i < n; i += W)
  {
    const int count = n - i < W ? n - i : W;
    const V x = LoadSome(pX + i, count, 0.0);
    const V b = LoadSome(pB + i, count, 0.0);
    // z[k] = sum over j <= k of keep^(k - j) take b[j], in log2(W) steps.
    V z = Splat(take) * b;
    z = z + keep1 * Up1(z);
#if VK_WIDTH >= 4
    z = z + keep2 * Up2(z);
#endif
#if VK_WIDTH == 8
    z = z + keep4 * Up4(z);
#endif
    V tracker = z + powers * Splat(dc);
    const M belowFloor = (Abs(tracker) < Splat(floor)) & (tracker != Splat(0.0));
    if (Any(belowFloor))
    {
      double lanes[W];
      for (int k = 0; k < count; ++k)
      {
        const double next = keep * dc + take * pB[i + k];
        dc = (next < 0.0 ? -next : next) < floor ? 0.0 : next;
        lanes[k] = dc;
      }
      tracker = LoadPart(lanes, count, 0.0);
    }
    else
    {
      // The last lane's value again, in scalars: the carry from vector to vector waits for a
      // product and a sum only (a 0 may keep its sign here; it makes no difference below).
      dc = z[count - 1] + powers[count - 1] * dc;
      tracker = (Abs(tracker) < Splat(floor)) ? Splat(0.0) : tracker; // -0 to +0, as the floor gives it
    }
    const V y = (x + Splat(dd) * (b - tracker - x)) * Splat(gain);
    StoreSome(pY + i, count, y);
    StoreSome(pAmount + i, count, y - x);
  }
  return dc;
}

typedef double V4 __attribute__((vector_size(32)));
typedef double V8 __attribute__((vector_size(64)));

// Biquad::Process for the lanes of one section, its state in registers.
template <class T>
struct SectionLanes
{
  T b0, b1, b2, a1, a2, x1, x2, y1, y2;

  template <class S>
  void Load(const S& s)
  {
    __builtin_memcpy(&b0, s.b0, sizeof b0);
    __builtin_memcpy(&b1, s.b1, sizeof b1);
    __builtin_memcpy(&b2, s.b2, sizeof b2);
    __builtin_memcpy(&a1, s.a1, sizeof a1);
    __builtin_memcpy(&a2, s.a2, sizeof a2);
    __builtin_memcpy(&x1, s.x1, sizeof x1);
    __builtin_memcpy(&x2, s.x2, sizeof x2);
    __builtin_memcpy(&y1, s.y1, sizeof y1);
    __builtin_memcpy(&y2, s.y2, sizeof y2);
  }
  template <class S>
  void Save(S& s) const
  {
    __builtin_memcpy(s.x1, &x1, sizeof x1);
    __builtin_memcpy(s.x2, &x2, sizeof x2);
    __builtin_memcpy(s.y1, &y1, sizeof y1);
    __builtin_memcpy(s.y2, &y2, sizeof y2);
  }
  // x in place (by reference: a vector wider than the instruction set's registers has no calling
  // convention to pass it by value).
  void Process(T& x)
  {
    const T xd = x + 1e-24;
    const T past = b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + 1e-24;
    const T y = b0 * xd + past;
    x2 = x1;
    x1 = xd;
    y2 = y1;
    y1 = y;
    x = y;
  }
};

template <int Sections>
void CrossoverSections(CrossoverLanes& lanes, const double* pLeft, const double* pRight, double* const* pBands, int n)
{
  SectionLanes<V4> first[Sections];
  SectionLanes<V8> second[Sections];
  for (int j = 0; j < Sections; ++j)
  {
    first[j].Load(lanes.level1[j]);
    second[j].Load(lanes.level2[j]);
  }
  // The recursion stores each sample's eight lanes whole; the bands are sorted out of them a piece
  // at a time afterwards, off the recursion's path.
  constexpr int kPiece = 32;
  V8 outputs[kPiece];
  for (int at = 0; at < n; at += kPiece)
  {
    const int count = n - at < kPiece ? n - at : kPiece;
    for (int k = 0; k < count; ++k)
    {
      const int i = at + k;
      V4 y = {pLeft[i], pLeft[i], pRight[i], pRight[i]};
#pragma GCC unroll 4
      for (int j = 0; j < Sections; ++j)
        first[j].Process(y);
      // [low left, high left, low right, high right] -> each twice, for its pair at f2.
      V8 z = {y[0], y[0], y[1], y[1], y[2], y[2], y[3], y[3]};
#pragma GCC unroll 4
      for (int j = 0; j < Sections; ++j)
        second[j].Process(z);
      outputs[k] = z;
    }
    for (int k = 0; k < count; ++k)
    {
      const V8& z = outputs[k];
      pBands[0][at + k] = z[0] + z[1];
      pBands[1][at + k] = z[2];
      pBands[2][at + k] = z[3];
      pBands[3][at + k] = z[4] + z[5];
      pBands[4][at + k] = z[6];
      pBands[5][at + k] = z[7];
    }
  }
  for (int j = 0; j < Sections; ++j)
  {
    first[j].Save(lanes.level1[j]);
    second[j].Save(lanes.level2[j]);
  }
}

void Crossover(CrossoverLanes& lanes, const double* pLeft, const double* pRight, double* const* pBands, int n)
{
  switch (lanes.sections)
  {
    case 2: CrossoverSections<2>(lanes, pLeft, pRight, pBands, n); break;
    case 4: CrossoverSections<4>(lanes, pLeft, pRight, pBands, n); break;
    default: break;
  }
}

// LargerMagnitude: |a| when |a| >= |b| or b is NaN, else |b|.
inline V Larger(V a, V b)
{
  const V x = Abs(a);
  const V y = Abs(b);
  return ((x >= y) | (y != y)) ? x : y;
}

void LargerMagnitudes(const double* pA, const double* pB, double* pOut, int n)
{
  int i = 0;
  for (; i + W <= n; i += W)
    Store(pOut + i, Larger(Load(pA + i), Load(pB + i)));
  if (i < n)
    StorePart(pOut + i, n - i, Larger(LoadPart(pA + i, n - i, 0.0), LoadPart(pB + i, n - i, 0.0)));
}

// x where it is greater than m, else m (a NaN x never wins).
inline V Greater(V x, V m) { return x > m ? x : m; }

double Maximum(const double* pX, int n, double start)
{
  // Four vectors side by side: each comparison waits for its lane's last. The end is filled with
  // the start, which changes no maximum.
  V m0 = Splat(start), m1 = m0, m2 = m0, m3 = m0;
  int i = 0;
  for (; i + 4 * W <= n; i += 4 * W)
  {
    m0 = Greater(Load(pX + i), m0);
    m1 = Greater(Load(pX + i + W), m1);
    m2 = Greater(Load(pX + i + 2 * W), m2);
    m3 = Greater(Load(pX + i + 3 * W), m3);
  }
  for (; i < n; i += W)
    m0 = Greater(LoadSome(pX + i, n - i < W ? n - i : W, start), m0);
  const V m = Greater(Greater(m0, m1), Greater(m2, m3));
  double result = start;
  for (int lane = 0; lane < W; ++lane)
    result = m[lane] > result ? m[lane] : result;
  return result;
}

void StageGain(const double* pInL, const double* pInR, const double* pLevel, double* pGainedL, double* pGainedR,
               double* pLarger, int n)
{
  for (int i = 0; i < n; i += W)
  {
    const int count = n - i < W ? n - i : W;
    const V level = LoadSome(pLevel + i, count, 0.0);
    const V l = LoadSome(pInL + i, count, 0.0) * level;
    const V r = LoadSome(pInR + i, count, 0.0) * level;
    const V larger = Larger(l, r);
    StoreSome(pGainedL + i, count, l);
    StoreSome(pGainedR + i, count, r);
    StoreSome(pLarger + i, count, larger);
  }
}

void StageMix(const double* pMix, const double* pDryL, const double* pDryR, double* pMixedL, double* pMixedR,
              const double* pDivisor, const double* pLevel, double* pOutL, double* pOutR, int n)
{
  for (int i = 0; i < n; i += W)
  {
    const int count = n - i < W ? n - i : W;
    auto load = [&](const double* p, double fill) { return LoadSome(p + i, count, fill); };
    const V mix = load(pMix, 0.0);
    const V l = mix * load(pMixedL, 0.0) + (Splat(1.0) - mix) * load(pDryL, 0.0);
    const V r = mix * load(pMixedR, 0.0) + (Splat(1.0) - mix) * load(pDryR, 0.0);
    const V level = load(pLevel, 0.0);
    V ol = l;
    V orr = r;
    if (pDivisor)
    {
      const V divisor = load(pDivisor, 1.0);
      ol = ol / divisor;
      orr = orr / divisor;
    }
    ol = ol * level;
    orr = orr * level;
    StoreSome(pMixedL + i, count, l);
    StoreSome(pMixedR + i, count, r);
    StoreSome(pOutL + i, count, ol);
    StoreSome(pOutR + i, count, orr);
  }
}

} // namespace

const Table& GetTable()
{
  static const Table table = {VK_ISA_NAME, &Tanh, &Sin, &Tan, &Exp, &Pow, &BezierBisect, &Curves, &ToFixed, &Tube, &TubeOutput, &Crossover, &StageGain, &StageMix, &LargerMagnitudes, &Maximum};
  return table;
}

} // namespace VK_NAMESPACE
} // namespace vectorkernels
