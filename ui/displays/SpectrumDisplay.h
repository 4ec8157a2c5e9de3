#pragma once
// The spectrum display: the smoothed magnitude spectra of the dry input and of the processed
// signal as two filled curves over a logarithmic frequency axis, with a dB and frequency grid; in
// multiband mode the two crossover frequencies and the three band output levels lie over them as
// handles the mouse drags, clicks and double-clicks, and a readout follows the pointer.
//
// The audio engine's spectrum packets arrive through OnMsgFromDelegate; each is analysed at once
// (the previous packet and this one as one frame with 50 % overlap, windowed, transformed with
// FFTW in single precision, smoothed with attack and release). Everything runs on the editor
// thread; the analysis allocates nothing.

#include "platform/iplug/ISender.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IVectorBase.h"

#include <fftw3.h>

#include <initializer_list>
#include <vector>

namespace iplug {
class IEditorDelegate;
} // namespace iplug

// MAXNC channels of MAXBUF samples per packet; the frame is 2 x MAXBUF samples, giving MAXBUF
// bins. The two trailing arguments are 0 in every use and take no part.
template <int MAXNC = 2, int MAXBUF = 4096, int UNUSED0 = 0, int UNUSED1 = 0>
class IVSpectrumExtControlMBKS : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  // The packet record: the framework's sender packet with MAXNC channels of MAXBUF samples.
  using Packet = iplug::ISenderData<MAXNC, MAXBUF>;
  static constexpr int kFrameSize = 2 * MAXBUF;
  static constexpr int kNumBins = MAXBUF;
  // The axes' ends: the frequencies at the plot's left and right, the level at its bottom (0 dB
  // at the top), and the span of the band-level axis (-24 dB at the bottom, +24 at the top).
  static constexpr float kMinHz = 10.f;
  static constexpr float kMaxHz = 20000.f;
  static constexpr float kBottomDb = -96.f;
  static constexpr float kBandRangeDb = 48.f;

  // The value slots, in the order of the parameter list the layout passes.
  enum ESlot
  {
    kSlotView0 = 0, // 0..4: view slots, unbound; the display always shows its full ranges
    kSlotEnableMB = 5,
    kSlotActiveBand = 6,
    kSlotCrossover1 = 7,
    kSlotCrossover2 = 8,
    kSlotBandLevel1 = 9,   // 9, 10, 11
    kSlotBandActive1 = 12, // 12, 13, 14
    kSlotBandSolo1 = 15,   // 15, 16, 17: bound only so that their changes redraw
    kSlotBandMute1 = 18,   // 18, 19, 20: as the solo slots
    kNumSlots = 21
  };

  // params: the 21 parameter indices of the slots; pPlug is kept and never read; sampleRate: the
  // rate the smoothing starts with; the label and the two flags are not used (the label text is
  // the class's own).
  IVSpectrumExtControlMBKS(const iplug::igraphics::IRECT& bounds, const std::initializer_list<int>& params,
                           iplug::IEditorDelegate* pPlug, float sampleRate, const char* label,
                           const iplug::igraphics::IVStyle& style, bool unusedFlag0, bool unusedFlag1);
  ~IVSpectrumExtControlMBKS() override;

  // Configuration; each stores its value and asks for a redraw (no parameter action).
  // [main-thread]
  void SetCurveColors(int channel, const iplug::igraphics::IColor& line, const iplug::igraphics::IColor& fill);
  void SetBandColor(const iplug::igraphics::IColor& color);
  void SetChannelEnabled(int channel, bool on);
  void SetBallisticsTimes(float attackMs, float releaseMs);
  void ShowLevelLabels();
  void ShowLevelGrid();
  void ShowFrequencyLabels();
  void ShowFrequencyGrid();
  void ShowCursorReadout();

  // The smoothing coefficients for mAttackMs and mReleaseMs at mSampleRate, and the magnitude
  // gain. [main-thread]
  void ComputeBallistics();

  // One spectrum packet (msgTag 0) from the idle task: analysed at once. [main-thread]
  void OnMsgFromDelegate(int msgTag, int dataSize, const void* pData) override;

  void Draw(iplug::igraphics::IGraphics& g) override;
  void DrawWidget(iplug::igraphics::IGraphics& g) override;
  void OnResize() override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  // The slot a press at (x, y) edits: the crossover or band level under it in multiband mode,
  // else none (a click that selects or switches a band reports that slot when it changes it).
  int GetValIdxForPos(float x, float y) const override;

  // The handles' rectangles follow the crossovers and band levels when one of them moved (or
  // always, with force). [main-thread]
  void UpdateHandleRects(bool force);
  void DrawGrid(iplug::igraphics::IGraphics& g);
  void DrawCurve(iplug::igraphics::IGraphics& g, int channel);
  void DrawBandOverlay(iplug::igraphics::IGraphics& g);
  void DrawCursorReadout(iplug::igraphics::IGraphics& g);
  // Stores a plain value, clamped to the slot parameter's range, as the slot's value; reports
  // nothing by itself. Integer slots (the band selection, the band switches) take integers.
  void SetValueClamped(double value, int slot);

  // The display's state. The idle task writes mChannelEnabled directly (then asks for a redraw);
  // everything else is the control's own.
  float mSampleRate;
  Packet mPacket;
  float mWindow[kFrameSize];
  struct alignas(64) FFTFrame
  {
    float v[kFrameSize + 2]; // the frame, then its spectrum in place (re, im per bin)
  };
  FFTFrame mFFTBuffer[MAXNC];
  Packet mSpectrum; // only its sample arrays: the smoothed linear amplitude per bin
  float mAttackCoef = 0.f;
  float mReleaseCoef = 0.f;
  float mMagnitudeGain = 0.f;
  float mPadding = 4.f;
  iplug::igraphics::IRECT mPlotRect;
  // mMouseIsOver is the control's own (IControl).
  float mMouseX = 0.f;
  float mMouseY = 0.f;
  iplug::igraphics::IColor mCurveFillColor[MAXNC];
  iplug::igraphics::IColor mCurveLineColor[MAXNC];
  iplug::igraphics::IColor mBandColor{255, 255, 196, 53};
  bool mChannelEnabled[MAXNC] = {};
  float mAttackMs = 1.f;
  float mReleaseMs = 80.f;
  int mShowLevelLabels = 1;
  int mShowFrequencyLabels = 1;
  int mShowFrequencyGrid = 1;
  int mShowLevelGrid = 1;
  bool mShowCursorReadout = false;
  double mCachedValue[5] = {-1.0, -1.0, -1.0, -1.0, -1.0};
  iplug::igraphics::IRECT mCrossoverRect[2];
  iplug::igraphics::IRECT mBandRect[3];
  bool mHoverCrossover[2] = {};
  bool mHoverBand[3] = {};
  // The width of the curve lines.
  float mTrackSize = 1.f;

private:
  // A slot's plain value (0 while the slot is unbound).
  double SlotValue(int slot) const;
  bool MultiBandOn() const;
  // The frequency axis: 0 at 10 Hz, 1 at 20 kHz.
  static float FrequencyFraction(float hz);
  float LevelY(float db) const;
  float BandLevelY(float db) const;
  // The curve's points: which bins each point gathers and where it lies, for the plot rectangle
  // and the rate they were made for.
  void UpdateCurveColumns();

  iplug::IEditorDelegate* mPlug;
  fftwf_plan mPlan = nullptr;
  // One point per used column of the curve, in ascending order: its x and its first bin (the
  // bins up to the next point's first bin fall into it); the end marks kNumBins.
  float mCurveColumnsRate = 0.f;
  iplug::igraphics::IRECT mCurveColumnsRect;
  std::vector<float> mCurveX;
  std::vector<int> mCurveFirstBin;
  std::vector<float> mCurveY;
};

// The editor's spectrum display: two channels of 4096 samples per packet.
extern template class IVSpectrumExtControlMBKS<2, 4096, 0, 0>;
using SpectrumDisplayKS = IVSpectrumExtControlMBKS<2, 4096, 0, 0>;
