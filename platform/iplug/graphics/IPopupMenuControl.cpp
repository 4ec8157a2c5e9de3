/*
 * Shows a popup menu inside the editor as a stack of panels. Open pushes the root panel; hovering
 * or the arrow keys push a submenu's panel and drop deeper ones. Choosing stores the item index in
 * the menu that holds the item and tells the caller through OnPopupMenuSelection; dismissing
 * passes null instead. Both close the menu first, and Close marks the controls under the panels
 * dirty.
 */
#include "platform/iplug/graphics/IPopupMenuControl.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IPopupMenu.h"

#include <algorithm>

namespace iplug {
namespace igraphics {

namespace {
const IColor kPanelColor(255, 245, 245, 245);
const IColor kFrameColor(255, 120, 120, 120);
const IColor kHighlightColor(255, 60, 110, 190);
const IColor kSeparatorColor(255, 200, 200, 200);
const IColor kShadowColor(60, 0, 0, 0);
} // namespace

IPopupMenuControl::IPopupMenuControl(const IText& text, const IRECT& bounds) : IControl(bounds), mBounds(bounds)
{
  mText = text;
  // Text is forced to left alignment and vertical centring, and a fully transparent colour becomes
  // black.
  mText.mAlign = EAlign::Near;
  mText.mVAlign = EVAlign::Middle;
  if (mText.mFGColor.A == 0)
    mText.mFGColor = COLOR_BLACK;
}

void IPopupMenuControl::Open(IControl& caller, IPopupMenu& menu, const IRECT& anchor, int valIdx)
{
  mPanels.clear();
  mMenu = &menu;
  mCaller = &caller;
  mValIdx = valIdx;
  // Clears an earlier choice, so a dismissed menu reports no stale index.
  menu.SetChosenItemIdx(-1);
  PushPanel(menu, anchor, false);
  SetDirty(false);
}

float IPopupMenuControl::ItemHeight(const IPopupMenu& menu, int item) const
{
  const IPopupMenu::Item* p = menu.GetItem(item);
  return p && p->GetIsSeparator() ? kSeparatorHeight : kItemHeight;
}

void IPopupMenuControl::PushPanel(IPopupMenu& menu, const IRECT& anchor, bool beside)
{
  IGraphics* pGraphics = GetUI();
  // Panels stay inside the control's bounds, or inside the editor when those bounds are empty.
  const IRECT limits = mBounds.Empty() && pGraphics ? pGraphics->GetBounds() : mBounds;

  float width = 60.f;
  float height = 2.f * 2.f;
  const bool hasTitle = menu.GetRootTitle()[0] != '\0';
  if (pGraphics)
  {
    IRECT box;
    if (hasTitle)
      width = std::max(width, pGraphics->MeasureText(mText, menu.GetRootTitle(), box) + 2.f * kPadding);
    for (int i = 0; i < menu.NItems(); ++i)
      width = std::max(width, pGraphics->MeasureText(mText, menu.GetItemText(i), box) + kTickSpace + kArrowSpace + kPadding);
  }
  const float titleHeight = hasTitle ? kTitleHeight : 0.f;
  height += titleHeight;
  for (int i = 0; i < menu.NItems(); ++i)
    height += ItemHeight(menu, i);

  // A submenu opens right of its parent item and is raised by the padding and title, so its first
  // item lines up with that item (top = rect.T + 2 + titleHeight = anchor.T) unless clamping moves
  // it. A root panel drops below the anchor and is at least as wide as it.
  IRECT rect = beside ? IRECT::MakeXYWH(anchor.R, anchor.T - 2.f - titleHeight, width, height)
                      : IRECT::MakeXYWH(anchor.L, anchor.B, std::max(width, anchor.W()), height);
  if (!beside && rect.B > limits.B && anchor.T - height >= limits.T)
    rect = rect.GetTranslated(0.f, anchor.T - height - rect.T); // above the anchor when it fits there
  if (beside && rect.R > limits.R)
    rect = rect.GetTranslated(anchor.L - width - rect.L, 0.f); // on the left of the parent instead
  rect = rect.GetClampedInside(limits);

  Panel panel;
  panel.menu = &menu;
  panel.rect = rect;
  // The first item's top; GetItemRECT measures every row from here.
  panel.top = rect.T + 2.f + titleHeight;
  mPanels.push_back(panel);
}

IRECT IPopupMenuControl::GetPanelRECT(int panel) const
{
  return panel >= 0 && panel < NPanels() ? mPanels[static_cast<size_t>(panel)].rect : IRECT();
}

IPopupMenu* IPopupMenuControl::GetPanelMenu(int panel) const
{
  return panel >= 0 && panel < NPanels() ? mPanels[static_cast<size_t>(panel)].menu : nullptr;
}

IRECT IPopupMenuControl::GetItemRECT(int panel, int itemIdx) const
{
  if (panel < 0 || panel >= NPanels())
    return IRECT();
  const Panel& p = mPanels[static_cast<size_t>(panel)];
  if (itemIdx < 0 || itemIdx >= p.menu->NItems())
    return IRECT();
  float top = p.top;
  // Adds the heights of the rows above, with separators counting kSeparatorHeight.
  for (int i = 0; i < itemIdx; ++i)
    top += ItemHeight(*p.menu, i);
  return IRECT(p.rect.L + 1.f, top, p.rect.R - 1.f, top + ItemHeight(*p.menu, itemIdx));
}

bool IPopupMenuControl::FindItem(float x, float y, int& panel, int& item) const
{
  // Searches the newest panel first, since it is drawn over the panels it opened from.
  for (int pi = NPanels() - 1; pi >= 0; --pi)
  {
    if (!mPanels[static_cast<size_t>(pi)].rect.Contains(x, y))
      continue;
    panel = pi;
    // A point inside a panel but on its title or padding gives true with item -1.
    item = -1;
    for (int i = 0; i < mPanels[static_cast<size_t>(pi)].menu->NItems(); ++i)
      if (GetItemRECT(pi, i).Contains(x, y))
        item = i;
    return true;
  }
  return false;
}

void IPopupMenuControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  int panel = -1, item = -1;
  if (!FindItem(x, y, panel, item))
    return;
  Panel& p = mPanels[static_cast<size_t>(panel)];
  // Resting on the item whose submenu is already open changes nothing.
  if (p.highlighted == item && NPanels() > panel + 1)
    return;
  p.highlighted = item;
  const IPopupMenu::Item* pItem = p.menu->GetItem(item);
  // Resting on an item closes the submenus opened from this panel and opens the item's own.
  IPopupMenu* pOpenSub = NPanels() > panel + 1 ? mPanels[static_cast<size_t>(panel + 1)].menu : nullptr;
  // Panels change only when this item's submenu differs from the one open beside this panel. A
  // plain item closes that submenu; its own submenu item keeps it.
  if (!pItem || pItem->GetSubmenu() != pOpenSub)
  {
    mPanels.resize(static_cast<size_t>(panel + 1));
    // Disabled submenu items open nothing, and a menu listed as its own submenu is not opened
    // again.
    if (pItem && pItem->GetSubmenu() && pItem->GetEnabled() && pItem->GetSubmenu() != p.menu)
      PushPanel(*pItem->GetSubmenu(), GetItemRECT(panel, item), true);
  }
  SetDirty(false);
}

void IPopupMenuControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  int panel = -1, item = -1;
  if (!FindItem(x, y, panel, item))
  {
    // A click outside every panel dismisses the menu.
    Dismiss();
    return;
  }
  IPopupMenu::Item* pItem = mPanels[static_cast<size_t>(panel)].menu->GetItem(item);
  if (!pItem)
    return;
  // A click on a submenu item acts as hovering; other items that cannot be chosen are ignored.
  if (pItem->GetSubmenu())
  {
    OnMouseOver(x, y, mod);
    return;
  }
  if (pItem->GetIsChoosable())
    Choose(panel, item);
}

