#pragma once
// The preset box of the editor's header: the current preset's name, a previous and a next arrow
// that step through the factory presets and then the user presets (without wrapping), and the
// popup ">> Preset menu <<" with load, reset, save and save-as-default commands and the presets
// grouped by category. A preset file dropped on it is loaded.
//
// Files are loaded and saved by the plug-in's action handlers (load, save, save as default,
// rescan): the box asks for the file, keeps the chosen path and sends the action code; the
// handlers read the path back from the box (found by its tag).
//
// Everything here runs on the editor thread.

#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/ISVG.h"
#include "presets/PresetLibrary.h"

#include <memory>
#include <string>
#include <vector>

class Sheercut;

template <int N>
class IBPresetMenuNewKS : public iplug::igraphics::IControl
{
public:
  static constexpr const char* kTitle = ">> Preset menu <<";
  // The longest path the box keeps; a longer one is refused, never cut.
  static constexpr int kMaxPathLength = 2048;

  // bounds: the whole box; nameBox opens the popup; the name is drawn in textBox with text. The
  // arrows are drawn with their pictures when usePictures. The codes are sent as the plug-in's
  // OnParamChange(code, kUI, -1); an extra code of -1 is not sent. folder: where the file dialogs
  // start. Names longer than maxNameLength - 1 characters are shown shortened.
  IBPresetMenuNewKS(Sheercut& plug, const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& nameBox,
                    const iplug::igraphics::IRECT& textBox, const iplug::igraphics::IText& text,
                    const iplug::igraphics::IRECT& prevBox, const iplug::igraphics::ISVG& prevOff,
                    const iplug::igraphics::ISVG& prevOn, const iplug::igraphics::IRECT& nextBox,
                    const iplug::igraphics::ISVG& nextOff, const iplug::igraphics::ISVG& nextOn,
                    const char* const (&categoryNames)[N], int loadCode, int saveCode, int saveDefaultCode,
                    int rescanCode, int resetExtraCode, int recallExtraCode, PresetLibrary& library,
                    const WDL_String& folder, const char* openExt, const char* saveExt, int maxNameLength,
                    bool usePictures, bool arrowsEnabled);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  // A file dropped on the box: loaded by its exact path.
  void OnDrop(const char* str) override;
  void OnResize() override;
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pSelectedMenu, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  // Builds the popup from the preset library and shows it.
  void BuildMenu();

  // The path the load and save handlers use (empty after a cancelled dialog).
  const WDL_String& GetChosenFile() const { return mChosenFile; }
  const WDL_String& GetFolder() const { return mFolder; }
  // The position of the last recalled preset in the factory list followed by the user list.
  int GetCurrentIdx() const { return mCurrentIdx; }
  iplug::igraphics::IPopupMenu& GetMenu() { return mMenu; }
  // The current preset's name, shortened as the box shows it.
  WDL_String GetShownName() const;
  // The current preset's name differs from the one the box drew last (a file load or a host's
  // state renamed the preset): the idle task redraws the box.
  bool NameChanged() const;

private:
  // The current preset's name, read under the state lock: a host's thread may load a state.
  std::string CurrentName() const;
  // Recalls a listed preset (only the preset parameters change), then sends the recall code.
  void Recall(const iplug::IPreset* pPreset);
  // Recalls preset i of the factory list followed by the user list.
  void RecallCombined(int i);
  void RecallFactory(const std::vector<int>& list, int position);
  // Asks for a file; the chosen file is empty when the dialog was cancelled.
  void PromptForChosenFile(iplug::igraphics::EFileAction action, const char* ext);
  void SetChosenFile(const char* path);
  void SendCode(int code);
  int NPresets() const;

  Sheercut& mPlug;
  PresetLibrary& mLibrary;
  WDL_String mFolder;
  WDL_String mChosenFile;
  WDL_String mOpenExt;
  WDL_String mSaveExt;

  iplug::igraphics::IPopupMenu mMenu;
  std::unique_ptr<iplug::igraphics::IPopupMenu> mCategoryMenus[N]; // 1 .. N-1; 0 lives in the top level
  std::unique_ptr<iplug::igraphics::IPopupMenu> mFactoryMenu;
  std::unique_ptr<iplug::igraphics::IPopupMenu> mUserMenu;
  int mLoadIdx = -1;
  int mResetIdx = -1;
  int mSaveIdx = -1;
  int mSaveDefaultIdx = -1;
  // The factory-list indices each category shows, in menu order, and those without a category.
  std::vector<int> mCategoryLists[N];
  std::vector<int> mFactoryList;

  const char* const* mCategoryNames;
  int mLoadCode;
  int mSaveCode;
  int mSaveDefaultCode;
  int mRescanCode;
  int mResetExtraCode;
  int mRecallExtraCode;

  int mCurrentIdx = 0;
  int mMaxNameLength;
  iplug::igraphics::IRECT mNameBox;
  iplug::igraphics::IRECT mTextBox;
  iplug::igraphics::IRECT mPrevBox;
  iplug::igraphics::IRECT mNextBox;
  iplug::igraphics::ISVG mPrevOff, mPrevOn, mNextOff, mNextOn;
  bool mUsePictures;
  bool mArrowsEnabled;
  bool mNameHover = false;
  bool mPrevHover = false;
  bool mNextHover = false;
  bool mPrevPressed = false;
  bool mNextPressed = false;
  bool mHoverHighlight = true;
  std::string mDrawnName;
  iplug::igraphics::IColor mHighlightColor{16, 255, 255, 255};
};

extern template class IBPresetMenuNewKS<kNumPresetCategories>;
using SheercutPresetMenu = IBPresetMenuNewKS<kNumPresetCategories>;
