#pragma once
// The dB scales shared by the peak display and the level meters: seven scale modes, selected for
// all three by "Peak display meter scale", each with its bottom and its marks.

// One mark of a scale: its level, and whether its line and its number are drawn.
struct ScaleMark
{
  bool active = false;
  float dB = 0.f;
  bool line = false;
  bool label = false;
};

constexpr int kNumScaleModes = 7;
// The most marks a mode has (mode 0: +6 down to -11 dB).
constexpr int kMaxScaleMarks = 18;

// The bottom of a mode's range: -12, -18, -24, -36, -48, -72, -96 dB for modes 0 to 6, -12 for
// any other mode.
float ScaleBottomDb(int mode);

// Fills a table of kNumScaleModes rows of `columns` marks (columns >= kMaxScaleMarks): each row
// holds its mode's marks from the top down, the entries after them inactive.
void FillScaleMarks(ScaleMark* pTable, int columns);

// Where a level stands on a scale, as a fraction of its height from the bottom: linear in dB, not
// clamped, so levels off the scale fall outside 0..1. With squareLaw, a level within the scale
// stands at the square of that fraction.
float ScaleFraction(float dB, float bottomDb, float topDb, bool squareLaw);
