#pragma once
// The editor's popup menu, drawn by the editor itself. It opens over the calling control, shows a
// submenu beside the item that holds it when the mouse rests on that item, and takes every mouse
// event while open: a click on an item that can be chosen closes it and tells the caller which
// (sub)menu and index were chosen; a click outside or Escape dismisses it (the caller hears null).

#include "platform/iplug/graphics/IControl.h"

#include <vector>

namespace iplug {
namespace igraphics {

class IPopupMenu;

class IPopupMenuControl : public IControl
{
public:
  // bounds: the area the menu must stay inside (empty: the whole editor).
  explicit IPopupMenuControl(const IText& text = DEFAULT_TEXT, const IRECT& bounds = IRECT());

  void Open(IControl& caller, IPopupMenu& menu, const IRECT& anchor, int valIdx);
  // Closes without a choice; the caller hears OnPopupMenuSelection(null).
  void Dismiss();
  bool IsOpen() const { return mMenu != nullptr; }
  // Closes silently when pControl is the caller (it is going away).
  void ForgetCaller(const IControl* pControl);

  // The open panels, root first, and the rectangle of one item (for tests and the window).
  int NPanels() const { return static_cast<int>(mPanels.size()); }
  IRECT GetPanelRECT(int panel) const;
  IRECT GetItemRECT(int panel, int itemIdx) const;
  IPopupMenu* GetPanelMenu(int panel) const;

  bool IsHit(float x, float y) const override { (void) x; (void) y; return IsOpen(); }
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { OnMouseDown(x, y, mod); }
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

  static constexpr float kItemHeight = 20.f;
  static constexpr float kSeparatorHeight = 7.f;
  static constexpr float kTitleHeight = 20.f;
  static constexpr float kPadding = 6.f;
  static constexpr float kTickSpace = 18.f;
  static constexpr float kArrowSpace = 16.f;

private:
  struct Panel
  {
    IPopupMenu* menu = nullptr;
    IRECT rect;
    float top = 0.f; // where the first item starts (below the title)
    int highlighted = -1;
  };

  void PushPanel(IPopupMenu& menu, const IRECT& anchor, bool beside);
  // Panel and item under (x, y); false when outside every panel.
  bool FindItem(float x, float y, int& panel, int& item) const;
  float ItemHeight(const IPopupMenu& menu, int item) const;
  void Choose(int panel, int item);
  void Close();

  IRECT mBounds;
  IPopupMenu* mMenu = nullptr;
  IControl* mCaller = nullptr;
  int mValIdx = 0;
  std::vector<Panel> mPanels;
};

} // namespace igraphics
} // namespace iplug
