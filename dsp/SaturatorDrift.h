#pragma once
// The slow movement shared by the tube and the tape shaper: bias, drift and input level ramps that
// restart once per block of about 16.7 ms, the drift following a chaotic sine iteration.

#include <cmath>

// A linear ramp that restarts from its previous target.
struct DriftRamp
{
  double value = 0.0;
  double target = 0.0;
  double step = 0.0;

  void Restart(double newTarget, int steps)
  {
    value = target;
    target = newTarget;
    step = (target - value) / steps;
  }
  void Advance() { value += step; }
};

// Flavour constants of a shaper.
struct DriftFlavour
{
  double driftAmplitude;
  double levelFactor;
};

// Clean, warm, dirty.
constexpr DriftFlavour kDriftFlavours[3] = {{0.0, 0.0}, {0.3, 3.0}, {0.7, 7.0}};

// Block length 0.01667 s: the colouration breathes at about 60 Hz.
constexpr double kDriftBlockSeconds = 0.01667;

// Per-shaper drift state.
struct SaturatorDrift
{
  int blockLength = 1;   // N
  int countdown = 1;     // samples left in the current block
  int iteration = 0;     // iteration counter
  double phase = 1.0;    // drift phase
  DriftRamp bias;        // V
  DriftRamp level;       // L
  DriftRamp drift;       // D
  double biasTarget = 0.0;
  DriftFlavour flavour = kDriftFlavours[0];

  // Start state for a rate; seed is the generator value 0..32767 that sets the iteration start.
  void Start(double sampleRate, int seed)
  {
    blockLength = static_cast<int>(sampleRate * kDriftBlockSeconds);
    if (blockLength < 1)
      blockLength = 1;
    countdown = 1;
    iteration = static_cast<int>(seed * 999.0);
    phase = 1.0;
    bias = DriftRamp();
    level = DriftRamp();
    drift = DriftRamp();
  }

  // Per sample, before the shaping: opens a block when the countdown runs out, then advances the
  // ramps by one step.
  void Tick(double x)
  {
    if (--countdown <= 0)
    {
      ++iteration;
      phase = std::sin(iteration * phase);
      bias.Restart(biasTarget, blockLength);
      drift.Restart(phase * flavour.driftAmplitude, blockLength);
      level.Restart(std::fabs(x) * flavour.levelFactor, blockLength);
      countdown = blockLength;
    }
    bias.Advance();
    drift.Advance();
    level.Advance();
  }
};
