#include "ui/displays/ScaleMarks.h"

#include <algorithm>

namespace {

// The marks of each mode from the top down. -23 dB stands where the regular step would give -24.
struct ModeMarks
{
  int count;
  float dB[kMaxScaleMarks];
};

const ModeMarks kModeMarks[kNumScaleModes] = {
  {18, {6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11}},
  {12, {6, 4, 2, 0, -2, -4, -6, -8, -10, -12, -14, -16}},
  {15, {6, 4, 2, 0, -2, -4, -6, -8, -10, -12, -14, -16, -18, -20, -22}},
  {13, {6, 3, 0, -3, -6, -9, -12, -15, -18, -23, -27, -30, -33}},
  {13, {4, 0, -4, -8, -12, -16, -20, -23, -28, -32, -36, -40, -44}},
  {13, {6, 0, -6, -12, -18, -23, -30, -36, -42, -48, -54, -60, -66}},
  {17, {6, 0, -6, -12, -18, -23, -30, -36, -42, -48, -54, -60, -66, -72, -78, -84, -90}},
};

// Mode 4 keeps an entry at -20 dB that is never shown.
bool IsInactive(int mode, int i) { return mode == 4 && i == 6; }
// Mode 6 numbers every other mark from -12 dB down: -12, -23, -36, ..., -84 have a line only.
bool IsLineOnly(int mode, int i) { return mode == 6 && i >= 3 && i % 2 == 1; }

} // namespace

float ScaleBottomDb(int mode)
{
  static const float kBottoms[kNumScaleModes] = {-12.f, -18.f, -24.f, -36.f, -48.f, -72.f, -96.f};
  return mode >= 0 && mode < kNumScaleModes ? kBottoms[mode] : kBottoms[0];
}

void FillScaleMarks(ScaleMark* pTable, int columns)
{
  for (int mode = 0; mode < kNumScaleModes; ++mode)
  {
    ScaleMark* pRow = pTable + mode * columns;
    std::fill(pRow, pRow + columns, ScaleMark());
    const ModeMarks& marks = kModeMarks[mode];
    for (int i = 0; i < marks.count && i < columns; ++i)
    {
      ScaleMark& mark = pRow[i];
      mark.dB = marks.dB[i];
      mark.active = !IsInactive(mode, i);
      mark.line = mark.active;
      mark.label = mark.active && !IsLineOnly(mode, i);
    }
  }
}

float ScaleFraction(float dB, float bottomDb, float topDb, bool squareLaw)
{
  const float range = topDb - bottomDb;
  float f = range != 0.f ? (dB - bottomDb) / range : 0.f;
  if (squareLaw && dB >= bottomDb && dB <= topDb)
  {
    f = std::clamp(f, 0.f, 1.f);
    f *= f;
  }
  return f;
}
