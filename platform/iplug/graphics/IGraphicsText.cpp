// Fonts, text drawing and measuring, and resource loading for the drawing back end.

#include "platform/iplug/graphics/IGraphics.h"

#include "platform/iplug/graphics/SystemFonts.h"
#include "platform/os/FileAccess.h"
#include "platform/os/PathSeparator.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace iplug {
namespace igraphics {

namespace {

// One FreeType library for the process; faces are created on the editor thread only.
FT_Library GetFreeType()
{
  static FT_Library sLibrary = nullptr;
  static std::once_flag sOnce;
  std::call_once(sOnce, [] {
    if (FT_Init_FreeType(&sLibrary) != 0)
      sLibrary = nullptr;
  });
  return sLibrary;
}

const cairo_user_data_key_t kFaceKey{};

// Text in a font that was never loaded is drawn in DejaVu Sans (Debian's fonts-dejavu-core).
constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackFontID = " fallback";

void DoneFace(void* pFace) { FT_Done_Face(static_cast<FT_Face>(pFace)); }

// A cairo face over a FreeType face; the FreeType face lives as long as the cairo face.
cairo_font_face_t* MakeFace(FT_Face face)
{
  cairo_font_face_t* pFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // If attaching fails, both faces are released here, so the caller only has to check for null and
  // never frees anything itself.
  if (cairo_font_face_set_user_data(pFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(pFace);
    FT_Done_Face(face);
    return nullptr;
  }
  return pFace;
}

bool ReadFile(const char* path, std::vector<unsigned char>& bytes)
{
  FILE* pFile = os::OpenFile(path, "rb");
  if (!pFile)
    return false;
  // Cleared only once the file opens, so a failed open leaves the caller's bytes as they were; an
  // empty file still returns true with no bytes, which Add then rejects.
  bytes.clear();
  unsigned char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), pFile)) > 0)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(pFile);
  return true;
}

} // namespace

struct IGraphics::FontCache
{
  struct Entry
  {
    cairo_font_face_t* face = nullptr;
    std::vector<unsigned char> bytes; // the font file a memory face reads from
  };
  std::map<std::string, std::unique_ptr<Entry>> faces;
  cairo_font_face_t* fallback = nullptr;

  ~FontCache()
  {
    for (auto& entry : faces)
      cairo_font_face_destroy(entry.second->face);
    if (fallback)
      cairo_font_face_destroy(fallback);
  }

  // The bytes are moved into a heap Entry before the memory face is made, because FreeType reads
  // from that buffer for the face's life. Moving the unique_ptr later, into the map or into
  // retired, leaves the buffer's address unchanged. On any failure the entry already held under
  // fontID is kept.
  bool Add(const char* fontID, std::vector<unsigned char> bytes)
  {
    FT_Library library = GetFreeType();
    if (!library || bytes.empty())
      return false;
    auto entry = std::make_unique<Entry>();
    entry->bytes = std::move(bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, entry->bytes.data(), static_cast<FT_Long>(entry->bytes.size()), 0, &face) != 0)
      return false;
    entry->face = MakeFace(face);
    if (!entry->face)
      return false;
    Replace(fontID, std::move(entry));
    return true;
  }

  void Replace(const char* fontID, std::unique_ptr<Entry> entry)
  {
    auto it = faces.find(fontID);
    if (it != faces.end())
    {
      cairo_font_face_destroy(it->second->face);
      // The old bytes must outlive any cairo reference to the old face: keep them until the end.
      retired.push_back(std::move(it->second));
      it->second = std::move(entry);
    }
    else
      faces.emplace(fontID, std::move(entry));
  }

  // Freed only with the cache, after the live faces and the fallback are destroyed in the
  // destructor body.
  std::vector<std::unique_ptr<Entry>> retired;
};

void IGraphics::FontCacheDeleter::operator()(FontCache* p) const { delete p; }

