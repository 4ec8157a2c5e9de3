/*
 * Designs, clears and runs the six cascades of a three-band split. SplitBlock runs both channels
 * at once: it loads every section's coefficients and state into vector lanes, runs the kernel, and
 * writes the states back. It then leaves mBands and mSlopeIndex as Split would after the last
 * sample.
 */
#include "dsp/Crossover3Band.h"

#include "dsp/VectorKernels.h"

void Crossover3Band::Reset()
{
  // Only filter states are cleared; coefficients keep the last SetFrequencies design.
  for (BiquadCascade& cascade : mCascades)
    cascade.ClearState();
  mBands = Bands();
  mSlopeIndex = 0;
}

void Crossover3Band::SetFrequencies(double f1Hz, double f2Hz, int n, double sampleRate)
{
  mCascades[kHighPassF1].Setup(Biquad::kHighPass, f1Hz, n, sampleRate);
  mCascades[kLowPassF1].Setup(Biquad::kLowPass, f1Hz, n, sampleRate);
  mCascades[kHighPassF2].Setup(Biquad::kHighPass, f2Hz, n, sampleRate);
  mCascades[kLowPassF2].Setup(Biquad::kLowPass, f2Hz, n, sampleRate);
  // The low band's all-pass pair has the same design as the main f2 pair but its own state.
  mCascades[kAllPassHighPassF2].Setup(Biquad::kHighPass, f2Hz, n, sampleRate);
  mCascades[kAllPassLowPassF2].Setup(Biquad::kLowPass, f2Hz, n, sampleRate);
}

void Crossover3Band::SplitBlock(Crossover3Band& left, Crossover3Band& right, const double* pLeft,
                                const double* pRight, int n, int slope, double* const* pBands)
{
  // The order index is clamped to 0..kMaxOrderIndex, and each index step adds two sections: slope
  // 0 gives 2, slope 1 gives 4. Split below still gets the raw slope.
  const int sections = 2 * ((slope < 0 ? 0 : (slope > BiquadCascade::kMaxOrderIndex ? BiquadCascade::kMaxOrderIndex : slope)) + 1);
  // More sections than the kernel holds falls back to sample-by-sample Split.
  if (sections > vectorkernels::CrossoverLanes::kMaxSections)
  {
    for (int i = 0; i < n; ++i)
    {
      const Bands& l = left.Split(pLeft[i], slope);
      const Bands& r = right.Split(pRight[i], slope);
      pBands[0][i] = l.low;
      pBands[1][i] = l.mid;
      pBands[2][i] = l.high;
      pBands[3][i] = r.low;
      pBands[4][i] = r.mid;
      pBands[5][i] = r.high;
    }
    return;
  }
  // Returning here also keeps the final step from reading pBands at index n - 1 = -1.
  if (n <= 0)
    return;

  // The lanes of each level, as the kernel takes them.
  Crossover3Band* channels[2] = {&left, &right};
  // Lane layout: level 1 holds each channel's f1 low- and high-pass at lanes 2c + k. Level 2 holds
  // its four f2 cascades at lanes 4c + k, in this order.
  const ECascade first[2] = {kLowPassF1, kHighPassF1};
  const ECascade second[4] = {kAllPassLowPassF2, kAllPassHighPassF2, kLowPassF2, kHighPassF2};
  vectorkernels::CrossoverLanes lanes;
  lanes.sections = sections;
  auto load = [](auto& to, int lane, const Biquad& section) {
    const Biquad::Coefficients& k = section.GetCoefficients();
    const Biquad::State& s = section.GetState();
    to.b0[lane] = k.b0;
    to.b1[lane] = k.b1;
    to.b2[lane] = k.b2;
    to.a1[lane] = k.a1;
    to.a2[lane] = k.a2;
    to.x1[lane] = s.x1;
    to.x2[lane] = s.x2;
    to.y1[lane] = s.y1;
    to.y2[lane] = s.y2;
  };
  // Only the state is written back, since the kernel leaves coefficients unchanged.
  auto save = [](const auto& from, int lane, Biquad& section) {
    section.SetState({from.x1[lane], from.x2[lane], from.y1[lane], from.y2[lane]});
  };
  for (int j = 0; j < sections; ++j)
    for (int c = 0; c < 2; ++c)
    {
      for (int k = 0; k < 2; ++k)
        load(lanes.level1[j], 2 * c + k, channels[c]->mCascades[first[k]].GetSection(j));
      for (int k = 0; k < 4; ++k)
        load(lanes.level2[j], 4 * c + k, channels[c]->mCascades[second[k]].GetSection(j));
    }
  vectorkernels::Get().crossover(lanes, pLeft, pRight, pBands, n);
  // Saving the states lets the next Split or SplitBlock continue from where the kernel stopped.
  for (int j = 0; j < sections; ++j)
    for (int c = 0; c < 2; ++c)
    {
      for (int k = 0; k < 2; ++k)
        save(lanes.level1[j], 2 * c + k, channels[c]->mCascades[first[k]].GetSection(j));
      for (int k = 0; k < 4; ++k)
        save(lanes.level2[j], 4 * c + k, channels[c]->mCascades[second[k]].GetSection(j));
    }
  for (int c = 0; c < 2; ++c)
  {
    // Keeping the last sample's bands makes GetBands match what Split returns for the same input.
    channels[c]->mBands = {pBands[3 * c][n - 1], pBands[3 * c + 1][n - 1], pBands[3 * c + 2][n - 1]};
    channels[c]->mSlopeIndex = slope;
  }
}
