/*
 * Shows a modal message box as one control spread over the whole editor. Open picks the buttons
 * and the cancelling result from the box type, splits the message into lines and lays the box out.
 * Draw paints it only while it is open. A button click, Return or Escape goes through Choose,
 * which closes the box before calling the completion handler once.
 */
#include "platform/iplug/graphics/IMessageBoxControl.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>

namespace iplug {
namespace igraphics {

namespace {
constexpr float kLineHeight = 18.f;
constexpr float kTitleHeight = 26.f;
constexpr float kButtonWidth = 80.f;
constexpr float kButtonHeight = 24.f;
constexpr float kMargin = 14.f;
const IText kBoxText(14.f, COLOR_BLACK, nullptr, EAlign::Near, EVAlign::Middle);
} // namespace

IMessageBoxControl::IMessageBoxControl() : IControl(IRECT()) {}

void IMessageBoxControl::Open(const char* str, const char* title, EMsgBoxType type, IMsgBoxCompletionHandlerFunc handler)
{
  mMessage = str ? str : "";
  mTitle = title ? title : "";
  mHandler = std::move(handler);
  mButtons.clear();
  switch (type)
  {
    case kMB_OKCANCEL:
      mButtons = {{kOK, "OK", {}}, {kCANCEL, "Cancel", {}}};
      mCancelResult = kCANCEL;
      break;
    case kMB_YESNOCANCEL:
      mButtons = {{kYES, "Yes", {}}, {kNO, "No", {}}, {kCANCEL, "Cancel", {}}};
      mCancelResult = kCANCEL;
      break;
    case kMB_YESNO:
      mButtons = {{kYES, "Yes", {}}, {kNO, "No", {}}};
      mCancelResult = kNO;
      break;
    case kMB_RETRYCANCEL:
      mButtons = {{kRETRY, "Retry", {}}, {kCANCEL, "Cancel", {}}};
      mCancelResult = kCANCEL;
      break;
    case kMB_OK:
    default:
      mButtons = {{kOK, "OK", {}}};
      mCancelResult = kOK;
      break;
  }
  mLines.clear();
  // Splits at each '\n': "Save?\n\nNow" gives "Save?", "", "Now"; an empty message gives one empty
  // line, which the next loop removes.
  size_t start = 0;
  while (start <= mMessage.size())
  {
    const size_t end = mMessage.find('\n', start);
    mLines.push_back(mMessage.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  // Trailing blank lines are dropped, so a final '\n' adds no height; blank lines inside the
  // message stay.
  while (!mLines.empty() && mLines.back().empty())
    mLines.pop_back();
  mOpen = true;
  Layout();
  SetDirty(false);
}

void IMessageBoxControl::Layout()
{
  IGraphics* pGraphics = GetUI();
  // Without a graphics context the box is laid out in a 400 by 300 area and no text is measured.
  const IRECT editor = pGraphics ? pGraphics->GetBounds() : IRECT(0.f, 0.f, 400.f, 300.f);
  // Room for the button row: two buttons need 2 * (80 + 14) + 14 = 202 units, widened below to the
  // widest title or line plus both margins.
  float width = static_cast<float>(mButtons.size()) * (kButtonWidth + kMargin) + kMargin;
  if (pGraphics)
  {
    IRECT box;
    width = std::max(width, pGraphics->MeasureText(kBoxText, mTitle.c_str(), box) + 2.f * kMargin);
    for (const std::string& line : mLines)
      width = std::max(width, pGraphics->MeasureText(kBoxText, line.c_str(), box) + 2.f * kMargin);
  }
  // The upper bound is applied last, so an editor under 260 wide gets a box 20 narrower than
  // itself, below the 240 minimum.
  width = std::min(std::max(width, 240.f), editor.W() - 20.f);
  // Two lines of text give 26 + 14 + 36 + 14 + 24 + 14 = 128.
  const float height = kTitleHeight + kMargin + static_cast<float>(mLines.size()) * kLineHeight + kMargin + kButtonHeight + kMargin;
  mBox = editor.GetCentredInside(width, std::min(height, editor.H() - 20.f));
  // The control covers the whole editor, so it takes every event and dims all of it.
  mRECT = mTargetRECT = editor;
  // The buttons are right-aligned: the first starts n * 94 left of the box's right edge and the
  // last ends 14 inside it.
  float x = mBox.R - kMargin - static_cast<float>(mButtons.size()) * (kButtonWidth + kMargin) + kMargin;
  for (Button& b : mButtons)
  {
    b.rect = IRECT::MakeXYWH(x, mBox.B - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kMargin;
  }
}

EMsgBoxResult IMessageBoxControl::GetButtonResult(int idx) const
{
  return idx >= 0 && idx < NButtons() ? mButtons[static_cast<size_t>(idx)].result : kNoResult;
}

IRECT IMessageBoxControl::GetButtonRECT(EMsgBoxResult result) const
{
  for (const Button& b : mButtons)
    if (b.result == result)
      return b.rect;
  return IRECT();
}

void IMessageBoxControl::Choose(EMsgBoxResult result)
{
  // A second Choose after closing does nothing, so the handler runs at most once per Open.
  if (!mOpen)
    return;
  mOpen = false;
  if (GetUI())
    GetUI()->SetAllControlsDirty();
  // The handler is moved out first, so a handler that calls Open keeps its new handler.
  IMsgBoxCompletionHandlerFunc handler = std::move(mHandler);
  mHandler = nullptr;
  if (handler)
    handler(result); // may open the next message box
}

void IMessageBoxControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  // A click that misses every button leaves the box open.
  for (const Button& b : mButtons)
    if (b.rect.Contains(x, y))
    {
      Choose(b.result);
      return;
    }
}

bool IMessageBoxControl::OnKeyDown(float x, float y, const IKeyPress& key)
{
  (void) x;
  (void) y;
  if (key.VK == kVK_RETURN && !mButtons.empty())
    Choose(mButtons.front().result);
  else if (key.VK == kVK_ESCAPE)
    Choose(mCancelResult);
  // Reports every key as handled, so none reaches the controls below.
  return true;
}

void IMessageBoxControl::Draw(IGraphics& g)
{
  if (!mOpen)
    return;
  g.FillRect(IColor(110, 0, 0, 0), mRECT);
  g.FillRect(IColor(255, 236, 236, 236), mBox);
  g.DrawRect(IColor(255, 90, 90, 90), mBox);
  const IRECT titleBar = mBox.GetFromTop(kTitleHeight);
  g.FillRect(IColor(255, 210, 210, 210), titleBar);
  g.DrawText(kBoxText, mTitle.c_str(), titleBar.GetPadded(-kMargin, 0.f, -kMargin, 0.f));
  float y = titleBar.B + kMargin;
  for (const std::string& line : mLines)
  {
    g.DrawText(kBoxText, line.c_str(), IRECT(mBox.L + kMargin, y, mBox.R - kMargin, y + kLineHeight));
    y += kLineHeight;
  }
  for (const Button& b : mButtons)
  {
    g.FillRoundRect(IColor(255, 250, 250, 250), b.rect, 3.f);
    g.DrawRoundRect(IColor(255, 120, 120, 120), b.rect, 3.f);
    g.DrawText(kBoxText.WithAlign(EAlign::Center), b.label, b.rect);
  }
}

} // namespace igraphics
} // namespace iplug
