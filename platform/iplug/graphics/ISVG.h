#pragma once
// A loaded SVG picture. Copies share the parsed document; an empty ISVG draws nothing. Its size is
// the document's view box (or, without one, its width and height). librsvg parses and draws it on
// Linux; on Windows, where librsvg is not at hand, SVGDocument does (the editor's own pictures use
// only what it draws).

#include <cstddef>
#include <memory>

struct _cairo;

namespace iplug {
namespace igraphics {

class ISVG
{
public:
  ISVG() = default;

  // Parses an SVG document; an empty picture when the bytes are no SVG.
  static ISVG FromData(const void* pData, size_t size, float dpi = 72.f);
  static ISVG FromFile(const char* path, float dpi = 72.f);

  bool IsValid() const { return mDoc != nullptr; }
  // The same for every copy of one loaded picture.
  const void* Id() const { return mDoc.get(); }
  // The same loaded picture (copies of one load, or the picture cache's).
  bool operator==(const ISVG& other) const { return mDoc == other.mDoc; }
  explicit operator bool() const { return IsValid(); }
  float W() const { return mDoc ? mW : 0.f; }
  float H() const { return mDoc ? mH : 0.f; }

  // For the drawing back end: draws the picture into the viewport (x, y, w, h) of cr's user
  // space, its view box scaled to fit and centred.
  void Render(_cairo* cr, double x, double y, double w, double h) const;

private:
  struct Document; // the back end's parsed picture
  std::shared_ptr<const Document> mDoc;
  float mW = 0.f, mH = 0.f;
};

} // namespace igraphics
} // namespace iplug
