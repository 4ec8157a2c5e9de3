#pragma once
// The system's installed fonts, for IGraphics::LoadFont by family name: fontconfig's best match on
// Linux, GDI's on Windows.

#include <vector>

namespace iplug {
namespace igraphics {

enum class ETextStyle;

// The font file's bytes of the system's best match for the family and style; false when the
// system has no fonts to offer.
bool ReadSystemFont(const char* familyName, ETextStyle style, std::vector<unsigned char>& bytes);

// Whether path names a file from the root (a drive or share on Windows), not one relative to the
// resource folders.
bool IsAbsoluteFontPath(const char* path);

} // namespace igraphics
} // namespace iplug
