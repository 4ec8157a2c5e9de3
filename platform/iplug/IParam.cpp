/*
 * Implements IParam: the shapes map between normalised [0, 1] and the plain range, Init and its
 * typed wrappers fix range, step, flags, display precision and shape, and Constrain snaps and
 * clamps every value that is stored, converted or shown. Display texts are an unsorted list
 * matched by exact value or exact text, so GetDisplay and StringToValue constrain a value before
 * looking it up. GetDisplay formats numbers with the precision derived from the step, and
 * StringToValue reverses it.
 */
#include "platform/iplug/IParam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace iplug {

namespace {

// Decimals needed to show a step exactly, at most six: 0.01 -> 2, 0.1 -> 1, 1 -> 0.
int PrecisionForStep(double step)
{
  int precision = 0;
  double scaled = std::fabs(step);
  // The tolerance grows with the scaled value, so float noise such as 0.1 * 10 still counts as
  // whole. For a step of 0.25 the loop runs 0.25 -> 2.5 -> 25 and returns 2; a step of 1/3 never
  // becomes whole and stops at 6.
  while (precision < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled))
  {
    scaled *= 10.0;
    ++precision;
  }
  return precision;
}

} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + normalized * param.GetRange();
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  const double range = param.GetRange();
  // A zero range maps every value to 0 rather than dividing by zero.
  return range > 0.0 ? (value - param.GetMin()) / range : 0.0;
}

double IParam::ShapePowCurve::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + std::pow(normalized, mExponent) * param.GetRange();
}

