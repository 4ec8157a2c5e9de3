/*
 * A press rebuilds the popup from the records and the parameters' current values and shows it, and
 * the selection callback maps the chosen index back to the record that made it. BuildMenu writes
 * each record's popupIdx (top-level entries) or submenu pointer (enumeration and submenu entries),
 * and OnPopupMenuSelection finds records by those, so a selection matches only the last build.
 * Toggles and enumerations set parameters through SetParameterFromMenu; actions and submenu
 * entries send their code through OnParamChange; URL records open their address.
 */
#include "ui/controls/PluginMenu.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <map>

using namespace iplug;
using namespace iplug::igraphics;

ISBInfoMenuKS::ISBInfoMenuKS(IEditorDelegate& plug, const IRECT& bounds, const ISVG& off, const ISVG& on,
                             const std::vector<PluginMenuItem>& items)
: IPictureMenuButtonKS(bounds, off, on)
, mPlug(plug)
, mItems(items)
{
}

void ISBInfoMenuKS::BuildMenu()
{
  mMenu.Clear();
  mSubmenus.clear();
  // The old submenus were just destroyed, so every record is reset before the build; a record this
  // build skips (a separator, a disabled type-5 entry) then matches no selection through a stale
  // index or pointer.
  for (PluginMenuItem& item : mItems)
  {
    item.popupIdx = -1;
    item.submenu = nullptr;
  }

  // The title is entry 0, which is why the selection ignores a chosen index of 0 or less.
  mMenu.AddItem(kTitle);
  mMenu.AddSeparator();
  std::map<int, IPopupMenu*> groupMenus;
  for (PluginMenuItem& item : mItems)
  {
    const int flags = item.enabled ? IPopupMenu::Item::kNoFlags : IPopupMenu::Item::kDisabled;
    switch (item.type)
    {
      case kPluginMenuSeparator:
        mMenu.AddSeparator();
        break;
      case kPluginMenuToggle:
      {
        const IParam* pParam = mPlug.GetParam(item.value);
        IPopupMenu::Item* pEntry = mMenu.AddItem(item.text.c_str(), -1, flags);
        pEntry->SetChecked(pParam && pParam->Int() == 1);
        // The index of the entry just added, compared later with GetChosenItemIdx.
        item.popupIdx = mMenu.NItems() - 1;
        break;
      }
      case kPluginMenuEnum:
      {
        const IParam* pParam = mPlug.GetParam(item.value);
        mSubmenus.push_back(std::make_unique<IPopupMenu>());
        IPopupMenu* pSub = mSubmenus.back().get();
        // A missing parameter gives an empty submenu with nothing checked; display text v becomes
        // entry v, so the chosen index is the plain value that is set later.
        const int n = pParam ? pParam->NDisplayTexts() : 0;
        for (int v = 0; v < n; ++v)
        {
          const char* pText = pParam->GetDisplayText(static_cast<double>(v));
          pSub->AddItem(pText ? pText : "");
        }
        if (pParam)
          pSub->CheckItemAlone(pParam->Int());
        mMenu.AddItem(item.text.c_str(), pSub)->SetEnabled(item.enabled);
        item.submenu = pSub;
        break;
      }
      case kPluginMenuAction:
      case kPluginMenuURL:
        mMenu.AddItem(item.text.c_str(), -1, flags);
        item.popupIdx = mMenu.NItems() - 1;
        break;
      case kPluginMenuSubmenuHeader:
      {
        mSubmenus.push_back(std::make_unique<IPopupMenu>());
        IPopupMenu* pSub = mSubmenus.back().get();
        groupMenus.emplace(item.group, pSub);
        mMenu.AddItem(item.text.c_str(), pSub)->SetEnabled(item.enabled);
        // Every enabled type-5 record of this group is gathered in list order, wherever it stands;
        // a disabled one is left out, so an entry's index counts only the enabled entries before
        // it.
        for (PluginMenuItem& entry : mItems)
          if (entry.type == kPluginMenuSubmenuEntry && entry.group == item.group && entry.enabled)
          {
            pSub->AddItem(entry.text.c_str());
            entry.submenu = pSub;
          }
        break;
      }
      default:
        break;
    }
  }

  ShowMenu(mMenu);
}

void ISBInfoMenuKS::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx)
{
  IPictureMenuButtonKS::OnPopupMenuSelection(pSelectedMenu, valIdx);
  if (!pSelectedMenu)
    return;
  const int chosen = pSelectedMenu->GetChosenItemIdx();

  if (pSelectedMenu == &mMenu)
  {
    if (chosen <= 0)
      return; // the title
    // The first record whose stored index matches handles the choice.
    for (const PluginMenuItem& item : mItems)
    {
      if (item.popupIdx != chosen)
        continue;
      switch (item.type)
      {
        case kPluginMenuToggle:
          if (const IParam* pParam = mPlug.GetParam(item.value))
            SetParameterFromMenu(item.value, pParam->Int() == 1 ? 0.0 : 1.0);
          break;
        case kPluginMenuAction:
          if (item.value >= 0)
            SendAction(item.value);
          break;
        case kPluginMenuURL:
          if (IGraphics* pGraphics = GetUI())
            pGraphics->OpenURL(item.url.c_str());
          break;
        default:
          break;
      }
      return;
    }
    return;
  }

  // A submenu choice: the first record holding that submenu pointer decides. All entries of a
  // group share the pointer, so the first of them in the list sends its code, after the chosen
  // index is stored for GetChosenSubmenuIdx.
  for (const PluginMenuItem& item : mItems)
  {
    if (item.submenu != pSelectedMenu)
      continue;
    if (item.type == kPluginMenuEnum && item.value != -1)
      SetParameterFromMenu(item.value, static_cast<double>(chosen));
    else if (item.type == kPluginMenuSubmenuEntry && item.value != -1)
    {
      mChosenSubmenuIdx = chosen;
      SendAction(item.value);
    }
    return;
  }
}

void ISBInfoMenuKS::SetParameterFromMenu(int paramIdx, double value)
{
  IParam* pParam = mPlug.GetParam(paramIdx);
  if (!pParam || pParam->Value() == value)
    return;
  pParam->Set(value); // stepped and clamped
  const double stored = pParam->Value();
  mPlug.SendParameterValueFromDelegate(paramIdx, stored, false);
  mPlug.SendParameterValueFromUI(paramIdx, pParam->ToNormalized(stored));
}

// The action code travels as a parameter index through OnParamChange, with the UI as source.
void ISBInfoMenuKS::SendAction(int code) { mPlug.OnParamChange(code, kUI, -1); }

void ISBInfoMenuKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  // The "on" picture is requested before the popup opens.
  mPressed = true;
  SetDirty(false);
  BuildMenu();
}
