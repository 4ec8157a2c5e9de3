// Windows: the pictures are parsed and drawn by SVGDocument.
#include "platform/iplug/graphics/ISVG.h"

#include "platform/iplug/graphics/SVGDocument.h"

namespace iplug {
namespace igraphics {

struct ISVG::Document
{
  std::unique_ptr<SVGDocument> picture;
};

ISVG ISVG::FromData(const void* pData, size_t size, float dpi)
{
  (void) dpi; // the pictures measure in px
  ISVG svg;
  std::unique_ptr<SVGDocument> picture = SVGDocument::Parse(pData, size);
  if (!picture)
    return svg;
  svg.mW = static_cast<float>(picture->Width());
  svg.mH = static_cast<float>(picture->Height());
  auto doc = std::make_shared<Document>();
  doc->picture = std::move(picture);
  svg.mDoc = doc;
  return svg;
}

void ISVG::Render(_cairo* cr, double x, double y, double w, double h) const
{
  if (mDoc)
    mDoc->picture->Render(cr, x, y, w, h);
}

} // namespace igraphics
} // namespace iplug
