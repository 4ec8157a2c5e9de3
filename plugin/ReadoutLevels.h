#pragma once
// The measurements behind the editor's score and loudness readouts, as the audio thread last left
// them. The audio thread publishes them at the end of every block; the editor reads them once per
// tick.
//
// [any-thread] Each value is a relaxed atomic: the editor wants the latest value whole, in no
// particular order with the others (a value one block older only shows in one frame).

#include "plugin/RelaxedAtomic.h"
#include "plugin/SheercutParams.h"

struct ReadoutLevels
{
  // One clip stage's meters, each value the larger of the stage's left and right ClipStage.
  struct Stage
  {
    // The input stage meter (1 while the curve clipped, else 0) and the distortion stage meter:
    // long-term mean, current 400 ms mean, largest 400 ms mean since the measurement reset.
    RelaxedAtomic<double> clipLongTerm = 0.0;
    RelaxedAtomic<double> clipCurrent = 0.0;
    RelaxedAtomic<double> clipMaximum = 0.0;
    RelaxedAtomic<double> satLongTerm = 0.0;
    RelaxedAtomic<double> satCurrent = 0.0;
    RelaxedAtomic<double> satMaximum = 0.0;
  };

  // The dry input or the output: integrated loudness (LUFS; -141 until a block passed the gate),
  // the largest momentary loudness rounded to 0.1 LU (-144 before any), the largest magnitude.
  struct Signal
  {
    RelaxedAtomic<double> integratedLufs = -141.0;
    RelaxedAtomic<double> maxMomentaryLufs = -144.0;
    RelaxedAtomic<double> maximum = 0.0;
  };

  Stage stages[kNumClipStages];
  Signal input;
  Signal output;
};
