/*
 * Keeps an editor's control list and routes host, mouse, key and drop events to its controls. The
 * delegate reaches the editor only through the static sDelegateLink table, which the constructor
 * registers. Mouse down or double click captures one control and opens host gestures for its
 * parameters; mouse up ends them. Hit tests try an open message box or popup menu first, then an
 * open text entry, then the corner resizer, then the list from the last control back. Resize keeps
 * base size, editor scale and content scale together, with the draw scale derived from them. The
 * prompts and resizer live outside the list and are handled separately.
 */
#include "platform/iplug/graphics/IGraphics.h"

#include "platform/iplug/IGEditorDelegate.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPanelControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iplug {
namespace igraphics {

// Each entry forwards to a member, so the delegate needs only an IGraphics pointer and this table;
// the first entry deletes the editor.
const IGraphicsLink IGraphics::sDelegateLink = {
  [](IGraphics* p) { delete p; },
  [](IGraphics* p, void* pParent) { return p->OpenWindow(pParent); },
  [](IGraphics* p) { p->CloseWindow(); },
  [](IGraphics* p, int paramIdx, double value) { p->OnParamValueFromDelegate(paramIdx, value); },
  [](IGraphics* p, int ctrlTag, double value) { p->OnControlValueFromDelegate(ctrlTag, value); },
  [](IGraphics* p, int ctrlTag, int msgTag, int dataSize, const void* pData) {
    p->OnControlMsgFromDelegate(ctrlTag, msgTag, dataSize, pData);
  },
  [](const IGraphics* p) { return p->GetEventFD(); },
  [](IGraphics* p) { p->ProcessEvents(); },
  [](IGraphics* p) { p->OnTimerTick(); },
  [](const IGraphics* p, int& w, int& h) {
    // Window size is base size times draw scale, rounded.
    w = p->WindowWidth();
    h = p->WindowHeight();
  },
  [](IGraphics* p, int w, int h) { p->SetSizeFromHost(w, h); },
  [](IGraphics* p, float scale) { p->SetContentScale(scale); },
  [](const IGraphics* p, EditorSizeLimits& limits) {
    // In pixels per unit, as a host sizes the window.
    limits.baseWidth = p->Width();
    limits.baseHeight = p->Height();
    // Scale limits are given in pixels per unit, matching the draw scale Resize computes. Example:
    // minimum 0.5 with content scale 2 gives 1.0.
    limits.minScale = p->GetMinScale() * p->GetContentScale();
    limits.maxScale = p->GetMaxScale() * p->GetContentScale();
    limits.scaleMode = p->GetResizerMode() == EUIResizerMode::Scale;
  },
};

// Width and height are at least 1, and a non-positive scale becomes 1.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, float scale)
: mDelegate(dlg)
, mWidth(std::max(1, w))
, mHeight(std::max(1, h))
, mDrawScale(scale > 0.f ? scale : 1.f)
, mPrompts(std::make_unique<IHeadlessPrompts>())
{
  CreateBackBuffer();
  // The link is registered only after the size, scale and back buffer are set up.
  mDelegate.SetGraphicsLink(&sDelegateLink);
}

IGraphics::~IGraphics()
{
  // An editor closed during a press leaves no host gesture open.
  EndGestures();
  // Pointers into the list are cleared before the controls are destroyed below.
  mMouseCapture = nullptr;
  mMouseOver = nullptr;
  // Prompts refer to the controls that opened them: close them before the controls go.
  mMessageBoxControl.reset();
  mPopupControl.reset();
  mTextEntryControl.reset();
  mCornerResizer.reset();
  mControls.clear();
  mControlsByTagStale = true;
  // The back buffer is released last, after everything that might draw.
  mSVGCache.clear();
  ReleaseBackBuffer();
}

// Example: base width 400 at draw scale 1.5 gives 600 pixels.
int IGraphics::WindowWidth() const { return static_cast<int>(std::lround(static_cast<float>(mWidth) * mDrawScale)); }
int IGraphics::WindowHeight() const { return static_cast<int>(std::lround(static_cast<float>(mHeight) * mDrawScale)); }

void IGraphics::SetSizeFromHost(int w, int h)
{
  // Non-positive host sizes are ignored.
  if (w <= 0 || h <= 0)
    return;
  if (GetResizerMode() == EUIResizerMode::Scale)
  {
    // Scale mode keeps the base size and fits it with the smaller ratio. Example: a 400 by 300
    // base in an 800 by 900 window gives min(2, 3) = 2; with content scale 2 the editor scale
    // becomes 1.
    const float pixelsPerUnit = std::min(static_cast<float>(w) / static_cast<float>(Width()),
                                         static_cast<float>(h) / static_cast<float>(Height()));
    // false: the host set this size, so nothing is sent back to it.
    Resize(Width(), Height(), pixelsPerUnit / mContentScale, false);
  }
  else
  {
    const float scale = GetDrawScale();
    // Size mode keeps the scale and turns host pixels into base units. Example: 900 pixels at draw
    // scale 1.5 gives 600, truncated and at least 1.
    Resize(std::max(1, static_cast<int>(static_cast<float>(w) / scale)),
           std::max(1, static_cast<int>(static_cast<float>(h) / scale)), GetEditorScale(), false);
  }
}

void IGraphics::SetContentScale(float scale)
{
  // Rejects non-positive, NaN, infinite or unchanged scales.
  if (!(scale > 0.f) || !std::isfinite(scale) || scale == mContentScale)
    return;
  const float editorScale = GetEditorScale();
  mContentScale = scale;
  // The draw scale still holds the old pixels per unit: the resize keeps the editor's own scale and
  // brings the pixels to the new content scale.
  Resize(Width(), Height(), editorScale, false);
}

void IGraphics::SetScaleConstraints(float lo, float hi)
{
  // Requires 0 < lo <= hi; NaN fails both tests and leaves the limits unchanged.
  if (!(lo > 0.f) || !(hi >= lo))
    return;
  mMinScale = lo;
  mMaxScale = hi;
}

void IGraphics::Resize(int w, int h, float scale, bool needsPlatformResize)
{
  w = std::max(1, w);
  h = std::max(1, h);
  // A non-positive or NaN scale keeps the current editor scale.
  if (!(scale > 0.f))
    scale = GetEditorScale();
  // Only the editor scale is clamped, before the content scale multiplies it. Example: 3 with a
  // maximum of 2 and content scale 1.5 gives 3.0.
  const float drawScale = std::clamp(scale, mMinScale, mMaxScale) * mContentScale;
  const bool sizeChanged = w != mWidth || h != mHeight;
  const bool scaleChanged = drawScale != mDrawScale;
  // With nothing changed there is no buffer rebuild, layout or redraw.
  if (!sizeChanged && !scaleChanged)
    return;

  mWidth = w;
  mHeight = h;
  mDrawScale = drawScale;
  CreateBackBuffer();

  // Only resizes started by the UI tell the delegate; the host paths pass false.
  if (needsPlatformResize)
    mDelegate.EditorResizeFromUI(WindowWidth(), WindowHeight(), needsPlatformResize);

  // Layout runs only when the base size changed and the resizer was attached with layoutOnResize.
  if (sizeChanged && mLayoutOnResize)
    mDelegate.LayoutUI(this);
  if (scaleChanged)
    for (auto& p : mControls)
      p->OnRescale();
  // The grip and popup are outside mControls, so they get their resize calls here.
  if (mCornerResizer)
  {
    mCornerResizer->OnResize();
    if (scaleChanged)
      mCornerResizer->OnRescale();
  }
  if (mPopupControl)
    mPopupControl->OnResize();
  SetAllControlsDirty();
}

IControl* IGraphics::AttachControl(IControl* pControl, int ctrlTag, const char* group)
{
  if (!pControl)
    return nullptr;
  // Set first, so the calls below can reach the editor through GetUI.
  pControl->mGraphics = this;
  pControl->mTag = ctrlTag;
  pControl->SetGroup(group);
  // The list takes ownership, and the tag cache is rebuilt on the next lookup.
  mControls.emplace_back(pControl);
  mControlsByTagStale = true;
  // Each value bound to a parameter starts at that parameter's normalized value.
  for (int i = 0; i < pControl->NVals(); ++i)
    if (const IParam* pParam = pControl->GetParam(i))
      pControl->SetValue(pParam->GetNormalized(), i);
  pControl->OnResize();
  pControl->OnAttached();
  pControl->SetDirty(false);
  return pControl;
}

void IGraphics::AttachPanelBackground(const IPattern& pattern)
{
  IControl* pBG = new IPanelControl(GetBounds(), pattern);
  // The background never takes mouse events, so clicks pass to controls beneath it.
  pBG->SetIgnoreMouse(true);
  AttachControl(pBG);
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* pControl, EUIResizerMode sizeMode, bool layoutOnResize)
{
  if (!pControl)
    return;
  // Replacing a grip that is being dragged: the capture and host gestures are dropped before reset
  // deletes the old grip.
  if (mMouseCapture == mCornerResizer.get())
  {
    mMouseCapture = nullptr;
    EndGestures();
  }
  ReleaseMouseOver(mCornerResizer.get());
  mCornerResizer.reset(pControl);
  mResizerMode = sizeMode;
  mLayoutOnResize = layoutOnResize;
  pControl->mGraphics = this;
  pControl->OnAttached();
  pControl->OnResize();
  pControl->OnRescale();
  pControl->SetDirty(false);
}

void IGraphics::AttachCornerResizer(EUIResizerMode sizeMode, bool layoutOnResize)
{
  // The default grip is a 20-unit square in the editor's corner.
  AttachCornerResizer(new ICornerResizerControl(GetBounds(), 20.f), sizeMode, layoutOnResize);
}

void IGraphics::AttachPopupMenuControl(const IText& text, const IRECT& bounds)
{
  // Replaces any earlier popup control.
  mPopupControl = std::make_unique<IPopupMenuControl>(text, bounds);
  mPopupControl->mGraphics = this;
  mPopupControl->OnAttached();
}

void IGraphics::AttachTextEntryControl()
{
  mTextEntryControl = std::make_unique<ITextEntryControl>();
  mTextEntryControl->mGraphics = this;
  mTextEntryControl->OnAttached();
}

void IGraphics::RemoveControl(IControl* pControl)
{
  const int idx = GetControlIdx(pControl);
  if (idx < 0)
    return;
  // Every reference the editor keeps to the control is cleared before erase destroys it.
  if (mMouseCapture == pControl)
    mMouseCapture = nullptr;
  if (mGestureOwner == pControl)
    EndGestures();
  if (mMouseOver == pControl)
    mMouseOver = nullptr;
  // Open prompts forget the control so they never call back into it.
  if (mPopupControl)
    mPopupControl->ForgetCaller(pControl);
  if (mTextEntryControl)
    mTextEntryControl->ForgetCaller(pControl);
  mControls.erase(mControls.begin() + idx);
  mControlsByTagStale = true;
  SetAllControlsDirty();
}

void IGraphics::RemoveControlWithTag(int ctrlTag) { RemoveControl(GetControlWithTag(ctrlTag)); }

void IGraphics::RemoveAllControls()
{
  // Removes from the back; each call first finds the control by a linear search.
  while (!mControls.empty())
    RemoveControl(mControls.back().get());
}

IControl* IGraphics::GetControl(int idx) const
{
  // An out-of-range index gives nullptr.
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

int IGraphics::GetControlIdx(const IControl* pControl) const
{
  if (!pControl)
    return -1;
  for (size_t i = 0; i < mControls.size(); ++i)
    if (mControls[i].get() == pControl)
      return static_cast<int>(i);
  return -1;
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const
{
  if (ctrlTag == kNoTag)
    return nullptr;
  // The editor looks its readouts up by tag on every tick, among a few hundred controls.
  if (mControlsByTagStale)
  {
    mControlsByTag.clear();
    for (auto& p : mControls)
      if (p->GetTag() != kNoTag)
        mControlsByTag.emplace(p->GetTag(), p.get()); // the first with the tag stays
    // The map is rebuilt only after attach or remove marks it stale.
    mControlsByTagStale = false;
  }
  const auto found = mControlsByTag.find(ctrlTag);
  return found != mControlsByTag.end() ? found->second : nullptr;
}

void IGraphics::ForAllControls(const IControlFunction& func)
{
  // The size is re-read on every pass, and controls are reached by index.
  for (size_t i = 0; i < mControls.size(); ++i)
    func(mControls[i].get());
}

void IGraphics::ForControlInGroup(const char* group, const IControlFunction& func)
{
  // A null group matches nothing; names are compared with strcmp.
  if (!group)
    return;
  for (size_t i = 0; i < mControls.size(); ++i)
    if (std::strcmp(mControls[i]->GetGroup(), group) == 0)
      func(mControls[i].get());
}

void IGraphics::ForControlWithParam(int paramIdx, const IControlFunction& func)
{
  if (paramIdx == kNoParameter)
    return;
  for (size_t i = 0; i < mControls.size(); ++i)
    if (mControls[i]->LinkedToParam(paramIdx))
      func(mControls[i].get());
}

void IGraphics::SetAllControlsDirty()
{
  // SetDirty(false) redraws every control and the grip without sending values.
  for (auto& p : mControls)
    p->SetDirty(false);
  if (mCornerResizer)
    mCornerResizer->SetDirty(false);
}

void IGraphics::SetAllControlsClean()
{
  for (auto& p : mControls)
    p->SetClean();
  if (mCornerResizer)
    mCornerResizer->SetClean();
}

bool IGraphics::IsPopupMenuOpen() const { return mPopupControl && mPopupControl->IsOpen(); }
bool IGraphics::IsTextEntryOpen() const { return mTextEntryControl && mTextEntryControl->IsOpen(); }
bool IGraphics::IsMessageBoxOpen() const { return mMessageBoxControl && mMessageBoxControl->IsOpen(); }

void IGraphics::EnableMouseOver(bool enable)
{
  mEnableMouseOver = enable;
  // Turning hover off sends a mouse out to the hovered control.
  if (!enable)
    OnMouseOut();
}

void IGraphics::EnableTooltips(bool enable)
{
  mEnableTooltips = enable;
  // Tooltips need hover tracking, so enabling them turns it on.
  if (enable)
    mEnableMouseOver = true;
}

void IGraphics::UpdateTooltips()
{
  // Redraws the hovered control so its tooltip can refresh.
  if (mMouseOver)
    mMouseOver->SetDirty(false);
}

const char* IGraphics::GetTooltipToShow() const
{
  if (!mEnableTooltips || !mMouseOver || mMouseOver->IsHidden())
    return nullptr;
  return mMouseOver->GetTooltip();
}

// Events ----------------------------------------------------------------------------------------

IControl* IGraphics::GetModalControl() const
{
  // A message box comes before a popup menu when both are open.
  if (mMessageBoxControl && mMessageBoxControl->IsOpen())
    return mMessageBoxControl.get();
  if (mPopupControl && mPopupControl->IsOpen())
    return mPopupControl.get();
  return nullptr;
}

IControl* IGraphics::GetMouseControl(float x, float y) const
{
  if (IControl* pModal = GetModalControl())
    return pModal;
  if (mTextEntryControl && mTextEntryControl->IsOpen() && mTextEntryControl->IsHit(x, y))
    return mTextEntryControl.get();
  if (mCornerResizer && !mCornerResizer->IsHidden() && !mCornerResizer->IsDisabled() && mCornerResizer->IsHit(x, y))
    return mCornerResizer.get();
  // Searched from the back, so a later-attached control wins over an earlier one.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    IControl& c = **it;
    if (!c.IsHidden() && !c.IsDisabled() && !c.GetIgnoreMouse() && c.IsHit(x, y))
      return &c;
  }
  return nullptr;
}

void IGraphics::ReleaseMouseOver(IControl* pControl)
{
  // Only the current hover target is released, so a stale pointer gets no mouse out.
  if (pControl && mMouseOver == pControl)
  {
    mMouseOver = nullptr;
    pControl->OnMouseOut();
  }
}

void IGraphics::BeginGesture(IControl& control, int valIdx)
{
  // Only the list's controls edit parameters (not the grip, the prompts or a message box).
  if (GetControlIdx(&control) < 0)
    return;
  mGestureOwner = &control;
  // kNoValIdx starts gestures for all of the control's values.
  if (valIdx == kNoValIdx)
  {
    for (int i = 0; i < control.NVals(); ++i)
      BeginGestureOfParam(control.GetParamIdx(i));
  }
  else if (valIdx >= 0 && valIdx < control.NVals())
    BeginGestureOfParam(control.GetParamIdx(valIdx));
}

void IGraphics::BeginGestureOfParam(int paramIdx)
{
  // Skips invalid or unknown parameters and ones already open, so the host never gets a second
  // begin.
  if (paramIdx <= kNoParameter || !mDelegate.GetParam(paramIdx)
      || std::find(mGestureParams.begin(), mGestureParams.end(), paramIdx) != mGestureParams.end())
    return;
  mGestureParams.push_back(paramIdx);
  mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::JoinGesture(const IControl& control, int paramIdx)
{
  // Only the control that owns the current gesture can add parameters to it.
  if (&control == mGestureOwner)
    BeginGestureOfParam(paramIdx);
}

void IGraphics::EndGestures()
{
  mGestureOwner = nullptr;
  // Taken first: a host may call back into the editor from its end call.
  std::vector<int> params;
  params.swap(mGestureParams);
  for (int paramIdx : params)
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mMouseCapture) // a second button while dragging: the drag's owner keeps the mouse
    return;
  // A click outside an open text entry commits it before the click is handled.
  if (!GetModalControl() && IsTextEntryOpen() && !mTextEntryControl->IsHit(x, y))
    mTextEntryControl->Commit();
  IControl* pControl = GetMouseControl(x, y);
  if (!pControl)
    return;
  // Captured before the gesture and press, so drag and release events go to this control.
  mMouseCapture = pControl;
  BeginGesture(*pControl, pControl->GetValIdxForPos(x, y));
  pControl->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  // The capture is cleared before OnMouseUp, so the control's handler can already start new input.
  IControl* pControl = mMouseCapture;
  mMouseCapture = nullptr;
  if (pControl)
    pControl->OnMouseUp(x, y, mod);
  EndGestures();
  HideMouseCursor(false); // a drag never leaves the pointer hidden
  if (mEnableMouseOver)
    OnMouseOver(x, y, IMouseMod());
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  // Drag events with no movement are skipped.
  if (mMouseCapture && (dX != 0.f || dY != 0.f))
    mMouseCapture->OnMouseDrag(x, y, dX, dY, mod);
}

bool IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  if (mMouseCapture)
    return false;
  if (!GetModalControl() && IsTextEntryOpen() && !mTextEntryControl->IsHit(x, y))
    mTextEntryControl->Commit();
  IControl* pControl = GetMouseControl(x, y);
  if (!pControl)
    return false;
  mMouseCapture = pControl;
  BeginGesture(*pControl, pControl->GetValIdxForPos(x, y));
  // Controls marked this way see a double click as another press.
  if (pControl->GetMouseDblAsSingleClick())
    pControl->OnMouseDown(x, y, mod);
  else
    pControl->OnMouseDblClick(x, y, mod);
  // True whenever a control took the click.
  return true;
}

bool IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // During a drag the hover target stays fixed.
  if (mMouseCapture)
    return mMouseOver != nullptr;
  IControl* pModal = GetModalControl();
  // An open modal still gets hover when hover tracking is off.
  if (!mEnableMouseOver && !pModal)
    return false;
  IControl* pControl = GetMouseControl(x, y);
  if (pControl != mMouseOver)
  {
    ReleaseMouseOver(mMouseOver);
    mMouseOver = pControl;
  }
  if (pControl)
    pControl->OnMouseOver(x, y, mod);
  return pControl != nullptr;
}

