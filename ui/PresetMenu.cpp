/*
 * A preset control that shows the current preset name, opens a preset popup menu and steps through
 * presets with previous and next arrows. Presets are counted as one combined list, factory presets
 * first, then user presets, and mCurrentIdx indexes that list. Actions the plug-in carries out,
 * such as load, save or rescan, are sent as codes through OnParamChange; for file actions the
 * chosen path is left in mChosenFile first. BuildMenu rebuilds the category, factory and user
 * lists every time the menu opens, and OnPopupMenuSelection maps a chosen item back through those
 * lists.
 */
#include "ui/PresetMenu.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "plugin/TextHelpers.h"

#include <algorithm>
#include <cstring>

using namespace iplug;
using namespace iplug::igraphics;

template <int N>
IBPresetMenuNewKS<N>::IBPresetMenuNewKS(Sheercut& plug, const IRECT& bounds, const IRECT& nameBox, const IRECT& textBox,
                                        const IText& text, const IRECT& prevBox, const ISVG& prevOff,
                                        const ISVG& prevOn, const IRECT& nextBox, const ISVG& nextOff,
                                        const ISVG& nextOn, const char* const (&categoryNames)[N], int loadCode,
                                        int saveCode, int saveDefaultCode, int rescanCode, int resetExtraCode,
                                        int recallExtraCode, PresetLibrary& library, const WDL_String& folder,
                                        const char* openExt, const char* saveExt, int maxNameLength,
                                        bool usePictures, bool arrowsEnabled)
: IControl(bounds)
, mPlug(plug)
, mLibrary(library)
, mFolder(folder)
, mOpenExt(openExt ? openExt : "")
, mSaveExt(saveExt ? saveExt : "")
, mCategoryNames(categoryNames)
, mLoadCode(loadCode)
, mSaveCode(saveCode)
, mSaveDefaultCode(saveDefaultCode)
, mRescanCode(rescanCode)
, mResetExtraCode(resetExtraCode)
, mRecallExtraCode(recallExtraCode)
, mMaxNameLength(maxNameLength)
, mNameBox(nameBox)
, mTextBox(textBox)
, mPrevBox(prevBox)
, mNextBox(nextBox)
, mPrevOff(prevOff)
, mPrevOn(prevOn)
, mNextOff(nextOff)
, mNextOn(nextOn)
, mUsePictures(usePictures)
, mArrowsEnabled(arrowsEnabled)
{
  // A double click is handled like a single click, so quick arrow presses each step once.
  mText = text;
  SetMouseDblAsSingleClick(true);
}

template <int N>
int IBPresetMenuNewKS<N>::NPresets() const
{
  return mLibrary.mFactoryPresets.GetSize() + mLibrary.mUserPresets.GetSize();
}

template <int N>
void IBPresetMenuNewKS<N>::SendCode(int code)
{
  // A code of -1 means that action has no code and nothing is sent.
  if (code != -1)
    mPlug.OnParamChange(code, kUI, -1);
}

template <int N>
void IBPresetMenuNewKS<N>::Recall(const IPreset* pPreset)
{
  if (!pPreset)
    return;
  mPlug.RecallListedPreset(*pPreset);
  SendCode(mRecallExtraCode);
}

template <int N>
void IBPresetMenuNewKS<N>::RecallCombined(int i)
{
  const int nFactory = mLibrary.mFactoryPresets.GetSize();
  // With 10 factory presets, index 12 recalls user preset 2.
  Recall(i < nFactory ? mLibrary.mFactoryPresets.Get(i) : mLibrary.mUserPresets.Get(i - nFactory));
}

template <int N>
void IBPresetMenuNewKS<N>::RecallFactory(const std::vector<int>& list, int position)
{
  // A position outside the list, as a submenu header or no choice yields, recalls nothing.
  if (position < 0 || position >= static_cast<int>(list.size()))
    return;
  const int factoryIdx = list[static_cast<size_t>(position)];
  // Factory presets come first in the combined list, so the factory index is also the combined
  // index.
  mCurrentIdx = factoryIdx;
  Recall(mLibrary.mFactoryPresets.Get(factoryIdx));
}

template <int N>
void IBPresetMenuNewKS<N>::SetChosenFile(const char* path)
{
  // A path cut short would name another file: one that does not fit is not taken at all.
  if (path && std::strlen(path) <= static_cast<size_t>(kMaxPathLength))
    mChosenFile.Set(path);
  else
    mChosenFile.Set("");
}

template <int N>
void IBPresetMenuNewKS<N>::PromptForChosenFile(EFileAction action, const char* ext)
{
  // Cleared first, so a cancelled dialog leaves an empty path.
  mChosenFile.Set("");
  IGraphics* pGraphics = GetUI();
  if (!pGraphics)
    return;
  WDL_String fileName;
  if (pGraphics->PromptForFile(fileName, mFolder, action, ext))
    SetChosenFile(fileName.Get());
}

