#pragma once
// The clip preset menu of a clip stage's section: a picture button whose popup offers copy, paste,
// reset, load and save of the edited stage's clip response, and one entry per clip-response file
// listed in the data folder. Every entry sends an action code to the plug-in; the list is scanned
// again (the rescan code) before the popup is built, and before a listed file's code goes out the
// list's selected index names the chosen file.
//
// Everything here runs on the editor thread.

#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/ISVG.h"
#include "ui/controls/PictureMenuButton.h"

#include <vector>

class ClipResponseFileList;

class IVClickFileMenuControlKS : public IPictureMenuButtonKS
{
public:
  // A code of -1 leaves its entry out (and a rescan or listed-file code of -1 both the scan and
  // the listed files). fileList is the plug-in's; the control only reads it and sets its selected
  // index.
  IVClickFileMenuControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                           const iplug::igraphics::ISVG& on, int copyCode, int pasteCode, int resetCode, int loadCode,
                           int saveCode, int rescanCode, int loadListedCode, ClipResponseFileList& fileList,
                           const char* title);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pSelectedMenu, int valIdx) override;

  iplug::igraphics::IPopupMenu& GetMenu() { return mMenu; }
  // The code each item of the last popup sends (-1 for the title and the separators).
  const std::vector<int>& GetItemCodes() const { return mItemCodes; }
  // Copy, paste, reset, load, save, rescan and the listed files' code, as constructed.
  std::vector<int> GetCodes() const
  {
    return {mCopyCode, mPasteCode, mResetCode, mLoadCode, mSaveCode, mRescanCode, mLoadListedCode};
  }

private:
  void AddEntry(const char* text, int code);
  void AddSeparator();
  void SendCode(int code);

  iplug::igraphics::IPopupMenu mMenu;
  // One code per popup item, in item order.
  std::vector<int> mItemCodes;
  int mCopyCode, mPasteCode, mResetCode, mLoadCode, mSaveCode, mRescanCode, mLoadListedCode;
  ClipResponseFileList& mFileList;
  WDL_String mTitle;
  iplug::igraphics::IMouseMod mMod;
};
