// The spectrum display's handles: the crossovers and band levels under the mouse, dragged,
// clicked and double-clicked in multiband mode, and the hover that highlights them.

#include "ui/displays/SpectrumDisplay.h"

#include "platform/iplug/IParam.h"

#include <algorithm>
#include <cmath>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// A handle takes the mouse this far on each side of its line.
constexpr float kHandleHalfWidth = 6.f;

} // namespace

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::UpdateHandleRects(bool force)
{
  // The first call always rebuilds the rectangles, because every cached value starts at -1.
  bool changed = force;
  // The five cached values follow slots 7 to 11 in order: the two crossovers, then the three band
  // levels.
  for (int i = 0; i < 5; ++i)
  {
    // Rounding to float first keeps float noise from counting as a move. Only changes larger than
    // 1e-5 trigger a rebuild.
    const double v = static_cast<float>(SlotValue(kSlotCrossover1 + i));
    if (std::fabs(mCachedValue[i] - v) > 0.00001)
    {
      mCachedValue[i] = v;
      changed = true;
    }
  }
  if (!changed)
    return;

  const IRECT& p = mPlotRect;
  const float x1 = p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[0]))) * p.W();
  const float x2 = p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[1]))) * p.W();
  const float y1 = BandLevelY(static_cast<float>(mCachedValue[2]));
  const float y2 = BandLevelY(static_cast<float>(mCachedValue[3]));
  const float y3 = BandLevelY(static_cast<float>(mCachedValue[4]));
  const float h = kHandleHalfWidth;
  // A crossover handle spans the full plot height and is 12 pixels wide.
  mCrossoverRect[0] = IRECT(x1 - h, p.T, x1 + h, p.B);
  mCrossoverRect[1] = IRECT(x2 - h, p.T, x2 + h, p.B);
  // Band handles are 12 pixels tall and stop 6 pixels short of each crossover, so they never
  // overlap a crossover handle.
  mBandRect[0] = IRECT(p.L, y1 - h, x1 - h, y1 + h);
  mBandRect[1] = IRECT(x1 + h, y2 - h, x2 - h, y2 + h);
  mBandRect[2] = IRECT(x2 + h, y3 - h, p.R, y3 + h);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::SetValueClamped(double value, int slot)
{
  const IParam* pParam = GetParam(slot);
  // An unbound slot is left unchanged.
  if (!pParam)
    return;
  // The integer slots are the active band (6) and the three band switches (12 to 14).
  const bool integer = slot == kSlotActiveBand || (slot >= kSlotBandActive1 && slot < kSlotBandActive1 + 3);
  if (integer)
    value = std::clamp(static_cast<int>(value), static_cast<int>(pParam->GetMin()), static_cast<int>(pParam->GetMax()));
  else
    value = std::clamp(static_cast<float>(value), static_cast<float>(pParam->GetMin()),
                       static_cast<float>(pParam->GetMax()));
  // The value is stored in normalized form without being reported. Callers that mean a change
  // follow it with SetDirty(true, slot).
  SetValue(pParam->ToNormalized(value), slot);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
int IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::GetValIdxForPos(float x, float y) const
{
  if (!MultiBandOn())
    return kNoSlotValIdx;
  // Band handles are tested before crossovers, and the first rectangle hit decides the slot.
  for (int b = 0; b < 3; ++b)
    if (mBandRect[b].Contains(x, y))
      return kSlotBandLevel1 + b;
  for (int k = 0; k < 2; ++k)
    if (mCrossoverRect[k].Contains(x, y))
      return kSlotCrossover1 + k;
  return kNoSlotValIdx;
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  mMouseX = x;
  mMouseY = y;
  mMouseIsOver = true;
  if (MultiBandOn())
  {
    for (int k = 0; k < 2; ++k)
      mHoverCrossover[k] = mCrossoverRect[k].Contains(x, y);
    for (int b = 0; b < 3; ++b)
      mHoverBand[b] = mBandRect[b].Contains(x, y);
  }
  // SetDirty(false) redraws the control without reporting any parameter change.
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseOut()
{
  mMouseIsOver = false;
  // Clearing the hover flags removes the highlights and leaves nothing for a later drag to move.
  std::fill(std::begin(mHoverCrossover), std::end(mHoverCrossover), false);
  std::fill(std::begin(mHoverBand), std::end(mHoverBand), false);
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (!MultiBandOn())
    return;
  for (int b = 0; b < 3; ++b)
  {
    if (!mBandRect[b].Contains(x, y))
      continue;
    // Shift-click toggles the band's switch: a value of 0 or less becomes 1, anything else becomes
    // 0.
    if (mod.S)
    {
      // Shift: the band's switch.
      const int slot = kSlotBandActive1 + b;
      SetValueClamped(static_cast<int>(SlotValue(slot)) <= 0 ? 1 : 0, slot);
      // The true flag reports the new value as a parameter change.
      SetDirty(true, slot);
    }
    else
    {
      // The band's controls come to the front.
      SetValueClamped(b, kSlotActiveBand);
      SetDirty(true, kSlotActiveBand);
    }
  }
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseDrag(float x, float y, float dX, float dY,
                                                                 const IMouseMod& mod)
{
  (void) mod;
  mMouseX = x;
  mMouseY = y;
  if (!MultiBandOn())
    return;
  // Each step adds the pointer's movement since the last one to the current values; the handles
  // are those the pointer was over when the button went down.
  auto report = [this](int slot) {
    // The rectangles are rebuilt at once, so hover tests and the next hit test follow the moved
    // handle.
    UpdateHandleRects(true);
    SetDirty(true, slot);
  };
  for (int b = 0; b < 3; ++b)
    if (mHoverBand[b])
    {
      const int slot = kSlotBandLevel1 + b;
      // Plot height equals 48 dB, so on a 240-pixel plot a 10-pixel downward move (dY = +10)
      // lowers the level by 2 dB. The minus sign turns screen-down into a lower level.
      SetValueClamped(static_cast<float>(SlotValue(slot)) - dY / mPlotRect.H() * kBandRangeDb, slot);
      report(slot);
    }

  // The frequency axis spans log10(20000) - log10(10) ≈ 3.3 decades.
  const float decades = std::log10(kMaxHz) - std::log10(kMinHz);
  if (mHoverCrossover[0])
  {
    const float c1 = static_cast<float>(SlotValue(kSlotCrossover1));
    // The move works in log space. On a 660-pixel plot, dX = +20 adds 0.1 decade, multiplying by
    // about 1.26, so 1000 Hz becomes about 1259 Hz.
    float f = std::pow(10.f, std::log10(c1) + dX / mPlotRect.W() * decades);
    f = std::max(kMinHz, f);
    // Crossover 1 stays at least 10 Hz and at least 1 Hz below crossover 2. The block for
    // crossover 2 keeps it 1 Hz above crossover 1 and at most 20 kHz.
    f = std::min(f, static_cast<float>(SlotValue(kSlotCrossover2)) - 1.f);
    SetValueClamped(f, kSlotCrossover1);
    report(kSlotCrossover1);
  }
  if (mHoverCrossover[1])
  {
    const float c2 = static_cast<float>(SlotValue(kSlotCrossover2));
    float f = std::pow(10.f, std::log10(c2) + dX / mPlotRect.W() * decades);
    f = std::max(static_cast<float>(SlotValue(kSlotCrossover1)) + 1.f, f);
    f = std::min(f, kMaxHz);
    SetValueClamped(f, kSlotCrossover2);
    report(kSlotCrossover2);
  }
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  if (!MultiBandOn())
    return;
  // The band levels, then the crossovers, under the pointer go back to their defaults.
  int changed[5];
  int nChanged = 0;
  for (int b = 0; b < 3; ++b)
    if (mBandRect[b].Contains(x, y))
      changed[nChanged++] = kSlotBandLevel1 + b;
  for (int k = 0; k < 2; ++k)
    if (mCrossoverRect[k].Contains(x, y))
      changed[nChanged++] = kSlotCrossover1 + k;
  // Every slot hit is reset first, and all of them are reported afterwards.
  for (int i = 0; i < nChanged; ++i)
    if (const IParam* pParam = GetParam(changed[i]))
      SetValueClamped(pParam->GetDefault(), changed[i]);
  for (int i = 0; i < nChanged; ++i)
    SetDirty(true, changed[i]);
  // A double-click away from any handle only redraws.
  if (nChanged == 0)
    SetDirty(false);
}

// The wheel changes nothing on this display.
template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x;
  (void) y;
  (void) mod;
  (void) d;
}

// Instantiations for the single type the header declares extern.
template void SpectrumDisplayKS::UpdateHandleRects(bool);
template void SpectrumDisplayKS::SetValueClamped(double, int);
template int SpectrumDisplayKS::GetValIdxForPos(float, float) const;
template void SpectrumDisplayKS::OnMouseOver(float, float, const IMouseMod&);
template void SpectrumDisplayKS::OnMouseOut();
template void SpectrumDisplayKS::OnMouseDown(float, float, const IMouseMod&);
template void SpectrumDisplayKS::OnMouseUp(float, float, const IMouseMod&);
template void SpectrumDisplayKS::OnMouseDrag(float, float, float, float, const IMouseMod&);
template void SpectrumDisplayKS::OnMouseDblClick(float, float, const IMouseMod&);
template void SpectrumDisplayKS::OnMouseWheel(float, float, const IMouseMod&, float);
