// Sheercut's plug-in menu, preset menu and clip preset menu on the headless editor: the popups they
// build, choices made by clicking the popup's items, and what the plug-in does with them (parameters,
// action codes, preset and clip-response files, addresses through scripted dialogs).

#include "SheercutEditorFixture.h"
#include "ScriptedPrompts.h"

#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "plugin/SheercutClipResponse.h"
#include "presets/ClipResponseParams.h"
#include "ui/PresetMenu.h"
#include "ui/controls/ClipPresetMenu.h"
#include "ui/controls/PluginMenu.h"
#include "util/ScopedDataHome.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace editortest {
namespace menus {

// One line per item: separators "-", submenus their text and " >", ticked items "[x] " first.
std::vector<std::string> Lines(const IPopupMenu& menu)
{
  // Each item becomes one string, so comparing two vectors checks text, tick and submenu presence
  // at once. A ticked "Tooltips" reads "[x] Tooltips", and an unticked item with a submenu reads
  // "GUI scale >". Whether an item is enabled is not shown here, so tests that need it read
  // GetEnabled separately.
  std::vector<std::string> out;
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item* pItem = menu.GetItem(i);
    if (pItem->GetIsSeparator())
      out.push_back("-");
    else
      out.push_back(std::string(pItem->GetChecked() ? "[x] " : "") + pItem->GetText() + (pItem->GetSubmenu() ? " >" : ""));
  }
  return out;
}

// Returns the index of the first item whose text matches exactly. Separators are skipped, so an
// empty search text never lands on one. The result is -1 when nothing matches, which callers check
// before they use it as an index.
int FindItem(const IPopupMenu& menu, const std::string& text)
{
  for (int i = 0; i < menu.NItems(); ++i)
    if (!menu.GetItem(i)->GetIsSeparator() && text == menu.GetItemText(i))
      return i;
  return -1;
}

// A clip-response file as the format has it: " PLC", version 1, 13 doubles, " PLC", each byte as
// two uppercase hexadecimal digits.
std::string ClipResponseText(const double (&values)[kNumClipResponseParams])
{
  // The four marker bytes come first, then version 1 as a four-byte integer with its low byte
  // first.
  std::vector<uint8_t> bytes = {0x20, 0x50, 0x4C, 0x43, 1, 0, 0, 0};
  for (double v : values)
  {
    // memcpy takes the double's bit pattern without reinterpreting a pointer. The shift loop then
    // emits the bytes lowest first, so the text does not depend on the host's byte order.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    for (int b = 0; b < 8; ++b)
      bytes.push_back(static_cast<uint8_t>(bits >> (8 * b)));
  }
  // The trailing marker repeats the leading four bytes, giving 8 + 13 × 8 + 4 = 116 bytes in all.
  for (uint8_t b : {0x20, 0x50, 0x4C, 0x43})
    bytes.push_back(b);
  std::string text;
  // Three chars hold two digits and the terminator. "%02X" pads, so 0x05 becomes "05", and the 116
  // bytes become 232 characters.
  char hex[3];
  for (uint8_t b : bytes)
  {
    std::snprintf(hex, sizeof(hex), "%02X", b);
    text += hex;
  }
  return text;
}

// Thirteen clip-response values within their parameters' ranges and steps, none a default.
const double kResponseA[kNumClipResponseParams] = {3, 1, 1, 12.3, 4.5, 67.8, 9.1, 23.4, 56.7, 8.9, 10.1, 21.2, 32.3};
// All but the third entry differ from kResponseA, so a test can tell which of the two a stage
// received.
const double kResponseB[kNumClipResponseParams] = {1, 0, 1, 88.8, 77.7, 66.6, 55.5, 44.4, 33.3, 22.2, 11.1, 0.5, 99.9};

// Fixture for the editor with menus. mHome is a member, so its data folder exists before SetUp
// creates the plug-in. The tests talk to dialogs only through the ScriptedPrompts that
// OpenScripted installs.
class SheercutMenusTest : public SheercutEditorTest
{
protected:
  void SetUp() override
  {
    // The base SetUp creates mPlug, which the check below already reads.
    SheercutEditorTest::SetUp();
    // Every file the tests write and every dialog's start folder must fall inside the test's own
    // folder, not a shared one.
    ASSERT_EQ(DataFolder(), mHome.DataFolder());
  }
  // The plug-in goes before its data home.
  void TearDown() override { mPlug.reset(); }

  // Read from the plug-in on each call, so it reports the path the plug-in itself uses.
  std::string DataFolder() const { return mPlug->GetDataPath().Get(); }

  // Opens the editor of plug with scripted dialogs.
  static ScriptedPrompts& OpenScripted(Sheercut& plug)
  {
    // The UI only exists after OpenWindow, so the prompts can be swapped only afterwards.
    plug.OpenWindow(nullptr);
    auto prompts = std::make_unique<ScriptedPrompts>();
    // The reference is taken before the move empties the unique_ptr. The UI owns the object from
    // then on, so the reference lives as long as that UI does.
    ScriptedPrompts& out = *prompts;
    plug.GetUI()->SetPlatformPrompts(std::move(prompts));
    return out;
  }
  IGraphics& OpenScripted()
  {
    // Only the fixture's own plug-in is kept in mPrompts; a second instance uses the static
    // overload and its return value.
    mPrompts = &OpenScripted(*mPlug);
    return *mPlug->GetUI();
  }

  static void Click(IGraphics& g, float x, float y)
  {
    // A press and a release at the same point with no modifiers. This both opens a button's popup
    // and picks an item from an open popup.
    g.OnMouseDown(x, y, IMouseMod());
    g.OnMouseUp(x, y, IMouseMod());
  }
  // The open popup's panel (0: the top level, 1: the submenu shown beside it).
  static IPopupMenu& Panel(IGraphics& g, int panel)
  {
    // Panel 0 is the top level and panel 1 is the submenu shown beside it.
    IPopupMenu* pMenu = g.GetPopupMenuControl()->GetPanelMenu(panel);
    EXPECT_NE(pMenu, nullptr) << "panel " << panel;
    // A shared empty menu lets the caller go on after the recorded failure. FindItem on it returns
    // -1, so Choose stops at its ASSERT.
    static IPopupMenu empty;
    return pMenu ? *pMenu : empty;
  }
  // Clicks through the open popup: every text but the last is a submenu the mouse rests on, the
  // last is clicked.
  static void Choose(IGraphics& g, std::initializer_list<const char*> path)
  {
    // The panel index advances with each text. For Choose(g, {"GUI scale", "175%"}), "GUI scale"
    // is looked up in panel 0 and hovered, then "175%" is found in panel 1 and clicked.
    int panel = 0;
    const char* const* pLast = path.end() - 1;
    for (const char* const* pText = path.begin(); pText != path.end(); ++pText, ++panel)
    {
      const int item = FindItem(Panel(g, panel), *pText);
      ASSERT_GE(item, 0) << *pText;
      // The item's rectangle on screen comes from the popup control, and its centre is the point
      // used.
      const IRECT r = g.GetPopupMenuControl()->GetItemRECT(panel, item);
      if (pText == pLast)
        Click(g, r.MW(), r.MH());
      else
        g.OnMouseOver(r.MW(), r.MH(), IMouseMod());
    }
  }

