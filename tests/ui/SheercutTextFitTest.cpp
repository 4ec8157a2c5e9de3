// Every text of the built editor whole at scales 1, 1.5, 2 and 3: each control that shows a text
// is given the longest texts it can show (the widest display texts of its parameter, the longest
// readouts, the factory presets' names, the menus) and drawn; the text engine's own measurement
// of every text drawn must lie inside the area the control may draw in and inside the box the text
// was aligned in, and no picture drawn later may cover it. The views are walked as a user shows
// them: single band and multiband, single and dual clip, the three big views, both info views.

#include "SheercutEditorFixture.h"
#include "util/ScopedDataHome.h"

#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextControl.h"
#include "ui/PresetMenu.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/ClipPresetMenu.h"
#include "ui/controls/KnobControls.h"
#include "ui/controls/PluginMenu.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "ui/displays/SpectrumDisplay.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace textfittest {

using namespace editortest;

// A text a control drew: the text, the box it was aligned in, the box it took (advance width by
// the style's height), the part its letters ink and the area drawing was clipped to.
struct Drawn
{
  std::string str;
  IRECT box;
  IRECT taken;
  IRECT ink;
  IRECT clip;
};

enum class EDisplay { None, Spectrum, Peak };

EDisplay DisplayOf(const IControl& c)
{
  if (dynamic_cast<const SpectrumDisplayKS*>(&c))
    return EDisplay::Spectrum;
  if (dynamic_cast<const IVPeakLevelControlKS<5, 1>*>(&c))
    return EDisplay::Peak;
  return EDisplay::None;
}

// The texts that the displays' own drawing rules place at a point rather than in a box, and the
// few that their plot cuts by those rules. What a row matches is let off the check it names;
// everything else the editor draws must fit.
struct Exception
{
  EDisplay display;
  bool boxCheck; // true: let off the box check, false: let off the check that the text is whole
  bool (*matches)(const Drawn& t);
  const char* reason;
};

const Exception kExceptions[] = {
  {EDisplay::Spectrum, true, [](const Drawn&) { return true; },
   "the spectrum's grid labels stand at their level (right-aligned to a 6 px mark) or centred on their "
   "frequency (a 12 px mark), and its cursor readout on the pointer: marks, not boxes"},
  {EDisplay::Spectrum, false, [](const Drawn& t) { return t.str == "0" || t.str == "-96"; },
   "the 0 dB and -96 dB labels sit on the plot's top and bottom edges, centred on their line, and the "
   "plot clips them as it clips the grid"},
  {EDisplay::Peak, false,
   [](const Drawn& t) { return t.str.size() > 2 && t.str.compare(t.str.size() - 2, 2, "ms") == 0 && t.ink.T < t.clip.T; },
   "near the plot's top the cursor readout's time, above its level, runs off the plot and is cut"},
};

bool Excepted(const IControl& c, const Drawn& t, bool boxCheck)
{
  const EDisplay display = DisplayOf(c);
  for (const Exception& e : kExceptions)
    if (e.display == display && e.boxCheck == boxCheck && e.matches(t))
      return true;
  return false;
}

// A control as a message names it.
std::string Describe(const IControl& c)
{
  std::ostringstream s;
  if (const auto* pText = dynamic_cast<const ITextControl*>(&c))
    s << "text '" << pText->GetStr() << "'";
  else if (const IParam* pParam = c.GetParam())
    s << typeid(c).name() << " of '" << pParam->GetName() << "'";
  else
    s << typeid(c).name();
  const IRECT& r = c.GetRECT();
  s << " at (" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
  return s.str();
}

std::string Str(const IRECT& r)
{
  std::ostringstream s;
  s << "(" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
  return s.str();
}

// A picture that covers what lies under it.
bool IsPicture(const IControl& c)
{
  return dynamic_cast<const IBSwitchControlKS*>(&c) || dynamic_cast<const IBClickButtonControlKS*>(&c)
         || dynamic_cast<const IBUpdateControlKS*>(&c) || dynamic_cast<const ISVGControlKS*>(&c)
         || dynamic_cast<const ISBInfoMenuKS*>(&c) || dynamic_cast<const IVClickFileMenuControlKS*>(&c);
}

