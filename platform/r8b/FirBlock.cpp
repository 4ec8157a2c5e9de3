#include "platform/r8b/FirBlock.h"

namespace r8b {
namespace {

// Vectors of W doubles: four (one AVX register where the function is built for AVX, two SSE2
// registers otherwise) or eight (one AVX-512 register). Unaligned reads and writes at any double
// boundary go through Unaligned, which the compiler keeps at 8-byte alignment.
template <int W>
struct Vec;
template <>
struct Vec<4>
{
  typedef double V __attribute__((vector_size(32)));
  typedef double Unaligned __attribute__((vector_size(32), aligned(8), may_alias));
};
template <>
struct Vec<8>
{
  typedef double V __attribute__((vector_size(64)));
  typedef double Unaligned __attribute__((vector_size(64), aligned(8), may_alias));
};

// Four vectors of outputs per pass, each in two accumulators (even and odd taps), so that eight
// independent multiply-add chains hide the latency; then one vector per pass; then single outputs.
template <int W>
__attribute__((always_inline)) inline void FirBlockBody(const double* pX, const double* pCoef,
                                                        int taps, double* pOut, int count,
                                                        bool accumulate)
{
  typedef typename Vec<W>::V V;
  typedef typename Vec<W>::Unaligned Vu;
#define R8B_AT(address) (*reinterpret_cast<const Vu*>(address))
#define R8B_OUT(address) (*reinterpret_cast<Vu*>(address))
  int p = 0;
  for (; p + 4 * W <= count; p += 4 * W)
  {
    const double* x = pX + p;
    V a0 = {}, a1 = {}, a2 = {}, a3 = {}, b0 = {}, b1 = {}, b2 = {}, b3 = {};
    int t = 0;
    for (; t + 2 <= taps; t += 2)
    {
      const double c = pCoef[t];
      const double d = pCoef[t + 1];
      a0 += c * R8B_AT(x + t);
      a1 += c * R8B_AT(x + t + W);
      a2 += c * R8B_AT(x + t + 2 * W);
      a3 += c * R8B_AT(x + t + 3 * W);
      b0 += d * R8B_AT(x + t + 1);
      b1 += d * R8B_AT(x + t + 1 + W);
      b2 += d * R8B_AT(x + t + 1 + 2 * W);
      b3 += d * R8B_AT(x + t + 1 + 3 * W);
    }
    if (t < taps)
    {
      const double c = pCoef[t];
      a0 += c * R8B_AT(x + t);
      a1 += c * R8B_AT(x + t + W);
      a2 += c * R8B_AT(x + t + 2 * W);
      a3 += c * R8B_AT(x + t + 3 * W);
    }
    a0 += b0;
    a1 += b1;
    a2 += b2;
    a3 += b3;
    double* o = pOut + p;
    if (accumulate)
    {
      a0 += R8B_AT(o);
      a1 += R8B_AT(o + W);
      a2 += R8B_AT(o + 2 * W);
      a3 += R8B_AT(o + 3 * W);
    }
    R8B_OUT(o) = a0;
    R8B_OUT(o + W) = a1;
    R8B_OUT(o + 2 * W) = a2;
    R8B_OUT(o + 3 * W) = a3;
  }
  for (; p + W <= count; p += W)
  {
    const double* x = pX + p;
    V a = {}, b = {};
    int t = 0;
    for (; t + 2 <= taps; t += 2)
    {
      a += pCoef[t] * R8B_AT(x + t);
      b += pCoef[t + 1] * R8B_AT(x + t + 1);
    }
    if (t < taps)
      a += pCoef[t] * R8B_AT(x + t);
    a += b;
    if (accumulate)
      a += R8B_AT(pOut + p);
    R8B_OUT(pOut + p) = a;
  }
  for (; p < count; ++p)
  {
    const double* x = pX + p;
    double a = 0.0;
    for (int t = 0; t < taps; ++t)
      a += pCoef[t] * x[t];
    pOut[p] = accumulate ? pOut[p] + a : a;
  }
#undef R8B_AT
#undef R8B_OUT
}

__attribute__((target("avx2,fma"))) void FirBlockAvx2(const double* pX, const double* pCoef,
                                                      int taps, double* pOut, int count,
                                                      bool accumulate)
{
  FirBlockBody<4>(pX, pCoef, taps, pOut, count, accumulate);
}

__attribute__((target("avx512f,avx2,fma"))) void FirBlockAvx512(const double* pX,
                                                                const double* pCoef, int taps,
                                                                double* pOut, int count,
                                                                bool accumulate)
{
  FirBlockBody<8>(pX, pCoef, taps, pOut, count, accumulate);
}

} // namespace

void FirBlockGeneric(const double* pX, const double* pCoef, int taps, double* pOut, int count,
                     bool accumulate)
{
  FirBlockBody<4>(pX, pCoef, taps, pOut, count, accumulate);
}

FirBlockFunc GetFirBlock()
{
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f"))
    return &FirBlockAvx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return &FirBlockAvx2;
  return &FirBlockGeneric;
}

} // namespace r8b
