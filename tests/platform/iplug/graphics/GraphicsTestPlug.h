/*
 * Gives the graphics tests a headless plug-in whose editor is built on demand and whose parameter
 * and host notices are logged in arrival order, plus a control that logs each input callback,
 * dirty request and draw it receives. GraphicsTestPlug appends each UI-sourced parameter change
 * and each begin or end notice to mEvents, and ChangedParams filters that log by kind.
 * RecordingControl keeps the same kind of record per control in mLog, mDirtyCalls and its
 * counters. Tests attach RecordingControls to the editor the plug-in makes, send it events, then
 * read both logs to see what reached whom.
 */
#pragma once
// A small headless plug-in with an editor for the graphics tests: four parameters, a record of
// every change the plug-in and the host heard, and a make-graphics function.

#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <string>
#include <vector>

namespace graphicstest {

using namespace iplug;
using namespace iplug::igraphics;

enum ETestParams
{
  kGain = 0,   // 0..10, default 5
  kMode,       // enum "Soft", "Hard", "Wild", default 0
  kSwitch,     // bool, default off
  kFreq,       // 20..20000, default 1000
  kNumTestParams
};

// Sizes the plug-in for the four ETestParams, one preset and the channel string "2-2" (two inputs,
// two outputs); the constructor hands it straight to the base class.
inline Config TestConfig()
{
  Config config;
  config.nParams = kNumTestParams;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "GraphicsTest";
  return config;
}

class GraphicsTestPlug : public IPlugHeadless
{
public:
  struct Event
  {
    std::string what; // "change", "begin", "end"
    int paramIdx;
    double value; // the parameter's plain value when the plug-in heard of it
  };

  // Each ETestParams index is initialised here; kMode is an enum of three entries whose display
  // texts are set one by one. The graphics factory captures this and scale, so every call builds a
  // new 960 by 720 editor at that draw scale; RenderTest reopens the plug-in at other scales
  // through this argument.
  explicit GraphicsTestPlug(float scale = 1.f) : IPlugHeadless(InstanceInfo{}, TestConfig())
  {
    GetParam(kGain)->InitDouble("Gain", 5.0, 0.0, 10.0, 0.1, "dB");
    GetParam(kMode)->InitEnum("Mode", 0, 3);
    GetParam(kMode)->SetDisplayText(0, "Soft");
    GetParam(kMode)->SetDisplayText(1, "Hard");
    GetParam(kMode)->SetDisplayText(2, "Wild");
    GetParam(kSwitch)->InitBool("Switch", false);
    GetParam(kFreq)->InitDouble("Freq", 1000.0, 20.0, 20000.0, 1.0, "Hz");
    mMakeGraphicsFunc = [this, scale]() { return new IGraphics(*this, 960, 720, scale); };
  }

  // Only changes whose source is kUI are logged, so changes from other sources leave mEvents
  // alone. The value is read after the change has been applied, and a missing parameter logs 0.0.
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    (void) sampleOffset;
    if (source == kUI)
      mEvents.push_back({"change", paramIdx, GetParam(paramIdx) ? GetParam(paramIdx)->Value() : 0.0});
  }
  // Begin and end notices log 0.0 as their value, so only the what field tells them apart from
  // changes.
  void BeginInformHostOfParamChange(int paramIdx) override { mEvents.push_back({"begin", paramIdx, 0.0}); }
  void EndInformHostOfParamChange(int paramIdx) override { mEvents.push_back({"end", paramIdx, 0.0}); }
  // Stores the editor's control count at the moment it opens, or -1 if no editor exists then; the
  // -2 default below means OnUIOpen never ran.
  void OnUIOpen() override { mUIOpenedWithControls = GetUI() ? GetUI()->NControls() : -1; }
  void OnUIClose() override { ++mUICloses; }

  // Returns indices in logged order, duplicates included; pass "begin" or "end" to list those
  // notices instead of changes.
  std::vector<int> ChangedParams(const char* what = "change") const
  {
    std::vector<int> out;
    for (const Event& e : mEvents)
      if (e.what == what)
        out.push_back(e.paramIdx);
    return out;
  }

  std::vector<Event> mEvents;
  int mUIOpenedWithControls = -2;
  int mUICloses = 0;
};

// A control that records what reached it and fills its rectangle.
class RecordingControl : public IControl
{
public:
  // Default colour red and no parameter; Draw fills the bounds with this colour, so pixel tests
  // can tell whether the control was painted.
  explicit RecordingControl(const IRECT& bounds, int paramIdx = kNoParameter, const IColor& color = COLOR_RED)
  : IControl(bounds, paramIdx), mColor(color)
  {
  }
  RecordingControl(const IRECT& bounds, const std::initializer_list<int>& params) : IControl(bounds, params) {}

  void OnMouseDown(float x, float y, const IMouseMod& mod) override { mLog.push_back("down"); mLastX = x; mLastY = y; (void) mod; }
  void OnMouseUp(float x, float y, const IMouseMod& mod) override { mLog.push_back("up"); mLastX = x; mLastY = y; (void) mod; }
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override
  {
    mLog.push_back("drag");
    mLastX = x; mLastY = y; (void) dX; (void) dY; (void) mod;
  }
  // Double click, mouse over and mouse out are logged and then passed on to IControl, so its own
  // handling still runs; down, up, drag and wheel only log.
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { mLog.push_back("dbl"); IControl::OnMouseDblClick(x, y, mod); }
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override { mLog.push_back("wheel"); (void) x; (void) y; (void) mod; (void) d; }
  void OnMouseOver(float x, float y, const IMouseMod& mod) override { mLog.push_back("over"); IControl::OnMouseOver(x, y, mod); }
  void OnMouseOut() override { mLog.push_back("out"); IControl::OnMouseOut(); }
  // Logs tag and size as "msg<tag>:<size>"; the payload is never read.
  void OnMsgFromDelegate(int msgTag, int dataSize, const void* pData) override
  {
    mLog.push_back("msg" + std::to_string(msgTag) + ":" + std::to_string(dataSize));
    (void) pData;
  }
  void OnRescale() override { ++mRescales; }
  void OnDrop(const char* str) override { mLog.push_back(std::string("drop:") + str); }
  // Returns true for every key, reporting it handled; a key with empty text logs just "key:".
  bool OnKeyDown(float x, float y, const IKeyPress& key) override
  {
    (void) x; (void) y;
    mLog.push_back(std::string("key:") + key.utf8);
    return true;
  }
  // Records each request before forwarding it, so tests can check the triggerAction and valIdx
  // arguments that were used.
  void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx) override
  {
    mDirtyCalls.push_back({triggerAction, valIdx});
    IControl::SetDirty(triggerAction, valIdx);
  }
  // Draws with the control's own blend, so disabled or faded states show in the pixels; mDraws
  // counts how often this control was asked to draw.
  void Draw(IGraphics& g) override
  {
    ++mDraws;
    g.FillRect(mColor, mRECT, &mBlend);
  }

  struct DirtyCall
  {
    bool triggerAction;
    int valIdx;
  };
  IColor mColor;
  std::vector<std::string> mLog;
  std::vector<DirtyCall> mDirtyCalls;
  // Stay -1 until a down, up or drag arrives; the wheel and other handlers leave them untouched.
  float mLastX = -1.f, mLastY = -1.f;
  int mRescales = 0;
  int mDraws = 0;
};

} // namespace graphicstest
