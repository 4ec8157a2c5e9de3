// The spectrum display's drawing: the grid with its labels, the two spectrum curves, the
// multiband overlay and the readout at the mouse.

#include "ui/displays/SpectrumDisplay.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// The frequency grid.
constexpr float kGridHz[] = {20.f,   30.f,   40.f,   50.f,   60.f,   70.f,   80.f,   90.f,   100.f,
                             200.f,  300.f,  400.f,  500.f,  600.f,  700.f,  800.f,  900.f,  1000.f,
                             2000.f, 3000.f, 4000.f, 5000.f, 6000.f, 7000.f, 8000.f, 9000.f, 10000.f};
// The frequency labels.
constexpr float kLabelHz[] = {20.f, 50.f, 100.f, 200.f, 500.f, 1000.f, 2000.f, 5000.f, 10000.f};
// An amplitude of 0 draws at the level of the smallest normal float.
constexpr float kSmallestAmplitude = 1.17549435e-38f;

// "%.f" and friends into a small buffer.
template <class... Args>
void Format(char (&buf)[32], const char* format, Args... args)
{
  // The buffer size comes from the array reference, so snprintf cuts any longer text to 31
  // characters plus the terminator.
  std::snprintf(buf, sizeof(buf), format, args...);
}

} // namespace

