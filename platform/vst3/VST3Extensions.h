#pragma once
// The VST3 interfaces, from the SDK headers used in place, and the interfaces that SDK release
// does not declare, in our own words with their registered identifiers and vtable layouts.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

namespace Steinberg {

// The class category of a plug-in compatibility class.
#define kPluginCompatibilityClass "Plugin Compatibility Class"

// Asked by hosts of a "Plugin Compatibility Class" object: which classes of other formats or
// earlier releases an audio module replaces, as a JSON text written to the stream.
class IPluginCompatibility : public FUnknown
{
public:
  virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

  static const FUID iid;
};

DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)

} // namespace Steinberg

namespace Presonus {

// PreSonus' extension: the host asks for the gain reduction the plug-in currently applies, to
// show it in its own meters.
class IGainReductionInfo : public Steinberg::FUnknown
{
public:
  // Gain reduction in dB (0 for none).
  virtual double PLUGIN_API getGainReductionValueInDb() = 0;

  static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IGainReductionInfo, 0x8E3C292C, 0x95924F9D, 0xB2590B1E, 0x100E4198)

} // namespace Presonus