  // Every parameter's value.
  static std::vector<double> Values(const Sheercut& plug)
  {
    // Values are kept in parameter index order, so two vectors are equal only when every parameter
    // matches.
    std::vector<double> out;
    for (int i = 0; i < plug.NParams(); ++i)
      out.push_back(plug.GetParam(i)->Value());
    return out;
  }
  int InformedCount(int paramIdx) const
  {
    // Each report of that index counts separately, so flipping a toggle twice gives 2.
    int n = 0;
    for (const auto& report : mPlug->mInformedParamChanges)
      n += report.paramIdx == paramIdx;
    return n;
  }

  // A data folder of the test's own, with a blank and a percent sign in its path.
  testutil::ScopedDataHome mHome{"data home 100%"};
  // Null until OpenScripted() runs on the fixture's plug-in.
  ScriptedPrompts* mPrompts = nullptr;
};

// The plug-in menu -------------------------------------------------------------------------------

constexpr float kMenuX = 20.f, kMenuY = 20.f;

TEST_F(SheercutMenusTest, ThePluginMenuHolds33RecordsInOrderWithTheCurrentValuesTicked)
{
  // These values differ from the defaults, so the ticks checked below come from them.
  Set(kDisableMeterAnimations, 1);
  Set(kSmartSilence_mode, 1);
  Set(kAutoUpdateCheck, 0);
  IGraphics& g = OpenScripted();
  auto* pMenu = dynamic_cast<ISBInfoMenuKS*>(g.GetControlWithTag(kCtrlTagPluginMenu));
  ASSERT_NE(pMenu, nullptr);

  struct Record
  {
    const char* text;
    int type;
    int value;
  };
  // Separators are records with empty text. The nine scale entries share one value; which one was
  // picked travels as its index within the submenu, as the custom-records test below checks.
  const Record expected[] = {
    {"About ...", 3, 150}, {"", 0, -1}, {"Open manual ...", 6, -1}, {"Change log ...", 6, -1},
    {"Download ...", 6, -1}, {"", 0, -1}, {"Check for update ...", 3, 151}, {"Auto update check", 1, 2},
    {"", 0, -1}, {"Open data folder ...", 6, -1}, {"", 0, -1}, {"Tooltips", 1, 1}, {"", 0, -1},
    {"Reset GUI scale", 3, 159}, {"Set min GUI scale", 3, 160}, {"GUI scale", 4, -1}, {"100%", 5, 161},
    {"125%", 5, 161}, {"150%", 5, 161}, {"175%", 5, 161}, {"200%", 5, 161}, {"225%", 5, 161},
    {"250%", 5, 161}, {"275%", 5, 161}, {"300%", 5, 161}, {"", 0, -1}, {"Disable displays", 1, 143},
    {"Disable meters", 1, 144}, {"Disable sat response", 1, 145}, {"", 0, -1}, {"Offline oversampling", 2, 5},
    {"Smart silence processing", 1, 6}, {"Delta limit", 1, 10}};
  const std::vector<PluginMenuItem>& items = pMenu->GetItems();
  // ASSERT rather than EXPECT, so the loop never reads expected past its 33 entries.
  ASSERT_EQ(items.size(), 33u);
  for (size_t i = 0; i < items.size(); ++i)
  {
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].type, expected[i].type) << i;
    EXPECT_EQ(items[i].value, expected[i].value) << i;
    // Every record of the real menu is enabled.
    EXPECT_TRUE(items[i].enabled) << i;
  }

  // kMenuX and kMenuY lie inside the plug-in menu button (box 8..32 in the button test below).
  Click(g, kMenuX, kMenuY);
  ASSERT_TRUE(g.IsPopupMenuOpen());
  // Tooltips and the delta limit are on by default; the meters and smart silence were switched on.
  EXPECT_EQ(Lines(Panel(g, 0)),
            (std::vector<std::string>{">> Plugin menu <<", "-", "About ...", "-", "Open manual ...", "Change log ...",
                                      "Download ...", "-", "Check for update ...", "Auto update check", "-",
                                      "Open data folder ...", "-", "[x] Tooltips", "-", "Reset GUI scale",
                                      "Set min GUI scale", "GUI scale >", "-", "Disable displays",
                                      "[x] Disable meters", "Disable sat response", "-", "Offline oversampling >",
                                      "[x] Smart silence processing", "[x] Delta limit"}));
  // The popup adds a title and a separator before the records, and folds the nine scale records
  // under "GUI scale". That gives 2 + 33 − 9 = 26 lines, with "Offline oversampling" also shown as
  // a submenu.
  const IPopupMenu& top = Panel(g, 0);
  EXPECT_EQ(Lines(*top.GetItem(FindItem(top, "GUI scale"))->GetSubmenu()),
            (std::vector<std::string>{"100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"}));

  // The title does nothing and closes the popup; a dismissed popup changes nothing either.
  const std::vector<double> before = Values(*mPlug);
  // Snapshot of the report count, to prove the next steps add none.
  const size_t reports = mPlug->mInformedParamChanges.size();
  // The title is a real item that can be clicked, yet choosing it leaves every value and report as
  // it was.
  Choose(g, {">> Plugin menu <<"});
  EXPECT_FALSE(g.IsPopupMenuOpen());
  Click(g, kMenuX, kMenuY);
  // A dismissal makes no choice at all.
  g.GetPopupMenuControl()->Dismiss();
  EXPECT_EQ(Values(*mPlug), before);
  EXPECT_EQ(mPlug->mInformedParamChanges.size(), reports);
  EXPECT_FALSE(mPlug->mShowAboutRequest);
}

TEST_F(SheercutMenusTest, ChoosingAGuiScaleEntryScalesTheEditor)
{
  // The scales are chosen in an order where each differs from the one before, so every choice is a
  // real change.
  IGraphics& g = OpenScripted();
  for (const auto& c : {std::make_pair("175%", 1.75), std::make_pair("300%", 3.0), std::make_pair("100%", 1.0),
                        std::make_pair("125%", 1.25)})
  {
    Click(g, kMenuX, kMenuY);
    Choose(g, {"GUI scale", c.first});
    // The parameter changes at once, but the draw scale only after HostIdle, so the editor applies
    // the scale on the idle tick.
    EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), c.second) << c.first;
    mPlug->HostIdle();
    EXPECT_EQ(g.GetDrawScale(), static_cast<float>(c.second)) << c.first;
  }
  // Four choices give four reports.
  EXPECT_EQ(InformedCount(kGUIScale), 4) << "the host hears each scale";
}