template <int N>
void IBPresetMenuNewKS<N>::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  mPrevPressed = mNextPressed = false;
  const int total = NPresets();
  // The index is clamped into the list; with no presets it becomes -1, and both arrows then set
  // mCurrentIdx to 0 and recall nothing.
  const int current = std::min(std::max(mCurrentIdx, 0), total - 1);
  if (mNameBox.Contains(x, y))
  {
    // Rescanning before building lets the user submenu show the folder's current files.
    SendCode(mRescanCode); // the user list as the folder holds it now
    SetDirty(true);
    BuildMenu();
    return;
  }
  if (mArrowsEnabled && mPrevBox.Contains(x, y))
  {
    const int i = current - 1;
    if (i >= 0)
    {
      mCurrentIdx = i;
      RecallCombined(i);
    }
    else
      mCurrentIdx = 0;
    mPrevPressed = true;
  }
  else if (mArrowsEnabled && mNextBox.Contains(x, y))
  {
    const int i = current + 1;
    if (i < total)
    {
      mCurrentIdx = i;
      RecallCombined(i);
    }
    else
      mCurrentIdx = std::max(total - 1, 0);
    mNextPressed = true;
  }
  SetDirty(true);
}

template <int N>
void IBPresetMenuNewKS<N>::BuildMenu()
{
  for (std::vector<int>& list : mCategoryLists)
    list.clear();
  mFactoryList.clear();
  mMenu.Clear();
  for (auto& pMenu : mCategoryMenus)
    pMenu.reset();
  mFactoryMenu.reset();
  mUserMenu.reset();

  // Each index is read back from NItems, so OnPopupMenuSelection compares against the real
  // positions.
  mMenu.AddItem(kTitle);
  mMenu.AddSeparator();
  mMenu.AddItem("Load preset ...");
  mLoadIdx = mMenu.NItems() - 1;
  mMenu.AddItem("Reset to default");
  mResetIdx = mMenu.NItems() - 1;
  mMenu.AddSeparator();
  mMenu.AddItem("Save preset ...");
  mSaveIdx = mMenu.NItems() - 1;
  mMenu.AddItem("Save as default");
  mSaveDefaultIdx = mMenu.NItems() - 1;

  const WDL_PtrList<IPreset>& factory = mLibrary.mFactoryPresets;
  for (int i = 0; i < factory.GetSize(); ++i)
  {
    const int group = factory.Get(i)->mGroup;
    // Groups 0 to N-1 go to category lists, -1 to the Factory submenu; presets with any other
    // group are not listed.
    if (group >= 0 && group < N)
      mCategoryLists[group].push_back(i);
    else if (group == -1)
      mFactoryList.push_back(i);
  }

  // Category 0 is listed inline in the main menu; each other category gets a submenu named from
  // mCategoryNames.
  if (!mCategoryLists[0].empty())
  {
    mMenu.AddSeparator();
    for (int i : mCategoryLists[0])
      mMenu.AddItem(factory.Get(i)->mName);
  }
  for (int k = 1; k < N; ++k)
  {
    if (mCategoryLists[k].empty())
      continue;
    // The submenus live in unique_ptr members so they outlive the popup that points to them; each
    // rebuild replaces them.
    mCategoryMenus[k] = std::make_unique<IPopupMenu>();
    for (int i : mCategoryLists[k])
      mCategoryMenus[k]->AddItem(factory.Get(i)->mName);
    mMenu.AddItem(mCategoryNames[k], mCategoryMenus[k].get());
  }
  if (!mFactoryList.empty())
  {
    mMenu.AddSeparator();
    mFactoryMenu = std::make_unique<IPopupMenu>();
    for (int i : mFactoryList)
      mFactoryMenu->AddItem(factory.Get(i)->mName);
    mMenu.AddItem("Factory", mFactoryMenu.get());
  }
  if (mLibrary.mUserPresets.GetSize() > 0)
  {
    mMenu.AddSeparator();
    mUserMenu = std::make_unique<IPopupMenu>();
    for (int i = 0; i < mLibrary.mUserPresets.GetSize(); ++i)
      mUserMenu->AddItem(mLibrary.mUserPresets.Get(i)->mName);
    mMenu.AddItem("User", mUserMenu.get());
  }

  if (IGraphics* pGraphics = GetUI())
    pGraphics->CreatePopupMenu(*this, mMenu, mRECT);
}

