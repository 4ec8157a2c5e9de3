#pragma once
// A loaded SVG picture. Copies share the parsed document; an empty ISVG draws nothing. Its size is
// the document's view box (or, without one, its width and height).

#include <cstddef>
#include <memory>

struct _RsvgHandle;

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
  explicit operator bool() const { return IsValid(); }
  float W() const { return mDoc ? mDoc->width : 0.f; }
  float H() const { return mDoc ? mDoc->height : 0.f; }

  // For the drawing back end.
  _RsvgHandle* GetHandle() const { return mDoc ? mDoc->handle : nullptr; }

private:
  struct Document
  {
    _RsvgHandle* handle = nullptr;
    float width = 0.f, height = 0.f;
    ~Document();
  };
  std::shared_ptr<const Document> mDoc;
};

} // namespace igraphics
} // namespace iplug
