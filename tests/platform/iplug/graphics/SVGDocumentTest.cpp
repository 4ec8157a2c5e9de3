// The small SVG renderer that draws the pictures on Windows, against librsvg on every one of the
// editor's pictures: the same pixels, within antialiasing. (On Windows, where librsvg is missing,
// the pictures are checked through the editor's resources instead.)
#include "platform/iplug/graphics/SVGDocument.h"

#include <gtest/gtest.h>

#include <cairo.h>
#if !defined(_WIN32)
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace svgdocumenttest {

using iplug::igraphics::SVGDocument;

std::string ReadText(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A w x h ARGB picture painted by draw on a transparent background.
template <class Draw>
std::vector<unsigned char> Paint(int w, int h, Draw draw)
{
  cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(pSurface);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(pSurface);
  const int stride = cairo_image_surface_get_stride(pSurface);
  const unsigned char* pData = cairo_image_surface_get_data(pSurface);
  std::vector<unsigned char> pixels;
  for (int y = 0; y < h; ++y)
    pixels.insert(pixels.end(), pData + y * stride, pData + y * stride + 4 * w);
  cairo_surface_destroy(pSurface);
  return pixels;
}

struct Difference
{
  double mean = 0.0;   // mean absolute difference of all channels, in levels of 255
  double largeShare = 0.0; // share of channel values that differ by more than 32 levels
};

Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
  Difference d;
  if (a.size() != b.size() || a.empty())
    return {255.0, 1.0};
  size_t large = 0;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i)
  {
    const int diff = std::abs(int(a[i]) - int(b[i]));
    sum += diff;
    large += diff > 32;
  }
  d.mean = sum / a.size();
  d.largeShare = double(large) / a.size();
  return d;
}

TEST(SVGDocument, RefusesWhatIsNoPicture)
{
  EXPECT_EQ(SVGDocument::Parse(nullptr, 0), nullptr);
  const std::string notSvg = "<html/>", noSize = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", broken = "<svg";
  EXPECT_EQ(SVGDocument::Parse(notSvg.data(), notSvg.size()), nullptr);
  EXPECT_EQ(SVGDocument::Parse(noSize.data(), noSize.size()), nullptr);
  EXPECT_EQ(SVGDocument::Parse(broken.data(), broken.size()), nullptr);
  const std::string sized = "<svg width=\"20\" height=\"10\"/>";
  auto doc = SVGDocument::Parse(sized.data(), sized.size());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Width(), 20.0);
  EXPECT_EQ(doc->Height(), 10.0);
}

TEST(SVGDocument, ShapesLandWhereTheirCoordinatesSay)
{
  // A red square in the right half of a 2:1 view box, drawn into a square viewport: the picture is
  // fitted (half the height), centred, and only the square is inked.
  const std::string text = "<svg viewBox=\"0 0 20 10\"><g transform=\"translate(10 0)\">"
                           "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></g></svg>";
  auto doc = SVGDocument::Parse(text.data(), text.size());
  ASSERT_NE(doc, nullptr);
  const auto pixels = Paint(40, 40, [&](cairo_t* cr) { doc->Render(cr, 0, 0, 40, 40); });
  auto at = [&](int x, int y) { return &pixels[4 * (y * 40 + x)]; }; // B, G, R, A
  EXPECT_EQ(at(30, 20)[2], 255);
  EXPECT_EQ(at(30, 20)[3], 255);
  EXPECT_EQ(at(10, 20)[3], 0) << "the left half of the view box is empty";
  EXPECT_EQ(at(30, 5)[3], 0) << "the picture is centred vertically";
  EXPECT_EQ(at(30, 35)[3], 0);
}

#if !defined(_WIN32)
TEST(SVGDocument, DrawsEveryEditorPictureAsLibrsvgDoes)
{
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(SHEERCUT_PICTURE_DIR))
    if (entry.path().extension() == ".svg")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 68u);
  for (const auto& file : files)
  {
    const std::string text = ReadText(file);
    auto doc = SVGDocument::Parse(text.data(), text.size());
    ASSERT_NE(doc, nullptr) << file;
    RsvgHandle* pHandle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), nullptr);
    ASSERT_NE(pHandle, nullptr) << file;
    // A cell as large as the editor draws them, and a larger one for the details.
    for (const int side : {48, 160})
    {
      const double x = 3.0, y = 2.0, w = side, h = side * 0.75; // a viewport of another aspect
      const auto mine = Paint(side + 6, side, [&](cairo_t* cr) { doc->Render(cr, x, y, w, h); });
      const auto reference = Paint(side + 6, side, [&](cairo_t* cr) {
        const RsvgRectangle viewport{x, y, w, h};
        rsvg_handle_render_document(pHandle, cr, &viewport, nullptr);
      });
      const Difference d = Compare(mine, reference);
      EXPECT_LT(d.mean, 1.0) << file.filename() << " at " << side;
      EXPECT_LT(d.largeShare, 0.005) << file.filename() << " at " << side;
    }
    g_object_unref(pHandle);
  }
}
#endif

} // namespace svgdocumenttest
