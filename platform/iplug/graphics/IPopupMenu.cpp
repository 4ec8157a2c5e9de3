/*
 * Inserts items into a menu that then owns them, and searches a tree of submenus for the parent of
 * a given menu.
 */
#include "platform/iplug/graphics/IPopupMenu.h"

namespace iplug {
namespace igraphics {

IPopupMenu::Item* IPopupMenu::AddItem(Item* pItem, int index)
{
  if (!pItem)
    return nullptr;
  // The menu owns the item from here on. The returned pointer stays valid until the item is
  // removed, because growing the vector moves only the owning pointer.
  std::unique_ptr<Item> item(pItem);
  if (index < 0 || index >= NItems())
    mItems.push_back(std::move(item));
  else
    mItems.insert(mItems.begin() + index, std::move(item));
  return pItem;
}

IPopupMenu* IPopupMenu::FindParentOf(const IPopupMenu* pMenu) { return FindParentOf(pMenu, 0); }

IPopupMenu* IPopupMenu::FindParentOf(const IPopupMenu* pMenu, int depth)
{
  if (depth > kMaxDepth) // a menu that holds itself somewhere below
    return nullptr;
  for (auto& item : mItems)
  {
    IPopupMenu* pSub = item->GetSubmenu();
    if (!pSub || pSub == this)
      continue;
    if (pSub == pMenu)
      return this;
    if (IPopupMenu* pFound = pSub->FindParentOf(pMenu, depth + 1))
      return pFound;
  }
  return nullptr;
}

} // namespace igraphics
} // namespace iplug
