// xsimd's elementary functions in SLEEF's place, for VectorKernelsBody.h (included there, inside the
// instruction set's namespace, where VK_XSIMD_ARCH names the xsimd architecture): tanh and tan
// within two units in the last place of the correctly rounded result, sin and exp within one (the
// kernels' tests hold them to what they hold SLEEF's to).
//
// xsimd's pow, exp(y log x) in plain double precision, is off by up to |y log x| units; the power
// here takes log x to some 60 bits instead (below), and stays within a unit or two as SLEEF's does.

typedef xsimd::batch<double, VK_XSIMD_ARCH> XBatch;
typedef typename XBatch::register_type XRegister;

inline XBatch ToBatch(V v) { return XBatch((XRegister) v); }
inline V FromBatch(XBatch b) { return (V) (XRegister) b; }

inline V XsimdTanh(V x) { return FromBatch(xsimd::tanh(ToBatch(x))); }
inline V XsimdSin(V x) { return FromBatch(xsimd::sin(ToBatch(x))); }
inline V XsimdTan(V x) { return FromBatch(xsimd::tan(ToBatch(x))); }
inline V XsimdExp(V x) { return FromBatch(xsimd::exp(ToBatch(x))); }

// a * b - fl(a * b), exactly (p is fl(a * b); no overflow or underflow in the products).
#if VK_WIDTH == 8
inline V ProductError(V a, V b, V p) { return (V) _mm512_fmsub_pd((__m512d) a, (__m512d) b, (__m512d) p); }
#elif VK_WIDTH == 4 && defined(__FMA__)
inline V ProductError(V a, V b, V p) { return (V) _mm256_fmsub_pd((__m256d) a, (__m256d) b, (__m256d) p); }
#else
// Dekker's product: each factor split into halves of 26 bits, whose products are exact.
inline V ProductError(V a, V b, V p)
{
  const V split = Splat(0x1p27 + 1.0);
  const V ca = split * a;
  const V ah = ca - (ca - a);
  const V al = a - ah;
  const V cb = split * b;
  const V bh = cb - (cb - b);
  const V bl = b - bh;
  return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}
#endif

// a + b - fl(a + b), exactly (s is fl(a + b)).
inline V SumError(V a, V b, V s)
{
  const V bPart = s - a;
  return (a - (s - bPart)) + (b - bPart);
}

// x^y for x a positive normal number and y finite; other lanes take the C library's pow.
//
// log x = e log 2 + log m with x = m 2^e, m in [sqrt(1/2), sqrt(2)), and log m = 2 atanh(t),
// t = (m - 1) / (m + 1), |t| < 0.1716: t as a sum of two doubles, the series' leading 2t kept
// exact and the rest (under 1 % of it) summed in plain double precision to t^23, whose next term
// is below 2^-65 of the whole. log 2 in two parts, the first with 21 zero bits below, so that
// e log 2 (|e| < 1100) is exact. So y log x carries an error far below a unit of exp's argument,
// and x^y = exp(y log x) is as exact as the exponential.
inline V XsimdPow(V x, V y)
{
  const M usual = (x >= Splat(0x1p-1022)) & (x < Splat(__builtin_inf())) & (Abs(y) < Splat(__builtin_inf()));
  const U bits = Bits(usual ? x : Splat(1.0));
  V m = FromBits((bits & kMantissa) | kOneBits);
  I e = (I) (bits >> 52) - 1023;
  const M high = m > Splat(0x1.6a09e667f3bcdp0); // sqrt(2)
  m = high ? m * Splat(0.5) : m;
  e -= high; // high lanes are -1

  const V f = m - Splat(1.0); // exact
  const V g = m + Splat(1.0);
  const V gLow = SumError(m, Splat(1.0), g);
  const V t = f / g;
  const V product = t * g;
  const V residual = (f - product) - ProductError(t, g, product); // f - t g; f - product is exact
  const V tLow = (residual - t * gLow) / g;

  const V t2 = t * t;
  constexpr double kSeries[] = {1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13, 1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3};
  V series = Splat(1.0 / 23);
  for (const double c : kSeries)
    series = series * t2 + Splat(c);
  const V logM = Splat(2.0) * t;
  const V logMLow = Splat(2.0) * tLow + Splat(2.0) * t * (t2 * series);

  constexpr double kLog2High = 0x1.62e42feep-1; // 6.93147180369123816490e-01
  constexpr double kLog2Low = 0x1.a39ef35793c76p-33;
  const V ed = __builtin_convertvector(e, V);
  const V a = ed * Splat(kLog2High);
  V logX = a + logM;
  V logXLow = SumError(a, logM, logX) + (logMLow + ed * Splat(kLog2Low));
  const V sum = logX + logXLow;
  logXLow -= sum - logX;
  logX = sum;

  const V z = y * logX;
  const V zLow = ProductError(y, logX, z) + y * logXLow;
  const V power = XsimdExp(z);
  V result = power < Splat(__builtin_inf()) ? power + power * zLow : power;
  if (__builtin_expect(!Any(~usual), 1))
    return result;
  for (int k = 0; k < W; ++k)
    if (!usual[k])
      result[k] = __builtin_pow(x[k], y[k]);
  return result;
}

#define VK_NATIVE V
#define VK_TANH XsimdTanh
#define VK_SIN XsimdSin
#define VK_TAN XsimdTan
#define VK_EXP XsimdExp
#define VK_POW XsimdPow