bool IPopupMenuControl::OnKeyDown(float x, float y, const IKeyPress& key)
{
  (void) x;
  (void) y;
  if (!IsOpen())
    return false;
  // Keys act on the deepest open panel.
  Panel& p = mPanels.back();
  const int n = p.menu->NItems();
  switch (key.VK)
  {
    case kVK_ESCAPE:
      Dismiss();
      return true;
    case kVK_UP:
    case kVK_DOWN:
    {
      const int step = key.VK == kVK_UP ? -1 : 1;
      int i = p.highlighted;
      // Steps with wrap-around past separators and disabled items, for at most n tries: with three
      // items, Down from 2 goes to 0. With no items the loop never runs, so n is never a divisor.
      for (int tries = 0; tries < n; ++tries)
      {
        i = (i + step + n) % n;
        const IPopupMenu::Item* pItem = p.menu->GetItem(i);
        if (pItem && !pItem->GetIsSeparator() && pItem->GetEnabled())
          break;
      }
      p.highlighted = n > 0 ? i : -1;
      SetDirty(false);
      return true;
    }
    case kVK_LEFT:
      // The root panel is never popped.
      if (NPanels() > 1)
        mPanels.pop_back();
      SetDirty(false);
      return true;
    case kVK_RIGHT:
    case kVK_RETURN:
    {
      const IPopupMenu::Item* pItem = p.menu->GetItem(p.highlighted);
      if (!pItem)
        return true;
      // Right or Return on an enabled submenu item opens it. Return on a choosable item chooses
      // it; Right on such an item does nothing.
      if (pItem->GetSubmenu() && pItem->GetEnabled())
      {
        const int panel = NPanels() - 1;
        PushPanel(*pItem->GetSubmenu(), GetItemRECT(panel, p.highlighted), true);
      }
      else if (key.VK == kVK_RETURN && pItem->GetIsChoosable())
        Choose(NPanels() - 1, p.highlighted);
      SetDirty(false);
      return true;
    }
    default:
      return true; // the menu is modal: other keys go nowhere else
  }
}