template <int N>
void IBPresetMenuNewKS<N>::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx)
{
  (void) valIdx;
  if (!pSelectedMenu)
    return;
  const int chosen = pSelectedMenu->GetChosenItemIdx();
  if (pSelectedMenu == &mMenu)
  {
    // Index 0 is the title, and a negative index is treated as no choice.
    if (chosen <= 0)
      ; // the title
    else if (chosen == mLoadIdx)
    {
      // The prompt runs before the codes so the path is in place when the load code is handled.
      PromptForChosenFile(kFileOpen, mOpenExt.Get());
      SendCode(mLoadCode);
      SendCode(mRecallExtraCode);
    }
    else if (chosen == mResetIdx)
    {
      mPlug.RecallInitPreset();
      SendCode(mResetExtraCode);
      SendCode(mRecallExtraCode);
    }
    else if (chosen == mSaveIdx)
    {
      PromptForChosenFile(kFileSave, mSaveExt.Get());
      SendCode(mSaveCode);
    }
    else if (chosen == mSaveDefaultIdx)
      SendCode(mSaveDefaultCode);
    else
      // The presets of the first category follow the separator after "Save as default"; an
      // index past them (a submenu's header, or none at all) recalls nothing.
      RecallFactory(mCategoryLists[0], chosen - (mSaveDefaultIdx + 2));
  }
  else if (mFactoryMenu && pSelectedMenu == mFactoryMenu.get())
    RecallFactory(mFactoryList, chosen);
  else if (mUserMenu && pSelectedMenu == mUserMenu.get())
  {
    if (chosen >= 0 && chosen < mLibrary.mUserPresets.GetSize())
    {
      // Offset by the factory count so the arrows continue from this user preset.
      mCurrentIdx = chosen + mLibrary.mFactoryPresets.GetSize();
      Recall(mLibrary.mUserPresets.Get(chosen));
    }
  }
  else
  {
    // A factory preset in category k is found through that category's own index list.
    for (int k = 1; k < N; ++k)
      if (mCategoryMenus[k] && pSelectedMenu == mCategoryMenus[k].get())
        RecallFactory(mCategoryLists[k], chosen);
  }
  SetDirty(false);
}

template <int N>
void IBPresetMenuNewKS<N>::OnDrop(const char* str)
{
  if (!str || !*str)
    return;
  SetChosenFile(str);
  // An empty path, from a path longer than kMaxPathLength, sends nothing.
  if (mChosenFile.GetLength() == 0)
    return;
  SendCode(mLoadCode);
  SendCode(mRecallExtraCode);
}

template <int N>
void IBPresetMenuNewKS<N>::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseOver(x, y, mod);
  mNameHover = mNameBox.Contains(x, y);
  // Arrow hover counts only while the arrows are enabled.
  mPrevHover = mArrowsEnabled && mPrevBox.Contains(x, y);
  mNextHover = mArrowsEnabled && mNextBox.Contains(x, y);
  SetDirty(false);
}

template <int N>
void IBPresetMenuNewKS<N>::OnMouseOut()
{
  mNameHover = mPrevHover = mNextHover = false;
  mPrevPressed = mNextPressed = false;
  IControl::OnMouseOut();
  SetDirty(false);
}

template <int N>
void IBPresetMenuNewKS<N>::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  // Releasing the mouse anywhere clears the pressed look of both arrows.
  mPrevPressed = mNextPressed = false;
  SetDirty(true);
}

template <int N>
void IBPresetMenuNewKS<N>::OnResize()
{
  SetDirty(false);
}

template <int N>
std::string IBPresetMenuNewKS<N>::CurrentName() const
{
  // The lock keeps the current index and the name it picks from the same state.
  os::CriticalSectionLock lock(mPlug.GetStateLock());
  return mPlug.GetPresetName(mPlug.GetCurrentPresetIdx());
}

template <int N>
WDL_String IBPresetMenuNewKS<N>::GetShownName() const
{
  // The name is cut to mMaxNameLength with an ellipsis, as Draw shows it.
  return ShortenWithEllipsis(WDL_String(CurrentName().c_str()), mMaxNameLength);
}

template <int N>
bool IBPresetMenuNewKS<N>::NameChanged() const
{
  // Compares against the name recorded at the last Draw, so a change made elsewhere can be noticed
  // and redrawn.
  return CurrentName() != mDrawnName;
}

template <int N>
void IBPresetMenuNewKS<N>::Draw(IGraphics& g)
{
  // Arrow pictures are drawn only when both arrows and pictures are enabled.
  if (mArrowsEnabled && mUsePictures)
  {
    const struct
    {
      const IRECT& box;
      bool hover, pressed;
      const ISVG &off, &on;
    } arrows[] = {{mPrevBox, mPrevHover, mPrevPressed, mPrevOff, mPrevOn},
                  {mNextBox, mNextHover, mNextPressed, mNextOff, mNextOn}};
    for (const auto& arrow : arrows)
    {
      if (mHoverHighlight && arrow.hover && mMouseIsOver)
        g.FillRoundRect(mHighlightColor, arrow.box, 2.f, &mBlend);
      g.DrawSVG(arrow.pressed ? arrow.on : arrow.off, arrow.box, &mBlend);
    }
  }

  mDrawnName = CurrentName();
  IText text = mText;
  if (mNameHover)
    text.mFGColor = IColor(text.mFGColor.A, 255, 255, 255);
  g.DrawText(text, ShortenWithEllipsis(WDL_String(mDrawnName.c_str()), mMaxNameLength).Get(), mTextBox, &mBlend);
  SetTooltip(("Preset menu: " + mDrawnName).c_str());
}

// Explicit instantiation for the plug-in's category count, so these definitions exist for the one
// size used.
template class IBPresetMenuNewKS<kNumPresetCategories>;
