#include "dsp/PeakEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// 0.5 s release: -20 dB per half second, as a per-sample factor.
double ReleaseFactor(double rate) { return std::pow(10.0, -1.0 / (0.5 * rate)); }

} // namespace

// A single full-scale sample into a fast follower: 1.0 at that sample, then a fall by the release
// factor per sample, which is -40 dB after one second.
TEST(PeakEnvelope, FastFollowerReleasesFromTheNextSample)
{
  for (double rate : {44100.0, 48000.0 * 8})
  {
    PeakEnvelope env;
    env.Init(rate, false);
    EXPECT_EQ(env.Process(-1.0), 1.0);
    const double k = ReleaseFactor(rate);
    double want = 1.0;
    const int oneSecond = static_cast<int>(rate);
    for (int i = 1; i <= oneSecond; ++i)
    {
      want *= k;
      const double got = env.Process(0.0);
      ASSERT_NEAR(got / want, 1.0, 1e-9) << "rate " << rate << ", sample " << i;
    }
    EXPECT_NEAR(env.EnvelopeDb(), -40.0, 1e-6) << "rate " << rate;
    EXPECT_EQ(env.HeldPeakDb(), 0.0);
  }
}

// A hold follower keeps the peak for 2 s (2 r samples that do not rise), then releases.
TEST(PeakEnvelope, HoldFollowerHoldsTwoSecondsThenReleases)
{
  for (double rate : {44100.0, 96000.0})
  {
    PeakEnvelope env;
    env.Init(rate, true);
    env.Process(1.0);
    const int hold = static_cast<int>(2.0 * rate);
    for (int i = 1; i <= hold; ++i)
      ASSERT_EQ(env.Process(0.25), 1.0) << "rate " << rate << ", sample " << i;
    // Release towards the current magnitude.
    EXPECT_DOUBLE_EQ(env.Process(0.25), (1.0 - 0.25) * ReleaseFactor(rate) + 0.25);
    EXPECT_EQ(env.State(), PeakEnvelope::kRelease);
  }
}

// A new peak during the hold restarts it; a sample equal to the envelope is not a rise.
TEST(PeakEnvelope, RiseRestartsHold)
{
  PeakEnvelope env;
  const double release = 0.5;
  env.SetCoefficients(0.0, release, 3);
  env.Process(0.5);
  env.Process(0.1);
  env.Process(0.1);                // two samples into the hold
  EXPECT_EQ(env.Process(0.8), 0.8); // rise: hold restarts
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(env.Process(0.8), 0.8) << i; // equal, not rising: counts as hold
  EXPECT_EQ(env.State(), PeakEnvelope::kAttackHold);
  EXPECT_EQ(env.Process(0.0), 0.8 * release);
  EXPECT_EQ(env.State(), PeakEnvelope::kRelease);
}

// A non-zero attack coefficient approaches a rising input geometrically.
TEST(PeakEnvelope, AttackCoefficientSmoothsRise)
{
  PeakEnvelope env;
  env.SetCoefficients(0.5, 0.9, 0);
  EXPECT_EQ(env.Process(1.0), 0.5);
  EXPECT_EQ(env.Process(1.0), 0.75);
  EXPECT_EQ(env.Process(1.0), 0.875);
  EXPECT_EQ(env.HeldMaximum(), 1.0);
}

// Envelopes below 1e-8 snap to 0 and read as -144 dB; the held maximum keeps the true peak.
TEST(PeakEnvelope, TinyEnvelopeReadsSilence)
{
  PeakEnvelope env;
  env.SetCoefficients(0.0, 0.5, 0);
  EXPECT_EQ(env.EnvelopeDb(), -144.0);
  EXPECT_EQ(env.HeldPeakDb(), -144.0);

  env.Process(1.5e-8);
  EXPECT_NEAR(env.EnvelopeDb(), 20.0 * std::log10(1.5e-8), 1e-9);
  EXPECT_EQ(env.Process(0.0), 0.0); // 0.75e-8 is below the floor
  EXPECT_EQ(env.EnvelopeDb(), -144.0);
  EXPECT_NEAR(env.HeldPeakDb(), 20.0 * std::log10(1.5e-8), 1e-9);

  EXPECT_EQ(env.Process(5e-9), 0.0); // a rise that stays below the floor
}

