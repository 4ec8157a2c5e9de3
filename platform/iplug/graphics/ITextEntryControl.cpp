/*
 * Implements the text entry's editing: Open stores the caller, value index and text, key and mouse
 * events then edit a UTF-8 string through a byte cursor and an all-or-nothing selection, and
 * Commit or Cancel close it. The entry counts as open exactly while mCaller is set, so Close,
 * ForgetCaller and the handlers all depend on that one pointer.
 */
#include "platform/iplug/graphics/ITextEntryControl.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <cstring>

namespace iplug {
namespace igraphics {

ITextEntryControl::ITextEntryControl() : IControl(IRECT()) {}

void ITextEntryControl::Open(IControl& caller, const IText& text, const IRECT& bounds, const char* str, int valIdx)
{
  mCaller = &caller;
  mValIdx = valIdx;
  mText = text;
  mRECT = mTargetRECT = bounds;
  mStr.assign(str ? str : "");
  if (mStr.size() > kMaxLength)
    mStr.resize(PrevCharStart(kMaxLength + 1));
  mCursor = mStr.size();
  // The selection covers all of the text and exists only when there is text.
  mSelectAll = !mStr.empty();
  SetDirty(false);
}

void ITextEntryControl::Close()
{
  if (mCaller)
    mCaller->SetDirty(false); // the area under the entry shows the control again
  mCaller = nullptr;
  mDirty = true;
}

void ITextEntryControl::Commit()
{
  if (!IsOpen())
    return;
  // Copied before Close clears mCaller, and the callback runs only after closing, so a caller that
  // opens the entry again from it keeps its new state.
  IControl* pCaller = mCaller;
  const int valIdx = mValIdx;
  const std::string str = mStr;
  Close();
  pCaller->OnTextEntryCompletion(str.c_str(), valIdx);
}

void ITextEntryControl::Cancel()
{
  if (IsOpen())
    Close();
}

void ITextEntryControl::ForgetCaller(const IControl* pControl)
{
  // Clears the pointer without redrawing or calling back the control that is going away.
  if (pControl && pControl == mCaller)
    mCaller = nullptr;
}

size_t ITextEntryControl::PrevCharStart(size_t pos) const
{
  if (pos == 0)
    return 0;
  --pos;
  // Continuation bytes have the form 10xxxxxx; in "aé" (61 C3 A9), PrevCharStart(3) skips A9 and
  // returns 1.
  while (pos > 0 && (static_cast<unsigned char>(mStr[pos]) & 0xC0) == 0x80)
    --pos;
  return pos;
}

size_t ITextEntryControl::NextCharStart(size_t pos) const
{
  if (pos >= mStr.size())
    return mStr.size();
  ++pos;
  // In the same "aé", NextCharStart(1) skips A9 and returns 3.
  while (pos < mStr.size() && (static_cast<unsigned char>(mStr[pos]) & 0xC0) == 0x80)
    ++pos;
  return pos;
}

void ITextEntryControl::EraseSelection()
{
  if (mSelectAll)
  {
    mStr.clear();
    mCursor = 0;
    mSelectAll = false;
  }
}

void ITextEntryControl::Insert(const char* utf8)
{
  const size_t n = std::strlen(utf8);
  EraseSelection();
  // The selection is erased even when the insert is then refused, and an insert that would pass
  // kMaxLength is dropped whole rather than cut.
  if (n == 0 || mStr.size() + n > kMaxLength)
    return;
  mStr.insert(mCursor, utf8, n);
  mCursor += n;
}

void ITextEntryControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mSelectAll = false;
  // The click position is not used: any click clears the selection and puts the cursor at the end.
  mCursor = mStr.size();
  SetDirty(false);
}

void ITextEntryControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mSelectAll = !mStr.empty();
  SetDirty(false);
}

bool ITextEntryControl::OnKeyDown(float x, float y, const IKeyPress& key)
{
  (void) x;
  (void) y;
  if (!IsOpen())
    return false;
  switch (key.VK)
  {
    case kVK_RETURN:
    case kVK_TAB:
      Commit();
      return true;
    case kVK_ESCAPE:
      Cancel();
      return true;
    case kVK_BACK:
      if (mSelectAll)
        EraseSelection();
      else if (mCursor > 0)
      {
        const size_t start = PrevCharStart(mCursor);
        mStr.erase(start, mCursor - start);
        mCursor = start;
      }
      break;
    case kVK_DELETE:
      if (mSelectAll)
        EraseSelection();
      else if (mCursor < mStr.size())
        mStr.erase(mCursor, NextCharStart(mCursor) - mCursor);
      break;
    case kVK_LEFT:
      mCursor = mSelectAll ? 0 : PrevCharStart(mCursor);
      mSelectAll = false;
      break;
    case kVK_RIGHT:
      mCursor = mSelectAll ? mStr.size() : NextCharStart(mCursor);
      mSelectAll = false;
      break;
    case kVK_HOME:
      mCursor = 0;
      mSelectAll = false;
      break;
    case kVK_END:
      mCursor = mStr.size();
      mSelectAll = false;
      break;
    default:
      // Ctrl+A selects all; other keys with Ctrl or Alt, control characters below 0x20 and DEL
      // insert nothing.
      if (key.C && (key.utf8[0] == 'a' || key.utf8[0] == 'A'))
        mSelectAll = !mStr.empty();
      else if (!key.C && !key.A && static_cast<unsigned char>(key.utf8[0]) >= 0x20 && key.utf8[0] != 0x7f)
        Insert(key.utf8);
      break;
  }
  // Every key reaching here while open is consumed and redraws, including keys that changed
  // nothing.
  SetDirty(false);
  return true;
}

void ITextEntryControl::Draw(IGraphics& g)
{
  if (!IsOpen())
    return;
  // Transparent text-entry colours, as in DEFAULT_TEXT, fall back to white and black.
  const IColor bg = mText.mTEBGColor.A == 0 ? COLOR_WHITE : mText.mTEBGColor;
  const IColor fg = mText.mTEFGColor.A == 0 ? COLOR_BLACK : mText.mTEFGColor;
  g.FillRect(bg, mRECT);
  g.DrawRect(COLOR_GRAY, mRECT);
  IText text = mText.WithFGColor(fg);
  IRECT box;
  // MeasureText sets box to the text's measured area; its width sizes the selection highlight and
  // its left edge places the cursor.
  const float width = g.MeasureText(text, mStr.c_str(), box = mRECT.GetPadded(-2.f));
  if (mSelectAll)
  {
    g.FillRect(IColor(255, 170, 200, 240), IRECT(box.L, mRECT.T + 2.f, box.L + width, mRECT.B - 2.f));
  }
  g.DrawText(text, mStr.c_str(), mRECT.GetPadded(-2.f));
  if (!mSelectAll)
  {
    IRECT prefixBox = mRECT.GetPadded(-2.f);
    // The cursor sits at a character start, so this prefix is whole UTF-8, and its width from
    // box.L gives the caret's x.
    const float prefixWidth = g.MeasureText(text, mStr.substr(0, mCursor).c_str(), prefixBox);
    const float cx = box.L + prefixWidth;
    g.DrawVerticalLine(fg, cx, mRECT.T + 3.f, mRECT.B - 3.f);
  }
}

} // namespace igraphics
} // namespace iplug
