#pragma once
// The values of a clip stage's "processing mode" parameter: which signal of the pair the stage
// processes (an unknown value is stereo).

enum EStageProcessingMode
{
  kModeStereo = 0,
  kModeLeft = 1,
  kModeRight = 2,
  kModeMid = 3,
  kModeSide = 4
};
