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
  typedef long long Index __attribute__((vector_size(64)));
};

// Eight vectors of outputs per pass, so that each coefficient read serves eight multiply-adds and
// eight independent chains hide their latency; then one vector per pass; then single outputs.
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
  for (; p + 8 * W <= count; p += 8 * W)
  {
    const double* x = pX + p;
    V a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};
    for (int t = 0; t < taps; ++t)
    {
      const double c = pCoef[t];
      a0 += c * R8B_AT(x + t);
      a1 += c * R8B_AT(x + t + W);
      a2 += c * R8B_AT(x + t + 2 * W);
      a3 += c * R8B_AT(x + t + 3 * W);
      a4 += c * R8B_AT(x + t + 4 * W);
      a5 += c * R8B_AT(x + t + 5 * W);
      a6 += c * R8B_AT(x + t + 6 * W);
      a7 += c * R8B_AT(x + t + 7 * W);
    }
    double* o = pOut + p;
    if (accumulate)
    {
      a0 += R8B_AT(o);
      a1 += R8B_AT(o + W);
      a2 += R8B_AT(o + 2 * W);
      a3 += R8B_AT(o + 3 * W);
      a4 += R8B_AT(o + 4 * W);
      a5 += R8B_AT(o + 5 * W);
      a6 += R8B_AT(o + 6 * W);
      a7 += R8B_AT(o + 7 * W);
    }
    R8B_OUT(o) = a0;
    R8B_OUT(o + W) = a1;
    R8B_OUT(o + 2 * W) = a2;
    R8B_OUT(o + 3 * W) = a3;
    R8B_OUT(o + 4 * W) = a4;
    R8B_OUT(o + 5 * W) = a5;
    R8B_OUT(o + 6 * W) = a6;
    R8B_OUT(o + 7 * W) = a7;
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

// Symmetric coefficients: pairs of inputs that meet one coefficient are added first. Eight vectors
// of outputs per pass, then one vector, then single outputs.
template <int W>
__attribute__((always_inline)) inline void
FirBlockSymmetricBody(const double* pX, const double* pCoef, int taps, double* pOut, int count,
                      bool accumulate)
{
  typedef typename Vec<W>::V V;
  typedef typename Vec<W>::Unaligned Vu;
#define R8B_AT(address) (*reinterpret_cast<const Vu*>(address))
#define R8B_OUT(address) (*reinterpret_cast<Vu*>(address))
  const int half = taps / 2;
  const bool middle = (taps & 1) != 0;
  int p = 0;
  for (; p + 8 * W <= count; p += 8 * W)
  {
    const double* x = pX + p;
    const double* y = pX + p + taps - 1; // y - t meets the same coefficient as x + t
    V a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};
    if (middle)
    {
      const double c = pCoef[half];
      a0 = c * R8B_AT(x + half);
      a1 = c * R8B_AT(x + half + W);
      a2 = c * R8B_AT(x + half + 2 * W);
      a3 = c * R8B_AT(x + half + 3 * W);
      a4 = c * R8B_AT(x + half + 4 * W);
      a5 = c * R8B_AT(x + half + 5 * W);
      a6 = c * R8B_AT(x + half + 6 * W);
      a7 = c * R8B_AT(x + half + 7 * W);
    }
    for (int t = 0; t < half; ++t)
    {
      const double c = pCoef[t];
      a0 += c * (R8B_AT(x + t) + R8B_AT(y - t));
      a1 += c * (R8B_AT(x + t + W) + R8B_AT(y - t + W));
      a2 += c * (R8B_AT(x + t + 2 * W) + R8B_AT(y - t + 2 * W));
      a3 += c * (R8B_AT(x + t + 3 * W) + R8B_AT(y - t + 3 * W));
      a4 += c * (R8B_AT(x + t + 4 * W) + R8B_AT(y - t + 4 * W));
      a5 += c * (R8B_AT(x + t + 5 * W) + R8B_AT(y - t + 5 * W));
      a6 += c * (R8B_AT(x + t + 6 * W) + R8B_AT(y - t + 6 * W));
      a7 += c * (R8B_AT(x + t + 7 * W) + R8B_AT(y - t + 7 * W));
    }
    double* o = pOut + p;
    if (accumulate)
    {
      a0 += R8B_AT(o);
      a1 += R8B_AT(o + W);
      a2 += R8B_AT(o + 2 * W);
      a3 += R8B_AT(o + 3 * W);
      a4 += R8B_AT(o + 4 * W);
      a5 += R8B_AT(o + 5 * W);
      a6 += R8B_AT(o + 6 * W);
      a7 += R8B_AT(o + 7 * W);
    }
    R8B_OUT(o) = a0;
    R8B_OUT(o + W) = a1;
    R8B_OUT(o + 2 * W) = a2;
    R8B_OUT(o + 3 * W) = a3;
    R8B_OUT(o + 4 * W) = a4;
    R8B_OUT(o + 5 * W) = a5;
    R8B_OUT(o + 6 * W) = a6;
    R8B_OUT(o + 7 * W) = a7;
  }
  for (; p + W <= count; p += W)
  {
    const double* x = pX + p;
    const double* y = pX + p + taps - 1;
    V a = {}, b = {};
    int t = 0;
    for (; t + 2 <= half; t += 2)
    {
      a += pCoef[t] * (R8B_AT(x + t) + R8B_AT(y - t));
      b += pCoef[t + 1] * (R8B_AT(x + t + 1) + R8B_AT(y - t - 1));
    }
    if (t < half)
      a += pCoef[t] * (R8B_AT(x + t) + R8B_AT(y - t));
    if (middle)
      b += pCoef[half] * R8B_AT(x + half);
    a += b;
    if (accumulate)
      a += R8B_AT(pOut + p);
    R8B_OUT(pOut + p) = a;
  }
  for (; p < count; ++p)
  {
    const double* x = pX + p;
    double a = middle ? pCoef[half] * x[half] : 0.0;
    for (int t = 0; t < half; ++t)
      a += pCoef[t] * (x[t] + x[taps - 1 - t]);
    pOut[p] = accumulate ? pOut[p] + a : a;
  }