void IGraphics::OnMouseOut() { ReleaseMouseOver(mMouseOver); }

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  // The wheel is ignored during a drag or while a modal is open.
  if (mMouseCapture || GetModalControl())
    return;
  if (IControl* pControl = GetMouseControl(x, y))
    pControl->OnMouseWheel(x, y, mod, d);
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key)
{
  if (IControl* pModal = GetModalControl())
    return pModal->OnKeyDown(x, y, key);
  if (IsTextEntryOpen())
    return mTextEntryControl->OnKeyDown(x, y, key);
  // Keys go to the hovered control if any, else to the control under the point.
  IControl* pControl = mMouseOver ? mMouseOver : GetMouseControl(x, y);
  if (pControl && !pControl->IsHidden() && !pControl->IsDisabled())
    return pControl->OnKeyDown(x, y, key);
  return false;
}

void IGraphics::OnDrop(const char* str, float x, float y)
{
  if (GetModalControl() || !str)
    return;
  if (IControl* pControl = GetMouseControl(x, y))
    pControl->OnDrop(str);
}

// Delegate ---------------------------------------------------------------------------------------

void IGraphics::OnParamValueFromDelegate(int paramIdx, double normalizedValue)
{
  for (size_t i = 0; i < mControls.size(); ++i)
  {
    IControl* pControl = mControls[i].get();
    int valIdx = 0;
    // Every value of a control bound to the parameter is updated, not only the first.
    for (valIdx = 0; valIdx < pControl->NVals(); ++valIdx)
      if (pControl->GetParamIdx(valIdx) == paramIdx)
        pControl->SetValueFromDelegate(normalizedValue, valIdx);
  }
}

