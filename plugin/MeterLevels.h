#pragma once
// The level followers' readings as the audio thread last left them, for the editor's level meters
// and clip-response displays. The audio thread publishes them at the end of every block; the
// editor reads them once per tick.
//
// [any-thread] Each reading is a relaxed atomic: the editor wants the latest value whole, in no
// particular order with the others (a reading one block older only shows in one frame).

#include "plugin/RelaxedAtomic.h"

struct MeterLevels
{
  // One channel of a meter, linear magnitudes.
  struct Channel
  {
    RelaxedAtomic<double> peak = 0.0;    // fast follower's envelope
    RelaxedAtomic<double> hold = 0.0;    // hold follower's envelope
    RelaxedAtomic<double> maxPeak = 0.0; // largest magnitude since the measurement reset
  };

  RelaxedAtomic<double> stageInput = 0.0; // the edited stage's input after its input gain
  Channel input[2];                       // the stage's input after its input gain, L and R
  Channel output[2];                      // the processed output, L and R
};