#undef R8B_AT
#undef R8B_OUT
}

__attribute__((target("avx2,fma"))) void FirBlockSymmetricAvx2(const double* pX,
                                                               const double* pCoef, int taps,
                                                               double* pOut, int count,
                                                               bool accumulate)
{
  FirBlockSymmetricBody<4>(pX, pCoef, taps, pOut, count, accumulate);
}

void FirBlockSymmetricGeneric(const double* pX, const double* pCoef, int taps, double* pOut,
                              int count, bool accumulate)
{
  FirBlockSymmetricBody<4>(pX, pCoef, taps, pOut, count, accumulate);
}

// Symmetric coefficients, AVX-512: the inputs that meet coefficient t, x[p + t] and
// x[p + taps - 1 - t], are added first. Taps are taken in eight residue classes t = s + 8m; within
// one class the 64 outputs' forward windows slide up by one vector per step and the backward ones
// down by one, so each step reads two vectors and keeps the other fourteen in registers: one
// multiply-add and one add per vector and tap pair, both units busy, and so few reads that their
// alignment does not matter. Blocks of 64 outputs, the rest by the plain symmetric kernel.
__attribute__((target("avx512f,avx2,fma"))) void
FirBlockSlidingSymmetricAvx512(const double* pX, const double* pCoef, int taps, double* pOut,
                               int count, bool accumulate)
{
  typedef Vec<8>::V V;
  typedef Vec<8>::Unaligned Vu;
#define R8B_VEC(address) (*reinterpret_cast<const Vu*>(address))
#define R8B_OUT(address) (*reinterpret_cast<Vu*>(address))
  const int half = taps / 2;
  int p = 0;
  // Filters shorter than 32 taps (under one step per residue class) go to the plain symmetric
  // kernel.
  for (; taps >= 32 && p + 64 <= count; p += 64)
  {
    V a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};
    if (taps & 1)
    {
      const double c = pCoef[half];
      const double* m = pX + p + half;
      a0 = c * R8B_VEC(m);
      a1 = c * R8B_VEC(m + 8);
      a2 = c * R8B_VEC(m + 16);
      a3 = c * R8B_VEC(m + 24);
      a4 = c * R8B_VEC(m + 32);
      a5 = c * R8B_VEC(m + 40);
      a6 = c * R8B_VEC(m + 48);
      a7 = c * R8B_VEC(m + 56);
    }
    for (int s = 0; s < 8 && s < half; ++s)
    {
      // Forward window of vector j at step m: x[p + s + 8(j + m)]; backward: x[p + taps - 1 - s +
      // 8(j - m)].
      const double* f = pX + p + s;
      const double* b = pX + p + taps - 1 - s;
      V f0 = R8B_VEC(f), f1 = R8B_VEC(f + 8), f2 = R8B_VEC(f + 16), f3 = R8B_VEC(f + 24);
      V f4 = R8B_VEC(f + 32), f5 = R8B_VEC(f + 40), f6 = R8B_VEC(f + 48), f7 = R8B_VEC(f + 56);
      V b0 = R8B_VEC(b), b1 = R8B_VEC(b + 8), b2 = R8B_VEC(b + 16), b3 = R8B_VEC(b + 24);
      V b4 = R8B_VEC(b + 32), b5 = R8B_VEC(b + 40), b6 = R8B_VEC(b + 48), b7 = R8B_VEC(b + 56);
      const double* fNext = f + 64; // the next forward window to read
      const double* bNext = b - 8;  // the next backward window to read
      int t = s;
      // One step: the windows in their current order (forward F0..F7, backward B0..B7); then, when
      // another step follows, the forward window no longer needed (F0) and the backward one (B7)
      // are replaced by the next ones. Eight steps with the names rotated bring them back to order,
      // so no window ever moves between registers.
#define R8B_STEP(F0, F1, F2, F3, F4, F5, F6, F7, B0, B1, B2, B3, B4, B5, B6, B7)                   \
  {                                                                                                \
    const double c = pCoef[t];                                                                     \
    a0 += c * (F0 + B0);                                                                           \
    a1 += c * (F1 + B1);                                                                           \
    a2 += c * (F2 + B2);                                                                           \
    a3 += c * (F3 + B3);                                                                           \
    a4 += c * (F4 + B4);                                                                           \
    a5 += c * (F5 + B5);                                                                           \
    a6 += c * (F6 + B6);                                                                           \
    a7 += c * (F7 + B7);                                                                           \
    t += 8;                                                                                        \
    if (t >= half)                                                                                 \
      break;                                                                                       \
    F0 = R8B_VEC(fNext);                                                                           \
    B7 = R8B_VEC(bNext);                                                                           \
    fNext += 8;                                                                                    \
    bNext -= 8;                                                                                    \
  }
      for (;;)
      {
        R8B_STEP(f0, f1, f2, f3, f4, f5, f6, f7, b0, b1, b2, b3, b4, b5, b6, b7)
        R8B_STEP(f1, f2, f3, f4, f5, f6, f7, f0, b7, b0, b1, b2, b3, b4, b5, b6)
        R8B_STEP(f2, f3, f4, f5, f6, f7, f0, f1, b6, b7, b0, b1, b2, b3, b4, b5)
        R8B_STEP(f3, f4, f5, f6, f7, f0, f1, f2, b5, b6, b7, b0, b1, b2, b3, b4)
        R8B_STEP(f4, f5, f6, f7, f0, f1, f2, f3, b4, b5, b6, b7, b0, b1, b2, b3)
        R8B_STEP(f5, f6, f7, f0, f1, f2, f3, f4, b3, b4, b5, b6, b7, b0, b1, b2)
        R8B_STEP(f6, f7, f0, f1, f2, f3, f4, f5, b2, b3, b4, b5, b6, b7, b0, b1)
        R8B_STEP(f7, f0, f1, f2, f3, f4, f5, f6, b1, b2, b3, b4, b5, b6, b7, b0)
      }
#undef R8B_STEP
    }
    double* o = pOut + p;
    if (accumulate)
    {
      a0 += R8B_OUT(o);
      a1 += R8B_OUT(o + 8);
      a2 += R8B_OUT(o + 16);
      a3 += R8B_OUT(o + 24);
      a4 += R8B_OUT(o + 32);
      a5 += R8B_OUT(o + 40);
      a6 += R8B_OUT(o + 48);
      a7 += R8B_OUT(o + 56);
    }
    R8B_OUT(o) = a0;
    R8B_OUT(o + 8) = a1;
    R8B_OUT(o + 16) = a2;
    R8B_OUT(o + 24) = a3;
    R8B_OUT(o + 32) = a4;
    R8B_OUT(o + 40) = a5;
    R8B_OUT(o + 48) = a6;
    R8B_OUT(o + 56) = a7;
  }
