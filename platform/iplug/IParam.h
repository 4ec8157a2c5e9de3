#pragma once
// One host-visible parameter: its range, step, shape, flags, group and how its value reads as text.
// The value itself is atomic: the audio thread reads it while the host or the editor writes it.

#include "platform/iplug/WDL_String.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace iplug {

class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 0x1, // the host must not record or play automation of it
    kFlagStepped = 0x2,        // values snap to whole steps
    kFlagNegateDisplay = 0x4,  // shown with the opposite sign
    kFlagSignDisplay = 0x8,    // shown with a leading "+" for positive values
    kFlagMeta = 0x10           // changes other parameters
  };

  // Maps between normalised [0, 1] and the plain range.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  // Equal travel for equal change.
  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  // value = min + range * normalized^exponent: an exponent above 1 spends most of the travel on
  // the low end of the range.
  struct ShapePowCurve : Shape
  {
    explicit ShapePowCurve(double exponent) : mExponent(exponent) {}
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapePowCurve>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
    double mExponent;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitBool(const char* name, bool defaultValue, const char* label = "", int flags = 0,
                const char* group = "", const char* offText = "off", const char* onText = "on");
  void InitEnum(const char* name, int defaultValue, int nEnums, const char* label = "", int flags = 0,
                const char* group = "");
  void InitInt(const char* name, int defaultValue, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  void InitDouble(const char* name, double defaultValue, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear());

  // Rounds a stepped value to its step, clamps it to the range and stores it.
  void Set(double value);
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }
  double GetNormalized() const { return ToNormalized(Value()); }

  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;
  // The plain value of a normalised value that a host sends, which may have passed through single
  // precision on its way (VST2 always, many VST3 hosts): a step whose normalised value lies within
  // single-precision rounding of it is that step exactly, so a host that shows or stores the value
  // gets 0 dB rather than 3.6e-7 dB.
  double FromHostNormalized(double normalized) const;
  // How far single precision may move a normalised value below 1: a float carries at least 24
  // significant bits, so it is off by at most 2^-25; values this close are the same to a host.
  static constexpr double kHostNormalizedError = 1.0 / (1 << 24);
  // The value a stepped parameter would snap to, clamped to the range.
  double Constrain(double value) const;

  // A text shown in place of the number for one exact value ("Off", "Dry", ...).
  void SetDisplayText(double value, const char* text);
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  const char* GetDisplayText(double value) const; // null when the value has none
  const char* GetDisplayTextAtIdx(int idx, double* pValue = nullptr) const;
  bool MapDisplayText(const char* text, double* pValue) const;

  // The value as the host and the editor show it: its display text, or the number with the
  // precision its step needs.
  void GetDisplay(WDL_String& display, bool withDisplayText = true) const
  {
    GetDisplay(Value(), false, display, withDisplayText);
  }
  void GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText = true) const;
  // As GetDisplay, followed by a blank and the unit label when a number is shown.
  void GetDisplayWithLabel(WDL_String& display, bool withDisplayText = true) const
  {
    GetDisplayWithLabel(Value(), false, display, withDisplayText);
  }
  void GetDisplayWithLabel(double value, bool normalized, WDL_String& display, bool withDisplayText = true) const;
  // Steps between minimum and maximum for a stepped parameter (an on/off switch has 1); 0 for a
  // continuous one.
  int NumSteps() const;
  // Reads a text typed by the user or sent by the host: a display text or a number.
  double StringToValue(const char* text) const;

  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  const char* GetGroup() const { return mGroup.c_str(); }
  EParamType Type() const { return mType; }
  int GetFlags() const { return mFlags; }
  bool GetCanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetSignDisplay() const { return (mFlags & kFlagSignDisplay) != 0; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  const Shape& GetShape() const { return *mShape; }

private:
  struct DisplayText
  {
    double mValue;
    std::string mText;
  };

  void Init(EParamType type, const char* name, double defaultValue, double minVal, double maxVal,
            double step, const char* label, int flags, const char* group, const Shape& shape);

  EParamType mType = kTypeNone;
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  int mFlags = 0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  std::unique_ptr<Shape> mShape;
  std::vector<DisplayText> mDisplayTexts;
  std::atomic<double> mValue{0.0};
};

} // namespace iplug
