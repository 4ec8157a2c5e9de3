#pragma once
// The plug-in compatibility class: tells hosts that the audio module replaces the VST2 build of
// Sheercut, so that projects saved with the VST2 build open with the VST3 build.

#include "platform/vst3/VST3Extensions.h"

#include <base/source/fobject.h>

class IPlugVST3_Compatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility
{
public:
  // The factory's create function for this class; context is ignored. [any-thread]
  static Steinberg::FUnknown* createInstance(void* context);

  // [main-thread] writes the compatibility JSON in one write; the stream's write result.
  Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override;

  OBJ_METHODS(IPlugVST3_Compatibility, Steinberg::FObject)
  DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPluginCompatibility)
  END_DEFINE_INTERFACES(Steinberg::FObject)
  REFCOUNT_METHODS(Steinberg::FObject)
};