// The held maximum is the largest magnitude since the last measurement reset; the reset clears
// envelope, maximum and state.
TEST(PeakEnvelope, MeasurementResetClearsEnvelopeAndMaximum)
{
  PeakEnvelope env;
  env.Init(48000.0, true);
  env.Process(0.3);
  env.Process(-0.9);
  env.Process(0.6);
  EXPECT_EQ(env.HeldMaximum(), 0.9);
  EXPECT_NEAR(env.HeldPeakDb(), 20.0 * std::log10(0.9), 1e-12);

  env.ResetMeasurement();
  EXPECT_EQ(env.Envelope(), 0.0);
  EXPECT_EQ(env.HeldMaximum(), 0.0);
  EXPECT_EQ(env.State(), PeakEnvelope::kIdle);
  // Idle: a non-rising sample changes nothing.
  EXPECT_EQ(env.Process(0.0), 0.0);
  EXPECT_EQ(env.State(), PeakEnvelope::kIdle);
  EXPECT_EQ(env.Process(0.2), 0.2);
  EXPECT_EQ(env.HeldMaximum(), 0.2);
}

// Init sets the 0.5 s release and the 2 s hold for the rate it is given.
TEST(PeakEnvelope, InitScalesReleaseAndHoldWithRate)
{
  EXPECT_DOUBLE_EQ(PeakEnvelope::ReleaseCoefficient(48000.0), ReleaseFactor(48000.0));
  EXPECT_DOUBLE_EQ(PeakEnvelope::ReleaseCoefficient(48000.0 * 256), ReleaseFactor(48000.0 * 256));
  // After half a second of silence a fast follower has fallen by 20 dB at any rate.
  for (double rate : {22050.0, 48000.0, 48000.0 * 16})
  {
    PeakEnvelope env;
    env.Init(rate, false);
    env.Process(1.0);
    for (int i = 0; i < static_cast<int>(rate / 2); ++i)
      env.Process(0.0);
    EXPECT_NEAR(env.EnvelopeDb(), -20.0, 1e-6) << rate;
  }
}

// The run form the block processing uses (the held maximum from the run's largest magnitude, a
// hold follower's run inside a hold taken whole, else Step sample by sample) against Process
// sample by sample, densely: bursts of peaks, repeated equal peaks, gaps shorter and longer than
// the hold, so that holds restart, expire, release and rise again, in runs of every length.
TEST(PeakEnvelope, RunsGiveWhatSamplesGive)
{
  const double rate = 1000.0; // a hold of 2000 samples
  for (bool hold : {true, false})
  {
    PeakEnvelope runs, samples;
    runs.Init(rate, hold);
    samples.Init(rate, hold);
    uint64_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<unsigned>(seed >> 33);
    };
    std::vector<double> values(400);
    int wholeRuns = 0;
    for (int run = 0; run < 3000; ++run)
    {
      const int n = 1 + static_cast<int>(next() % 400);
      const bool quiet = next() % 3 == 0; // a gap: tiny values, nothing rises
      const double level = (1 + next() % 50) / 10.0;
      for (int i = 0; i < n; ++i)
      {
        const unsigned r = next();
        double v = quiet ? 1e-4 * (r % 7) : (r % 97) / 96.0 * level;
        if (!quiet && r % 29 == 0)
          v = level; // an equal peak again
        values[static_cast<size_t>(i)] = (r & 1) ? -v : v;
      }
      for (int i = 0; i < n; ++i)
        samples.Process(values[static_cast<size_t>(i)]);

      std::vector<double> magnitudes(static_cast<size_t>(n));
      double largest = 0.0;
      for (int i = 0; i < n; ++i)
      {
        magnitudes[static_cast<size_t>(i)] = std::fabs(values[static_cast<size_t>(i)]);
        largest = std::max(largest, magnitudes[static_cast<size_t>(i)]);
      }
      runs.TakeMaximum(largest);
      if (runs.StepHeldRun(magnitudes.data(), n, largest))
        ++wholeRuns;
      else
        for (int i = 0; i < n; ++i)
          runs.Step(magnitudes[static_cast<size_t>(i)]);

      ASSERT_EQ(runs.Envelope(), samples.Envelope()) << "run " << run;
      ASSERT_EQ(runs.HeldMaximum(), samples.HeldMaximum()) << "run " << run;
      ASSERT_EQ(runs.State(), samples.State()) << "run " << run;
    }
    if (hold)
      EXPECT_GT(wholeRuns, 300);
    else
      EXPECT_EQ(wholeRuns, 0);
  }
}
