// Linux: fontconfig's best match.
#include "platform/iplug/graphics/SystemFonts.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/os/FileAccess.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace iplug {
namespace igraphics {

// Style maps to either a bold weight or an italic slant. Any other style gets regular weight and
// roman slant, and fontconfig may still substitute a different family.
bool ReadSystemFont(const char* familyName, ETextStyle style, std::vector<unsigned char>& bytes)
{
  // Ask fontconfig for the file of the best match, then read that file. A configuration of our
  // own, released afterwards, leaves nothing of fontconfig behind.
  FcConfig* pConfig = FcInitLoadConfigAndFonts();
  // The pattern is made only when the configuration loaded. Either failure returns false,
  // destroying the configuration if there is one.
  FcPattern* pPattern = pConfig ? FcPatternCreate() : nullptr;
  if (!pPattern)
  {
    if (pConfig)
      FcConfigDestroy(pConfig);
    return false;
  }
  FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName));
  FcPatternAddInteger(pPattern, FC_WEIGHT, style == ETextStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pPattern, FC_SLANT, style == ETextStyle::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Matching needs the pattern filled in first: the configuration's substitutions (aliases,
  // generic families), then the library defaults for anything still unset.
  FcConfigSubstitute(pConfig, pPattern, FcMatchPattern);
  FcDefaultSubstitute(pPattern);
  FcResult result = FcResultNoMatch;
  FcPattern* pMatch = FcFontMatch(pConfig, pPattern, &result);
  FcPatternDestroy(pPattern);
  if (!pMatch)
  {
    FcConfigDestroy(pConfig);
    return false;
  }
  // The file name points into the matched pattern's storage, so it is copied into path before that
  // pattern is destroyed.
  std::string path;
  FcChar8* pFile = nullptr;
  if (FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch && pFile)
    path = reinterpret_cast<const char*>(pFile);
  FcPatternDestroy(pMatch);
  FcConfigDestroy(pConfig);
  if (path.empty())
    return false;
  FILE* pIn = os::OpenFile(path.c_str(), "rb");
  if (!pIn)
    return false;
  // The caller's vector is cleared only once the file is open, so earlier failures leave it as it
  // was. The file is read in 16 KB chunks until fread returns nothing, and an empty file yields
  // false.
  bytes.clear();
  unsigned char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), pIn)) > 0)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(pIn);
  return !bytes.empty();
}

// Only a leading '/' counts as absolute; null gives false.
bool IsAbsoluteFontPath(const char* path) { return path && path[0] == '/'; }

} // namespace igraphics
} // namespace iplug
