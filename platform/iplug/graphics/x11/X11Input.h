#pragma once
// Turning X11 input into the editor's terms, without a display connection: key symbols into key
// presses, modifier states into mouse modifiers, and press times into double clicks.

#include "platform/iplug/graphics/IGraphicsTypes.h"

#include <cstdint>

namespace iplug {
namespace igraphics {

// The press a key symbol makes: the text it types (UTF-8; empty for keys that type nothing) and
// the virtual key the editor's controls react to. state is the X modifier mask of the event.
IKeyPress KeyPressFromKeySym(unsigned long keySym, unsigned int state);

// Buttons and modifiers of a mouse event: state is the X modifier mask, button the pressed or
// released button (1 left, 3 right; 0 for a motion).
IMouseMod MouseModFromState(unsigned int state, unsigned int button = 0);

// Tells a double click from two clicks: the second press of the same button within kMaxIntervalMs
// and kMaxDistancePx of the first. A third quick press starts a new pair.
class IDoubleClickDetector
{
public:
  static constexpr uint32_t kMaxIntervalMs = 400;
  static constexpr int kMaxDistancePx = 4;

  // One press at server time timeMs (wraps after 49 days) at pixel (x, y); true when it completes
  // a double click.
  bool OnPress(unsigned int button, uint32_t timeMs, int x, int y);
  void Reset() { mHasLast = false; }

private:
  bool mHasLast = false;
  unsigned int mButton = 0;
  uint32_t mTime = 0;
  int mX = 0, mY = 0;
};

} // namespace igraphics
} // namespace iplug
