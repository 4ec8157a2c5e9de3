#pragma once
// The editor benchmarks' baseline: a plug-in whose editor has Sheercut's size and no controls of its
// own, drawn by Graphics (the headless back buffer or the X11 window).

#include "platform/iplug/IPlugHeadless.h"

template <class Graphics>
class EmptyEditorPlug : public iplug::IPlugHeadless
{
public:
  explicit EmptyEditorPlug(float scale) : iplug::IPlugHeadless(iplug::InstanceInfo{}, MakeConfig())
  {
    mMakeGraphicsFunc = [this, scale]() { return new Graphics(*this, 960, 720, scale); };
  }

private:
  static iplug::Config MakeConfig()
  {
    iplug::Config config;
    config.nParams = 1;
    config.channelIOStr = "2-2";
    config.pluginName = "Empty";
    return config;
  }
};
