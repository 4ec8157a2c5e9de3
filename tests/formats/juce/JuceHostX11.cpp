// The host program's one call to Xlib, apart from JUCE's (whose headers Xlib's macros would harm).

#include <X11/Xlib.h>

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

} // namespace

// JUCE asks a server without a window manager for properties that only a window manager makes;
// the errors that follow are not the plug-in's, and must not end the program.
void IgnoreXErrors() { XSetErrorHandler(IgnoreXError); }