TEST_F(SheercutMenusTest, TheOfflineOversamplingSubmenuListsTheTenTextsAndSetsParameter5)
{
  // A value of 3 ticks "4x", the fourth of the ten texts below.
  Set(kOSOfflineMode, 3);
  IGraphics& g = OpenScripted();
  Click(g, kMenuX, kMenuY);
  const IPopupMenu& top = Panel(g, 0);
  EXPECT_EQ(Lines(*top.GetItem(FindItem(top, "Offline oversampling"))->GetSubmenu()),
            (std::vector<std::string>{"1:1", "Off", "2x", "[x] 4x", "8x", "16x", "32x", "64x", "128x", "256x"}));
  // "64x" is the eighth text, index 7, so both the parameter and the plug-in's member take 7.
  Choose(g, {"Offline oversampling", "64x"});
  EXPECT_EQ(mPlug->GetParam(kOSOfflineMode)->Value(), 7.0);
  EXPECT_EQ(mPlug->mOSOfflineMode, 7);
  // Two reports of this index are expected, and the last report of all is the one from this
  // choice.
  ASSERT_EQ(InformedCount(kOSOfflineMode), 2);
  EXPECT_EQ(mPlug->mInformedParamChanges.back().paramIdx, kOSOfflineMode);
  // kOSMode is a separate parameter from the offline one.
  EXPECT_EQ(mPlug->GetParam(kOSMode)->Value(), 0.0) << "the stages' OS parameter stays";
  // The hidden control of the parameter follows.
  g.ForControlWithParam(kOSOfflineMode, [](IControl* pControl) { EXPECT_DOUBLE_EQ(pControl->GetValue(), 7.0 / 9.0); });

  // Choosing the current value again changes nothing.
  Click(g, kMenuX, kMenuY);
  // A choice equal to the current value sends no report, so the count stays at 2.
  Choose(g, {"Offline oversampling", "64x"});
  EXPECT_EQ(InformedCount(kOSOfflineMode), 2);
}

TEST_F(SheercutMenusTest, ToggleEntriesFlipTheirParameterAndTheHostHearsIt)
{
  IGraphics& g = OpenScripted();
  struct Case
  {
    const char* text;
    int paramIdx;
  };
  for (const Case c : {Case{"Tooltips", kToggleTooltips}, Case{"Auto update check", kAutoUpdateCheck},
                       Case{"Disable displays", kDisableDisplayAnimations}, Case{"Disable meters", kDisableMeterAnimations},
                       Case{"Disable sat response", kDisableResponseAnimations},
                       Case{"Smart silence processing", kSmartSilence_mode}, Case{"Delta limit", kDeltaClip_mode}})
  {
    // Each toggle is chosen twice. The first choice gives 1 − start and the second restores start,
    // with exactly one report per choice.
    const double start = mPlug->GetParam(c.paramIdx)->Value();
    for (int flip = 1; flip <= 2; ++flip)
    {
      Click(g, kMenuX, kMenuY);
      Choose(g, {c.text});
      EXPECT_EQ(mPlug->GetParam(c.paramIdx)->Value(), flip == 1 ? 1.0 - start : start) << c.text;
      EXPECT_EQ(InformedCount(c.paramIdx), flip) << c.text;
    }
  }
  // The tooltip switch reaches the editor at the next tick.
  Click(g, kMenuX, kMenuY);
  // Tooltips is back on after its two flips, so this third choice turns it off.
  Choose(g, {"Tooltips"});
  mPlug->HostIdle();
  EXPECT_FALSE(g.TooltipsEnabled());
}

TEST_F(SheercutMenusTest, ActionEntriesSendTheirCodes)
{
  IGraphics& g = OpenScripted();
  Click(g, kMenuX, kMenuY);
  // About and update check only raise request flags on the plug-in; the test clears them by hand.
  Choose(g, {"About ..."});
  EXPECT_TRUE(mPlug->mShowAboutRequest);
  mPlug->mShowAboutRequest = false; // the About box would take the next clicks
  Click(g, kMenuX, kMenuY);
  Choose(g, {"Check for update ..."});
  EXPECT_TRUE(mPlug->mUpdateCheckRequest);
  mPlug->mUpdateCheckRequest = false;

  Click(g, kMenuX, kMenuY);
  Choose(g, {"Reset GUI scale"}); // from 1 it steps to 1.25
  mPlug->HostIdle();
  EXPECT_EQ(g.GetDrawScale(), 1.25f);
  Click(g, kMenuX, kMenuY);
  // Set min returns the editor to a draw scale of 1 and the scale parameter to 1.0.
  Choose(g, {"Set min GUI scale"});
  mPlug->HostIdle();
  EXPECT_EQ(g.GetDrawScale(), 1.f);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.0);
}

TEST_F(SheercutMenusTest, TheAddressEntriesOpenTheChangeLogAndTheDataFolderAsFileURLs)
{
  IGraphics& g = OpenScripted();
  // The URLs are recorded in click order: manual, change log, download, data folder.
  for (const char* entry : {"Open manual ...", "Change log ...", "Download ...", "Open data folder ..."})
  {
    Click(g, kMenuX, kMenuY);
    Choose(g, {entry});
  }
  // The data folder's path holds a blank and a percent sign: written as %20 and %25.
  const std::string folder = "file://" + mHome.Folder().Path() + "/data%20home%20100%25/Sheercut";
  // The manual and the data folder open as file URLs under the data folder, and the change log and
  // download entries open the same web address.
  EXPECT_EQ(mPrompts->mOpenedURLs,
            (std::vector<std::string>{folder + "/Sheercut%20manual.pdf",
                                      "https://kestrune.example/products/Sheercut#Changelog",
                                      "https://kestrune.example/products/Sheercut#Changelog", folder}));
  EXPECT_FALSE(g.IsMessageBoxOpen()) << "no confirmation is asked";
}

