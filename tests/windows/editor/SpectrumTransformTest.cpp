// The spectrum display's transform on Windows: FFTW as built for Windows, in the display's own
// analysis, shows a sine at a bin centre at that bin, near 0 dB, and nothing far from it; and its
// planner takes SIMD codelets for the display's transform, as on Linux.

#include "platform/iplug/IPlugConstants.h"
#include "plugin/SheercutControlTags.h"
#include "ui/displays/SpectrumDisplay.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace spectrumtransformtest {

constexpr int kHalf = 4096;
constexpr double kPi = 3.14159265358979323846;

TEST(SpectrumTransform, ASineAtABinCentreShowsAtItsBinAndNowhereFarFromIt)
{
  const int n = iplug::kNoParameter;
  auto spectrum = std::make_unique<SpectrumDisplayKS>(
    iplug::igraphics::IRECT(0.f, 0.f, 544.f, 376.f),
    std::initializer_list<int>{n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n}, nullptr, 48000.f,
    "", iplug::igraphics::IVStyle(), true, false);
  spectrum->SetChannelEnabled(0, true);
  spectrum->SetBallisticsTimes(1e-6f, 50.f); // one frame's magnitudes, unsmoothed
  constexpr int k0 = 512;
  for (int half = 0; half < 2; ++half)
  {
    SpectrumDisplayKS::Packet packet;
    packet.ctrlTag = kCtrlTagSpectrum;
    packet.bufferSize = packet.bufferCount = kHalf;
    packet.sampleRate = half == 0 ? -1.f : 48000.f; // the first half is kept, not analysed
    for (int i = 0; i < kHalf; ++i)
      packet.vals[0][static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * kPi * k0 * (half * kHalf + i) / (2 * kHalf)));
    spectrum->OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
  }
  const auto bin = [&](int k) { return 20.0 * std::log10(spectrum->mSpectrum.vals[0][static_cast<size_t>(k)]); };
  EXPECT_NEAR(bin(k0), 0.0, 0.03); // -20 log10(2) of the window, +6 dB of the display
  for (int k = 0; k < kHalf; ++k)
    if (std::abs(k - k0) > 6)
    {
      ASSERT_LT(bin(k), -120.0) << "bin " << k;
    }
}

// The display's plan (an 8192-point real transform, in place, FFTW_ESTIMATE) runs on SSE2 or AVX
// codelets: every x86-64 CPU has SSE2.
TEST(SpectrumTransform, ThePlannerTakesSimdCodelets)
{
  constexpr int kFrame = 2 * kHalf;
  float* pBuffer = fftwf_alloc_real(kFrame + 2);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kFrame, pBuffer, reinterpret_cast<fftwf_complex*>(pBuffer), FFTW_ESTIMATE);
  ASSERT_NE(plan, nullptr);
  char* pText = fftwf_sprint_plan(plan);
  const std::string text = pText;
  std::free(pText);
  fftwf_destroy_plan(plan);
  fftwf_free(pBuffer);
  EXPECT_TRUE(text.find("_sse2\"") != std::string::npos || text.find("_avx\"") != std::string::npos) << text;
}

} // namespace spectrumtransformtest
