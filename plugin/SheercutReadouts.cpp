// The editor's score and loudness readouts: what the audio thread publishes for them, and the
// texts the idle task writes.

#include "plugin/Sheercut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace readouts {

// Values below this show as dashes where a readout asks for them.
constexpr double kDashesBelow = -140.0;

// A level in dB, -144 for silence.
double LevelDb(double magnitude) { return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -144.0; }

// To one decimal, halves upwards.
double RoundToTenth(double x) { return std::floor(10.0 * x + 0.5) / 10.0; }

} // namespace readouts

void Sheercut::PublishReadoutLevels()
{
  // Each stage readout takes the larger of its left and right value for every clip and distortion
  // measure.
  for (int s = 0; s < kNumClipStages; ++s)
  {
    const ClipStage& l = mStages[0][s];
    const ClipStage& r = mStages[1][s];
    ReadoutLevels::Stage& out = mReadoutLevels.stages[s];
    out.clipLongTerm = std::max(l.InputMeter().LongTermMean(), r.InputMeter().LongTermMean());
    out.clipCurrent = std::max(l.InputMeter().Mean(), r.InputMeter().Mean());
    out.clipMaximum = std::max(l.InputMeter().MaxMean(), r.InputMeter().MaxMean());
    out.satLongTerm = std::max(l.DistortionMeter().LongTermMean(), r.DistortionMeter().LongTermMean());
    out.satCurrent = std::max(l.DistortionMeter().Mean(), r.DistortionMeter().Mean());
    out.satMaximum = std::max(l.DistortionMeter().MaxMean(), r.DistortionMeter().MaxMean());
  }
  mReadoutLevels.input.integratedLufs = mInputLoudness.IntegratedLufs();
  mReadoutLevels.input.maxMomentaryLufs = mInputLoudness.GetLoudnessRounded();
  // The peaks are the running maxima kept by ProcessChunk, cleared only by a measurement reset.
  mReadoutLevels.input.maximum = mDryMaximum;
  mReadoutLevels.output.integratedLufs = mOutputLoudness.IntegratedLufs();
  mReadoutLevels.output.maxMomentaryLufs = mOutputLoudness.GetLoudnessRounded();
  mReadoutLevels.output.maximum = mOutputMaximum;
}

void Sheercut::FormatReadout(double value, bool isSigned, bool dashes, char (&text)[kReadoutTextSize])
{
  // Dashes apply only when asked for and the value is below -140, which covers LevelDb's -144 for
  // silence. Signed values show their sign, e.g. 3.04 gives "+3.0"; unsigned ones end in a space,
  // e.g. 12.34 gives "12.3 ".
  if (dashes && value < readouts::kDashesBelow)
    std::snprintf(text, sizeof(text), "%s %s", "---.-", "");
  else if (isSigned)
    std::snprintf(text, sizeof(text), "%+.1f", value);
  else
    std::snprintf(text, sizeof(text), "%.1lf %s", value, "");
}

void Sheercut::SetReadout(int ctrlTag, double value, bool isSigned, bool dashes)
{
  // With no editor or no UI open, nothing is formatted or sent.
  if (!mEditor || !GetUI())
    return;
  char text[kReadoutTextSize];
  FormatReadout(value, isSigned, dashes, text);
  mEditor->SetControlText(ctrlTag, text);
}

void Sheercut::UpdateReadouts()
{
  using namespace readouts;

  // Scores: stage 0's, or the three bands' added up.
  const int multiband = ParamInt(kEnableMultiBand);
  // Only multiband values 0 and 1 update the scores; any other value leaves their texts unchanged.
  if (multiband == 0 || multiband == 1)
  {
    // Single-band reads stage 0 alone, multiband sums stages 1 to 3. Example: band clip means
    // 0.001, 0.002 and 0 sum to 0.003, shown as "3.0 ".
    const int first = multiband == 0 ? 0 : 1;
    const int last = multiband == 0 ? 0 : 3;
    double clip[3] = {}, sat[3] = {};
    for (int s = first; s <= last; ++s)
    {
      const ReadoutLevels::Stage& stage = mReadoutLevels.stages[s];
      clip[0] += stage.clipLongTerm;
      clip[1] += stage.clipCurrent;
      clip[2] += stage.clipMaximum;
      sat[0] += stage.satLongTerm;
      sat[1] += stage.satCurrent;
      sat[2] += stage.satMaximum;
    }
    const int clipTags[3] = {kCtrlTagClipScore0, kCtrlTagClipScore1, kCtrlTagClipScore2};
    const int satTags[3] = {kCtrlTagSatScore0, kCtrlTagSatScore1, kCtrlTagSatScore2};
    for (int i = 0; i < 3; ++i)
    {
      // Per mille of the samples clipped; percent of distortion.
      SetReadout(clipTags[i], clip[i] * 1000.0, false, false);
      SetReadout(satTags[i], sat[i] * 100.0, false, false);
    }
  }

  // Loudness and peak of the input and the output, and what the processing changed.
  const ReadoutLevels::Signal& in = mReadoutLevels.input;
  const ReadoutLevels::Signal& out = mReadoutLevels.output;
  // Integrated loudness is rounded to a tenth before the delta is taken, so the delta matches the
  // shown values: -14.26 and -9.94 become -14.3 and -9.9, delta "+4.4".
  const double inIL = RoundToTenth(in.integratedLufs);
  const double inML = in.maxMomentaryLufs;
  // A zero maximum gives -144 dB, so a silent signal shows dashes.
  const double inPK = LevelDb(in.maximum);
  const double outIL = RoundToTenth(out.integratedLufs);
  const double outML = out.maxMomentaryLufs;
  const double outPK = LevelDb(out.maximum);
  SetReadout(kCtrlTagLoudnessInIL, inIL, true, true);
  SetReadout(kCtrlTagLoudnessInML, inML, true, true);
  SetReadout(kCtrlTagLoudnessInPK, inPK, true, true);
  SetReadout(kCtrlTagLoudnessOutIL, outIL, true, true);
  SetReadout(kCtrlTagLoudnessOutML, outML, true, true);
  SetReadout(kCtrlTagLoudnessOutPK, outPK, true, true);
  // The integrated and momentary deltas never show dashes; only the peak delta does, when it falls
  // below -140.
  SetReadout(kCtrlTagLoudnessDeltaIL, outIL - inIL, true, false);
  SetReadout(kCtrlTagLoudnessDeltaML, outML - inML, true, false);
  SetReadout(kCtrlTagLoudnessDeltaPK, outPK - inPK, true, true);
}