// The control shows any list of records: disabled entries greyed (a disabled submenu entry left
// out), every header with the entries of its own group.
TEST_F(SheercutMenusTest, ThePluginMenuShowsAnyRecordsWithDisabledEntriesGreyed)
{
  IGraphics& g = OpenScripted();
  // Builds one PluginMenuItem from the five fields the control reads.
  auto record = [](const char* text, int type, int value, int group, bool enabled) {
    PluginMenuItem item;
    item.text = text;
    item.type = type;
    item.value = value;
    item.group = group;
    item.enabled = enabled;
    return item;
  };
  // Records are in mixed order, so the grouping must come from the group field, not from position.
  // "b" is disabled and "Scales" has group 4, "Other" has group 9.
  const std::vector<PluginMenuItem> records = {
    record("Tooltips", kPluginMenuToggle, kToggleTooltips, -1, false),
    record("About ...", kPluginMenuAction, kActionAbout, -1, false),
    record("Scales", kPluginMenuSubmenuHeader, -1, 4, true),
    record("Other", kPluginMenuSubmenuHeader, -1, 9, true),
    record("a", kPluginMenuSubmenuEntry, kActionCheckForUpdate, 4, true),
    record("x", kPluginMenuSubmenuEntry, kActionAbout, 9, true),
    record("b", kPluginMenuSubmenuEntry, kActionCheckForUpdate, 4, false),
    record("c", kPluginMenuSubmenuEntry, kActionCheckForUpdate, 4, true),
    record("Oversampling", kPluginMenuEnum, kOSOfflineMode, -1, false)};
  const IRECT box(100.f, 100.f, 124.f, 124.f);
  auto* pMenu = static_cast<ISBInfoMenuKS*>(
    g.AttachControl(new ISBInfoMenuKS(*mPlug, box, g.LoadSVG("filemenu_off.svg"), g.LoadSVG("filemenu_on.svg"), records)));
  Click(g, box.MW(), box.MH());
  const IPopupMenu& top = Panel(g, 0);
  // Disabled entries are still listed with their tick and submenu mark. "Tooltips" shows ticked
  // because the parameter is on by default.
  EXPECT_EQ(Lines(top), (std::vector<std::string>{">> Plugin menu <<", "-", "[x] Tooltips", "About ...", "Scales >",
                                                  "Other >", "Oversampling >"}));
  // From index 2, past the title and separator, only the two headers are enabled.
  for (int i = 2; i < top.NItems(); ++i)
    EXPECT_EQ(top.GetItem(i)->GetEnabled(), i == 4 || i == 5) << top.GetItemText(i);
  // "b" is disabled and so left out of the Scales submenu, which shows only a and c.
  EXPECT_EQ(Lines(*top.GetItem(4)->GetSubmenu()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Lines(*top.GetItem(5)->GetSubmenu()), std::vector<std::string>{"x"});

  // A greyed entry cannot be chosen; the submenu entries send their group's code with their index.
  Choose(g, {"Tooltips"});
  EXPECT_EQ(mPlug->GetParam(kToggleTooltips)->Value(), 1.0);
  if (g.IsPopupMenuOpen())
    g.GetPopupMenuControl()->Dismiss();
  Click(g, box.MW(), box.MH());
  // "c" is the third record of group 4 but the second shown, so its index is 1.
  Choose(g, {"Scales", "c"});
  EXPECT_EQ(pMenu->GetChosenSubmenuIdx(), 1);
  // Group 4's entries carry kActionCheckForUpdate, so only the update request is raised.
  EXPECT_TRUE(mPlug->mUpdateCheckRequest);
  mPlug->mUpdateCheckRequest = false;
  EXPECT_FALSE(mPlug->mShowAboutRequest);
  Click(g, box.MW(), box.MH());
  // "x" is index 0 of group 9 and sends kActionAbout.
  Choose(g, {"Other", "x"});
  EXPECT_EQ(pMenu->GetChosenSubmenuIdx(), 0);
  EXPECT_TRUE(mPlug->mShowAboutRequest);
  mPlug->mShowAboutRequest = false;
}

// The preset menu -------------------------------------------------------------------------------

constexpr float kNameX = 480.f, kPresetY = 20.f, kPrevX = 584.f, kNextX = 610.f;

SheercutPresetMenu* PresetMenu(IGraphics& g)
{
  // dynamic_cast yields null when the tagged control is of another type.
  return dynamic_cast<SheercutPresetMenu*>(g.GetControlWithTag(kCtrlTagPresetMenu));
}

TEST_F(SheercutMenusTest, ThePresetMenuListsTheFactoryPresetsByCategory)
{
  IGraphics& g = OpenScripted();
  Click(g, kNameX, kPresetY);
  ASSERT_TRUE(g.IsPopupMenuOpen());
  const IPopupMenu& top = Panel(g, 0);
  // "Init" is the one preset on the top level, and the five categories follow at indices 9 to 13.
  EXPECT_EQ(Lines(top),
            (std::vector<std::string>{">> Preset menu <<", "-", "Load preset ...", "Reset to default", "-",
                                      "Save preset ...", "Save as default", "-", "Init", "General >", "Master >",
                                      "Drums >", "Bass >", "Guitar >"}));
  const std::vector<std::vector<std::string>> categories = {
    {"MB Tape", "MB Tube Drive", "Overdrive", "Tape Saturation", "Tube Saturation"},
    {"Distortion", "Final Maximizer", "Harcore", "Hard Clip +3dB", "Hard Drive", "Maximizer", "More Loudness",
     "Slight Touch", "Soft Clip +3dB", "Soft"},
    {"Distortion", "Enhance", "Front", "Hard Hit", "MB Mix", "Slam"},
    {"Push"},
    {"Kaputt", "MB Details", "More Volume"}};
  // "Init" plus 5 + 10 + 6 + 1 + 3 category entries makes 26 presets.
  int total = 1;
  for (size_t k = 0; k < categories.size(); ++k)
  {
    EXPECT_EQ(Lines(*top.GetItem(9 + static_cast<int>(k))->GetSubmenu()), categories[k]) << k;
    total += static_cast<int>(categories[k].size());
  }
  EXPECT_EQ(total, 26);

  // Choosing a preset of a category recalls it.
  Choose(g, {"Drums", "Hard Hit"});
  // Preset names are read from slot 0, which holds the current preset's name.
  EXPECT_STREQ(mPlug->GetPresetName(0), "Hard Hit");
  // Index order runs Init 0, General 1–5, Master 6–15, then Drums from 16: Distortion 16, Enhance
  // 17, Front 18, Hard Hit 19.
  EXPECT_EQ(PresetMenu(g)->GetCurrentIdx(), 19);
  EXPECT_EQ(mPlug->GetParam(kFinisher_Mode)->Value(), 1.0);
  EXPECT_EQ(mPlug->mPresetChangeReports, 1);
}

TEST_F(SheercutMenusTest, TheArrowsStopAtTheFirstAndTheLastPreset)
{
  IGraphics& g = OpenScripted();
  // At index 0 the previous arrow neither recalls nor reports.
  Click(g, kPrevX, kPresetY);
  EXPECT_EQ(mPlug->mPresetChangeReports, 0) << "nothing before the first";
  EXPECT_STREQ(mPlug->GetPresetName(0), "Init");

  std::vector<std::string> names;
  // Thirty clicks but only 25 moves: indices 1 to 25, after which the next arrow stays on the last
  // preset.
  for (int i = 0; i < 30; ++i)
  {
    Click(g, kNextX, kPresetY);
    names.push_back(mPlug->GetPresetName(0));
  }
  EXPECT_EQ(mPlug->mPresetChangeReports, 25);
  EXPECT_EQ(PresetMenu(g)->GetCurrentIdx(), 25);
  EXPECT_EQ(names[0], "MB Tape");
  EXPECT_EQ(names[24], "More Volume");
  EXPECT_EQ(names[29], "More Volume");

  // One step back from index 25 is "MB Details" at 24, and it is the 26th report.
  Click(g, kPrevX, kPresetY);
  EXPECT_STREQ(mPlug->GetPresetName(0), "MB Details");
  EXPECT_EQ(mPlug->mPresetChangeReports, 26);
}

TEST_F(SheercutMenusTest, ARecallChangesOnlyThePresetParametersAndResetSetsEveryDefault)
{
  // The scale and display speed are not touched by a recall, while kMBCeil_dBFS is.
  Set(kGUIScale, 1.5);
  Set(kPeakDisplaySpeed, 4);
  Set(kMBCeil_dBFS, -3.0);
  IGraphics& g = OpenScripted();
  Click(g, kNameX, kPresetY);
  Choose(g, {"Master", "Hard Drive"});
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.5);
  EXPECT_EQ(mPlug->GetParam(kPeakDisplaySpeed)->Value(), 4.0);
  EXPECT_EQ(mPlug->GetParam(kMBCeil_dBFS)->Value(), 0.0) << "in the table, not set by any preset";
  // "Hard Drive" sets this ceiling to −12.
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -12.0);

  Click(g, kNameX, kPresetY);
  Choose(g, {"Reset to default"});
  // Reset reaches every parameter, including the ones a recall keeps.
  for (int i = 0; i < mPlug->NParams(); ++i)
    EXPECT_EQ(mPlug->GetParam(i)->Value(), mPlug->GetParam(i)->GetDefault()) << i;
  EXPECT_STREQ(mPlug->GetPresetName(0), "Init");
}

