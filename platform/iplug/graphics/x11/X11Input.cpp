#include "platform/iplug/graphics/x11/X11Input.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace iplug {
namespace igraphics {

namespace {

// UTF-8 of one code point into out (5 bytes); empty for what is no character.
void EncodeUTF8(uint32_t c, char* out)
{
  out[0] = '\0';
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
    return;
  if (c < 0x80)
  {
    out[0] = static_cast<char>(c);
    out[1] = '\0';
  }
  else if (c < 0x800)
  {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    out[2] = '\0';
  }
  else if (c < 0x10000)
  {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    out[3] = '\0';
  }
  else
  {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    out[4] = '\0';
  }
}

// The character a key symbol types (0 for none): Latin-1 symbols are their own code points,
// symbols from 0x1000000 carry the code point, the keypad's digits and operators type theirs.
uint32_t CodePointOfKeySym(unsigned long keySym)
{
  if ((keySym >= 0x20 && keySym <= 0x7E) || (keySym >= 0xA0 && keySym <= 0xFF))
    return static_cast<uint32_t>(keySym);
  if (keySym >= 0x1000100 && keySym <= 0x110FFFF)
    return static_cast<uint32_t>(keySym - 0x1000000);
  if (keySym >= XK_KP_0 && keySym <= XK_KP_9)
    return static_cast<uint32_t>('0' + (keySym - XK_KP_0));
  switch (keySym)
  {
    case XK_EuroSign: return 0x20AC;
    case XK_KP_Space: return ' ';
    case XK_KP_Decimal: return '.';
    case XK_KP_Separator: return ',';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Multiply: return '*';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    default: return 0;
  }
}

int VirtualKeyOfKeySym(unsigned long keySym)
{
  switch (keySym)
  {
    case XK_BackSpace: return kVK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return kVK_TAB;
    case XK_Return: case XK_KP_Enter: return kVK_RETURN;
    case XK_Escape: return kVK_ESCAPE;
    case XK_End: case XK_KP_End: return kVK_END;
    case XK_Home: case XK_KP_Home: return kVK_HOME;
    case XK_Left: case XK_KP_Left: return kVK_LEFT;
    case XK_Up: case XK_KP_Up: return kVK_UP;
    case XK_Right: case XK_KP_Right: return kVK_RIGHT;
    case XK_Down: case XK_KP_Down: return kVK_DOWN;
    case XK_Delete: case XK_KP_Delete: return kVK_DELETE;
    default: return kVK_NONE;
  }
}

} // namespace

IKeyPress KeyPressFromKeySym(unsigned long keySym, unsigned int state)
{
  IKeyPress key;
  key.VK = VirtualKeyOfKeySym(keySym);
  key.S = (state & ShiftMask) != 0;
  key.C = (state & ControlMask) != 0;
  key.A = (state & Mod1Mask) != 0;
  // A key held with Ctrl or Alt is a shortcut, not text.
  if (key.VK == kVK_NONE && !key.C && !key.A)
    EncodeUTF8(CodePointOfKeySym(keySym), key.utf8);
  return key;
}

IMouseMod MouseModFromState(unsigned int state, unsigned int button)
{
  IMouseMod mod;
  mod.L = (state & Button1Mask) != 0 || button == Button1;
  mod.R = (state & Button3Mask) != 0 || button == Button3;
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

bool IDoubleClickDetector::OnPress(unsigned int button, uint32_t timeMs, int x, int y)
{
  const bool isDouble = mHasLast && button == mButton && static_cast<uint32_t>(timeMs - mTime) <= kMaxIntervalMs &&
                        std::abs(x - mX) <= kMaxDistancePx && std::abs(y - mY) <= kMaxDistancePx;
  // The press that completes a pair cannot start the next one.
  mHasLast = !isDouble;
  mButton = button;
  mTime = timeMs;
  mX = x;
  mY = y;
  return isDouble;
}

} // namespace igraphics
} // namespace iplug
