#pragma once
// The base of every editor control: a rectangle, value slots bound to parameters, hide and disable
// states, a tooltip, a tag and a group, and the virtuals through which the graphics hands it mouse,
// keyboard, menu, text and delegate events. All of it runs on the editor thread.

#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/graphics/IGraphicsTypes.h"
#include "platform/iplug/graphics/IRECT.h"
#include "platform/iplug/graphics/IText.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace iplug {
class IEditorDelegate;
class IParam;

namespace igraphics {

class IGraphics;
class IPopupMenu;

// A value index that means every value slot of the control.
constexpr int kNoValIdx = -1;
// What GetValIdxForPos answers where a position addresses no value slot at all.
constexpr int kNoSlotValIdx = -2;

class IControl
{
public:
  // One slot bound to paramIdx (kNoParameter: an unbound slot).
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  // One slot per entry of params (each may be kNoParameter).
  IControl(const IRECT& bounds, const std::initializer_list<int>& params, IActionFunction actionFunc = nullptr);
  IControl(const IRECT& bounds, IActionFunction actionFunc);
  virtual ~IControl() = default;

  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Events from the graphics, in editor units. [main-thread]
  // The default opens the parameter prompt on a right click.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod) { (void) x; (void) y; (void) mod; }
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
  {
    (void) x; (void) y; (void) dX; (void) dY; (void) mod;
  }
  // The default resets the value under the mouse to its parameter's default.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) { (void) x; (void) y; (void) mod; (void) d; }
  // Called on every move over the control (not only on entering); the default marks the control
  // as under the mouse and redraws it when that changed.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // True when the control used the key. [main-thread]
  virtual bool OnKeyDown(float x, float y, const IKeyPress& key) { (void) x; (void) y; (void) key; return false; }
  // A file or text dropped on the control. [main-thread]
  virtual void OnDrop(const char* str) { (void) str; }
  // The popup this control opened was closed: pSelectedMenu is the (sub)menu that holds the chosen
  // item, with its chosen index set, or null when the popup was dismissed. The default applies a
  // choice from the parameter prompt. [main-thread]
  virtual void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx);
  // The text entry this control opened was confirmed with str. The default parses str as the
  // parameter's value. [main-thread]
  virtual void OnTextEntryCompletion(const char* str, int valIdx);
  // A message from the plug-in (SendControlMsgFromDelegate). [main-thread]
  virtual void OnMsgFromDelegate(int msgTag, int dataSize, const void* pData) { (void) msgTag; (void) dataSize; (void) pData; }
  // The control's rectangle changed, or the editor's size. [main-thread]
  virtual void OnResize() {}
  // The editor's draw scale changed. [main-thread]
  virtual void OnRescale() {}
  // The control was attached to a graphics. [main-thread]
  virtual void OnAttached() {}

  // Paints the control, clipped to its rectangle. [main-thread]
  virtual void Draw(IGraphics& g) = 0;
  virtual bool IsHit(float x, float y) const { return mTargetRECT.Contains(x, y); }

  // Marks the control for redrawing. With triggerAction, the bound parameters of the slot valIdx
  // (kNoValIdx: of every slot) receive the slots' values through the delegate, which informs the
  // host and the plug-in; other controls bound to the same parameters follow; then the action
  // function runs. While the control holds the mouse, a parameter sent here joins the host
  // gesture of the press when the press did not begin it (see GetValIdxForPos).
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  // Marks only part of the control for redrawing (in editor units, clipped to its rectangle): the
  // rest of it still shows what it shows. A SetDirty covers every part.
  void SetDirtyPart(const IRECT& part);
  // Asks that the pixels of area (inside the control's rectangle) move dx editor units along x at
  // the next redraw, before anything dirty is drawn; several asks before a redraw add up. The
  // control marks as dirty parts whatever the move does not bring into place (the strip it
  // uncovers, what else changed) in the places they have after the move. It promises that in
  // area, and in the rest of the pixel rows the area touches, everything under it and all it draws
  // there but what moves looks the same all along x. Where the move cannot be made exactly (its
  // left and right edges or dx not on whole pixels, a prompt open), the whole control is redrawn
  // instead.
  void ScrollPixels(const IRECT& area, float dx);
  virtual void SetClean()
  {
    mDirty = false;
    mDirtyParts.clear();
    mScrollDx = 0.f;
  }
  // Dirty as a whole or in parts.
  virtual bool IsDirty() const { return mDirty || !mDirtyParts.empty(); }
  // Dirty as a whole (SetDirty, or a move that could not be made).
  bool IsWhollyDirty() const { return mDirty; }
  // The parts to redraw while the control is not dirty as a whole.
  const std::vector<IRECT>& GetDirtyParts() const { return mDirtyParts; }
  // The move asked for since the last redraw: its area and how far (0: none).
  const IRECT& GetScrollArea() const { return mScrollArea; }
  float GetScrollDx() const { return mScrollDx; }
  // Whether the control was shown when its area was last drawn: a hidden control's redraw
  // requests matter only while it may still be on the screen.
  bool WasDrawnShown() const { return mDrawnShown; }
  void SetDrawnShown(bool shown) { mDrawnShown = shown; }