void IGraphics::OnControlValueFromDelegate(int ctrlTag, double normalizedValue)
{
  if (IControl* pControl = GetControlWithTag(ctrlTag))
    pControl->SetValueFromDelegate(normalizedValue);
}

void IGraphics::OnControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* pData)
{
  if (IControl* pControl = GetControlWithTag(ctrlTag))
    pControl->OnMsgFromDelegate(msgTag, dataSize, pData);
}

// Prompts ----------------------------------------------------------------------------------------

void IGraphics::PromptUserInput(IControl& control, const IRECT& bounds, int valIdx)
{
  const IParam* pParam = control.GetParam(valIdx);
  // Does nothing without a parameter or while a modal is open.
  if (!pParam || GetModalControl())
    return;
  if (pParam->NDisplayTexts() > 0)
  {
    if (!mPromptMenu)
      mPromptMenu = std::make_unique<IPopupMenu>();
    mPromptMenu->Clear();
    // Items are marked by exact comparison of real values, so only an exact match is checked.
    const double current = pParam->FromNormalized(control.GetValue(valIdx));
    for (int i = 0; i < pParam->NDisplayTexts(); ++i)
    {
      double value = 0.0;
      const char* text = pParam->GetDisplayTextAtIdx(i, &value);
      IPopupMenu::Item* pItem = mPromptMenu->AddItem(text);
      pItem->SetChecked(value == current);
    }
    CreatePopupMenu(control, *mPromptMenu, bounds, valIdx);
  }
  else
  {
    WDL_String display;
    // Otherwise a text entry opens with the current display string.
    pParam->GetDisplay(control.GetValue(valIdx), true, display, false);
    CreateTextEntry(control, control.GetText(), bounds, display.Get(), valIdx);
  }
}

void IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx)
{
  // A message box blocks menus, and an open text entry is committed first.
  if (IsMessageBoxOpen())
    return;
  if (IsTextEntryOpen())
    mTextEntryControl->Commit();
  if (!mPopupControl)
    AttachPopupMenuControl();
  ReleaseMouseOver(mMouseOver);
  mPopupControl->Open(control, menu, bounds, valIdx);
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str, int valIdx)
{
  if (GetModalControl())
    return;
  if (!mTextEntryControl)
    AttachTextEntryControl();
  // Opening a new entry commits the previous one.
  if (mTextEntryControl->IsOpen())
    mTextEntryControl->Commit();
  mTextEntryControl->Open(control, text, bounds, str ? str : "", valIdx);
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* str, const char* title, EMsgBoxType type,
                                        IMsgBoxCompletionHandlerFunc completionHandler)
{
  // The message box cancels rather than commits an open text entry, and dismisses an open menu.
  if (IsTextEntryOpen())
    mTextEntryControl->Cancel();
  if (IsPopupMenuOpen())
    mPopupControl->Dismiss();
  if (!mMessageBoxControl)
  {
    mMessageBoxControl = std::make_unique<IMessageBoxControl>();
    mMessageBoxControl->mGraphics = this;
  }
  ReleaseMouseOver(mMouseOver);
  mMessageBoxControl->Open(str, title, type, std::move(completionHandler));
  // Returns at once; the answer arrives through the completion handler.
  return kNoResult;
}

