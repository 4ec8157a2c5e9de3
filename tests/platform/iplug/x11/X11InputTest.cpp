/*
 * Tests the X11 editor's input helpers that need no display. KeyPressFromKeySym turns a keysym and
 * modifier state into an IKeyPress with UTF-8 text, a virtual key and shift and control flags.
 * MouseModFromState builds an IMouseMod from the state and an optional pressed button.
 * IDoubleClickDetector pairs presses by button, server time and position, and
 * FirstFilePathOfURIList takes the first local file path from a dropped text/uri-list. Each test
 * walks a table and names the failing case.
 */
#include "platform/iplug/graphics/x11/URIList.h"
#include "platform/iplug/graphics/x11/X11Input.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would rename parts of it.
#include <X11/X.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

using namespace iplug::igraphics;

TEST(X11Input, KeySymsTypeTheirCharactersInUTF8)
{
  struct Case
  {
    unsigned long keySym;
    unsigned int state;
    const char* utf8; // expected text
    int vk;
  };
  // Keysyms 0x1000000 plus a code point are Unicode characters; keypad digits and signs type text;
  // Control or Mod1 suppress text; F1 and Shift_L give neither text nor a virtual key.
  const Case cases[] = {
    {XK_a, 0, "a", kVK_NONE},
    {XK_A, ShiftMask, "A", kVK_NONE},
    {XK_7, 0, "7", kVK_NONE},
    {XK_period, 0, ".", kVK_NONE},
    {XK_KP_5, 0, "5", kVK_NONE},
    {XK_KP_Subtract, 0, "-", kVK_NONE},
    {XK_KP_Decimal, 0, ".", kVK_NONE},
    {XK_eacute, 0, "\xC3\xA9", kVK_NONE},          // U+00E9, a Latin-1 symbol
    {XK_EuroSign, 0, "\xE2\x82\xAC", kVK_NONE},     // U+20AC, a legacy symbol
    {0x1000000 + 0x03A9, 0, "\xCE\xA9", kVK_NONE},  // U+03A9 through the Unicode range
    {0x1000000 + 0x1F600, 0, "\xF0\x9F\x98\x80", kVK_NONE},
    {XK_a, ControlMask, "", kVK_NONE},              // a shortcut types nothing
    {XK_a, Mod1Mask, "", kVK_NONE},
    {XK_Return, 0, "", kVK_RETURN},
    {XK_KP_Enter, 0, "", kVK_RETURN},
    {XK_BackSpace, 0, "", kVK_BACK},
    {XK_Escape, 0, "", kVK_ESCAPE},
    {XK_Delete, 0, "", kVK_DELETE},
    {XK_Left, ShiftMask, "", kVK_LEFT},
    {XK_KP_Home, 0, "", kVK_HOME},
    {XK_F1, 0, "", kVK_NONE},
    {XK_Shift_L, 0, "", kVK_NONE},
  };
  for (const Case& c : cases)
  {
    const IKeyPress key = KeyPressFromKeySym(c.keySym, c.state);
    EXPECT_EQ(std::string(key.utf8), c.utf8) << std::hex << c.keySym;
    EXPECT_EQ(key.VK, c.vk) << std::hex << c.keySym;
    EXPECT_EQ(key.S, (c.state & ShiftMask) != 0);
    EXPECT_EQ(key.C, (c.state & ControlMask) != 0);
  }
}

TEST(X11Input, MouseModifiersFromStateAndButton)
{
  // Button1 given as the pressed button sets L; the second call has no button argument, so
  // Button3Mask in the state sets R.
  IMouseMod mod = MouseModFromState(ShiftMask | Mod1Mask, Button1);
  EXPECT_TRUE(mod.L && mod.S && mod.A);
  EXPECT_FALSE(mod.R || mod.C);
  mod = MouseModFromState(ControlMask | Button3Mask);
  EXPECT_TRUE(mod.R && mod.C);
  EXPECT_FALSE(mod.L);
}