void IPopupMenuControl::Choose(int panel, int item)
{
  IPopupMenu* pMenu = mPanels[static_cast<size_t>(panel)].menu;
  // Copied because Close clears them.
  IControl* pCaller = mCaller;
  const int valIdx = mValIdx;
  pMenu->SetChosenItemIdx(item);
  // When the choice is in a submenu the root reports -1, so the caller reads the index from the
  // menu it is passed.
  if (pMenu != mMenu)
    mMenu->SetChosenItemIdx(-1);
  Close();
  // The caller is told after closing, so it may open another menu from its callback.
  if (pCaller)
    pCaller->OnPopupMenuSelection(pMenu, valIdx);
}

void IPopupMenuControl::Dismiss()
{
  if (!IsOpen())
    return;
  IControl* pCaller = mCaller;
  const int valIdx = mValIdx;
  Close();
  if (pCaller)
    pCaller->OnPopupMenuSelection(nullptr, valIdx);
}

void IPopupMenuControl::ForgetCaller(const IControl* pControl)
{
  // Closes with no OnPopupMenuSelection call, and only when pControl is the current caller.
  if (pControl && mCaller == pControl)
    Close();
}

// Padding each panel by 4 also repaints the shadow that Draw offsets by 3 units.
void IPopupMenuControl::Close()
{
  // The area the panels covered must be redrawn by the controls under it.
  if (GetUI())
    for (const Panel& p : mPanels)
      for (int i = 0; i < GetUI()->NControls(); ++i)
        if (GetUI()->GetControl(i)->GetRECT().Intersects(p.rect.GetPadded(4.f)))
          GetUI()->GetControl(i)->SetDirty(false);
  mPanels.clear();
  mMenu = nullptr;
  mCaller = nullptr;
  mMouseIsOver = false;
}

void IPopupMenuControl::Draw(IGraphics& g)
{
  // Panels are drawn in stack order, so each submenu lies over its parent.
  for (int pi = 0; pi < NPanels(); ++pi)
  {
    const Panel& p = mPanels[static_cast<size_t>(pi)];
    g.FillRect(kShadowColor, p.rect.GetTranslated(3.f, 3.f));
    g.FillRect(kPanelColor, p.rect);
    g.DrawRect(kFrameColor, p.rect);
    if (p.menu->GetRootTitle()[0])
    {
      const IRECT titleRect(p.rect.L + kPadding, p.rect.T + 2.f, p.rect.R - kPadding, p.top);
      g.DrawText(mText.WithFGColor(mText.mFGColor.WithOpacity(0.6f)), p.menu->GetRootTitle(), titleRect);
    }
    for (int i = 0; i < p.menu->NItems(); ++i)
    {
      const IPopupMenu::Item* pItem = p.menu->GetItem(i);
      const IRECT r = GetItemRECT(pi, i);
      if (pItem->GetIsSeparator())
      {
        g.DrawHorizontalLine(kSeparatorColor, r.MH(), r.L + kPadding, r.R - kPadding);
        continue;
      }
      // Only enabled items that are not titles take the highlight; disabled items and titles are
      // drawn at 40% opacity.
      const bool highlighted = i == p.highlighted && pItem->GetEnabled() && !pItem->GetIsTitle();
      IText text = mText;
      if (highlighted)
      {
        g.FillRect(kHighlightColor, r);
        text.mFGColor = COLOR_WHITE;
      }
      if (!pItem->GetEnabled() || pItem->GetIsTitle())
        text.mFGColor = text.mFGColor.WithOpacity(0.4f);
      if (pItem->GetChecked())
      {
        // A tick of two strokes, centred in the tick column.
        const float cx = r.L + kTickSpace / 2.f + 2.f, cy = r.MH();
        g.DrawLine(text.mFGColor, cx - 4.f, cy, cx - 1.f, cy + 3.f, nullptr, 1.5f);
        g.DrawLine(text.mFGColor, cx - 1.f, cy + 3.f, cx + 4.f, cy - 4.f, nullptr, 1.5f);
      }
      g.DrawText(text, pItem->GetText(), IRECT(r.L + kTickSpace + 2.f, r.T, r.R - kArrowSpace, r.B));
      if (pItem->GetSubmenu())
      {
        const float ax = r.R - kArrowSpace / 2.f - 2.f, ay = r.MH();
        g.FillTriangle(text.mFGColor, ax - 3.f, ay - 4.f, ax + 3.f, ay, ax - 3.f, ay + 4.f);
      }
    }
  }
}

} // namespace igraphics
} // namespace iplug