bool IGraphics::PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext)
{
  // A null extension is passed as an empty string.
  return mPrompts->PromptForFile(fileName, path, action, ext ? ext : "");
}

bool IGraphics::PromptForDirectory(WDL_String& path) { return mPrompts->PromptForDirectory(path); }

bool IGraphics::OpenURL(const char* url, const char* msgWindowTitle, const char* confirmMsg, const char* errMsgOnFailure)
{
  if (!url || !*url)
    return false;
  // The strings are copied because the lambda may run later, from the confirmation handler.
  const std::string address(url);
  const std::string title(msgWindowTitle ? msgWindowTitle : "");
  const std::string error(errMsgOnFailure ? errMsgOnFailure : "");
  auto open = [this, address, title, error]() {
    const bool ok = mPrompts->OpenURL(address.c_str());
    // A failure message is shown only when one was given.
    if (!ok && !error.empty())
      ShowMessageBox(error.c_str(), title.c_str(), kMB_OK);
    return ok;
  };
  if (confirmMsg && *confirmMsg)
  {
    ShowMessageBox(confirmMsg, title.c_str(), kMB_YESNO, [open](EMsgBoxResult result) {
      if (result == kYES)
        open();
    });
    // With a confirmation, the return value only means the question was shown.
    return true;
  }
  return open();
}

void IGraphics::SetPlatformPrompts(std::unique_ptr<IPlatformPrompts> pPrompts)
{
  // A null prompts object falls back to the headless one, so mPrompts is never null.
  mPrompts = pPrompts ? std::move(pPrompts) : std::make_unique<IHeadlessPrompts>();
}

} // namespace igraphics
} // namespace iplug
