// Windows: GDI's best match, its font file read back with GetFontData.
#include "platform/iplug/graphics/SystemFonts.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/os/win/WideText.h"

#include <windows.h>

#include <string>

namespace iplug {
namespace igraphics {

bool ReadSystemFont(const char* familyName, ETextStyle style, std::vector<unsigned char>& bytes)
{
  std::wstring family;
  if (!os::ToWide(familyName, family) || family.size() >= LF_FACESIZE) // LF_FACESIZE holds the terminator
    return false;
  HFONT font = CreateFontW(-16, 0, 0, 0, style == ETextStyle::Bold ? FW_BOLD : FW_NORMAL, style == ETextStyle::Italic,
                           FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH, family.c_str());
  if (!font)
    return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  // A font of a collection is read whole, with its collection header ('ttcf').
  DWORD table = 0x66637474; // 'ttcf', as GetFontData spells table tags
  DWORD size = GetFontData(dc, table, 0, nullptr, 0);
  if (size == GDI_ERROR)
  {
    table = 0;
    size = GetFontData(dc, table, 0, nullptr, 0);
  }
  bool ok = size != GDI_ERROR && size > 0;
  if (ok)
  {
    bytes.resize(size);
    ok = GetFontData(dc, table, 0, bytes.data(), size) == size;
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
  return ok;
}

bool IsAbsoluteFontPath(const char* path)
{
  if (!path || !path[0])
    return false;
  const bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':'
                     && (path[2] == '\\' || path[2] == '/');
  const bool share = (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
  return drive || share;
}

} // namespace igraphics
} // namespace iplug
