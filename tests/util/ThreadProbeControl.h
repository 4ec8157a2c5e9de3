#pragma once
// A control that records what the plug-in sends it (parameter values, messages) and on which
// thread each arrived, so that a test can show that nothing reaches a control off the editor
// thread. It draws nothing.

#include "platform/iplug/graphics/IControl.h"

#include <thread>
#include <vector>

namespace testutil
{

class ThreadProbeControl : public iplug::igraphics::IControl
{
public:
  explicit ThreadProbeControl(int paramIdx = iplug::kNoParameter,
                              const iplug::igraphics::IRECT& bounds = iplug::igraphics::IRECT(0.f, 0.f, 1.f, 1.f))
  : IControl(bounds, paramIdx)
  {
  }

  void SetValueFromDelegate(double value, int valIdx = 0) override
  {
    mValues.push_back(value);
    mThreads.push_back(std::this_thread::get_id());
    IControl::SetValueFromDelegate(value, valIdx);
  }
  void OnMsgFromDelegate(int msgTag, int dataSize, const void* pData) override
  {
    (void) pData;
    mMessages.push_back({msgTag, dataSize});
    mThreads.push_back(std::this_thread::get_id());
  }
  void Draw(iplug::igraphics::IGraphics& g) override { (void) g; }

  // True when everything arrived on the thread.
  bool AllOn(std::thread::id thread) const
  {
    for (const std::thread::id& id : mThreads)
      if (id != thread)
        return false;
    return true;
  }

  struct Message
  {
    int msgTag;
    int dataSize;
  };
  std::vector<double> mValues;
  std::vector<Message> mMessages;
  std::vector<std::thread::id> mThreads;
};

} // namespace testutil
