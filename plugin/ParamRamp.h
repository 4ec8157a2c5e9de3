#pragma once
// A linear ramp of one value over one block: when the value changes at the start of a block, the
// ramp moves from where it stood to the new value over `steps` calls of Next(). In every later
// block it hands out its target without moving.

#include <cmath>
#include <cstdint>

struct ParamRamp
{
  bool busy = false;
  double step = 0.0;
  double current = 0.0;
  double target = 0.0;
  int32_t steps = 0;
  int32_t count = 0;
  bool startedThisBlock = false;

  // [audio-thread] At the start of a block: aims at value when it differs from the target (a NaN
  // counts as different).
  void BeginBlock(double value)
  {
    if (value != target || std::isnan(value) || std::isnan(target))
    {
      busy = false;
      target = value;
      step = (value - current) / (steps > 0 ? steps : 1);
      count = 0;
      startedThisBlock = true;
    }
    else
    {
      startedThisBlock = false;
    }
  }

  // [audio-thread] The value for the next sample.
  double Next()
  {
    if (!startedThisBlock)
      return target;
    if (count < steps)
    {
      current += step;
      ++count;
      busy = true;
      return current;
    }
    current = target;
    busy = false;
    return target;
  }

  // [main-thread] Set-up: the ramp starts from value over steps calls; the target is kept.
  void Setup(double value, int32_t nSteps)
  {
    busy = false;
    count = 0;
    current = value;
    steps = nSteps > 1 ? nSteps : 1;
  }
};