TEST_F(SheercutMenusTest, ACancelledLoadRecallsNothing)
{
  IGraphics& g = OpenScripted();
  Set(kClip0Ceiling_dBFS, -6.0);
  Set(kOSMode, 2);
  const std::vector<double> before = Values(*mPlug);
  const int reports = mPlug->mPresetChangeReports;
  Click(g, kNameX, kPresetY);
  // The cancelled dialog is still recorded, with its action, start folder and extension.
  Choose(g, {"Load preset ..."}); // no answer scripted: the dialog is cancelled
  ASSERT_EQ(mPrompts->mFileQuestions.size(), 1u);
  EXPECT_EQ(mPrompts->mFileQuestions[0].action, kFileOpen);
  EXPECT_EQ(mPrompts->mFileQuestions[0].startFolder, DataFolder());
  EXPECT_EQ(mPrompts->mFileQuestions[0].ext, "krs");
  EXPECT_EQ(Values(*mPlug), before);
  EXPECT_EQ(mPlug->mPresetChangeReports, reports);
  // A cancelled load leaves the chosen file empty.
  EXPECT_EQ(PresetMenu(g)->GetChosenFile().GetLength(), 0);

  // A cancelled save writes nothing.
  Click(g, kNameX, kPresetY);
  Choose(g, {"Save preset ..."});
  std::vector<std::string> files;
  EXPECT_EQ(mPrompts->mFileQuestions.back().action, kFileSave);
  // The folder path holds a blank and a percent sign, so it is quoted for the shell. "-A" lists
  // hidden entries too.
  FILE* pList = popen(("ls -A '" + DataFolder() + "'").c_str(), "r");
  char line[512];
  // fgets keeps each line's newline, hence "Headless\n" in the expected list.
  while (pList && std::fgets(line, sizeof(line), pList))
    files.push_back(line);
  if (pList)
    pclose(pList);
  EXPECT_EQ(files, (std::vector<std::string>{"Headless\n"})) << "only the format folder";
}

TEST_F(SheercutMenusTest, ASavedPresetLoadsIntoASecondInstanceWithIdenticalValues)
{
  IGraphics& g = OpenScripted();
  const struct
  {
    int paramIdx;
    double value;
  } settings[] = {{kOSMode, 3},          {kClip0Ceiling_dBFS, -7.25}, {kClip0Tone_pct, 33.3},
                  {kEnableMultiBand, 1}, {kMB0CrossOverFreq, 321.5},  {kClip2Mix_pct, 45.6},
                  {kPeakDisplaySpeed, 1}, {kToggleTooltips, 0},        {kClip3SatDrive_pct, 12.7}};
  for (const auto& s : settings)
    Set(s.paramIdx, s.value);
  const std::string path = DataFolder() + "/My Preset.krs";
  // The answer is queued before the menu opens and is consumed by the save dialog.
  mPrompts->Answer(path);
  Click(g, kNameX, kPresetY);
  Choose(g, {"Save preset ..."});
  struct stat info;
  // stat returning 0 proves the file exists at exactly this path, blank and all.
  ASSERT_EQ(stat(path.c_str(), &info), 0);

  // The second instance lives under the same data home as the first, since mHome still exists.
  std::unique_ptr<Sheercut> second = MakePlug();
  ScriptedPrompts& prompts = OpenScripted(*second);
  IGraphics& g2 = *second->GetUI();
  prompts.Answer(path);
  Click(g2, kNameX, kPresetY);
  Choose(g2, {"Load preset ..."});
  // Every parameter matches, not only the nine set above.
  EXPECT_EQ(Values(*second), Values(*mPlug));
  // The preset is named after its file name without ".krs".
  EXPECT_STREQ(second->GetPresetName(0), "My Preset");
  EXPECT_EQ(second->mPresetChangeReports, 1);

  // The saved file is a user preset now: listed in "User" after the rescan the menu's click runs.
  Click(g2, kNameX, kPresetY);
  const IPopupMenu& top = Panel(g2, 0);
  ASSERT_GE(FindItem(top, "User"), 0);
  EXPECT_EQ(Lines(*top.GetItem(FindItem(top, "User"))->GetSubmenu()), std::vector<std::string>{"My Preset"});
  g2.GetPopupMenuControl()->Dismiss();
}

TEST_F(SheercutMenusTest, SaveAsDefaultIsWhatTheNextInstanceStartsWith)
{
  IGraphics& g = OpenScripted();
  Set(kClip0Ceiling_dBFS, -3.75);
  Set(kOSMode, 2);
  Click(g, kNameX, kPresetY);
  // The current values are stored without any dialog.
  Choose(g, {"Save as default"});
  EXPECT_TRUE(mPrompts->mFileQuestions.empty()) << "no dialog";
  std::unique_ptr<Sheercut> next = MakePlug();
  // The instance made afterwards starts with the stored values, not the factory defaults.
  EXPECT_EQ(next->GetParam(kClip0Ceiling_dBFS)->Value(), -3.75);
  EXPECT_EQ(next->GetParam(kOSMode)->Value(), 2.0);
}

TEST_F(SheercutMenusTest, AFileThatIsNoPresetIsRefusedAndChangesNothing)
{
  IGraphics& g = OpenScripted();
  Set(kClip0Ceiling_dBFS, -6.0);
  const std::vector<double> before = Values(*mPlug);
  const struct
  {
    const char* name;
    const char* text;
  } files[] = {{"notes.krs", "no preset at all"},
               {"cut short.krs", "<?xml version=\"1.0\"?>\n<Sheercut><param id=\"20\" value=\"1\""},
               {"picture.png", "\x89PNG\r\n\x1a\n"}};
  for (const auto& f : files)
  {
    const std::string path = DataFolder() + "/" + f.name;
    std::ofstream(path, std::ios::binary) << f.text;
    // Each file is tried twice, once by a drop on the name box and once through the load dialog.
    g.OnDrop(path.c_str(), kNameX, kPresetY);
    mPrompts->Answer(path);
    Click(g, kNameX, kPresetY);
    Choose(g, {"Load preset ..."});
    EXPECT_EQ(Values(*mPlug), before) << f.name;
    // Refused files never count as a preset change, so the count stays 0 across all three.
    EXPECT_EQ(mPlug->mPresetChangeReports, 0) << f.name;
  }
  // A path that names no file at all.
  g.OnDrop((DataFolder() + "/gone.krs").c_str(), kNameX, kPresetY);
  EXPECT_EQ(Values(*mPlug), before);
  EXPECT_STREQ(mPlug->GetPresetName(0), "Init");
}