// The views a user walks through: parameter values that show one set of controls.
struct View
{
  const char* name;
  std::vector<std::pair<int, double>> params;
};

const View kViews[] = {
  {"single band, peak view, loudness view", {{kEnableMultiBand, 0}, {kClip0DualMode, 0}, {kBigView_mode, 0}, {kInfoView_mode, 0}}},
  {"single band in dual clip, spectrum view, score view",
   {{kEnableMultiBand, 0}, {kClip0DualMode, 1}, {kClip0LinkCeilPN_mode, 0}, {kClip0LinkTonePN_mode, 0},
    {kBigView_mode, 1}, {kInfoView_mode, 1}}},
  {"multiband, band 2 in dual clip (Clip Adv), clip response view, loudness view",
   {{kEnableMultiBand, 1}, {kActiveBand, 1}, {kClip2DualMode, 1}, {kClip2Mode, 4}, {kBigView_mode, 2},
    {kInfoView_mode, 0}}},
  {"multiband, band 3, spectrum view, score view",
   {{kEnableMultiBand, 1}, {kActiveBand, 2}, {kClip3DualMode, 0}, {kBigView_mode, 1}, {kInfoView_mode, 1}}},
};

// The longest texts the readouts show: loudness and peak levels, their differences and the dashes
// below -140 dB (six characters at most), the clip score (a thousand per mille in one stage, the
// sum of three in multiband mode) and the saturation score.
std::vector<std::string> ReadoutTexts(int ctrlTag)
{
  if (ctrlTag >= kCtrlTagLoudnessInIL && ctrlTag <= kCtrlTagLoudnessDeltaPK)
    return {"-144.0", "+144.0", "---.- ", "-88.8"};
  if (ctrlTag >= kCtrlTagClipScore0 && ctrlTag <= kCtrlTagClipScore2)
    return {"3000.0", "999.9", "888.8"};
  if (ctrlTag >= kCtrlTagSatScore0 && ctrlTag <= kCtrlTagSatScore2)
    return {"300.0", "99.9"};
  return {};
}

class SheercutTextFitTest : public SheercutEditorTest
{
protected:
  // The texts control c draws when it is drawn.
  static std::vector<Drawn> DrawnBy(IGraphics& g, const IControl& c)
  {
    std::vector<Drawn> texts;
    g.SetTextObserver([&](const IGraphics::DrawnText& drawn) {
      if (drawn.pControl == &c)
        texts.push_back({drawn.str, drawn.box, drawn.taken, drawn.ink, drawn.clip});
    });
    g.Draw(c.GetRECT());
    g.SetTextObserver(nullptr);
    return texts;
  }

  // Checks the texts control c draws now: whole, inside their boxes, under no later picture.
  void CheckTexts(IGraphics& g, const IControl& c, const std::string& situation)
  {
    constexpr float kTolerance = 0.01f;
    const int idx = g.GetControlIdx(&c);
    for (const Drawn& t : DrawnBy(g, c))
    {
      ++mChecked;
      const std::string what = Describe(c) + " in " + situation + ": '" + t.str + "'";
      // Whole: no letter is cut by the area the control may draw in.
      const IRECT& ink = t.ink;
      if (!Excepted(c, t, false))
      {
        EXPECT_TRUE(ink.L >= t.clip.L - kTolerance && ink.R <= t.clip.R + kTolerance && ink.T >= t.clip.T - kTolerance
                    && ink.B <= t.clip.B + kTolerance)
          << what << " inks " << Str(ink) << ", cut to " << Str(t.clip);
      }
      // Inside its box: the text is no wider than the box the layout gave it.
      if (!Excepted(c, t, true))
      {
        EXPECT_TRUE(t.taken.L >= t.box.L - kTolerance && t.taken.R <= t.box.R + kTolerance)
          << what << " is " << t.taken.W() << " wide in a box of " << t.box.W() << " at " << Str(t.box);
      }
      // Under no picture that is drawn later.
      for (int later = idx + 1; later >= 1 && later < g.NControls(); ++later)
      {
        const IControl& p = *g.GetControl(later);
        if (!p.IsHidden() && IsPicture(p) && !p.GetRECT().Intersect(ink).Empty())
          ADD_FAILURE() << what << " lies under " << Describe(p);
      }
    }
  }

