#pragma once
// A tiny plug-in with an editor, built as a CLAP, a VST3 and a VST2 module on the format wrappers
// (EDITOR_PROBE_CLAP, EDITOR_PROBE_VST3, EDITOR_PROBE_VST2): the demo's gain knob and on/off
// switch on a dark panel. The host tool opens its editor in the editor tests; its audio passes
// through unchanged.

#include "platform/iplug/x11/DemoPlug.h"

#if defined(EDITOR_PROBE_CLAP)
#include "platform/iplug/wrappers/clap/IPlugCLAP.h"
using EditorProbeBase = iplug::IPlugCLAP;
using EditorProbeInstanceInfo = iplug::CLAPInstanceInfo;
#elif defined(EDITOR_PROBE_VST3)
#include "platform/iplug/wrappers/vst3/IPlugVST3.h"
using EditorProbeBase = iplug::IPlugVST3;
using EditorProbeInstanceInfo = iplug::VST3InstanceInfo;
#elif defined(EDITOR_PROBE_VST2)
#include "platform/iplug/wrappers/vst2/IPlugVST2.h"
using EditorProbeBase = iplug::IPlugVST2;
using EditorProbeInstanceInfo = iplug::VST2InstanceInfo;
#else
#error "the editor probe is built for one format"
#endif

namespace editorprobe {

constexpr const char* kProbeName = "EditorProbe";

class EditorProbe final : public EditorProbeBase
{
public:
  EditorProbe(const EditorProbeInstanceInfo& info, const iplug::Config& config) : EditorProbeBase(info, config)
  {
    x11demo::InitDemoParams(*this);
    mMakeGraphicsFunc = [this]() {
      return new iplug::igraphics::IGraphicsLinux(*this, x11demo::kEditorW, x11demo::kEditorH, 1.f);
    };
    mLayoutFunc = [](iplug::igraphics::IGraphics* pGraphics) { x11demo::DemoPlug::Layout(*pGraphics); };
  }

  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override
  {
    for (int c = 0; c < 2; ++c)
    {
      for (int s = 0; s < nFrames; ++s)
        outputs[c][s] = inputs[c][s];
    }
  }
};

// The configuration every format's probe starts from; the entries add their identifiers.
inline iplug::Config ProbeConfig()
{
  iplug::Config config = x11demo::DemoConfig();
  config.pluginName = kProbeName;
  config.plugHasUI = true;
  config.plugWidth = x11demo::kEditorW;
  config.plugHeight = x11demo::kEditorH;
  return config;
}

} // namespace editorprobe