#undef R8B_VEC
#undef R8B_OUT
  if (p < count)
    FirBlockSymmetricBody<8>(pX + p, pCoef, taps, pOut + p, count - p, accumulate);
}

// Interleaving two streams and splitting one, a vector at a time.
#if defined(__clang__)
#define R8B_SHUFFLE8(x, y, ...) __builtin_shufflevector(x, y, __VA_ARGS__)
#else
#define R8B_SHUFFLE8(x, y, ...) __builtin_shuffle(x, y, (Vec<8>::Index){__VA_ARGS__})
#endif

__attribute__((target("avx512f,avx2,fma"))) void
InterleaveAvx512(const double* pA, const double* pB, double* pOut, int countA, int countB)
{
  typedef Vec<8>::V V;
  typedef Vec<8>::Unaligned Vu;
  const int both = countB < countA ? countB : countA;
  int i = 0;
  for (; i + 8 <= both; i += 8)
  {
    const V a = *reinterpret_cast<const Vu*>(pA + i);
    const V b = *reinterpret_cast<const Vu*>(pB + i);
    *reinterpret_cast<Vu*>(pOut + 2 * i) = R8B_SHUFFLE8(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
    *reinterpret_cast<Vu*>(pOut + 2 * i + 8) = R8B_SHUFFLE8(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
  }
  for (int k = i; k < countA; ++k)
    pOut[2 * k] = pA[k];
  for (int k = i; k < countB; ++k)
    pOut[2 * k + 1] = pB[k];
}

__attribute__((target("avx512f,avx2,fma"))) void DeinterleaveAvx512(const double* pIn, double* pA,
                                                                    double* pB, int len)
{
  typedef Vec<8>::V V;
  typedef Vec<8>::Unaligned Vu;
  int i = 0;
  for (; 2 * i + 16 <= len; i += 8)
  {
    const V x = *reinterpret_cast<const Vu*>(pIn + 2 * i);
    const V y = *reinterpret_cast<const Vu*>(pIn + 2 * i + 8);
    *reinterpret_cast<Vu*>(pA + i) = R8B_SHUFFLE8(x, y, 0, 2, 4, 6, 8, 10, 12, 14);
    *reinterpret_cast<Vu*>(pB + i) = R8B_SHUFFLE8(x, y, 1, 3, 5, 7, 9, 11, 13, 15);
  }
  for (; 2 * i < len; ++i)
  {
    pA[i] = pIn[2 * i];
    if (2 * i + 1 < len)
      pB[i] = pIn[2 * i + 1];
  }
}
#undef R8B_SHUFFLE8

void InterleaveGeneric(const double* pA, const double* pB, double* pOut, int countA, int countB)
{
  for (int i = 0; i < countA; ++i)
    pOut[2 * i] = pA[i];
  for (int i = 0; i < countB; ++i)
    pOut[2 * i + 1] = pB[i];
}

void DeinterleaveGeneric(const double* pIn, double* pA, double* pB, int len)
{
  for (int i = 0; 2 * i < len; ++i)
  {
    pA[i] = pIn[2 * i];
    if (2 * i + 1 < len)
      pB[i] = pIn[2 * i + 1];
  }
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

FirBlockFunc GetFirBlock(bool symmetric)
{
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f"))
    return symmetric ? &FirBlockSlidingSymmetricAvx512 : &FirBlockAvx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return symmetric ? &FirBlockSymmetricAvx2 : &FirBlockAvx2;
  return symmetric ? &FirBlockSymmetricGeneric : &FirBlockGeneric;
}

InterleaveFunc GetInterleave()
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") ? &InterleaveAvx512 : &InterleaveGeneric;
}

DeinterleaveFunc GetDeinterleave()
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") ? &DeinterleaveAvx512 : &DeinterleaveGeneric;
}

} // namespace r8b
