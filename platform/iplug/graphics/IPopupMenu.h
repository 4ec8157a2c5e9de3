#pragma once
// A popup menu: a title and a list of items (entries, separators, submenus), some ticked or
// disabled. After a choice the menu that holds the chosen item carries its index.
//
// A submenu added by pointer stays its creator's (the creator keeps it alive while the menu can
// show); one added as std::unique_ptr belongs to the item.

#include <memory>
#include <string>
#include <vector>

namespace iplug {
namespace igraphics {

class IPopupMenu
{
public:
  class Item
  {
  public:
    enum Flags
    {
      kNoFlags = 0,
      kDisabled = 1 << 0,
      kTitle = 1 << 1,
      kChecked = 1 << 2,
      kSeparator = 1 << 3
    };

    Item(const char* str, int flags = kNoFlags, int tag = -1) : mText(str ? str : ""), mFlags(flags), mTag(tag) {}
    Item(const char* str, IPopupMenu* pSubMenu) : mText(str ? str : ""), mSubmenu(pSubMenu) {}
    Item(const char* str, std::unique_ptr<IPopupMenu> pSubMenu)
    : mText(str ? str : ""), mSubmenu(pSubMenu.get()), mOwnedSubmenu(std::move(pSubMenu))
    {
    }

    const char* GetText() const { return mText.c_str(); }
    void SetText(const char* str) { mText = str ? str : ""; }
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag; }
    IPopupMenu* GetSubmenu() const { return mSubmenu; }
    bool GetEnabled() const { return !(mFlags & kDisabled); }
    bool GetChecked() const { return (mFlags & kChecked) != 0; }
    bool GetIsTitle() const { return (mFlags & kTitle) != 0; }
    bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
    // An item that can be chosen: enabled, not a title, separator or submenu header.
    bool GetIsChoosable() const { return GetEnabled() && !GetIsTitle() && !GetIsSeparator() && !mSubmenu; }
    void SetEnabled(bool state) { SetFlag(kDisabled, !state); }
    void SetChecked(bool state) { SetFlag(kChecked, state); }
    void SetTitle(bool state) { SetFlag(kTitle, state); }

  private:
    void SetFlag(int flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

    std::string mText;
    int mFlags = kNoFlags;
    int mTag = -1;
    IPopupMenu* mSubmenu = nullptr;
    std::unique_ptr<IPopupMenu> mOwnedSubmenu;
  };

  explicit IPopupMenu(const char* rootTitle = "", bool multiCheck = false) : mRootTitle(rootTitle ? rootTitle : ""), mMultiCheck(multiCheck) {}

  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  int NItems() const { return static_cast<int>(mItems.size()); }
  // Null for an index outside the list.
  Item* GetItem(int index) const { return index >= 0 && index < NItems() ? mItems[static_cast<size_t>(index)].get() : nullptr; }
  const char* GetItemText(int index) const { const Item* p = GetItem(index); return p ? p->GetText() : ""; }

  // Each adder inserts at index (appends when index is outside 0..NItems()) and returns the item.
  Item* AddItem(Item* pItem, int index = -1);
  Item* AddItem(const char* str, int index = -1, int itemFlags = Item::kNoFlags) { return AddItem(new Item(str, itemFlags), index); }
  Item* AddItem(const char* str, IPopupMenu* pSubMenu, int index = -1) { return AddItem(new Item(str, pSubMenu), index); }
  Item* AddItem(const char* str, std::unique_ptr<IPopupMenu> pSubMenu, int index = -1)
  {
    return AddItem(new Item(str, std::move(pSubMenu)), index);
  }
  Item* AddSeparator(int index = -1) { return AddItem(new Item("", Item::kSeparator), index); }

  void RemoveItem(int index)
  {
    if (index >= 0 && index < NItems())
      mItems.erase(mItems.begin() + index);
  }
  // Removes every item; with resetEverything also the title and the chosen index.
  void Clear(bool resetEverything = true)
  {
    mItems.clear();
    if (resetEverything)
    {
      mRootTitle.clear();
      mChosenItemIdx = -1;
    }
  }

  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  Item* GetChosenItem() const { return GetItem(mChosenItemIdx); }

  bool CheckItem(int index, bool state)
  {
    Item* p = GetItem(index);
    if (p)
      p->SetChecked(state);
    return p != nullptr;
  }
  // Ticks index and clears every other tick.
  void CheckItemAlone(int index)
  {
    for (int i = 0; i < NItems(); ++i)
      mItems[static_cast<size_t>(i)]->SetChecked(i == index);
  }
  bool IsItemChecked(int index) const { const Item* p = GetItem(index); return p && p->GetChecked(); }
  void SetItemEnabled(int index, bool state) { if (Item* p = GetItem(index)) p->SetEnabled(state); }

  const char* GetRootTitle() const { return mRootTitle.c_str(); }
  void SetRootTitle(const char* title) { mRootTitle = title ? title : ""; }
  bool GetMultiCheck() const { return mMultiCheck; }

  // The menu that holds pMenu as a submenu, searched through this menu's tree (null if none).
  IPopupMenu* FindParentOf(const IPopupMenu* pMenu);

  static constexpr int kMaxDepth = 16;

private:
  IPopupMenu* FindParentOf(const IPopupMenu* pMenu, int depth);

  std::string mRootTitle;
  bool mMultiCheck = false;
  int mChosenItemIdx = -1;
  std::vector<std::unique_ptr<Item>> mItems;
};

} // namespace igraphics
} // namespace iplug
