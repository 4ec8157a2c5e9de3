#pragma once
// The saturator of a clip stage: a tube and a tape shaper, one of them selected.

#include "dsp/TapeShaper.h"
#include "dsp/TubeShaper.h"

// Saturation types, in the order of the "Saturation type" choices.
enum ESaturationType
{
  kSatTubeClean = 0,
  kSatTubeWarm,
  kSatTubeDirty,
  kSatTapeClean,
  kSatTapeWarm,
  kSatTapeDirty,
};

class Saturator
{
public:
  // [set-up] Both shapers to their start state, each with a new drift start drawn from the
  // process-wide C generator (tube first, then tape); selects the tube. pDriftSeeds: the two
  // drift starts (tube, tape) drawn ahead, for an Init that must not draw (on the audio thread
  // the generator's lock could make it wait); null draws them now.
  void Init(double sampleRate, const int* pDriftSeeds = nullptr);
  // [audio-thread] Type 0..5 (ESaturationType), d = drive / 100, feedback in %. Only flavour
  // constants and feedback change; the shapers' running state is kept. Other types change nothing.
  void SetType(int type, double d, double feedbackPct);
  // [audio-thread] One sample through the selected shaper at drive d (0 to 1).
  double Process(double x, double d) { return mTubeSelected ? mTube.Process(x, d) : mTape.Process(x, d); }
  // [audio-thread] n <= TubeShaper::kMaxBlock samples in place through the selected shaper at drive
  // d, each sample's amount (output minus input) to amount: Process for each in turn (the tube's
  // elementary functions a vector at a time, see TubeShaper::ProcessBlock).
  void ProcessBlock(double* x, double* amount, int n, double d);
  // Output minus input of the last sample.
  double Amount() const { return mTubeSelected ? mTube.Amount() : mTape.Amount(); }

  int Type() const { return mType; }
  bool TubeSelected() const { return mTubeSelected; }
  const TubeShaper& Tube() const { return mTube; }
  const TapeShaper& Tape() const { return mTape; }

private:
  int mType = 0;
  TubeShaper mTube;
  TapeShaper mTape;
  bool mTubeSelected = true;
};

// The next drift seed, 0..32767, from the C library's generator (seeded by the plug-in with srand).
int NextDriftSeed();
