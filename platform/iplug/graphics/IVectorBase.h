#pragma once
// The drawing half of a vector control: a style, a label and a value text, and the three
// rectangles they take (label on top, value at the bottom, the widget between), with the common
// pieces a vector control draws: background, label, value and pressable shapes.

#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IVStyle.h"

namespace iplug {
namespace igraphics {

class IVectorBase
{
public:
  explicit IVectorBase(const IVStyle& style, bool labelInWidget = false, bool valueInWidget = false)
  : mStyle(style), mLabelInWidget(labelInWidget), mValueInWidget(valueInWidget)
  {
  }
  virtual ~IVectorBase() = default;

  // Links the base to the control it draws for; the control's text becomes the value text.
  void AttachIControl(IControl* pControl, const char* label);

  const IVStyle& GetStyle() const { return mStyle; }
  void SetStyle(const IVStyle& style);
  const IColor& GetColor(EVColor color) const { return mStyle.GetColor(color); }
  void SetColor(EVColor color, const IColor& c);
  void SetLabelStr(const char* str);
  void SetValueStr(const char* str);
  const char* GetLabelStr() const { return mLabelStr.Get(); }
  const char* GetValueStr() const { return mValueStr.Get(); }

  // Splits parent into the label, widget and value rectangles; returns the area that takes the
  // mouse (all three together). With hasHandle the widget is a square centred in its space.
  IRECT MakeRects(const IRECT& parent, bool hasHandle = false);
  const IRECT& GetLabelBounds() const { return mLabelBounds; }
  const IRECT& GetValueBounds() const { return mValueBounds; }
  const IRECT& GetWidgetBounds() const { return mWidgetBounds; }

  // The style's background colour over r.
  virtual void DrawBackground(IGraphics& g, const IRECT& r);
  // The label in the label rectangle, when the style shows labels.
  virtual void DrawLabel(IGraphics& g);
  // The value in the value rectangle, when the style shows values; while mouseOver the
  // rectangle is shaded with the translucent colour first.
  virtual void DrawValue(IGraphics& g, bool mouseOver);
  virtual void DrawWidget(IGraphics& g) { (void) g; }

  // A shape filled with the foreground (pressed: the pressed colour), the highlight colour over
  // it while the mouse is over, a shadow when the style draws shadows and it is not pressed, and
  // the frame when the style draws frames.
  void DrawPressableShape(IGraphics& g, EVShape shape, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled);
  void DrawPressableRectangle(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled);
  void DrawPressableEllipse(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled);
  void DrawPressableTriangle(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, float angle, bool disabled);
  // The corner radius the style's roundness gives a rectangle (roundness x half the short side).
  float GetRoundedCornerRadius(const IRECT& bounds) const;

protected:
  IControl* mControl = nullptr;
  IVStyle mStyle;
  bool mLabelInWidget = false;
  bool mValueInWidget = false;
  WDL_String mLabelStr;
  WDL_String mValueStr;
  IRECT mLabelBounds;
  IRECT mValueBounds;
  IRECT mWidgetBounds;
};

} // namespace igraphics
} // namespace iplug