TEST_F(SheercutMenusTest, AUserPresetIsRecalledFromItsSubmenuAndTheArrowsContinueThere)
{
  IGraphics& g = OpenScripted();
  for (const char* name : {"b user.krs", "a user.krs"})
  {
    Set(kClip0Ceiling_dBFS, name[0] == 'a' ? -1.0 : -2.0);
    ASSERT_TRUE(mPlug->SavePresetFile((DataFolder() + "/" + name).c_str()));
  }
  Set(kClip0Ceiling_dBFS, 0.0);
  Click(g, kNameX, kPresetY);
  Choose(g, {"User", "a user"});
  // The user presets follow the 26 factory presets, so "a user" is index 26.
  EXPECT_EQ(PresetMenu(g)->GetCurrentIdx(), 26);
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -1.0);
  Click(g, kNextX, kPresetY);
  EXPECT_STREQ(mPlug->GetPresetName(0), "b user");
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -2.0);
  Click(g, kNextX, kPresetY);
  // "b user" at 27 is the last preset, so the next arrow stays there.
  EXPECT_EQ(PresetMenu(g)->GetCurrentIdx(), 27) << "the last";
}

TEST_F(SheercutMenusTest, AChosenIndexOutsideTheRecordsRecallsNothing)
{
  IGraphics& g = OpenScripted();
  Set(kClip0Ceiling_dBFS, -6.0);
  const std::vector<double> before = Values(*mPlug);
  SheercutPresetMenu* pMenu = PresetMenu(g);
  Click(g, kNameX, kPresetY);
  // Opening the popup builds the menu; dismissing it leaves the built menu for the direct calls
  // below.
  g.GetPopupMenuControl()->Dismiss();
  IPopupMenu& top = pMenu->GetMenu();
  // Past the end, on a submenu's header ("General", the first after "Init") and far away.
  for (int chosen : {top.NItems(), top.NItems() + 3, FindItem(top, "General"), 1000})
  {
    // Indices are set directly, including ones no click could produce.
    top.SetChosenItemIdx(chosen);
    pMenu->OnPopupMenuSelection(&top, 0);
    EXPECT_EQ(Values(*mPlug), before) << chosen;
    EXPECT_EQ(mPlug->mPresetChangeReports, 0) << chosen;
  }
  // The one preset of the top level is recalled by its own index.
  top.SetChosenItemIdx(FindItem(top, "Init"));
  pMenu->OnPopupMenuSelection(&top, 0);
  EXPECT_EQ(mPlug->mPresetChangeReports, 1);
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
}

TEST_F(SheercutMenusTest, ADroppedPresetFileLoadsByItsExactPath)
{
  IGraphics& g = OpenScripted();
  Set(kClip0Ceiling_dBFS, -9.5);
  // The name holds a percent sign, a blank and '#', none of which may be decoded before the file
  // is opened.
  const std::string path = DataFolder() + "/50% wet #2.krs";
  ASSERT_TRUE(mPlug->SavePresetFile(path.c_str()));
  Set(kClip0Ceiling_dBFS, 0.0);
  // No control covers (500, 500), so the drop is ignored.
  g.OnDrop(path.c_str(), 500.f, 500.f); // beside the box: nobody takes it
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
  g.OnDrop(path.c_str(), kNameX, kPresetY);
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -9.5);
  EXPECT_STREQ(mPlug->GetPresetName(0), "50% wet #2");
  // The chosen file is the exact path dropped.
  EXPECT_EQ(PresetMenu(g)->GetChosenFile().Get(), path);

  // A path too long for the box is not cut short: nothing is loaded.
  Set(kClip0Ceiling_dBFS, 0.0);
  // A path of 1 + 2100 + 4 = 2105 characters.
  const std::string longPath = "/" + std::string(2100, 'x') + ".krs";
  g.OnDrop(longPath.c_str(), kNameX, kPresetY);
  // A refused drop also clears the chosen file that the previous drop set.
  EXPECT_EQ(PresetMenu(g)->GetChosenFile().GetLength(), 0);
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
}

TEST_F(SheercutMenusTest, TheBoxShowsALongNameShortenedAndTheTooltipShowsItWhole)
{
  IGraphics& g = OpenScripted();
  const std::string name = "Very long preset name for the box";
  ASSERT_TRUE(mPlug->SavePresetFile((DataFolder() + "/" + name + ".krs").c_str()));
  Click(g, kNameX, kPresetY);
  Choose(g, {"User", name.c_str()});
  SheercutPresetMenu* pMenu = PresetMenu(g);
  // The 33-character name is shown as its first 7 and last 7 characters joined by " ... ".
  EXPECT_STREQ(pMenu->GetShownName().Get(), "Very lo ... the box");
  // The tooltip is filled in on drawing.
  g.DrawAll();
  EXPECT_EQ(pMenu->GetTooltip(), "Preset menu: " + name);

  // The name turns white while the mouse is over the name box.
  auto brightest = [&]() {
    int best = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 400; x < 560; ++x)
        best = std::max(best, static_cast<int>(g.GetPixel(x, y).R));
    return best;
  };
  const int plain = brightest();
  EXPECT_LT(plain, 200);
  g.OnMouseOver(kNameX, kPresetY, IMouseMod());
  g.DrawAll();
  EXPECT_GT(brightest(), 240);
}

TEST_F(SheercutMenusTest, TheBoxRedrawsAtTheNextTickWhenALoadRenamedThePreset)
{
  IGraphics& g = OpenScripted();
  const std::string path = DataFolder() + "/Renamed.krs";
  ASSERT_TRUE(mPlug->SavePresetFile(path.c_str()));
  SheercutPresetMenu* pMenu = PresetMenu(g);
  g.DrawAll();
  mPlug->HostIdle();
  // A draw followed by an idle tick leaves the box clean when nothing changed.
  EXPECT_FALSE(pMenu->IsDirty()) << "nothing changed";
  // As a host's state or the load handler would: the box is not told.
  ASSERT_TRUE(mPlug->LoadPresetFile(path.c_str()));
  // A load straight through the plug-in does not mark the box at once.
  EXPECT_FALSE(pMenu->IsDirty());
  mPlug->HostIdle();
  // The idle tick notices the new name and marks the box dirty.
  EXPECT_TRUE(pMenu->IsDirty());
  g.DrawAll();
  EXPECT_EQ(pMenu->GetTooltip(), std::string("Preset menu: Renamed"));
}

// The clip preset menu ---------------------------------------------------------------------------