TEST(X11Input, DoubleClickNeedsTheSameButtonSoonAndClose)
{
  struct Case
  {
    const char* what;
    unsigned int button2;
    uint32_t dt;
    int dx;
    bool isDouble;
  };
  // The interval limit is inclusive: kMaxIntervalMs still pairs, one millisecond more does not; a
  // 2-pixel shift pairs, kMaxDistancePx + 1 does not.
  const Case cases[] = {
    {"quick and close", 1, 200, 0, true},
    {"at the interval limit", 1, IDoubleClickDetector::kMaxIntervalMs, 2, true},
    {"too slow", 1, IDoubleClickDetector::kMaxIntervalMs + 1, 0, false},
    {"too far", 1, 100, IDoubleClickDetector::kMaxDistancePx + 1, false},
    {"other button", 3, 100, 0, false},
  };
  for (const Case& c : cases)
  {
    // A fresh detector for each case, so no earlier press can pair with this one.
    IDoubleClickDetector detector;
    EXPECT_FALSE(detector.OnPress(1, 1000, 50, 50)) << c.what;
    EXPECT_EQ(detector.OnPress(c.button2, 1000 + c.dt, 50 + c.dx, 50), c.isDouble) << c.what;
  }
}

TEST(X11Input, ThirdQuickPressStartsANewPairAndServerTimeMayWrap)
{
  IDoubleClickDetector detector;
  // Times are unsigned: 0x10 - 0xFFFFFF00 wraps to 0x110, 272 ms. The third press, 64 ms later, is
  // not a double because a completed pair starts over; the fourth pairs with it.
  EXPECT_FALSE(detector.OnPress(1, 0xFFFFFF00u, 10, 10));
  EXPECT_TRUE(detector.OnPress(1, 0x00000010u, 10, 10)) << "0x110 ms later across the wrap";
  EXPECT_FALSE(detector.OnPress(1, 0x00000050u, 10, 10)) << "a triple click is a double and a single";
  EXPECT_TRUE(detector.OnPress(1, 0x00000090u, 10, 10));
}

TEST(URIList, TheFirstLocalFileOfADroppedListIsItsDecodedPath)
{
  struct Case
  {
    const char* list;
    const char* path; // null: no path
  };
  // "localhost" and the given host name count as local; comment and blank lines, other hosts and
  // other schemes are skipped; query and fragment are dropped; bad or NUL escapes and relative
  // paths fail, and a failure leaves path empty.
  const Case cases[] = {
    {"file:///home/user/My%20Preset.krs\r\n", "/home/user/My Preset.krs"},
    {"FILE:///A/%c3%a9t%C3%A9.krs", "/A/\xC3\xA9t\xC3\xA9.krs"}, // any case, UTF-8 in escapes, no line end
    {"file:/short/form.krs\n", "/short/form.krs"},
    {"file://localhost/x.krs\r\n", "/x.krs"},
    {"file://thishost/x.krs\r\n", "/x.krs"},                      // this machine by name
    {"file://otherhost/x.krs\r\nfile:///y.krs\r\n", "/y.krs"},   // another machine's file is skipped
    {"#file:///comment.krs\r\n\r\nfile:///z.krs", "/z.krs"},
    {"file:///q.krs?version=2#top\r\n", "/q.krs"},
    {"file:relative/path.krs\r\n", nullptr},
    {"file:///bad%2", nullptr},
    {"file:///bad%zz", nullptr},
    {"file:///nul%00byte", nullptr},
    {"https://example.org/a.krs\r\n", nullptr},
    {"", nullptr},
  };
  for (const Case& c : cases)
  {
    std::string path = "stale";
    const bool found = FirstFilePathOfURIList(c.list, std::strlen(c.list), "thishost", path);
    EXPECT_EQ(found, c.path != nullptr) << c.list;
    EXPECT_EQ(path, c.path ? c.path : "") << c.list;
  }
  // The length bounds the text: nothing past it is read.
  std::string path;
  EXPECT_TRUE(FirstFilePathOfURIList("file:///ab.krsXYZ", 14, nullptr, path));
  EXPECT_EQ(path, "/ab.krs");
}
