#pragma once
// A control that shows one text in its style, over an optional background colour. It ignores the
// mouse. Setting the same text again does not redraw.

#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IControl.h"

#include <cstdarg>

namespace iplug {
namespace igraphics {

class ITextControl : public IControl
{
public:
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = DEFAULT_TEXT,
               const IColor& BGColor = DEFAULT_BGCOLOR, bool setBoundsBasedOnStr = false);

  void Draw(IGraphics& g) override;
  void OnAttached() override;

  // Marks the control dirty only when the text changes.
  virtual void SetStr(const char* str);
  // printf-style, cut to maxlen bytes.
  void SetStrFmt(int maxlen, const char* fmt, ...);
  const char* GetStr() const { return mStr.Get(); }
  void ClearStr() { SetStr(""); }
  void SetBoundsBasedOnStr();
  void SetBGColor(const IColor& color) { mBGColor = color; SetDirty(false); }

protected:
  WDL_String mStr;
  IColor mBGColor;
  bool mSetBoundsBasedOnStr;
};

} // namespace igraphics
} // namespace iplug
