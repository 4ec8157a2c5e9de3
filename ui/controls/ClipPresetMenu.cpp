/*
 * Builds the popup menu again at every click from the action codes that are not -1, and keeps a
 * parallel list of the code each menu item stands for. On selection, the chosen item index is
 * mapped back to its code and sent to the editor delegate as a parameter change. OnMouseDown must
 * run before OnPopupMenuSelection, because mItemCodes only matches the menu built last. Listed
 * files take consecutive codes from mLoadListedCode up; a chosen file's offset becomes the file
 * list's selected index, and only the base code goes out.
 */
#include "ui/controls/ClipPresetMenu.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "presets/ClipResponseFileList.h"

using namespace iplug;
using namespace iplug::igraphics;

// A null title becomes empty, so mTitle.Get() can always serve as the menu's first item.
IVClickFileMenuControlKS::IVClickFileMenuControlKS(const IRECT& bounds, const ISVG& off, const ISVG& on, int copyCode,
                                                   int pasteCode, int resetCode, int loadCode, int saveCode,
                                                   int rescanCode, int loadListedCode, ClipResponseFileList& fileList,
                                                   const char* title)
: IPictureMenuButtonKS(bounds, off, on)
, mCopyCode(copyCode)
, mPasteCode(pasteCode)
, mResetCode(resetCode)
, mLoadCode(loadCode)
, mSaveCode(saveCode)
, mRescanCode(rescanCode)
, mLoadListedCode(loadListedCode)
, mFileList(fileList)
, mTitle(title ? title : "")
{
}

void IVClickFileMenuControlKS::SendCode(int code)
{
  // Codes travel as parameter indices through OnParamChange from the UI with no value index;
  // without a delegate nothing is sent.
  if (IEditorDelegate* pDelegate = GetDelegate())
    pDelegate->OnParamChange(code, kUI, -1);
}

void IVClickFileMenuControlKS::AddEntry(const char* text, int code)
{
  mMenu.AddItem(text);
  // Every item, separators included, pushes one code, so item index i and mItemCodes[i] stay
  // aligned.
  mItemCodes.push_back(code);
}

void IVClickFileMenuControlKS::AddSeparator()
{
  mMenu.AddSeparator();
  // A separator gets -1, so selecting its index sends nothing.
  mItemCodes.push_back(-1);
}

void IVClickFileMenuControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  SetDirty(false);
  mPressed = true;
  mMod = mod;
  // The rescan is sent before the file list is read below, and only when listed files are shown at
  // all.
  if (mLoadListedCode != -1 && mRescanCode != -1)
    SendCode(mRescanCode); // a file saved since the last look is listed

  mMenu.Clear();
  mItemCodes.clear();
  mMenu.SetChosenItemIdx(-1);
  // The title's code of -1 makes choosing it a no-op.
  AddEntry(mTitle.Get(), -1);
  if (mCopyCode != -1 || mPasteCode != -1 || mResetCode != -1)
  {
    AddSeparator();
    // With paste at -1, for example, the menu reads title, separator, Copy, Reset.
    const struct { const char* text; int code; } entries[] = {{"Copy", mCopyCode}, {"Paste", mPasteCode}, {"Reset", mResetCode}};
    for (const auto& entry : entries)
      if (entry.code != -1)
        AddEntry(entry.text, entry.code);
  }
  if (mLoadCode != -1 || mSaveCode != -1 || mRescanCode != -1)
  {
    AddSeparator();
    if (mLoadCode != -1)
      AddEntry("Load ...", mLoadCode);
    if (mSaveCode != -1)
      AddEntry("Save ...", mSaveCode);
  }
  if (mLoadListedCode != -1)
  {
    // The separator appears only when there is at least one file to follow it.
    if (mFileList.GetSize() > 0)
      AddSeparator();
    for (int i = 0; i < mFileList.GetSize(); ++i)
      AddEntry(mFileList.Get(i)->mName, mLoadListedCode + i);
  }

  ShowMenu(mMenu);
  SetValue(1.0);
  SetDirty(true);
}

void IVClickFileMenuControlKS::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx)
{
  // The base class's handling runs before any of the early returns below.
  IPictureMenuButtonKS::OnPopupMenuSelection(pSelectedMenu, valIdx);
  if (pSelectedMenu != &mMenu)
    return;
  const int chosen = pSelectedMenu->GetChosenItemIdx();
  // A dismissed menu (index -1) or an index past the recorded codes ends here.
  if (chosen < 0 || chosen >= static_cast<int>(mItemCodes.size()))
    return;
  const int code = mItemCodes[static_cast<size_t>(chosen)];
  if (code < 0)
    return;
  // The explicit action codes are tested first, so a code that also falls in the listed range is
  // sent as the action.
  if (code == mCopyCode || code == mPasteCode || code == mResetCode || code == mLoadCode || code == mSaveCode)
    SendCode(code);
  else if (mLoadListedCode != -1 && code >= mLoadListedCode)
  {
    // Tracing code 102 with base 100: the list selects index 2, then 100 is sent, and the receiver
    // reads the selected index to know which file was chosen.
    mFileList.SetSelectedIdx(code - mLoadListedCode);
    SendCode(mLoadListedCode);
  }
}