class SheercutClipPresetMenuTest : public SheercutMenusTest
{
protected:
  // Attaches a clip preset menu bound to the seven clip-response action codes and the plug-in's
  // list of clip files.
  IGraphics& OpenWithClipMenu()
  {
    IGraphics& g = OpenScripted();
    mClipMenu = static_cast<IVClickFileMenuControlKS*>(g.AttachControl(new IVClickFileMenuControlKS(
      kClipMenuRECT, g.LoadSVG("filemenu_off.svg"), g.LoadSVG("filemenu_on.svg"), kActionClipResponseCopy,
      kActionClipResponsePaste, kActionClipResponseReset, kActionClipResponseLoad, kActionClipResponseSave,
      kActionClipResponseRescan, kActionClipResponseLoadListed, mPlug->mClipResponseFiles, "Clip preset menu")));
    mPlug->HostIdle();
    return g;
  }
  void ClickClipMenu(IGraphics& g) { Click(g, kClipMenuRECT.MW(), kClipMenuRECT.MH()); }
  // The result is whether the stream is still good after the write.
  bool WriteDataFile(const std::string& name, const std::string& text)
  {
    std::ofstream out(DataFolder() + "/" + name, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
  }
  // Stage values at base + each offset in kClipResponseParams. Stage n's base is n ×
  // kClipStageStride, so stage 0 starts at 0.
  std::vector<double> Response(int base) const
  {
    std::vector<double> out;
    for (int offset : kClipResponseParams)
      out.push_back(mPlug->GetParam(base + offset)->Value());
    return out;
  }
  // The edited stage's values as given (up to the last bits that the parameters' scaling moves).
  void ExpectResponse(int base, const double (&values)[kNumClipResponseParams]) const
  {
    const std::vector<double> response = Response(base);
    for (int i = 0; i < kNumClipResponseParams; ++i)
      EXPECT_NEAR(response[static_cast<size_t>(i)], values[i], 1e-9) << "base " << base << ", entry " << i;
  }
  void SetResponse(int base, const double (&values)[kNumClipResponseParams])
  {
    for (int i = 0; i < kNumClipResponseParams; ++i)
      Set(base + kClipResponseParams[i], values[i]);
  }

  // The centre of this box, about (395.36, 559.68), is where ClickClipMenu presses.
  const IRECT kClipMenuRECT = IRECT(386.85f, 551.16f, 403.87f, 568.19f);
  IVClickFileMenuControlKS* mClipMenu = nullptr;
};

// The title, Copy/Paste/Reset, then Load/Save, with separators between the groups.
const std::vector<std::string> kFixedClipEntries = {"Clip preset menu", "-", "Copy", "Paste", "Reset", "-",
                                                    "Load ...", "Save ..."};

TEST_F(SheercutClipPresetMenuTest, WithoutFilesTheMenuHoldsExactlyTheFixedEntries)
{
  IGraphics& g = OpenWithClipMenu();
  // A file that is not a clip response is not listed.
  ASSERT_TRUE(WriteDataFile("notes.txt", "no clip response"));
  ClickClipMenu(g);
  ASSERT_TRUE(g.IsPopupMenuOpen());
  EXPECT_EQ(Lines(Panel(g, 0)), kFixedClipEntries);
  // The title and separators carry −1, and Copy through Save carry 168 to 172.
  EXPECT_EQ(mClipMenu->GetItemCodes(), (std::vector<int>{-1, -1, 168, 169, 170, -1, 171, 172}));
  // The control's value is 1 while its popup is open and drops to 0 once the title is chosen.
  EXPECT_EQ(mClipMenu->GetValue(), 1.0);
  Choose(g, {"Clip preset menu"});
  EXPECT_EQ(mClipMenu->GetValue(), 0.0);
}

TEST_F(SheercutClipPresetMenuTest, TheFilesAreListedSortedAfterTheRescanThatRunsBeforeTheMenuOpens)
{
  IGraphics& g = OpenWithClipMenu();
  ASSERT_TRUE(WriteDataFile("warm.clp", ClipResponseText(kResponseA)));
  ASSERT_TRUE(WriteDataFile("Bright.clp", ClipResponseText(kResponseB)));
  ASSERT_TRUE(WriteDataFile("clp-without-extension", ClipResponseText(kResponseB)));
  // A directory named like a clip file is not listed.
  ASSERT_EQ(mkdir((DataFolder() + "/folder.clp").c_str(), 0755), 0);
  ClickClipMenu(g);
  std::vector<std::string> expected = kFixedClipEntries;
  // In the byte order of the names (capitals first).
  for (const char* entry : {"-", "Bright", "clp-without-extension", "warm"})
    expected.push_back(entry);
  // A file without the clip extension but with clip-response content is listed.
  EXPECT_EQ(Lines(Panel(g, 0)), expected);
  g.GetPopupMenuControl()->Dismiss();

  // A file saved while the editor is open is listed at the next opening.
  ASSERT_TRUE(WriteDataFile("already.clp", ClipResponseText(kResponseA)));
  ClickClipMenu(g);
  // "already" goes at index 10, after the separator at 8 and "Bright" at 9. Its 'a' sorts after
  // 'B' but before 'c'.
  expected.insert(expected.begin() + 10, "already");
  EXPECT_EQ(Lines(Panel(g, 0)), expected);
}

TEST_F(SheercutClipPresetMenuTest, TheThirdListedFileSends174WithIndex2AndLoadsIntoTheEditedStage)
{
  IGraphics& g = OpenWithClipMenu();
  ASSERT_TRUE(WriteDataFile("a.clp", ClipResponseText(kResponseB)));
  ASSERT_TRUE(WriteDataFile("b.clp", ClipResponseText(kResponseB)));
  ASSERT_TRUE(WriteDataFile("c.clp", ClipResponseText(kResponseA)));
  // Multiband with the second band active: the edited stage is Clip2.
  Set(kEnableMultiBand, 1);
  Set(kActiveBand, 1);
  const int base = 2 * kClipStageStride;
  const std::vector<double> stage0 = Response(0);
  ClickClipMenu(g);
  Choose(g, {"c"});
  // The listed files sort a, b, c, so "c" is selected as index 2.
  EXPECT_EQ(mPlug->mClipResponseFiles.GetSelectedIdx(), 2);
  ExpectResponse(base, kResponseA);
  // Stage 0 is not the edited stage here and keeps its values.
  EXPECT_EQ(Response(0), stage0) << "only the edited stage";
  EXPECT_GE(InformedCount(base + kClipResponseParams[3]), 1) << "the host hears the new tone";
}

TEST_F(SheercutClipPresetMenuTest, SaveAndLoadThroughTheDialogRoundTripTheThirteenValues)
{
  IGraphics& g = OpenWithClipMenu();
  SetResponse(0, kResponseA);
  const std::string path = DataFolder() + "/round trip.clp";
  mPrompts->Answer(path);
  ClickClipMenu(g);
  Choose(g, {"Save ..."});
  // The save asks exactly one question: a save dialog in the data folder with the "clp" extension.
  ASSERT_EQ(mPrompts->mFileQuestions.size(), 1u);
  EXPECT_EQ(mPrompts->mFileQuestions[0].action, kFileSave);
  EXPECT_EQ(mPrompts->mFileQuestions[0].startFolder, DataFolder());
  EXPECT_EQ(mPrompts->mFileQuestions[0].ext, "clp");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The written file equals the hand-built 232-character text, byte for byte.
  EXPECT_EQ(text.str(), ClipResponseText(kResponseA));

  // Reset, then a cancelled load changes nothing, then the load brings the values back.
  ClickClipMenu(g);
  Choose(g, {"Reset"});
  std::vector<double> defaults;
  for (int offset : kClipResponseParams)
    defaults.push_back(mPlug->GetParam(offset)->GetDefault());
  EXPECT_EQ(Response(0), defaults);
  ClickClipMenu(g);
  Choose(g, {"Load ..."});
  EXPECT_EQ(mPrompts->mFileQuestions.back().action, kFileOpen);
  // The load was cancelled because no answer was queued.
  EXPECT_EQ(Response(0), defaults);
  mPrompts->Answer(path);
  ClickClipMenu(g);
  Choose(g, {"Load ..."});
  // The answered load restores the values to within the scaling tolerance.
  ExpectResponse(0, kResponseA);

  // A cancelled save writes nothing.
  ClickClipMenu(g);
  Choose(g, {"Save ..."});
  // Only "round trip.clp" was found by the last opening's rescan; the cancelled save adds no file.
  EXPECT_EQ(mPlug->mClipResponseFiles.GetSize(), 1) << "the rescan of the last opening found one file";
}

TEST_F(SheercutClipPresetMenuTest, CopyAndPasteCarryAResponseToAnotherStage)
{
  IGraphics& g = OpenWithClipMenu();
  SetResponse(0, kResponseB);
  ClickClipMenu(g);
  Choose(g, {"Copy"});
  Set(kEnableMultiBand, 1);
  Set(kActiveBand, 2);
  ClickClipMenu(g);
  Choose(g, {"Paste"});
  // In multiband mode band 2 edits stage 3, just as band 1 edits stage 2.
  ExpectResponse(3 * kClipStageStride, kResponseB);
}

TEST_F(SheercutClipPresetMenuTest, PasteAndResetRedrawEveryControlOfTheResponseAndSendItsValuesAgain)
{
  IGraphics& g = OpenWithClipMenu();
  SetResponse(0, kResponseB);
  ClickClipMenu(g);
  Choose(g, {"Copy"});
  for (const char* entry : {"Paste", "Reset", "Reset"})
  {
    SCOPED_TRACE(entry);
    // The second reset and the paste of what the stage holds change no value: what follows comes
    // from the controls alone.
    g.DrawAll();
    // Reports and dirty flags start clean, so whatever follows comes from this entry alone.
    mPlug->mInformedParamChanges.clear();
    ClickClipMenu(g);
    Choose(g, {entry});
    for (int offset : kClipResponseParams)
    {
      int bound = 0;
      // Every control bound to a response parameter must be marked dirty, and at least one must
      // exist.
      g.ForControlWithParam(offset, [&](IControl* pControl) {
        ++bound;
        EXPECT_TRUE(pControl->IsDirty()) << mPlug->GetParam(offset)->GetName();
      });
      EXPECT_GT(bound, 0) << mPlug->GetParam(offset)->GetName();
      // Each of the thirteen values is sent to the host again, even when it did not change.
      EXPECT_GE(InformedCount(offset), 1) << mPlug->GetParam(offset)->GetName();
    }
  }
}

TEST_F(SheercutClipPresetMenuTest, WithoutAnEditedStageNoDialogOpens)
{
  IGraphics& g = OpenWithClipMenu();
  Set(kEnableMultiBand, 1);
  // The member is set directly to a band with no edited stage, bypassing the parameter.
  mPlug->mActiveBand = 3; // no band
  ClickClipMenu(g);
  Choose(g, {"Load ..."});
  ClickClipMenu(g);
  Choose(g, {"Save ..."});
  // Neither Load nor Save asks for a file without an edited stage.
  EXPECT_TRUE(mPrompts->mFileQuestions.empty());
}

// The three menus' picture buttons: the white highlight while the mouse is over them, the amber
// "on" picture while pressed, and for a menu while its popup is open.
TEST_F(SheercutClipPresetMenuTest, TheMenuButtonsLightUnderTheMouseAndShowTheirOnPictureWhilePressed)
{
  IGraphics& g = OpenWithClipMenu();
  struct Case
  {
    const char* what;
    IRECT box;
    bool opensMenu;
  };
  // The arrow boxes contain kPrevX and kNextX. The two menus open a popup on release; the arrows
  // do not.
  const Case cases[] = {{"plug-in menu", IRECT(8.f, 8.f, 32.f, 32.f), true},
                        {"previous preset", IRECT(572.f, 8.f, 596.f, 32.f), false},
                        {"next preset", IRECT(598.f, 8.f, 622.f, 32.f), false},
                        {"clip preset menu", kClipMenuRECT, true}};
  for (const Case& c : cases)
  {
    // Inside the box's corner, where no picture draws.
    auto corner = [&]() {
      g.DrawAll();
      return g.GetPixel(static_cast<int>(c.box.L) + 3, static_cast<int>(c.box.T) + 3).G;
    };
    // A pixel counts as amber when its red exceeds its blue by more than 80.
    auto amberPixels = [&]() {
      g.DrawAll();
      int n = 0;
      for (int y = static_cast<int>(c.box.T); y < static_cast<int>(c.box.B); ++y)
        for (int x = static_cast<int>(c.box.L); x < static_cast<int>(c.box.R); ++x)
        {
          const IColor p = g.GetPixel(x, y);
          n += p.R - p.B > 80;
        }
      return n;
    };
    // The mouse is moved well away first, so no box starts highlighted.
    g.OnMouseOver(700.f, 400.f, IMouseMod());
    const int plain = corner();
    EXPECT_EQ(amberPixels(), 0) << c.what;
    g.OnMouseOver(c.box.MW(), c.box.MH(), IMouseMod());
    // The highlight raises the corner's green by at least 8.
    EXPECT_GE(corner(), plain + 8) << c.what << ": highlighted";
    g.OnMouseDown(c.box.MW(), c.box.MH(), IMouseMod());
    EXPECT_GT(amberPixels(), 10) << c.what << ": pressed";
    g.OnMouseUp(c.box.MW(), c.box.MH(), IMouseMod());
    // Only the two menus leave a popup open after the release.
    ASSERT_EQ(g.IsPopupMenuOpen(), c.opensMenu) << c.what;
    if (c.opensMenu)
    {
      EXPECT_GT(amberPixels(), 10) << c.what << ": its popup open";
      g.GetPopupMenuControl()->Dismiss();
    }
    // Once released and with no popup open, no amber pixel remains.
    EXPECT_EQ(amberPixels(), 0) << c.what << ": released";
  }
}

} // namespace menus
} // namespace editortest