  virtual void Hide(bool hide);
  virtual void SetDisabled(bool disable);
  bool IsHidden() const { return mHide; }
  bool IsDisabled() const { return mDisabled; }
  // An opaque control paints every whole pixel of its rectangle with full cover while it is shown
  // and enabled (a display's background, say). What lies under those pixels is then not drawn
  // when only the area of the control is redrawn.
  void SetOpaque(bool opaque) { mOpaque = opaque; }
  bool IsOpaque() const { return mOpaque && !mHide && !mDisabled; }

  // The plug-in changed a bound parameter: take value and redraw, nothing sent back.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  // A value the user typed or chose: take it and send it on when it differs.
  virtual void SetValueFromUserInput(double value, int valIdx = 0);
  // Each bound slot (or the one slot valIdx) to its parameter's default, sent on.
  virtual void SetValueToDefault(int valIdx = kNoValIdx);
  // The slot the mouse position addresses (kNoValIdx: all of them; kNoSlotValIdx: none). A press
  // begins the host gesture of this slot's parameter only; the default addresses every slot of a
  // control with several. A control whose slots a press changes separately answers the one its
  // press at (x, y) edits, and reports each change with SetDirty(true, slot): the host then hears
  // exactly the parameters that changed, each inside one gesture that ends at the release.
  virtual int GetValIdxForPos(float x, float y) const { (void) x; (void) y; return NVals() > 1 ? kNoValIdx : 0; }

  // Value slots: normalised values 0..1.
  int NVals() const { return static_cast<int>(mVals.size()); }
  void SetNVals(int n);
  double GetValue(int valIdx = 0) const;
  void SetValue(double value, int valIdx = 0);
  int GetParamIdx(int valIdx = 0) const;
  // Binds a slot; once attached, the slot takes the parameter's current value.
  void SetParamIdx(int paramIdx, int valIdx = 0);
  // True when any slot is bound to paramIdx; the slot index in *pValIdx.
  bool LinkedToParam(int paramIdx, int* pValIdx = nullptr) const;
  // The parameter of a slot, null when unbound or not attached.
  const IParam* GetParam(int valIdx = 0) const;

  // Opens the prompt for the slot's parameter over the control (or over bounds): a menu of its
  // display texts, or a text entry. Nothing while prompting is disabled.
  void PromptUserInput(int valIdx = 0);
  void PromptUserInput(const IRECT& bounds, int valIdx = 0);
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  bool GetPromptDisabled() const { return mDisablePrompt; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; OnResize(); SetDirty(false); }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }
  void SetTargetAndDrawRECTs(const IRECT& bounds) { mRECT = mTargetRECT = bounds; OnResize(); SetDirty(false); }

  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetMouseDblAsSingleClick(bool single) { mDblAsSingleClick = single; }
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  void SetTooltip(const char* str) { mTooltip = str ? str : ""; }
  // Null when the control has no tooltip.
  const char* GetTooltip() const { return mTooltip.empty() ? nullptr : mTooltip.c_str(); }

  int GetTag() const { return mTag; }
  const char* GetGroup() const { return mGroup.c_str(); }
  void SetGroup(const char* group) { mGroup = group ? group : ""; }

  const IText& GetText() const { return mText; }
  virtual void SetText(const IText& text) { mText = text; }
  const IBlend* GetBlend() const { return &mBlend; }
  void SetBlend(const IBlend& blend) { mBlend = blend; }

  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }
  IActionFunction GetActionFunction() const { return mActionFunc; }

  // The graphics and delegate the control is attached to (null before attaching).
  IGraphics* GetUI() const { return mGraphics; }
  IEditorDelegate* GetDelegate() const;

protected:
  friend class IGraphics;

  struct ValueSlot
  {
    int paramIdx = kNoParameter;
    double value = 0.0;
  };

  IRECT mRECT;
  IRECT mTargetRECT;
  IText mText;
  IBlend mBlend;
  std::vector<ValueSlot> mVals;
  IActionFunction mActionFunc;
  std::string mTooltip;
  std::string mGroup;
  int mTag = kNoTag;
  bool mDirty = true;
  std::vector<IRECT> mDirtyParts;
  IRECT mScrollArea;
  float mScrollDx = 0.f;
  bool mDrawnShown = false;
  bool mHide = false;
  bool mDisabled = false;
  bool mIgnoreMouse = false;
  bool mOpaque = false;
  bool mDblAsSingleClick = false;
  bool mMouseIsOver = false;
  bool mDisablePrompt = true;
  IGraphics* mGraphics = nullptr;
};

} // namespace igraphics
} // namespace iplug