bool IGraphics::ReadResource(const char* name, std::vector<unsigned char>& bytes) const
{
  // Sources are tried in order: the lookup callback, then an absolute path as given, then name
  // joined to each resource folder in turn, and the first that yields data wins. A relative name
  // with no folders fails.
  if (!name || !*name)
    return false;
  if (mResourceLookup)
  {
    const void* pData = nullptr;
    size_t size = 0;
    if (mResourceLookup(name, pData, size) && pData && size > 0)
    {
      const unsigned char* p = static_cast<const unsigned char*>(pData);
      bytes.assign(p, p + size);
      return true;
    }
  }
  if (IsAbsoluteFontPath(name))
    return ReadFile(name, bytes);
  for (const std::string& folder : mResourcePaths)
    if (ReadFile((folder + os::kPathSeparator + name).c_str(), bytes))
      return true;
  return false;
}

bool IGraphics::LoadFont(const char* fontID, const char* fileNameOrResID)
{
  if (!fontID || !*fontID)
    return false;
  // The cache is created before the read, so it exists after this call even when the font could
  // not be loaded.
  if (!mFonts)
    mFonts.reset(new FontCache());
  std::vector<unsigned char> bytes;
  return ReadResource(fileNameOrResID, bytes) && mFonts->Add(fontID, std::move(bytes));
}

bool IGraphics::LoadFont(const char* fontID, const void* pData, int dataSize)
{
  if (!fontID || !*fontID || !pData || dataSize <= 0)
    return false;
  if (!mFonts)
    mFonts.reset(new FontCache());
  const unsigned char* p = static_cast<const unsigned char*>(pData);
  return mFonts->Add(fontID, std::vector<unsigned char>(p, p + dataSize));
}

bool IGraphics::LoadFont(const char* fontID, const char* familyName, ETextStyle style)
{
  if (!fontID || !*fontID || !familyName || !*familyName)
    return false;
  std::vector<unsigned char> bytes;
  // Unlike the other overloads, the cache is made only after the system font has been read.
  if (!ReadSystemFont(familyName, style, bytes))
    return false;
  if (!mFonts)
    mFonts.reset(new FontCache());
  return mFonts->Add(fontID, std::move(bytes));
}

bool IGraphics::HasFont(const char* fontID) const
{
  // The fallback is stored in faces too, so after its first use HasFont reports true for its ID.
  return mFonts && fontID && mFonts->faces.count(fontID) > 0;
}

// Returns a cairo font face as void*; callers cast it back. An unknown or null ID never fails: it
// gets the fallback, built on first need and kept for later calls.
void* IGraphics::FindFontFace(const char* fontID) const
{
  if (mFonts && fontID)
  {
    auto it = mFonts->faces.find(fontID);
    if (it != mFonts->faces.end())
      return it->second->face;
  }
  if (!mFonts)
    const_cast<IGraphics*>(this)->mFonts.reset(new FontCache());
  if (!mFonts->fallback)
  {
    std::vector<unsigned char> bytes;
    // DejaVu Sans where Debian puts it, else the system's nearest font.
    if (ReadFile(kFallbackFontPath, bytes) || ReadSystemFont("DejaVu Sans", ETextStyle::Normal, bytes))
    {
      mFonts->Add(kFallbackFontID, std::move(bytes));
      auto it = mFonts->faces.find(kFallbackFontID);
      if (it != mFonts->faces.end())
        mFonts->fallback = cairo_font_face_reference(it->second->face);
    }
    if (!mFonts->fallback) // no DejaVu Sans on this system: cairo's own choice
      mFonts->fallback = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }
  return mFonts->fallback;
}

ISVG IGraphics::LoadSVG(const char* fileNameOrResID, const char* units, float dpi)
{
  (void) units;
  if (!fileNameOrResID)
    return ISVG();
  // A cached SVG is returned for its name whatever dpi is passed this time; only valid results are
  // cached, so a failed load is retried on the next call.
  auto it = mSVGCache.find(fileNameOrResID);
  if (it != mSVGCache.end())
    return it->second;
  std::vector<unsigned char> bytes;
  if (!ReadResource(fileNameOrResID, bytes))
    return ISVG();
  ISVG svg = ISVG::FromData(bytes.data(), bytes.size(), dpi);
  if (svg.IsValid())
    mSVGCache[fileNameOrResID] = svg;
  return svg;
}