  // The values of a parameter whose display texts are the widest, in the control's value style.
  std::vector<double> WidestValues(IGraphics& g, const IParam& param, const IText& style)
  {
    std::vector<double> values;
    const int steps = param.NumSteps();
    if (steps > 0 && steps <= 1000)
      for (int k = 0; k <= steps; ++k)
        values.push_back(param.ToNormalized(param.GetMin() + k * param.GetStep()));
    else
      for (int k = 0; k <= 400; ++k)
        values.push_back(k / 400.0);
    values.push_back(param.GetDefault(true));
    std::vector<std::pair<float, double>> widths;
    for (double v : values)
    {
      WDL_String text;
      param.GetDisplayWithLabel(v, true, text);
      IRECT box;
      widths.emplace_back(g.MeasureText(style, text.Get(), box), v);
    }
    std::sort(widths.begin(), widths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<double> widest = {0.0, 1.0};
    for (size_t i = 0; i < widths.size() && i < 4; ++i)
      widest.push_back(widths[i].second);
    return widest;
  }

  // Gives every visible control of the editor its longest texts and checks what it draws.
  void CheckVisibleControls(IGraphics& g, const std::string& situation)
  {
    const IText& valueStyle = Editor().GetTheme().mTextValue;
    for (int i = 0; i < g.NControls(); ++i)
    {
      IControl& c = *g.GetControl(i);
      if (c.IsHidden() || c.GetRECT().Empty())
        continue;
      if (auto* pText = dynamic_cast<ITextControl*>(&c))
      {
        const std::string initial = pText->GetStr();
        for (const std::string& s : ReadoutTexts(c.GetTag()))
        {
          pText->SetStr(s.c_str());
          CheckTexts(g, c, situation);
        }
        pText->SetStr(initial.c_str());
        CheckTexts(g, c, situation);
      }
      else if (auto* pMeter = dynamic_cast<IVMeterControlKS<2>*>(&c))
      {
        // The highest peak with a sign and two decimals, or "-inf".
        for (float db : {-99.99f, -200.f, 24.f})
        {
          pMeter->mMaxPeakDb[0] = pMeter->mMaxPeakDb[1] = db;
          CheckTexts(g, c, situation);
        }
      }
      else if (DisplayOf(c) == EDisplay::Spectrum)
      {
        // The cursor readout at the pointer, away from the plot's sides it is centred on.
        const IRECT& r = c.GetRECT();
        for (float x : {r.L + 40.f, r.R - 40.f})
          for (float y : {r.T + 20.f, r.B - 20.f})
          {
            c.OnMouseOver(x, y, IMouseMod());
            CheckTexts(g, c, situation + ", readout at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
          }
        c.OnMouseOut();
        CheckTexts(g, c, situation);
      }
      else if (auto* pPeak = dynamic_cast<IVPeakLevelControlKS<5, 1>*>(&c))
      {
        // The readout while pressed, at the corners of the plot (the boxes keep inside it).
        const IRECT& r = c.GetRECT();
        for (float x : {r.L + 1.f, r.R - 1.f})
          for (float y : {r.T + 1.f, r.B - 1.f})
          {
            pPeak->OnMouseDown(x, y, IMouseMod());
            CheckTexts(g, c, situation + ", readout at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            pPeak->OnMouseUp(x, y, IMouseMod());
          }
        CheckTexts(g, c, situation);
      }
      else if (c.NVals() == 1 && c.GetParam())
      {
        const double initial = c.GetValue();
        for (double v : WidestValues(g, *c.GetParam(), valueStyle))
        {
          c.SetValue(v);
          c.SetDirty(false);
          WDL_String text;
          c.GetParam()->GetDisplayWithLabel(v, true, text);
          CheckTexts(g, c, situation + " showing " + text.Get());
        }
        c.SetValue(initial);
        c.SetDirty(false);
      }
      else
        CheckTexts(g, c, situation);
    }
  }

  // The preset box with every factory preset's name.
  void CheckPresetNames(IGraphics& g, const std::string& situation)
  {
    IControl* pMenu = g.GetControlWithTag(kCtrlTagPresetMenu);
    ASSERT_NE(pMenu, nullptr);
    const WDL_PtrList<IPreset>& presets = mPlug->mPresetLibrary.mFactoryPresets;
    for (int p = 0; p < presets.GetSize(); ++p)
    {
      mPlug->ModifyCurrentPreset(presets.Get(p)->mName);
      CheckTexts(g, *pMenu, situation + " named " + presets.Get(p)->mName);
    }
  }

  // Every popup menu of the editor, opened from its control, with its submenus.
  void CheckMenus(IGraphics& g, const std::string& situation)
  {
    IPopupMenuControl* pPopup = g.GetPopupMenuControl();
    ASSERT_NE(pPopup, nullptr);
    for (int i = 0; i < g.NControls(); ++i)
    {
      IControl& c = *g.GetControl(i);
      const bool opensMenu = dynamic_cast<IVMenuButtonControlKS*>(&c) || dynamic_cast<ISBInfoMenuKS*>(&c)
                             || dynamic_cast<IVClickFileMenuControlKS*>(&c) || c.GetTag() == kCtrlTagPresetMenu;
      if (c.IsHidden() || !opensMenu)
        continue;
      const IRECT& r = c.GetRECT();
      // The preset box opens its menu from the name, left of its arrows.
      g.OnMouseDown(r.L + 4.f, r.MH(), IMouseMod());
      g.OnMouseUp(r.L + 4.f, r.MH(), IMouseMod());
      if (!pPopup->IsOpen())
        continue;
      ++mMenus;
      // Each item with a submenu shows it when the mouse rests on it.
      IPopupMenu* pRoot = pPopup->GetPanelMenu(0);
      for (int item = 0; pRoot && item < pRoot->NItems(); ++item)
      {
        const IRECT itemRect = pPopup->GetItemRECT(0, item);
        g.OnMouseOver(itemRect.MW(), itemRect.MH(), IMouseMod());
        CheckTexts(g, *pPopup, situation + ", the menu of " + Describe(c));
      }
      pPopup->Dismiss();
    }
  }

  testutil::ScopedDataHome mDataHome;
  int mChecked = 0;
  int mMenus = 0;
};

TEST_F(SheercutTextFitTest, EveryTextIsWholeInsideItsBoxAtEveryScale)
{
  for (float scale : {1.f, 1.5f, 2.f, 3.f})
  {
    mPlug = MakePlug();
    mPlug->HostReset(48000.0, 512);
    Set(kGUIScale, scale);
    IGraphics& g = Open();
    ASSERT_FLOAT_EQ(g.GetDrawScale(), scale);
    for (const View& view : kViews)
    {
      for (const auto& [paramIdx, value] : view.params)
        Set(paramIdx, value);
      mPlug->HostIdle();
      const std::string situation = std::string(view.name) + " at scale " + std::to_string(scale);
      CheckVisibleControls(g, situation);
      CheckPresetNames(g, situation);
      CheckMenus(g, situation);
    }
    mPlug->CloseWindow();
  }
  // Every view opened the plug-in menu, the preset menu, the clip preset menu and its stage's menu
  // buttons at every scale.
  EXPECT_GE(mMenus, 4 * 4 * 7);
  std::printf("%d texts checked in %d menus and every control\n", mChecked, mMenus);
}

} // namespace textfittest
