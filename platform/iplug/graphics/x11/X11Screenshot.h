#pragma once
// Reads a window's pixels back from the X server (its visible children included) and writes them
// as a PNG file. The editor's own window and the host tool's parent window both use it.

struct _XDisplay;

namespace iplug {
namespace igraphics {

bool SaveX11WindowAsPNG(_XDisplay* pDisplay, unsigned long window, int w, int h, const char* path);

} // namespace igraphics
} // namespace iplug