// Draws the frame first, then the plot, with the label last so it lies on top.
template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::Draw(IGraphics& g)
{
  if (mStyle.drawFrame)
    g.DrawRect(GetColor(kFR), mRECT, &mBlend, mStyle.frameThickness);
  DrawWidget(g);
  DrawLabel(g);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawWidget(IGraphics& g)
{
  // Brings mCachedValue and the handle rectangles up to date before anything reads them. The
  // overlay draws from those cached values, so it matches where the mouse will hit.
  UpdateHandleRects(false);
  // The layers go from back to front: grid, curves, band overlay, readout.
  DrawGrid(g);
  for (int c = 0; c < MAXNC; ++c)
    if (mChannelEnabled[c])
      DrawCurve(g, c);
  if (MultiBandOn())
    DrawBandOverlay(g);
  // The readout needs both the pointer inside the control and the flag set.
  if (mMouseIsOver && mShowCursorReadout)
    DrawCursorReadout(g);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawGrid(IGraphics& g)
{
  const IRECT& p = mPlotRect;
  const IColor& lineColor = GetColor(kFG);
  const float thickness = mStyle.frameThickness;
  char text[32];
  // Everything below stays inside the plot rectangle until the clip is reset at the end.
  g.PathClipRegion(p);

  // One line every 12 dB from 0 to -96, nine lines in all.
  if (mShowLevelGrid > 0)
    for (int db = 0; db >= -96; db -= 12)
      g.DrawHorizontalLine(lineColor, LevelY(static_cast<float>(db)), p.L, p.R, &mBlend, thickness);

  if (mShowLevelLabels > 0)
  {
    const IText labelText = mStyle.labelText.WithAlign(EAlign::Far);
    // One label every 24 dB (0, -24, -48, -72, -96), right-aligned in a 6-pixel box just inside
    // the left edge.
    for (int db = 0; db >= -96; db -= 24)
    {
      const float y = LevelY(static_cast<float>(db));
      Format(text, "%.f", static_cast<double>(db));
      g.DrawText(labelText, text, IRECT(p.L + 12.f, y - 6.f, p.L + 18.f, y + 6.f), &mBlend);
    }
  }

  if (mShowFrequencyGrid > 0)
    for (float hz : kGridHz)
    {
      const float t = FrequencyFraction(hz);
      // Lines at exactly the left or right edge are skipped.
      if (t > 0.f && t < 1.f)
        g.DrawVerticalLine(lineColor, p, t, &mBlend, thickness);
    }

  if (mShowFrequencyLabels > 0)
  {
    for (float hz : kLabelHz)
    {
      // Below 1 kHz the label is the plain number; from 1 kHz up it is in kilohertz with no
      // decimals, so 2000 gives "2k" and 10000 gives "10k".
      if (hz < 1000.f)
        Format(text, "%.f", static_cast<double>(hz));
      else
        Format(text, "%.fk", static_cast<double>(hz / 1000.f));
      // Truncating puts the label's centre on a whole pixel.
      const float xl = p.L + std::trunc(FrequencyFraction(hz) * p.W());
      g.DrawText(mStyle.labelText, text, IRECT(xl - 6.f, p.B - 12.f, xl + 6.f, p.B), &mBlend);
    }
  }
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::UpdateCurveColumns()
{
  // The table is rebuilt only when the sample rate or plot rectangle changes, or when it was never
  // built. Otherwise every frame reuses it.
  if (mCurveColumnsRate == mSampleRate && mCurveColumnsRect == mPlotRect && !mCurveFirstBin.empty())
    return;
  mCurveColumnsRate = mSampleRate;
  mCurveColumnsRect = mPlotRect;
  mCurveX.clear();
  mCurveFirstBin.clear();

  // Columns 0..N across the plot, two pixels each; every bin lands in one, and a column's point
  // lies at the frequency of the last bin in it. Bins below 10 Hz gather in column 0, bins above
  // 20 kHz in column N.
  const IRECT& p = mPlotRect;
  // Two pixels per column, so a 600-pixel-wide plot gives n = 300.
  const int n = static_cast<int>(std::trunc(p.W())) / 2;
  int lastColumn = -1;
  for (int i = 0; i < kNumBins; ++i)
  {
    // kNumBins - 1 (not kNumBins): the last bin lands exactly at half the sample rate.
    const float f = std::clamp(static_cast<float>(i) * mSampleRate * 0.5f / static_cast<float>(kNumBins - 1), kMinHz,
                               kMaxHz);
    const int column = std::clamp(static_cast<int>(FrequencyFraction(std::max(1.f, f)) * static_cast<float>(n)), 0, n);
    const float x = p.L + FrequencyFraction(std::max(1.f, f)) * p.W();
    // The first bin of a new column opens a new point. Each later bin in the same column moves
    // that point's x onward.
    if (column != lastColumn)
    {
      mCurveFirstBin.push_back(i);
      mCurveX.push_back(x);
      lastColumn = column;
    }
    else
      mCurveX.back() = x;
  }
  // This end marker lets mCurveFirstBin[c + 1] close the last point's range, so the vector holds
  // one more entry than mCurveX.
  mCurveFirstBin.push_back(kNumBins);
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawCurve(IGraphics& g, int channel)
{
  if (channel < 0 || channel >= MAXNC)
    return;
  // The column table is brought up to date lazily, on the first curve drawn after a change.
  UpdateCurveColumns();
  const IRECT& p = mPlotRect;
  const float* spectrum = mSpectrum.vals[channel].data();
  const size_t nPoints = mCurveX.size();
  mCurveY.resize(nPoints);
  for (size_t c = 0; c < nPoints; ++c)
  {
    const float* first = spectrum + mCurveFirstBin[c];
    const float* last = spectrum + mCurveFirstBin[c + 1];
    // Taking the peak of a point's bins keeps narrow peaks visible after many bins are reduced to
    // one point.
    const float amplitude = std::max(0.f, *std::max_element(first, last));
    // A zero amplitude gives about -758 dB, far below kBottomDb, so the curve drops past the
    // clipped bottom there.
    mCurveY[c] = LevelY(20.f * std::log10(amplitude > 0.f ? amplitude : kSmallestAmplitude));
  }
  if (nPoints == 0)
    return;

  g.PathClipRegion(p);
  // A smooth curve through the points: each segment a cubic from p1 to p2 with control points
  // p1 + (p2 - p0) / 4 and p2 - (p3 - p1) / 4 (p0 and p3 the neighbours, or the ends themselves).
  auto tracePath = [&]() {
    g.PathMoveTo(mCurveX[0], mCurveY[0]);
    for (size_t i = 1; i < nPoints; ++i)
    {
      // At the first segment i0 equals i1, and at the last segment i3 equals i. The missing
      // neighbour is replaced by the end point itself.
      const size_t i0 = i >= 2 ? i - 2 : i - 1;
      const size_t i1 = i - 1;
      const size_t i3 = i + 1 < nPoints ? i + 1 : i;
      g.PathCubicBezierTo(mCurveX[i1] + (mCurveX[i] - mCurveX[i0]) / 4.f, mCurveY[i1] + (mCurveY[i] - mCurveY[i0]) / 4.f,
                          mCurveX[i] - (mCurveX[i3] - mCurveX[i1]) / 4.f, mCurveY[i] - (mCurveY[i3] - mCurveY[i1]) / 4.f,
                          mCurveX[i], mCurveY[i]);
    }
  };

  // Two curves of a few hundred segments are most of the display's drawing time: a coarser
  // antialiasing halves it, and looks the same on thin lines and soft fills.
  g.PathSetCoarseAntialias(true);
  const IColor& fill = mCurveFillColor[channel];
  tracePath();
  // From the last point the path runs down past the bottom edge and back left, so the fill covers
  // the whole area under the curve.
  g.PathLineTo(p.R, p.B + 1.f);
  g.PathLineTo(p.L, p.B + 1.f);
  // The gradient runs bottom to top: the fill colour at alpha 25 at the bottom, rising to the full
  // fill colour at the top.
  IPattern gradient = IPattern::CreateLinearGradient(p.L, p.B, p.L, p.T);
  gradient.AddStop(IColor(25, fill.R, fill.G, fill.B), 0.f);
  gradient.AddStop(fill, 1.f);
  g.PathFill(gradient, IFillOptions(), &mBlend);

  // The stroke is traced again on its own and drawn after the fill, so the line lies over the
  // fill.
  tracePath();
  g.PathStroke(mCurveLineColor[channel], mTrackSize, IStrokeOptions(), &mBlend);
  // Coarse antialiasing is switched back off so later drawing uses the normal quality.
  g.PathSetCoarseAntialias(false);
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawBandOverlay(IGraphics& g)
{
  const IRECT& p = mPlotRect;
  const IColor highlight = GetColor(kHL);
  // Hover bars use the highlight at 20 % opacity (51 of 255). Inactive lines use a darker
  // highlight, and active bands use kX1 at 75 % opacity.
  const IColor translucent = highlight.WithOpacity(51.f / 255.f);
  const IColor dark = highlight.WithContrast(-0.5f);
  const IColor active = GetColor(kX1).WithOpacity(191.f / 255.f);
  // Uses the same mapping as UpdateHandleRects, so each drawn line sits at the centre of its
  // handle rectangle.
  const float x[2] = {p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[0]))) * p.W(),
                      p.L + FrequencyFraction(std::max(1.f, static_cast<float>(mCachedValue[1]))) * p.W()};
  g.PathClipRegion(p);

  for (int k = 0; k < 2; ++k)
  {
    if (mHoverCrossover[k])
      g.DrawLine(translucent, x[k], p.T, x[k], p.B, &mBlend, 12.f);
    g.DrawDottedLine(dark, x[k], p.T, x[k], p.B, &mBlend, 1.f, 10.f);
  }

  // Band 0 runs from the left edge to the first crossover, band 1 between the two crossovers, and
  // band 2 from the second crossover to the right edge.
  const float from[3] = {p.L, x[0], x[1]};
  const float to[3] = {x[0], x[1], p.R};
  for (int b = 0; b < 3; ++b)
  {
    // mCachedValue[2..4] holds the three band levels.
    const float y = BandLevelY(static_cast<float>(mCachedValue[2 + b]));
    if (mHoverBand[b])
      g.DrawLine(translucent, from[b], y, to[b], y, &mBlend, 12.f);
    // Bands switched on are drawn in the active colour; bands switched off are drawn dark.
    const bool bandActive = static_cast<int>(SlotValue(kSlotBandActive1 + b)) > 0;
    g.DrawLine(bandActive ? active : dark, from[b], y, to[b], y, &mBlend, 2.f);
  }
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF, int U0, int U1>
void IVSpectrumExtControlMBKS<MAXNC, MAXBUF, U0, U1>::DrawCursorReadout(IGraphics& g)
{
  const IRECT& p = mPlotRect;
  // The pointer may be outside the plot, but the labels are kept inside it.
  const float cx = std::clamp(mMouseX, p.L, p.R);
  const float cy = std::clamp(mMouseY, p.T, p.B);
  // This fraction is 0 at the bottom edge and 1 at the top, and both level readouts use it.
  const float fromBottom = (p.B - mMouseY) / p.H();
  // Inverts the logarithmic axis. The left edge gives 10 Hz, the right edge 20 kHz, and the
  // midpoint 10^2.65 ≈ 447 Hz.
  const float hz = std::pow(10.f, std::log10(kMinHz) + (mMouseX - p.L) / p.W() * (std::log10(kMaxHz) - std::log10(kMinHz)));
  const IText centred = mStyle.labelText.WithFGColor(GetColor(kHL)).WithAlign(EAlign::Center);
  const IText right = mStyle.labelText.WithFGColor(GetColor(kHL)).WithAlign(EAlign::Far);
  char text[32];
  g.PathClipRegion(p);
  Format(text, "%.f", static_cast<double>(hz));
  g.DrawText(centred, text, IRECT(cx - 12.f, p.B - 12.f, cx + 12.f, p.B), &mBlend);
  // Level on the -96..0 dB scale: -96 at the bottom, -48 halfway, 0 at the top.
  Format(text, "%.f", static_cast<double>(kBottomDb + fromBottom * -kBottomDb));
  g.DrawText(right, text, IRECT(p.L, cy - 6.f, p.L + 18.f, cy + 6.f), &mBlend);
  // Level on the band axis: -24 at the bottom, 0 halfway, +24 at the top. It is drawn in the band
  // colour near the right edge.
  Format(text, "%.f", static_cast<double>(-kBandRangeDb / 2.f + fromBottom * kBandRangeDb));
  g.DrawText(right.WithFGColor(mBandColor), text, IRECT(p.R - 12.f, cy - 6.f, p.R - 6.f, cy + 6.f), &mBlend);
  g.PathClipRegion();
}

// These members are instantiated here for the single type that the header declares extern.
template void SpectrumDisplayKS::Draw(IGraphics&);
template void SpectrumDisplayKS::DrawWidget(IGraphics&);
template void SpectrumDisplayKS::DrawGrid(IGraphics&);
template void SpectrumDisplayKS::UpdateCurveColumns();
template void SpectrumDisplayKS::DrawCurve(IGraphics&, int);
template void SpectrumDisplayKS::DrawBandOverlay(IGraphics&);
template void SpectrumDisplayKS::DrawCursorReadout(IGraphics&);
