#pragma once
// The plug-in menu: a picture button that opens the popup ">> Plugin menu <<" built from a list of
// menu records. Entries send action codes, toggle two-state parameters, choose an enumeration
// parameter's value from a submenu, send an action code with the index chosen in a submenu of
// their own (the GUI scales), or open an address. The records are plain data given by the layout,
// so the same control shows any menu of this kind.
//
// Everything here runs on the editor thread.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/ISVG.h"
#include "ui/controls/PictureMenuButton.h"

#include <memory>
#include <string>
#include <vector>

namespace iplug {
class IEditorDelegate;
} // namespace iplug

// What a menu record does.
enum EPluginMenuItemType
{
  kPluginMenuSeparator = 0,
  kPluginMenuToggle = 1,        // value: a parameter that flips between 0 and 1; ticked at 1
  kPluginMenuEnum = 2,          // value: a parameter whose display texts make a submenu
  kPluginMenuAction = 3,        // value: an action code
  kPluginMenuSubmenuHeader = 4, // group: the submenu its entries (type 5) make
  kPluginMenuSubmenuEntry = 5,  // value: the action code sent with the entry's index
  kPluginMenuURL = 6            // url: the address opened
};

// One record of the plug-in menu.
struct PluginMenuItem
{
  std::string text;
  int type = kPluginMenuSeparator;
  // False shows the entry greyed (types 1, 2, 3, 4, 6) or leaves it out (type 5).
  bool enabled = true;
  // Parameter index (types 1, 2) or action code (types 3, 5); -1 for none.
  int value = -1;
  std::string url;
  // Links a type-4 header with its type-5 entries; -1 for none.
  int group = -1;
  // Filled in while the menu is built: the entry's index in the top-level popup (types 1, 3, 6,
  // else -1) and the submenu the entry belongs to (types 2 and 5).
  int popupIdx = -1;
  iplug::igraphics::IPopupMenu* submenu = nullptr;
};

class ISBInfoMenuKS : public IPictureMenuButtonKS
{
public:
  static constexpr const char* kTitle = ">> Plugin menu <<";

  // plug: whose parameters the toggles and submenus set and who hears the action codes.
  ISBInfoMenuKS(iplug::IEditorDelegate& plug, const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                const iplug::igraphics::ISVG& on, const std::vector<PluginMenuItem>& items);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pSelectedMenu, int valIdx) override;

  // Builds the popup from the records and the parameters' current values, and shows it.
  void BuildMenu();

  // The index chosen in the last type-5 submenu (-1 until one was chosen): what the action code
  // of that submenu reads back.
  int GetChosenSubmenuIdx() const { return mChosenSubmenuIdx; }
  const std::vector<PluginMenuItem>& GetItems() const { return mItems; }
  iplug::igraphics::IPopupMenu& GetMenu() { return mMenu; }

private:
  // Sets a parameter as a user's choice does: stepped and clamped, the editor's controls told,
  // then the host and the plug-in. Nothing when the value is already current.
  void SetParameterFromMenu(int paramIdx, double value);
  void SendAction(int code);

  iplug::IEditorDelegate& mPlug;
  iplug::igraphics::IPopupMenu mMenu;
  // The submenus of the last build: the enumeration submenus in creation order, then the
  // submenus of the headers by group.
  std::vector<std::unique_ptr<iplug::igraphics::IPopupMenu>> mSubmenus;
  std::vector<PluginMenuItem> mItems;
  int mChosenSubmenuIdx = -1;
};
