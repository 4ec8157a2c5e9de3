/*
 * Implements the text label: a null string is stored as empty, the control can resize itself to
 * the measured text once attached and after each change, and Draw fills the background before
 * drawing the text.
 */
#include "platform/iplug/graphics/ITextControl.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace iplug {
namespace igraphics {

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor, bool setBoundsBasedOnStr)
: IControl(bounds), mStr(str ? str : ""), mBGColor(BGColor), mSetBoundsBasedOnStr(setBoundsBasedOnStr)
{
  mIgnoreMouse = true;
  mText = text;
}

void ITextControl::OnAttached()
{
  // Deferred to attach because measuring needs the UI, and SetBoundsBasedOnStr returns doing
  // nothing without one.
  if (mSetBoundsBasedOnStr)
    SetBoundsBasedOnStr();
}

void ITextControl::SetStr(const char* str)
{
  // The same text again returns here, with no resize and no redraw.
  if (std::strcmp(mStr.Get(), str ? str : "") == 0)
    return;
  mStr.Set(str ? str : "");
  if (mSetBoundsBasedOnStr)
    SetBoundsBasedOnStr();
  SetDirty(false);
}

void ITextControl::SetStrFmt(int maxlen, const char* fmt, ...)
{
  if (maxlen <= 0 || !fmt)
    return;
  // One byte more than maxlen for the terminator, so longer output is cut: maxlen 4 with "%d" and
  // 12345 gives "1234".
  std::vector<char> buf(static_cast<size_t>(maxlen) + 1);
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  va_end(args);
  SetStr(buf.data());
}

void ITextControl::SetBoundsBasedOnStr()
{
  if (!GetUI())
    return;
  IRECT box = mRECT;
  GetUI()->MeasureText(mText, mStr.Get(), box);
  // The drawn rectangle and the mouse target both take the measured size.
  mRECT = mTargetRECT = box;
  SetDirty(false);
}

void ITextControl::Draw(IGraphics& g)
{
  if (mBGColor.A > 0)
    g.FillRect(mBGColor, mRECT, &mBlend);
  if (mStr.GetLength() > 0)
    g.DrawText(mText, mStr.Get(), mRECT, &mBlend);
}

} // namespace igraphics
} // namespace iplug
