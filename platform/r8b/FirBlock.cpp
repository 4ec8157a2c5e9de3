#include "platform/r8b/FirBlock.h"

namespace r8b {
namespace {

// Four doubles, computed as one AVX register where the function is built for AVX and as two SSE2
// registers otherwise. The unaligned alias reads and writes at any double boundary.
typedef double V4 __attribute__((vector_size(32)));
typedef double V4u __attribute__((vector_size(32), aligned(8), may_alias));

inline const V4u& At(const double* p) { return *reinterpret_cast<const V4u*>(p); }
inline V4u& At(double* p) { return *reinterpret_cast<V4u*>(p); }

// Sixteen outputs per pass, their four vectors each in two accumulators (even and odd taps), so that
// eight independent multiply-add chains hide the latency; then four outputs per pass; then single
// ones.
__attribute__((always_inline)) inline void FirBlockBody(const double* pX, const double* pCoef,
                                                        int taps, double* pOut, int count,
                                                        bool accumulate)
{
  int p = 0;
  for (; p + 16 <= count; p += 16)
  {
    const double* x = pX + p;
    V4 a0 = {}, a1 = {}, a2 = {}, a3 = {}, b0 = {}, b1 = {}, b2 = {}, b3 = {};
    int t = 0;
    for (; t + 2 <= taps; t += 2)
    {
      const double c = pCoef[t];
      const double d = pCoef[t + 1];
      a0 += c * At(x + t);
      a1 += c * At(x + t + 4);
      a2 += c * At(x + t + 8);
      a3 += c * At(x + t + 12);
      b0 += d * At(x + t + 1);
      b1 += d * At(x + t + 5);
      b2 += d * At(x + t + 9);
      b3 += d * At(x + t + 13);
    }
    if (t < taps)
    {
      const double c = pCoef[t];
      a0 += c * At(x + t);
      a1 += c * At(x + t + 4);
      a2 += c * At(x + t + 8);
      a3 += c * At(x + t + 12);
    }
    a0 += b0;
    a1 += b1;
    a2 += b2;
    a3 += b3;
    double* o = pOut + p;
    if (accumulate)
    {
      a0 += At(o);
      a1 += At(o + 4);
      a2 += At(o + 8);
      a3 += At(o + 12);
    }
    At(o) = a0;
    At(o + 4) = a1;
    At(o + 8) = a2;
    At(o + 12) = a3;
  }
  for (; p + 4 <= count; p += 4)
  {
    const double* x = pX + p;
    V4 a = {}, b = {};
    int t = 0;
    for (; t + 2 <= taps; t += 2)
    {
      a += pCoef[t] * At(x + t);
      b += pCoef[t + 1] * At(x + t + 1);
    }
    if (t < taps)
      a += pCoef[t] * At(x + t);
    a += b;
    if (accumulate)
      a += At(pOut + p);
    At(pOut + p) = a;
  }
  for (; p < count; ++p)
  {
    const double* x = pX + p;
    double a = 0.0;
    for (int t = 0; t < taps; ++t)
      a += pCoef[t] * x[t];
    pOut[p] = accumulate ? pOut[p] + a : a;
  }
}

__attribute__((target("avx2,fma"))) void FirBlockAvx2(const double* pX, const double* pCoef,
                                                      int taps, double* pOut, int count,
                                                      bool accumulate)
{
  FirBlockBody(pX, pCoef, taps, pOut, count, accumulate);
}

} // namespace

void FirBlockGeneric(const double* pX, const double* pCoef, int taps, double* pOut, int count,
                     bool accumulate)
{
  FirBlockBody(pX, pCoef, taps, pOut, count, accumulate);
}

FirBlockFunc GetFirBlock()
{
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return &FirBlockAvx2;
  return &FirBlockGeneric;
}

} // namespace r8b