double IParam::ShapePowCurve::ValueToNormalized(double value, const IParam& param) const
{
  const double range = param.GetRange();
  if (range <= 0.0)
    return 0.0;
  // Clamped before pow, since a negative base with a fractional exponent gives NaN. With exponent
  // 2 over 0..100, the value 50 gives 0.5, then sqrt gives about 0.707.
  const double linear = std::clamp((value - param.GetMin()) / range, 0.0, 1.0);
  return std::pow(linear, 1.0 / mExponent);
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::Init(EParamType type, const char* name, double defaultValue, double minVal, double maxVal,
                  double step, const char* label, int flags, const char* group, const Shape& shape)
{
  mType = type;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mFlags = flags;
  // A step of zero or below becomes 1, and the maximum is raised to at least one step above the
  // minimum, so min 0, max 0, step 1 gives the range 0..1.
  mStep = step > 0.0 ? step : 1.0;
  mMin = minVal;
  mMax = std::max(maxVal, minVal + mStep);
  // Precision must be set before anything is displayed, and range, step and flags before Constrain
  // below uses them.
  mDisplayPrecision = PrecisionForStep(mStep);
  mShape = shape.Clone();
  mDisplayTexts.clear();
  mDefault = Constrain(defaultValue);
  mValue.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                      const char* offText, const char* onText)
{
  Init(kTypeBool, name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags | kFlagStepped, group,
       ShapeLinear());
  SetDisplayText(0.0, offText);
  SetDisplayText(1.0, onText);
}

void IParam::InitEnum(const char* name, int defaultValue, int nEnums, const char* label, int flags,
                      const char* group)
{
  // Four enums give 0..3; zero or negative counts become one entry, which Init then widens to
  // 0..1.
  Init(kTypeEnum, name, defaultValue, 0.0, std::max(nEnums, 1) - 1.0, 1.0, label, flags | kFlagStepped,
       group, ShapeLinear());
}

void IParam::InitInt(const char* name, int defaultValue, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  Init(kTypeInt, name, defaultValue, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear());
}

void IParam::InitDouble(const char* name, double defaultValue, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape)
{
  Init(kTypeDouble, name, defaultValue, minVal, maxVal, step, label, flags, group, shape);
}

double IParam::Constrain(double value) const
{
  if (std::isnan(value))
    value = mDefault;
  if (GetStepped())
    value = mMin + std::round((value - mMin) / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

void IParam::Set(double value)
{
  mValue.store(Constrain(value), std::memory_order_relaxed);
}

double IParam::ToNormalized(double value) const
{
  // The result is clamped again, since a shape may map outside [0, 1].
  return std::clamp(mShape->ValueToNormalized(Constrain(value), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
  if (std::isnan(normalized))
    return mDefault;
  return Constrain(mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this));
}

double IParam::FromHostNormalized(double normalized) const
{
  const double value = FromNormalized(normalized);
  // Stepped values are already whole steps after Constrain, so only continuous values are tested
  // against their nearest step.
  if (std::isnan(normalized) || GetStepped())
    return value;
  const double step = Constrain(mMin + std::round((value - mMin) / mStep) * mStep);
  return std::fabs(ToNormalized(step) - normalized) <= kHostNormalizedError ? step : value;
}

void IParam::SetDisplayText(double value, const char* text)
{
  for (auto& entry : mDisplayTexts)
  {
    // Equal values replace the earlier text rather than adding a second entry.
    if (entry.mValue == value)
    {
      entry.mText = text ? text : "";
      return;
    }
  }
  mDisplayTexts.push_back({value, text ? text : ""});
}

const char* IParam::GetDisplayText(double value) const
{
  // Exact comparison: callers pass constrained values so that stepped values match the stored
  // keys.
  for (const auto& entry : mDisplayTexts)
    if (entry.mValue == value)
      return entry.mText.c_str();
  return nullptr;
}

const char* IParam::GetDisplayTextAtIdx(int idx, double* pValue) const
{
  if (idx < 0 || idx >= NDisplayTexts())
    return nullptr;
  if (pValue)
    *pValue = mDisplayTexts[static_cast<size_t>(idx)].mValue;
  return mDisplayTexts[static_cast<size_t>(idx)].mText.c_str();
}

bool IParam::MapDisplayText(const char* text, double* pValue) const
{
  if (!text)
    return false;
  for (const auto& entry : mDisplayTexts)
  {
    // The first entry with this text wins when several share it.
    if (entry.mText == text)
    {
      if (pValue)
        *pValue = entry.mValue;
      return true;
    }
  }
  return false;
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText) const
{
  if (normalized)
    value = FromNormalized(value);
  else
    value = Constrain(value);

  if (withDisplayText)
  {
    if (const char* text = GetDisplayText(value))
    {
      display.Set(text);
      return;
    }
  }

  // Negation follows the text lookup, so display texts are keyed by the stored, un-negated value.
  if (mFlags & kFlagNegateDisplay)
    value = -value;

  double shown = value;
  // Rounds to the shown precision first, so that -0.001 reads "0.00" rather than "-0.00".
  const double scale = std::pow(10.0, mDisplayPrecision);
  shown = std::round(shown * scale) / scale;
  if (shown == 0.0)
    shown = 0.0;

  // Every type other than double prints as a whole number.
  if (mType == kTypeDouble)
    display.SetFormatted(128, GetSignDisplay() ? "%+.*f" : "%.*f", mDisplayPrecision, shown);
  else
    display.SetFormatted(128, GetSignDisplay() ? "%+d" : "%d", static_cast<int>(std::lround(shown)));
}

void IParam::GetDisplayWithLabel(double value, bool normalized, WDL_String& display, bool withDisplayText) const
{
  GetDisplay(value, normalized, display, withDisplayText);
  // Repeats the lookup GetDisplay made, to know whether a text replaced the number and the label
  // must be left off.
  const double shown = normalized ? FromNormalized(value) : Constrain(value);
  const bool showsText = withDisplayText && GetDisplayText(shown) != nullptr;
  if (!showsText && !mLabel.empty())
  {
    display.Append(" ");
    display.Append(mLabel.c_str());
  }
}

int IParam::NumSteps() const
{
  // An on/off switch spans 1 with step 1, giving 1; an int from 0 to 10 gives 10.
  return GetStepped() && mStep > 0.0 ? static_cast<int>(std::lround(GetRange() / mStep)) : 0;
}

double IParam::StringToValue(const char* text) const
{
  double value = 0.0;
  if (MapDisplayText(text, &value))
    return value;
  if (!text)
    return mDefault;
  char* end = nullptr;
  // strtod reads a leading number and ignores the rest, so "-6 dB" reads -6; text with no number
  // gives the default.
  value = std::strtod(text, &end);
  if (end == text)
    return mDefault;
  // Undoes the display negation, so typing the shown number stores the matching value.
  if (mFlags & kFlagNegateDisplay)
    value = -value;
  return Constrain(value);
}

} // namespace iplug
