#include "formats/aax/analysis/AnalysisFft.h"

#include <utility>

namespace {

// Rotation from one twiddle factor to the next within a butterfly stage of span 2^s:
// cos(2 pi / 2^s) and -sin(2 pi / 2^s), indexed by s.
struct Rotation
{
  float cosine;
  float minusSine;
};

constexpr Rotation kStageRotation[11] = {
  {1.0f, 0.0f},                          // unused
  {-1.0f, 0.0f},                         // 2
  {0.0f, -1.0f},                         // 4
  {7.071067812e-01f, -7.071067812e-01f}, // 8
  {9.238795325e-01f, -3.826834324e-01f}, // 16
  {9.807852804e-01f, -1.950903220e-01f}, // 32
  {9.951847267e-01f, -9.801714033e-02f}, // 64
  {9.987954562e-01f, -4.906767433e-02f}, // 128
  {9.996988187e-01f, -2.454122852e-02f}, // 256
  {9.999247018e-01f, -1.227153829e-02f}, // 512
  {9.999811753e-01f, -6.135884649e-03f}, // 1024
};

int Log2OfPowerOfTwo(int n)
{
  if (n < 2 || n > kAnalysisFftMaxSize || (n & (n - 1)) != 0)
    return -1;
  int bits = 0;
  while ((1 << bits) < n)
    ++bits;
  return bits;
}

} // namespace

int AnalysisFft_Forward(float* pReal, float* pImag, int n)
{
  const int bits = Log2OfPowerOfTwo(n);
  if (bits < 0 || pReal == nullptr || pImag == nullptr)
    return -1;

  // Decimation in frequency: spans n, n/2, ..., 2; the twiddle factor of butterfly j in a span is
  // advanced by one rotation per j.
  for (int stage = bits; stage >= 1; --stage)
  {
    const int span = 1 << stage;
    const int half = span >> 1;
    const Rotation step = kStageRotation[stage];
    float wr = 1.0f;
    float wi = 0.0f;
    for (int j = 0; j < half; ++j)
    {
      for (int i = j; i < n; i += span)
      {
        const int k = i + half;
        const float dr = pReal[i] - pReal[k];
        const float di = pImag[i] - pImag[k];
        pReal[i] += pReal[k];
        pImag[i] += pImag[k];
        pReal[k] = dr * wr - di * wi;
        pImag[k] = dr * wi + di * wr;
      }
      const float nextWr = wr * step.cosine - wi * step.minusSine;
      wi = wr * step.minusSine + wi * step.cosine;
      wr = nextWr;
    }
  }

  // The butterflies leave the spectrum in bit-reversed order.
  for (int i = 0, j = 0; i < n; ++i)
  {
    if (i < j)
    {
      std::swap(pReal[i], pReal[j]);
      std::swap(pImag[i], pImag[j]);
    }
    int bit = n >> 1;
    while (bit > 0 && (j & bit) != 0)
    {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
  return 0;
}