ISVG IGraphics::LoadSVG(const char* name, const void* pData, int dataSize, const char* units, float dpi)
{
  (void) units;
  if (!pData || dataSize <= 0)
    return ISVG();
  ISVG svg = ISVG::FromData(pData, static_cast<size_t>(dataSize), dpi);
  // A later load under the same name replaces the cached SVG; with no name the result is returned
  // but not cached.
  if (svg.IsValid() && name)
    mSVGCache[name] = svg;
  return svg;
}

IBitmap IGraphics::LoadBitmap(const char* fileNameOrResID, int nStates, bool framesAreHorizontal)
{
  std::vector<unsigned char> bytes;
  if (!ReadResource(fileNameOrResID, bytes))
    return IBitmap();
  // Bitmaps are not cached: every call reads and decodes the PNG again.
  return IBitmap::FromPNGData(bytes.data(), bytes.size(), nStates, framesAreHorizontal);
}

// Text ---------------------------------------------------------------------------------------------

namespace {

struct TextMetrics
{
  double width = 0.0, ascent = 0.0, descent = 0.0;
  // The inked part, from the pen's start on the baseline.
  double inkX = 0.0, inkY = 0.0, inkW = 0.0, inkH = 0.0;
};

// A text style's size is the height from the font's ascender to its descender, as the layout
// means it; cairo sizes a font by its em. The em that gives a face that height, from the face's own
// metrics (ascender and descender over units per em); cairo's extents at a unit em for a face that
// is not FreeType's (the fallback when no font could be read).
double EmSizeOfHeight(cairo_t* cr, cairo_font_face_t* pFace, double height)
{
  // FreeType gives a negative descender, so the subtraction adds the two. Example: units_per_EM
  // 2048, ascender 1901, descender -483 give a span of 2384, and a 12-unit height becomes an em of
  // 12 * 2048 / 2384, about 10.31.
  if (const auto face = static_cast<FT_Face>(cairo_font_face_get_user_data(pFace, &kFaceKey)))
  {
    const double span = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
    if (face->units_per_EM > 0 && span > 0.0)
      return height * static_cast<double>(face->units_per_EM) / span;
  }
  // Leaves the size at 1 on the context; SelectFont sets the real size straight after.
  cairo_set_font_size(cr, 1.0);
  cairo_font_extents_t unit;
  cairo_font_extents(cr, &unit);
  const double span = unit.ascent + unit.descent;
  // A zero span keeps height as the em so the size is never divided by zero.
  return span > 0.0 ? height / span : height;
}

void SelectFont(cairo_t* cr, cairo_font_face_t* pFace, float size)
{
  cairo_set_font_face(cr, pFace);
  cairo_set_font_size(cr, EmSizeOfHeight(cr, pFace, size));
}

TextMetrics Measure(cairo_t* cr, const char* str)
{
  TextMetrics m;
  cairo_font_extents_t fe;
  // Ascent and descent are the font's, not the string's, so every string in one font and size gets
  // a box of the same height.
  cairo_font_extents(cr, &fe);
  m.ascent = fe.ascent;
  m.descent = fe.descent;
  cairo_text_extents_t te;
  cairo_text_extents(cr, str, &te);
  // The advance, where the pen ends, is used as the width rather than the inked width, so trailing
  // spaces widen the box.
  m.width = te.x_advance;
  m.inkX = te.x_bearing;
  m.inkY = te.y_bearing;
  m.inkW = te.width;
  m.inkH = te.height;
  return m;
}

// The box (left, top) of a text of metrics m aligned inside bounds.
void AlignBox(const IText& text, const IRECT& bounds, const TextMetrics& m, double& left, double& top)
{
  // Example: bounds from 0 to 100 and a width of 40 give left 30 when centred, 0 near and 60 far.
  // Unlisted alignments take the centre and the middle.
  const double h = m.ascent + m.descent;
  switch (text.mAlign)
  {
    case EAlign::Near: left = bounds.L; break;
    case EAlign::Far: left = bounds.R - m.width; break;
    case EAlign::Center:
    default: left = bounds.MW() - m.width / 2.0; break;
  }
  switch (text.mVAlign)
  {
    case EVAlign::Top: top = bounds.T; break;
    case EVAlign::Bottom: top = bounds.B - h; break;
    case EVAlign::Middle:
    default: top = bounds.MH() - h / 2.0; break;
  }
}

} // namespace

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
  // With no string or context the bounds shrink to a zero-size box at their own top-left; an empty
  // string, unlike in DrawText, is still measured.
  if (!str || !mContext)
  {
    bounds = IRECT(bounds.L, bounds.T, bounds.L, bounds.T);
    return 0.f;
  }
  // Save and restore keep the selected font and size from leaking into later drawing on the shared
  // context.
  cairo_save(mContext);
  SelectFont(mContext, static_cast<cairo_font_face_t*>(FindFontFace(text.mFont)), text.mSize);
  const TextMetrics m = Measure(mContext, str);
  cairo_restore(mContext);
  double left = 0.0, top = 0.0;
  AlignBox(text, bounds, m, left, top);
  // The bounds are overwritten with the aligned box, so the caller's rectangle is both the area to
  // align in and the result.
  bounds = IRECT(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + m.width),
                 static_cast<float>(top + m.ascent + m.descent));
  return static_cast<float>(m.width);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend)
{
  if (!str || !*str || !mContext)
    return;
  cairo_save(mContext);
  SelectFont(mContext, static_cast<cairo_font_face_t*>(FindFontFace(text.mFont)), text.mSize);
  const TextMetrics m = Measure(mContext, str);
  double left = 0.0, top = 0.0;
  AlignBox(text, bounds, m, left, top);
  if (mTextObserver)
  {
    const auto f = [](double v) { return static_cast<float>(v); };
    const IRECT taken(f(left), f(top), f(left + m.width), f(top + m.ascent + m.descent));
    // The pen starts on the baseline at top + ascent; the ink bearings are offsets from there,
    // with y_bearing negative above the baseline.
    const double inkL = left + m.inkX, inkT = top + m.ascent + m.inkY;
    const IRECT ink(f(inkL), f(inkT), f(inkL + m.inkW), f(inkT + m.inkH));
    // The clip reported is the control's draw clip while a control is drawing, else the whole
    // graphics bounds.
    mTextObserver({mDrawingControl, text, str, bounds, taken, ink, mDrawingControl ? mDrawClip : GetBounds()});
  }
  if (text.mAngle != 0.f)
  {
    // Turned about the centre of its box.
    const double cx = left + m.width / 2.0, cy = top + (m.ascent + m.descent) / 2.0;
    // Moving the origin to the centre, rotating, then moving back turns the text about that centre
    // rather than about the origin; the angle is in degrees.
    cairo_translate(mContext, cx, cy);
    cairo_rotate(mContext, text.mAngle * 3.14159265358979323846 / 180.0);
    cairo_translate(mContext, -cx, -cy);
  }
  SetSource(text.mFGColor, pBlend);
  cairo_new_path(mContext);
  // The pen goes to the baseline, not to the box's top, since cairo draws glyphs from their
  // baseline.
  cairo_move_to(mContext, left, top + m.ascent);
  cairo_show_text(mContext, str);
  // Restoring undoes the font, rotation and source, but cairo keeps the path and the current point
  // that showing text left, hence the new path after it.
  cairo_restore(mContext);
  cairo_new_path(mContext);
}

void IGraphics::DrawText(const IText& text, const char* str, float x, float y, const IBlend* pBlend)
{
  // A zero-size box at the point, so the alignment places the text relative to x and y: near
  // starts it at x, centre centres it on x, far ends it at x.
  DrawText(text, str, IRECT(x, y, x, y), pBlend);
}

} // namespace igraphics
} // namespace iplug
