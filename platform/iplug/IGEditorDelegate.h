#pragma once
// The editor delegate of a plug-in with a drawn editor: it holds the functions that create the
// graphics and lay out the controls, owns the graphics while the editor is open, and carries
// values and messages from the plug-in to the controls.

#include "platform/iplug/IEditorDelegate.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace iplug {
namespace igraphics {
class IGraphics;
}

// How a host may size the editor: in scale mode its base size at a draw scale within the limits
// (the aspect kept), in size mode any base size.
struct EditorSizeLimits
{
  int baseWidth = 0;
  int baseHeight = 0;
  float minScale = 1.f;
  float maxScale = 1.f;
  bool scaleMode = true;

  // In scale mode, the size in pixels the editor takes when the host offers w x h: the base size
  // at the largest scale within the limits that fits.
  void FitScaled(int& w, int& h) const
  {
    const float baseW = static_cast<float>(baseWidth);
    const float baseH = static_cast<float>(baseHeight);
    const float fit = std::min(static_cast<float>(w) / baseW, static_cast<float>(h) / baseH);
    const float scale = std::clamp(fit, minScale, std::max(minScale, maxScale));
    w = std::max(1, static_cast<int>(std::lround(baseW * scale)));
    h = std::max(1, static_cast<int>(std::lround(baseH * scale)));
  }
};

// What the delegate asks of its graphics. The graphics fills it in when it is made for a
// delegate, so this layer reaches the editor without linking the drawing code.
struct IGraphicsLink
{
  void (*destroy)(igraphics::IGraphics* pGraphics);
  void* (*openWindow)(igraphics::IGraphics* pGraphics, void* pParent);
  void (*closeWindow)(igraphics::IGraphics* pGraphics);
  void (*paramValue)(igraphics::IGraphics* pGraphics, int paramIdx, double normalizedValue);
  void (*controlValue)(igraphics::IGraphics* pGraphics, int ctrlTag, double normalizedValue);
  void (*controlMsg)(igraphics::IGraphics* pGraphics, int ctrlTag, int msgTag, int dataSize, const void* pData);
  int (*eventFD)(const igraphics::IGraphics* pGraphics);
  void (*processEvents)(igraphics::IGraphics* pGraphics);
  void (*timerTick)(igraphics::IGraphics* pGraphics);
  void (*windowSize)(const igraphics::IGraphics* pGraphics, int& w, int& h);
  void (*sizeFromHost)(igraphics::IGraphics* pGraphics, int w, int h);
  void (*scaleFromHost)(igraphics::IGraphics* pGraphics, float scale);
  void (*sizeLimits)(const igraphics::IGraphics* pGraphics, EditorSizeLimits& limits);
};

class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<igraphics::IGraphics*()>;
  using LayoutFunc = std::function<void(igraphics::IGraphics*)>;

  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}
  ~IGEditorDelegate() override;

  // The editor's graphics, or null while no editor exists.
  igraphics::IGraphics* GetUI() const { return mGraphics; }
  bool HasUI() const { return mGraphics != nullptr; }

  // The host opens the editor: the graphics is made with the make-graphics function (unless it
  // exists), its window opened inside pParent, the layout function run, then OnUIOpen. Returns the
  // window (null when there is none, as headless). [main-thread]
  void* OpenWindow(void* pParent);
  // The host opens the editor in its window pParent (the format wrappers' call): as OpenWindow,
  // but when no window opens (no display, a parent that does not exist) the editor is closed again,
  // so that OnUIClose answers OnUIOpen and a later open starts afresh. Null then. [main-thread]
  void* OpenWindowInHost(void* pParent);
  // The host closes the editor: OnUIClose, then the graphics and every control are deleted.
  // [main-thread]
  void CloseWindow();
  // Makes the graphics unless it exists. [main-thread]
  void CreateGraphics();

  // What the format wrappers call for the host's editor. [main-thread]
  // True when the plug-in has an editor to offer (a make-graphics function).
  bool HasEditor() const { return static_cast<bool>(mMakeGraphicsFunc); }
  // True from an OpenWindow that gave a window until CloseWindow.
  bool IsEditorOpen() const { return mWindowOpen; }
  // The editor's size in pixels (the graphics is made when it does not exist yet); false
  // without an editor.
  bool GetEditorSize(int& w, int& h);
  // The window's event descriptor, to watch for readability (-1 when there is none).
  int GetEditorEventFD() const;
  // The descriptor became readable: the window handles its events.
  void ProcessEditorEvents();
  // The editor's part of the 20 ms timer (IPlugAPIBase::OnTimer calls it after the idle task).
  void OnEditorTimer();
  // The host sized the editor in pixels, or set its content scale.
  void SetEditorSizeFromHost(int w, int h);
  void SetEditorScaleFromHost(float scale);
  // How the host may size the editor (the graphics is made when it does not exist yet); false
  // without an editor.
  bool GetEditorSizeLimits(EditorSizeLimits& limits);
  // Runs the layout function on the graphics. [main-thread]
  virtual void LayoutUI(igraphics::IGraphics* pGraphics);

  // Plug-in to editor: every control bound to the parameter takes the value. [main-thread]
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  // Plug-in to editor: the control with ctrlTag gets the message. [main-thread]
  void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* pData) override;
  // Plug-in to editor: the control with ctrlTag takes a normalised value. [main-thread]
  void SendControlValueFromDelegate(int ctrlTag, double normalizedValue);

  // The editor changed its size in pixels; a format wrapper resizes the host's window when
  // needsPlatformResize. [main-thread]
  virtual bool EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize)
  {
    (void) viewWidth;
    (void) viewHeight;
    (void) needsPlatformResize;
    return false;
  }

  // Called by the graphics' constructor. [main-thread]
  void SetGraphicsLink(const IGraphicsLink* pLink) { mGraphicsLink = pLink; }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

protected:
  igraphics::IGraphics* mGraphics = nullptr;
  const IGraphicsLink* mGraphicsLink = nullptr;
  bool mWindowOpen = false;
};

} // namespace iplug
