#pragma once
// A message box drawn inside the editor: a title, lines of text and a row of buttons over a
// dimmed editor. While open it takes every mouse and key event. Return chooses the first button,
// Escape the cancelling one (Cancel, or No, or OK when it is alone).

#include "platform/iplug/graphics/IControl.h"

#include <string>
#include <vector>

namespace iplug {
namespace igraphics {

class IMessageBoxControl : public IControl
{
public:
  IMessageBoxControl();

  void Open(const char* str, const char* title, EMsgBoxType type, IMsgBoxCompletionHandlerFunc handler);
  bool IsOpen() const { return mOpen; }
  // Closes as if button result was chosen.
  void Choose(EMsgBoxResult result);

  const std::string& GetMessage() const { return mMessage; }
  const std::string& GetTitle() const { return mTitle; }
  int NButtons() const { return static_cast<int>(mButtons.size()); }
  EMsgBoxResult GetButtonResult(int idx) const;
  // Where the button with this result is drawn (empty when there is none).
  IRECT GetButtonRECT(EMsgBoxResult result) const;
  IRECT GetBoxRECT() const { return mBox; }

  bool IsHit(float x, float y) const override { (void) x; (void) y; return mOpen; }
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { OnMouseDown(x, y, mod); }
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

private:
  struct Button
  {
    EMsgBoxResult result;
    const char* label;
    IRECT rect;
  };

  void Layout();

  bool mOpen = false;
  std::string mMessage;
  std::string mTitle;
  std::vector<std::string> mLines;
  std::vector<Button> mButtons;
  EMsgBoxResult mCancelResult = kCANCEL;
  IMsgBoxCompletionHandlerFunc mHandler;
  IRECT mBox;
};

} // namespace igraphics
} // namespace iplug
