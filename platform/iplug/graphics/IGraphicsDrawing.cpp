// The drawing back end: a thin adapter from the editor's drawing calls to cairo, and the
// rendering of controls into the back buffer.

#include "platform/iplug/graphics/IGraphics.h"

#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace iplug {
namespace igraphics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Editor angles: degrees, 0 at the top, clockwise. Cairo: radians, 0 along +x, clockwise (y down).
double ToCairoAngle(float degrees) { return (static_cast<double>(degrees) - 90.0) * kPi / 180.0; }

// A null blend means plain OVER compositing. Clobber maps to SOURCE, which replaces the
// destination even where the source is transparent. Any method not listed falls back to OVER.
cairo_operator_t ToCairoOperator(const IBlend* pBlend)
{
  if (!pBlend)
    return CAIRO_OPERATOR_OVER;
  switch (pBlend->mMethod)
  {
    case EBlend::Clobber: return CAIRO_OPERATOR_SOURCE;
    case EBlend::SourceIn: return CAIRO_OPERATOR_IN;
    case EBlend::SourceOut: return CAIRO_OPERATOR_OUT;
    case EBlend::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case EBlend::DestOver: return CAIRO_OPERATOR_DEST_OVER;
    case EBlend::DestIn: return CAIRO_OPERATOR_DEST_IN;
    case EBlend::DestOut: return CAIRO_OPERATOR_DEST_OUT;
    case EBlend::DestAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case EBlend::Add: return CAIRO_OPERATOR_ADD;
    case EBlend::XOR: return CAIRO_OPERATOR_XOR;
    case EBlend::Default:
    default: return CAIRO_OPERATOR_OVER;
  }
}

// True when every piece of the path is a line along x or y (a rectangle, say).
bool IsAxisAligned(const cairo_path_t& path)
{
  // Tracks the current point and the start of the current sub-path, because a close-path draws an
  // implied line back to that start.
  double x = 0.0, y = 0.0, startX = 0.0, startY = 0.0;
  // Each element is a header followed by its points, and header.length counts both. Stepping by it
  // lands on the next header.
  for (int i = 0; i < path.num_data; i += path.data[i].header.length)
  {
    const cairo_path_data_t* p = &path.data[i];
    switch (p->header.type)
    {
      case CAIRO_PATH_MOVE_TO:
        x = startX = p[1].point.x;
        y = startY = p[1].point.y;
        break;
      case CAIRO_PATH_LINE_TO:
        // A line that changes both x and y is diagonal. For example, (0,0) to (3,0) keeps y and
        // passes, while (0,0) to (3,4) changes both and fails.
        if (p[1].point.x != x && p[1].point.y != y)
          return false;
        x = p[1].point.x;
        y = p[1].point.y;
        break;
      case CAIRO_PATH_CLOSE_PATH:
        // The implied closing line gets the same test, from the last point back to the sub-path
        // start.
        if (startX != x && startY != y)
          return false;
        x = startX;
        y = startY;
        break;
      // Any curve counts as not axis-aligned, even one whose control points happen to lie on a
      // straight line.
      case CAIRO_PATH_CURVE_TO:
      default:
        return false;
    }
  }
  return true;
}

// A source that cairo composites span by span (a solid colour has its own fast ways).
bool IsGradient(const IPattern& pattern) { return pattern.mType != EPatternType::Solid && pattern.NStops() >= 2; }

// Uses the rectangle's left/top corner and its width/height in current user units, so any
// transform in force applies.
void RectPath(cairo_t* cr, const IRECT& r) { cairo_rectangle(cr, r.L, r.T, r.W(), r.H()); }

void RoundRectPath(cairo_t* cr, const IRECT& r, float radius)
{
  // The radius is clamped to half the shorter side. For example, a 40×10 rectangle with radius 8
  // gets rad 5, so its short ends become semicircles.
  const double rad = std::min<double>(radius, std::min(r.W(), r.H()) / 2.0);
  // A zero or negative radius gives a plain rectangle.
  if (rad <= 0.0)
  {
    RectPath(cr, r);
    return;
  }
  // Starting a new sub-path keeps the first arc from being joined by a line to whatever point an
  // earlier piece left.
  cairo_new_sub_path(cr);
  // The arcs run clockwise in y-down space: top-right, bottom-right, bottom-left, top-left.
  // cairo_arc adds the straight edges between them, and the close adds the top edge.
  cairo_arc(cr, r.R - rad, r.T + rad, rad, -kPi / 2.0, 0.0);
  cairo_arc(cr, r.R - rad, r.B - rad, rad, 0.0, kPi / 2.0);
  cairo_arc(cr, r.L + rad, r.B - rad, rad, kPi / 2.0, kPi);
  cairo_arc(cr, r.L + rad, r.T + rad, rad, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const IRECT& r)
{
  // A flat ellipse adds nothing. Scaling by zero would leave cairo with a non-invertible matrix,
  // which it treats as an error.
  if (r.W() <= 0.f || r.H() <= 0.f)
    return;
  // Cairo stores path points in device space, so the unit circle keeps its ellipse shape after the
  // restore. The context's transform returns to what it was, and a later stroke's width is not
  // squashed by the scale.
  cairo_save(cr);
  cairo_translate(cr, r.MW(), r.MH());
  cairo_scale(cr, r.W() / 2.0, r.H() / 2.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
  cairo_restore(cr);
}

} // namespace

// Pictures ------------------------------------------------------------------------------------------

struct IGraphics::PictureCache
{
  // A picture's drawing: the picture, the device transform that drew it (its integer
  // translation taken out) and its place in user units.
  struct Key
  {
    // Identity of the picture, taken from svg.Id().
    const void* picture;
    // Scale of the transform and the fractional offset left after the whole-pixel shift. A picture
    // moved by whole device pixels therefore reuses its drawing.
    double xx, yy, x0, y0;
    // Place and size in user units. All fields compare exactly, so values that differ only by
    // rounding make separate entries.
    double x, y, w, h;
    bool operator<(const Key& o) const
    {
      // Lexicographic order over all nine fields, as std::map needs.
      return std::tie(picture, xx, yy, x0, y0, x, y, w, h) < std::tie(o.picture, o.xx, o.yy, o.x0, o.y0, o.x, o.y, o.w, o.h);
    }
  };
  // A layout shows a few dozen pictures at a time; more than this many drawings start it afresh.
  static constexpr size_t kMaxPictures = 512;

  // The cache owns one reference to each surface and drops them all when destroyed.
  ~PictureCache() { Clear(); }
  // Drops every drawing at once. It runs when the map reaches kMaxPictures and whenever the back
  // buffer is released.
  void Clear()
  {
    for (auto& entry : drawings)
      cairo_surface_destroy(entry.second);
    drawings.clear();
  }
  // Each surface is a full-colour image of one drawing, made in DrawSVG.
  std::map<Key, cairo_surface_t*> drawings;
};

// Defined here, where PictureCache is a complete type, so the deletion runs its destructor.
void IGraphics::PictureCacheDeleter::operator()(PictureCache* p) const { delete p; }

// Gradients ----------------------------------------------------------------------------------------

struct IGraphics::GradientCache
{
  // What a gradient paints into a clip's whole pixels: its kind, geometry, extend, filter, matrix and
  // stops, the transform it is drawn with and the pixels.
  static constexpr int kMaxStops = 8;
  // The key needs 26 values (type, extend and filter 3, geometry 6, two matrices 12, clip 4, stop
  // count 1) plus 5 per stop. At 8 stops that is 66, within the 72 allowed.
  static constexpr int kMaxValues = 32 + 5 * kMaxStops;
  struct Key
  {
    std::array<double, kMaxValues> values{};
    int count = 0;
    // Add has no bound check. GradientImage keeps count in range by refusing patterns with more
    // than kMaxStops stops.
    void Add(double v) { values[static_cast<size_t>(count++)] = v; }
    bool operator==(const Key& o) const
    {
      // Compares only the first count values, with exact double equality.
      return count == o.count && std::equal(values.begin(), values.begin() + count, o.values.begin());
    }
  };
  struct Entry
  {
    Key key;
    // Stays null after a gradient is first seen, so a gradient painted only once never costs an
    // image.
    cairo_surface_t* pImage = nullptr; // made on the second use
    // A value taken from the cache's uses counter; larger means more recently painted.
    uint64_t lastUse = 0;
  };
  // A layout paints a handful of gradients over and over: beyond this many, or this many pixels
  // kept, the least recently painted are forgotten.
  static constexpr size_t kMaxEntries = 8;
  // 2 << 20 is 2,097,152 pixels, about 8 MiB at 4 bytes per ARGB32 pixel.
  static constexpr int64_t kMaxPixels = 2 << 20;

  ~GradientCache() { Clear(); }
  int64_t KeptPixels() const
  {
    // Entries without an image count for nothing.
    int64_t n = 0;
    for (const Entry& e : entries)
      if (e.pImage)
        n += static_cast<int64_t>(cairo_image_surface_get_width(e.pImage)) * cairo_image_surface_get_height(e.pImage);
    return n;
  }
  void ForgetOldest()
  {
    // The entry with the smallest lastUse is the least recently painted.
    auto oldest = std::min_element(entries.begin(), entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    // An empty cache has nothing to forget.
    if (oldest == entries.end())
      return;
    if (oldest->pImage)
      cairo_surface_destroy(oldest->pImage);
    // Erasing moves later entries, so iterators held by callers into the vector go stale.
    entries.erase(oldest);
  }
  void Clear()
  {
    for (Entry& e : entries)
      if (e.pImage)
        cairo_surface_destroy(e.pImage);
    entries.clear();
  }
  // Searched linearly; it holds at most kMaxEntries entries.
  std::vector<Entry> entries;
  // Counts the lookups that reach the cache and stamps lastUse.
  uint64_t uses = 0;
};

void IGraphics::GradientCacheDeleter::operator()(GradientCache* p) const { delete p; }

// Returns an image of the current source pattern painted over the clip's whole device pixels,
// owned by the cache. Null means the caller paints the pattern itself: the pattern is not a
// gradient, the clip is empty, it has too many stops or pixels, it is seen for the first time, or
// making the image failed.
cairo_surface_t* IGraphics::GradientImage(int clipX, int clipY, int clipW, int clipH)
{
  cairo_pattern_t* pSource = cairo_get_source(mContext);
  const cairo_pattern_type_t type = cairo_pattern_get_type(pSource);
  int nStops = 0;
  // Solid-colour and surface sources are never cached; only linear and radial gradients are.
  if ((type != CAIRO_PATTERN_TYPE_LINEAR && type != CAIRO_PATTERN_TYPE_RADIAL) || clipW <= 0 || clipH <= 0
      || cairo_pattern_get_color_stop_count(pSource, &nStops) != CAIRO_STATUS_SUCCESS
      || nStops > GradientCache::kMaxStops)
    return nullptr;

  GradientCache::Key key;
  // Enum values are stored as doubles, so the key is one flat array of numbers.
  key.Add(type);
  key.Add(cairo_pattern_get_extend(pSource));
  key.Add(cairo_pattern_get_filter(pSource));
  // A linear gradient fills only four values and leaves the last two at zero, so every gradient
  // adds six geometry values.
  double geometry[6] = {};
  if (type == CAIRO_PATTERN_TYPE_LINEAR)
    cairo_pattern_get_linear_points(pSource, &geometry[0], &geometry[1], &geometry[2], &geometry[3]);
  else
    cairo_pattern_get_radial_circles(pSource, &geometry[0], &geometry[1], &geometry[2], &geometry[3], &geometry[4],
                                     &geometry[5]);
  for (double v : geometry)
    key.Add(v);
  // The source was set under the transform in force (PathFill and PathStroke set it just before).
  cairo_matrix_t pm, m;
  // Both the pattern's own matrix and the context's matrix decide which colour lands on each
  // device pixel, so both go into the key.
  cairo_pattern_get_matrix(pSource, &pm);
  cairo_get_matrix(mContext, &m);
  for (const cairo_matrix_t* pMatrix : {&pm, &m})
    for (double v : {pMatrix->xx, pMatrix->yx, pMatrix->xy, pMatrix->yy, pMatrix->x0, pMatrix->y0})
      key.Add(v);
  // The image covers only these pixels, so a clip that differs in any of them needs a different
  // image.
  for (int v : {clipX, clipY, clipW, clipH})
    key.Add(v);
  key.Add(nStops);
  for (int i = 0; i < nStops; ++i)
  {
    double offset, r, g, b, a;
    cairo_pattern_get_color_stop_rgba(pSource, i, &offset, &r, &g, &b, &a);
    for (double v : {offset, r, g, b, a})
      key.Add(v);
  }

  // Computed in 64 bits. For example, 2000×1200 gives 2,400,000, which is over kMaxPixels, so such
  // a gradient is painted directly every time.
  const int64_t pixels = static_cast<int64_t>(clipW) * clipH;
  if (pixels > GradientCache::kMaxPixels)
    return nullptr;
  if (!mGradients)
    mGradients.reset(new GradientCache());
  GradientCache& cache = *mGradients;
  const uint64_t use = ++cache.uses;
  auto found = std::find_if(cache.entries.begin(), cache.entries.end(),
                            [&key](const GradientCache::Entry& e) { return e.key == key; });
  // A miss makes room if all 8 entries are in use, records the key without an image and returns
  // null.
  if (found == cache.entries.end())
  {
    // Its first paint here: painted as it is, noted for the next.
    if (cache.entries.size() >= GradientCache::kMaxEntries)
      cache.ForgetOldest();
    cache.entries.push_back({key, nullptr, use});
    return nullptr;
  }
  // A hit makes this entry the most recent, whether or not it has an image yet.
  found->lastUse = use;
  if (!found->pImage)
  {
    // Room for its pixels: older images are forgotten (this entry, the newest, has none yet).
    while (cache.KeptPixels() + pixels > GradientCache::kMaxPixels)
    {
      // The loop always ends. Pixels is at most kMaxPixels, and this entry holds the largest
      // lastUse and no image, so it is forgotten only when it is alone, and then KeptPixels is
      // zero. Erase moves entries, so the entry is found again.
      cache.ForgetOldest();
      found = std::find_if(cache.entries.begin(), cache.entries.end(),
                           [&key](const GradientCache::Entry& e) { return e.key == key; });
    }
    cairo_surface_t* pImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, clipW, clipH);
    cairo_t* cr = cairo_create(pImage);
    // Shifts the device transform so device pixel (clipX, clipY) becomes the image's origin. For
    // example, with the clip at (120, 40), a point that went to device (125, 45) lands at (5, 5).
    cairo_matrix_t shifted = m;
    shifted.x0 -= clipX;
    shifted.y0 -= clipY;
    cairo_set_matrix(cr, &shifted);
    cairo_set_source(cr, pSource);
    // SOURCE with paint writes every pixel of the image, including transparent ones where the
    // extend leaves nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(pImage);
    // On failure the entry keeps a null image, so the next use of the key tries to make it again.
    if (cairo_surface_status(pImage) != CAIRO_STATUS_SUCCESS)
    {
      cairo_surface_destroy(pImage);
      return nullptr;
    }
    found->pImage = pImage;
  }
  // The caller borrows the image. It lives until its entry is forgotten or the cache is cleared.
  return found->pImage;
}

void IGraphics::DeviceClip::WholePixels(int& x, int& y, int& w, int& h) const
{
  // Rounds to 1/256 of a pixel before floor and ceil, so transform rounding does not pull in a
  // neighbouring pixel. For example, x1 = 9.9999999 gives floor(10) = 10 rather than 9, and x2 =
  // 20.0000001 gives ceil(20) = 20, so w = 10.
  auto held = [](double v) { return std::round(v * 256.0) / 256.0; };
  x = static_cast<int>(std::floor(held(x1)));
  y = static_cast<int>(std::floor(held(y1)));
  w = static_cast<int>(std::ceil(held(x2))) - x;
  h = static_cast<int>(std::ceil(held(y2))) - y;
}

// Back buffer --------------------------------------------------------------------------------------

cairo_t* IGraphics::MakeContext(cairo_surface_t* pSurface)
{
  // The caller owns the returned context and must destroy it.
  cairo_t* cr = cairo_create(pSurface);
  // Text advances that scale exactly with the draw scale, so a layout measures the same at every
  // scale.
  cairo_font_options_t* pOptions = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(pOptions, CAIRO_HINT_METRICS_OFF);
  // Cairo copies the options into the context, so the options object can be destroyed at once.
  cairo_set_font_options(cr, pOptions);
  cairo_font_options_destroy(pOptions);
  return cr;
}

void IGraphics::CreateBackBuffer()
{
  // The old surface, context, mask and cached pictures and gradients go first; they belong to the
  // old size and scale.
  ReleaseBackBuffer();
  // At least 1×1, so a window of zero size still has a surface to draw into.
  const int w = std::max(1, WindowWidth()), h = std::max(1, WindowHeight());
  // An installed maker may supply the surface. If it returns null, a plain ARGB32 image surface is
  // used. GetPixel and MovePixels read mSurface through the image-surface calls.
  mSurface = mBackBufferMaker ? mBackBufferMaker(w, h) : nullptr;
  if (!mSurface)
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  mContext = MakeContext(mSurface);
}

void IGraphics::SetBackBufferMaker(BackBufferMaker maker)
{
  // Takes effect at once: the buffer is rebuilt, and since the new surface holds nothing, every
  // control is marked for redrawing.
  mBackBufferMaker = std::move(maker);
  CreateBackBuffer();
  SetAllControlsDirty();
}

void IGraphics::ReleaseBackBuffer()
{
  // Pictures drawn at the old scale are not drawn again.
  if (mPictures)
    mPictures->Clear();
  if (mContext)
    cairo_destroy(mContext);
  if (mSurface)
    cairo_surface_destroy(mSurface);
  if (mCoverage)
    cairo_surface_destroy(mCoverage);
  // Only the gradient cache's contents go; the cache object itself is kept for reuse.
  if (mGradients)
    mGradients->Clear();
  // Nulls all three handles so a second release, or a later check, sees nothing left to free.
  mContext = nullptr;
  mSurface = nullptr;
  mCoverage = nullptr;
}

// Both sizes are 0 when there is no back buffer.
int IGraphics::BackBufferWidth() const { return mSurface ? cairo_image_surface_get_width(mSurface) : 0; }
int IGraphics::BackBufferHeight() const { return mSurface ? cairo_image_surface_get_height(mSurface) : 0; }

IColor IGraphics::GetPixel(int x, int y) const
{
  // Any position outside the buffer, or a missing buffer, reads as transparent.
  if (!mSurface || x < 0 || y < 0 || x >= BackBufferWidth() || y >= BackBufferHeight())
    return COLOR_TRANSPARENT;
  // Flushes so that drawing cairo still holds back reaches the bytes before they are read.
  cairo_surface_flush(mSurface);
  const unsigned char* pData = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  // An ARGB32 pixel is one native-endian 32-bit word with alpha in the top byte.
  const uint32_t px = *reinterpret_cast<const uint32_t*>(pData + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4u);
  const int a = static_cast<int>(px >> 24);
  if (a == 0)
    return COLOR_TRANSPARENT;
  // Cairo stores premultiplied alpha.
  auto unpremultiply = [a](uint32_t c) { return static_cast<int>((c * 255u + static_cast<uint32_t>(a) / 2u) / static_cast<uint32_t>(a)); };
  // IColor takes alpha first, then red, green and blue.
  return IColor(a, unpremultiply((px >> 16) & 0xff), unpremultiply((px >> 8) & 0xff), unpremultiply(px & 0xff));
}

// Rendering --------------------------------------------------------------------------------------

bool IGraphics::DirtyRegions(std::vector<IRECT>& regions)
{
  // Returns true when at least one region was gathered.
  regions.clear();
  // Each dirty rectangle joins the regions it meets (and they join each other as it grows), so
  // that no pixel is drawn twice and controls far apart are not redrawn as one block with all
  // that lies between them.
  auto add = [this, &regions](const IRECT& r) {
    // Only the part inside the window counts; a rectangle wholly outside it adds nothing.
    IRECT merged = r.Intersect(GetBounds());
    if (merged.Empty())
      return;
    for (size_t i = 0; i < regions.size();)
    {
      // Overlap is tested on device-pixel-aligned rectangles. Two rectangles that share a partly
      // covered pixel merge, so each pixel belongs to exactly one region.
      if (!regions[i].GetPixelAligned(mDrawScale).Intersect(merged.GetPixelAligned(mDrawScale)).Empty())
      {
        merged = merged.Union(regions[i]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
        // The grown rectangle may now meet regions already passed, so the scan starts over. For
        // example, with regions [0,10] and [20,30], a new [8,22] first joins [0,10] to make
        // [0,22], then on the rescan joins [20,30] to give one region [0,30].
        i = 0;
      }
      else
        ++i;
    }
    regions.push_back(merged);
  };
  // A hidden control counts while it was shown at its last drawing (its area must be cleared); one
  // that was hidden then too has nothing on the screen to change. A control dirty in parts only
  // adds its parts.
  auto addControl = [&add](const IControl& c) {
    // A hidden control adds its whole rectangle, since all of it must be cleared.
    if (c.IsWhollyDirty() || c.IsHidden())
      add(c.GetRECT());
    else
      for (const IRECT& part : c.GetDirtyParts())
        add(part);
  };
  for (auto& p : mControls)
    if (p->IsDirty() && (!p->IsHidden() || p->WasDrawnShown()))
      addControl(*p);
  // The corner resizer is gathered after the controls, in the same way.
  if (mCornerResizer && mCornerResizer->IsDirty())
    addControl(*mCornerResizer);
  if (mPopupControl && mPopupControl->IsDirty())
  {
    // Each panel is padded by 4 units on every side.
    for (int i = 0; i < mPopupControl->NPanels(); ++i)
      add(mPopupControl->GetPanelRECT(i).GetPadded(4.f));
    // Prompts' dirty flags are consumed here, not in Draw. A second call before drawing no longer
    // sees them.
    mPopupControl->SetClean();
  }
  if (mTextEntryControl && mTextEntryControl->IsDirty())
  {
    add(mTextEntryControl->GetRECT());
    mTextEntryControl->SetClean();
  }
  if (mMessageBoxControl && mMessageBoxControl->IsDirty())
  {
    // An open or closing message box makes the whole window dirty.
    add(GetBounds());
    mMessageBoxControl->SetClean();
  }
  return !regions.empty();
}

bool IGraphics::IsDirty(IRECT& area)
{
  std::vector<IRECT> regions;
  // Starts from an empty rectangle so that a call with nothing dirty reports an empty area.
  area = IRECT();
  // Has the same side effect as DirtyRegions: the prompts' dirty flags are cleared.
  DirtyRegions(regions);
  for (const IRECT& r : regions)
    area = area.Empty() ? r : area.Union(r);
  return !area.Empty();
}

void IGraphics::DrawControl(IControl& control, const IRECT& area)
{
  // cairo_save does not cover mDeviceClip, so it is kept separately and put back after the
  // restore.
  cairo_save(mContext);
  const DeviceClip outer = mDeviceClip;
  // The control's clip is its rectangle within the region being drawn. Path and clip calls made
  // inside the control cannot widen it.
  mClipRECT = area;
  ClipTo(mClipRECT);
  // Set only while the control draws; it is null again afterwards.
  mDrawingControl = &control;
  mDrawClip = mClipRECT;
  control.Draw(*this);
  mDrawingControl = nullptr;
  cairo_restore(mContext);
  mDeviceClip = outer;
  // Cairo's save and restore do not cover the current path. A path the control left behind is
  // discarded so it does not join the next control's drawing.
  cairo_new_path(mContext);
}

void IGraphics::Draw(const IRECT& requested)
{
  // Requests beyond the window are cut to it, then widened to whole device pixels.
  const IRECT area = requested.Intersect(GetBounds()).GetPixelAligned(mDrawScale);
  if (area.Empty() || !mContext)
    return;
  cairo_save(mContext);
  // Drawing starts from the identity scaled by mDrawScale, whatever transform the context was left
  // with, so one editor unit spans mDrawScale device pixels.
  cairo_identity_matrix(mContext);
  cairo_scale(mContext, mDrawScale, mDrawScale);
  ClipTo(area);

  // The topmost opaque control that covers whole pixels of the area paints over everything
  // under them: a control before it that lies wholly under those pixels need not be drawn.
  size_t firstOnTop = 0;
  IRECT covered;
  // Scans from the last control, which is drawn on top, down to the first.
  for (size_t i = mControls.size(); i-- > 0;)
  {
    const IControl& c = *mControls[i];
    if (!c.IsOpaque())
      continue;
    // Inward alignment keeps only the pixels the opaque control covers wholly; partly covered edge
    // pixels must still show what lies under them.
    covered = c.GetRECT().GetPixelAlignedInward(mDrawScale).Intersect(area);
    // The first opaque control from the top whose whole pixels meet the area is chosen. Non-opaque
    // controls above it still draw over it.
    if (!covered.IsVoid())
    {
      firstOnTop = i;
      break;
    }
  }
  // Start from transparent black, so a frame depends only on what is drawn into it (unless an
  // opaque control paints every pixel of it first).
  if (!covered.Contains(area))
  {
    cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
    cairo_paint(mContext);
    cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
  }

  for (size_t i = 0; i < mControls.size(); ++i)
  {
    IControl& c = *mControls[i];
    const IRECT clip = c.GetRECT().Intersect(area);
    // A control below the chosen one is skipped only when its clipped rectangle lies entirely
    // under the covered pixels.
    if (!c.IsHidden() && !clip.Empty() && !(i < firstOnTop && covered.Contains(clip)))
      DrawControl(c, clip);
    // Controls that do not meet the area keep their previous drawn-shown state.
    if (!clip.Empty())
      c.SetDrawnShown(!c.IsHidden());
    // Every control is marked clean, even one outside this area. DrawDirty gathers all regions
    // before the first Draw, so the other regions are still drawn.
    c.SetClean();
  }
  if (mCornerResizer)
  {
    if (!mCornerResizer->IsHidden())
    {
      const IRECT clip = mCornerResizer->GetRECT().Intersect(area);
      if (!clip.Empty())
        DrawControl(*mCornerResizer, clip);
    }
    mCornerResizer->SetClean();
  }
  // The prompts are drawn last, above all controls; the popup and message box get the whole area.
  if (IsTextEntryOpen())
    DrawControl(*mTextEntryControl, mTextEntryControl->GetRECT().Intersect(area));
  if (IsPopupMenuOpen())
    DrawControl(*mPopupControl, area);
  if (IsMessageBoxOpen())
    DrawControl(*mMessageBoxControl, area);
  cairo_restore(mContext);
  // Flushes so that raw reads of the buffer (GetPixel, MovePixels, the PNG writer) see this
  // drawing.
  cairo_surface_flush(mSurface);
}

namespace {

// value as a whole number when it is one (within rounding), else false.
bool WholeNumber(float value, int& whole)
{
  // The tolerance is 1e-3. For example, 2.9996 counts as 3, while 2.99 is not whole.
  const float rounded = std::round(value);
  if (std::fabs(value - rounded) > 1e-3f)
    return false;
  whole = static_cast<int>(rounded);
  return true;
}

} // namespace

void IGraphics::MovePixels(std::vector<PixelMove>& moves)
{
  // Every scrolled control that can be moved adds one entry; the others are redrawn instead.
  moves.clear();
  const bool promptOpen = IsPopupMenuOpen() || IsTextEntryOpen() || IsMessageBoxOpen();
  for (size_t i = 0; i < mControls.size(); ++i)
  {
    IControl& c = *mControls[i];
    const float dx = c.mScrollDx;
    if (dx == 0.f)
      continue;
    // The pending shift is used up even when the move is refused, so it never applies twice.
    c.mScrollDx = 0.f;
    // A control drawn again as a whole, or not on the screen, has nothing to move.
    if (c.IsWhollyDirty() || c.IsHidden() || !c.WasDrawnShown())
      continue;
    const IRECT area = c.mScrollArea.Intersect(c.GetRECT());
    // The move is exact only in whole pixels along x, with nothing of a prompt's moved along; the
    // rows the area touches move whole.
    PixelMove move;
    // The scroll area within the control, measured in device pixels.
    const IRECT pixels = area.GetScaled(mDrawScale);
    int r = 0;
    // Rows are taken outward, so partly covered top and bottom rows move whole.
    move.y = static_cast<int>(std::floor(pixels.T));
    const int b = static_cast<int>(std::ceil(pixels.B));
    // The move is refused when a prompt is open (its pixels would be carried along), the area is
    // empty, its left and right edges or the shift are not whole device pixels, the shift is zero,
    // the shift is as wide as the area, or no row is touched. The control is then marked dirty
    // with SetDirty(false) and redrawn the usual way.
    if (promptOpen || area.Empty() || !WholeNumber(pixels.L, move.x) || !WholeNumber(pixels.R, r)
        || !WholeNumber(dx * mDrawScale, move.dx) || move.dx == 0 || std::abs(move.dx) >= r - move.x || b <= move.y)
    {
      c.SetDirty(false);
      continue;
    }
    move.w = r - move.x;
    move.h = b - move.y;

    cairo_surface_flush(mSurface);
    unsigned char* pData = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    // For example, at draw scale 2 with an area from 10 to 110 units (pixels 20 to 220) and dx =
    // -3: move.dx = -6, w = 200, and 194 pixels (776 bytes) per row move from x = 26 to x = 20.
    const size_t bytes = static_cast<size_t>(move.w - std::abs(move.dx)) * 4u;
    const int from = move.dx < 0 ? move.x - move.dx : move.x;
    const int to = move.dx < 0 ? move.x : move.x + move.dx;
    for (int y = move.y; y < b; ++y)
    {
      unsigned char* pRow = pData + static_cast<size_t>(y) * static_cast<size_t>(stride);
      // Source and destination overlap within the row, so memmove is needed rather than memcpy.
      std::memmove(pRow + static_cast<size_t>(to) * 4u, pRow + static_cast<size_t>(from) * 4u, bytes);
    }
    // Tells cairo that these bytes were changed outside its own drawing.
    cairo_surface_mark_dirty_rectangle(mSurface, move.x, move.y, move.w, move.h);
    moves.push_back(move);

    // What the move leaves to draw: the strip it uncovered, and whatever lies over the area
    // (drawn after the control), where it is and where the move took its pixels.
    c.SetDirtyPart(dx < 0.f ? area.GetFromRight(-dx) : area.GetFromLeft(dx));
    // Each control drawn after this one that meets the area, or that was shown at the last
    // drawing, marks the area it covers both where it is and dx away, where the move carried its
    // pixels. Both need drawing again.
    auto overlay = [&c, &area, dx](const IControl& over) {
      if ((!over.IsHidden() || over.WasDrawnShown()) && over.GetRECT().Intersects(area))
        c.SetDirtyPart(over.GetRECT().Union(over.GetRECT().GetHShifted(dx)).Intersect(area));
    };
    for (size_t j = i + 1; j < mControls.size(); ++j)
      overlay(*mControls[j]);
    // The corner resizer lies above all controls and gets the same treatment.
    if (mCornerResizer)
      overlay(*mCornerResizer);
  }
}

bool IGraphics::DrawDirty()
{
  std::vector<PixelMove> moves;
  // The moves run first, so the dirty parts they set are included in the regions gathered next.
  MovePixels(moves);
  std::vector<IRECT> regions;
  if (!DirtyRegions(regions))
    return false;
  // The regions are disjoint in device pixels, so each pixel is cleared and drawn once.
  for (const IRECT& region : regions)
    Draw(region);
  return true;
}

void IGraphics::DrawAll()
{
  SetAllControlsDirty();
  IRECT area;
  // Only the side effect is wanted here; the area itself is not used.
  IsDirty(area); // clears the prompts' flags
  Draw(GetBounds());
}

bool IGraphics::SaveAsPNG(const char* path)
{
  if (!path || !mSurface)
    return false;
  // Redraws the whole window first, so the file holds a complete, current frame.
  DrawAll();
  return cairo_surface_write_to_png(mSurface, path) == CAIRO_STATUS_SUCCESS;
}

// Layers -------------------------------------------------------------------------------------------

ILayer::~ILayer()
{
  // The layer owns its surface.
  if (mSurface)
    cairo_surface_destroy(mSurface);
}

// Redirects drawing into the layer's own surface until EndLayer. Returns true when the surface was
// made afresh (the caller must draw all of it), false when an existing layer is reused or the call
// is refused, either because a layer is already started or the area is void.
bool IGraphics::StartLayer(ILayerPtr& layer, const IRECT& area, const IRECT& part)
{
  if (mOuterContext || area.IsVoid())
    return false;
  // Device-pixel bounds of the area. For example, at scale 1.5 an area from 10.5 to 30 spans
  // pixels 15.75 to 45, giving x = 15 and w = 30.
  const IRECT pixels = area.GetScaled(mDrawScale);
  const int x = static_cast<int>(std::floor(pixels.L)), y = static_cast<int>(std::floor(pixels.T));
  const int w = static_cast<int>(std::ceil(pixels.R)) - x, h = static_cast<int>(std::ceil(pixels.B)) - y;
  // A layer is reused only when its area and scale match exactly.
  const bool made = !IsLayerCurrent(layer, area);
  if (made)
    layer.reset(new ILayer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h)), area,
                           mDrawScale, x, y));
  // The outer context and clip bookkeeping are held until EndLayer restores them.
  mOuterContext = mContext;
  mOuterClipRECT = mClipRECT;
  mOuterDrawClip = mDrawClip;
  mOuterDeviceClip = mDeviceClip;
  mContext = MakeContext(layer->mSurface);
  // Maps device pixel (x, y) to the layer's origin, so the area's corner lands within the layer's
  // first pixel.
  cairo_translate(mContext, -x, -y);
  cairo_scale(mContext, mDrawScale, mDrawScale);
  // The part widened to whole pixels is cleared, and drawing may reach all of them (but not beyond
  // the area): a pixel the part cuts is drawn again whole, as when the whole layer is drawn.
  const IRECT pixelPart = (made || part.Empty() ? area : part.Intersect(area)).GetPixelAligned(mDrawScale);
  if (!made)
  {
    // Only a reused layer is cleared, and only within the part. A fresh surface is already
    // transparent.
    RectPath(mContext, pixelPart);
    cairo_clip(mContext);
    cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
    cairo_paint(mContext);
    cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
    // The clear's clip is dropped so that ClipTo below leaves only the final clip in force.
    cairo_reset_clip(mContext);
  }
  // The pixel-widened part is cut back to the area, so drawing never goes past the layer's area.
  mClipRECT = pixelPart.Intersect(area);
  mDrawClip = mClipRECT;
  ClipTo(mClipRECT);
  return made;
}

bool IGraphics::IsLayerCurrent(const ILayerPtr& layer, const IRECT& area) const
{
  // Compares area and scale exactly.
  return layer && layer->GetArea() == area && layer->GetScale() == mDrawScale;
}

void IGraphics::EndLayer()
{
  // Without a started layer there is nothing to end.
  if (!mOuterContext)
    return;
  cairo_surface_t* pSurface = cairo_get_target(mContext);
  cairo_destroy(mContext);
  // Flushes so that DrawLayer and ScrollLayer read the finished pixels.
  cairo_surface_flush(pSurface);
  // The outer context was not touched while the layer was current, so its transform and clip are
  // as they were.
  mContext = mOuterContext;
  mClipRECT = mOuterClipRECT;
  mDrawClip = mOuterDrawClip;
  mDeviceClip = mOuterDeviceClip;
  mOuterContext = nullptr;
}

void IGraphics::DrawLayer(const ILayer& layer, const IBlend* pBlend, bool heldClip)
{
  cairo_save(mContext);
  // Identity maps the layer's pixels one to one onto device pixels at the layer's mX, mY.
  cairo_identity_matrix(mContext);
  if (heldClip)
  {
    int x, y, w, h;
    mDeviceClip.WholePixels(x, y, w, h);
    // Cairo's save and restore cover the clip, so the outer clip returns after the restore below.
    cairo_reset_clip(mContext);
    cairo_new_path(mContext);
    cairo_rectangle(mContext, x, y, w, h);
    cairo_clip(mContext);
  }
  cairo_set_source_surface(mContext, layer.mSurface, layer.mX, layer.mY);
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  // The blend's weight scales the whole layer's opacity.
  cairo_paint_with_alpha(mContext, BlendWeight(pBlend));
  cairo_restore(mContext);
}

// Shifts the layer's pixels sideways by dx editor units at the layer's scale, clearing the
// uncovered columns. Returns false when the shift is not a whole number of pixels or is at least
// the layer's width; the layer must then be redrawn.
bool IGraphics::ScrollLayer(ILayer& layer, float dx)
{
  int shift = 0;
  const int w = cairo_image_surface_get_width(layer.mSurface), h = cairo_image_surface_get_height(layer.mSurface);
  if (!WholeNumber(dx * layer.mScale, shift) || std::abs(shift) >= w)
    return false;
  // A zero shift leaves the layer as it is and succeeds.
  if (shift == 0)
    return true;
  cairo_surface_flush(layer.mSurface);
  unsigned char* pData = cairo_image_surface_get_data(layer.mSurface);
  const int stride = cairo_image_surface_get_stride(layer.mSurface);
  // For example, with w = 100 and shift = -4, 96 pixels (384 bytes) move left by 16 bytes and the
  // last 16 bytes are zeroed.
  const size_t kept = static_cast<size_t>(w - std::abs(shift)) * 4u;
  const size_t cleared = static_cast<size_t>(std::abs(shift)) * 4u;
  for (int y = 0; y < h; ++y)
  {
    unsigned char* pRow = pData + static_cast<size_t>(y) * static_cast<size_t>(stride);
    if (shift < 0)
    {
      std::memmove(pRow, pRow + cleared, kept);
      std::memset(pRow + kept, 0, cleared);
    }
    else
    {
      std::memmove(pRow + cleared, pRow, kept);
      std::memset(pRow, 0, cleared);
    }
  }
  // Tells cairo that the surface's bytes were changed outside its own drawing.
  cairo_surface_mark_dirty(layer.mSurface);
  return true;
}

// Sources and strokes ------------------------------------------------------------------------------

void IGraphics::SetSource(const IColor& color, const IBlend* pBlend)
{
  // The operator stays set after this call; DoStroke and PathFill set it back to OVER when they
  // finish.
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  // The blend weight multiplies the colour's own alpha.
  cairo_set_source_rgba(mContext, color.GetR(), color.GetG(), color.GetB(), color.GetA() * BlendWeight(pBlend));
}

void IGraphics::SetSource(const IPattern& pattern, const IBlend* pBlend)
{
  // A solid pattern, or one with fewer than two stops, is drawn as its single colour.
  if (!IsGradient(pattern))
  {
    SetSource(pattern.GetColor(), pBlend);
    return;
  }
  // A radial pattern runs from a zero-radius circle at (mX1, mY1) to a circle of radius mX2 about
  // the same centre.
  cairo_pattern_t* pPattern = pattern.mType == EPatternType::Linear
                                ? cairo_pattern_create_linear(pattern.mX1, pattern.mY1, pattern.mX2, pattern.mY2)
                                : cairo_pattern_create_radial(pattern.mX1, pattern.mY1, 0.0, pattern.mX1, pattern.mY1, pattern.mX2);
  const float weight = BlendWeight(pBlend);
  for (int i = 0; i < pattern.NStops(); ++i)
  {
    const IColorStop& stop = pattern.GetStop(i);
    // Each stop's alpha is scaled by the blend weight, like a solid colour's.
    cairo_pattern_add_color_stop_rgba(pPattern, stop.mOffset, stop.mColor.GetR(), stop.mColor.GetG(), stop.mColor.GetB(),
                                      stop.mColor.GetA() * weight);
  }
  switch (pattern.mExtend)
  {
    case EPatternExtend::None: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_NONE); break;
    case EPatternExtend::Reflect: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_REFLECT); break;
    case EPatternExtend::Repeat: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_REPEAT); break;
    case EPatternExtend::Pad:
    // Pad, and any extend not listed, continues the end colours beyond the gradient.
    default: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_PAD); break;
  }
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_set_source(mContext, pPattern);
  // The context holds its own reference to the pattern, so this one can be dropped at once.
  cairo_pattern_destroy(pPattern);
}

void IGraphics::DoStroke(float thickness, const IStrokeOptions* pOptions, bool throughCoverage)
{
  // Null options mean the default stroke options.
  const IStrokeOptions options = pOptions ? *pOptions : IStrokeOptions();
  cairo_set_line_width(mContext, thickness);
  cairo_set_miter_limit(mContext, options.mMiterLimit);
  switch (options.mCapOption)
  {
    case ELineCap::Round: cairo_set_line_cap(mContext, CAIRO_LINE_CAP_ROUND); break;
    case ELineCap::Square: cairo_set_line_cap(mContext, CAIRO_LINE_CAP_SQUARE); break;
    case ELineCap::Butt:
    default: cairo_set_line_cap(mContext, CAIRO_LINE_CAP_BUTT); break;
  }
  switch (options.mJoinOption)
  {
    case ELineJoin::Round: cairo_set_line_join(mContext, CAIRO_LINE_JOIN_ROUND); break;
    case ELineJoin::Bevel: cairo_set_line_join(mContext, CAIRO_LINE_JOIN_BEVEL); break;
    case ELineJoin::Miter:
    default: cairo_set_line_join(mContext, CAIRO_LINE_JOIN_MITER); break;
  }
  double dashes[8];
  const int nDashes = options.mDash.GetCount();
  for (int i = 0; i < nDashes; ++i)
    dashes[i] = options.mDash.GetArray()[i];
  // A dash count of zero turns dashing off.
  cairo_set_dash(mContext, dashes, nDashes, options.mDash.GetOffset());
  // The coverage route is tried only when asked for (PathStroke with a gradient). When it
  // declines, cairo strokes as usual.
  if (!throughCoverage || !PaintThroughCoverage(true, options.mPreserve))
  {
    if (options.mPreserve)
      cairo_stroke_preserve(mContext);
    else
      cairo_stroke(mContext);
  }
  // Dashing and the operator go back to their defaults, so the next drawing does not inherit them.
  cairo_set_dash(mContext, nullptr, 0, 0.0);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
}

// Paths ------------------------------------------------------------------------------------------

void IGraphics::PathClear() { cairo_new_path(mContext); }
void IGraphics::PathClose() { cairo_close_path(mContext); }
void IGraphics::PathMoveTo(float x, float y) { cairo_move_to(mContext, x, y); }
void IGraphics::PathLineTo(float x, float y) { cairo_line_to(mContext, x, y); }
void IGraphics::PathCubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2)
{
  cairo_curve_to(mContext, c1x, c1y, c2x, c2y, x2, y2);
}
void IGraphics::PathQuadraticBezierTo(float cx, float cy, float x2, float y2)
{
  double x0 = 0.0, y0 = 0.0;
  // Without a current point, the curve starts at the control point.
  if (cairo_has_current_point(mContext))
    cairo_get_current_point(mContext, &x0, &y0);
  else
    cairo_move_to(mContext, cx, cy), x0 = cx, y0 = cy;
  // The cubic with the same curve.
  cairo_curve_to(mContext, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x2 + 2.0 / 3.0 * (cx - x2),
                 y2 + 2.0 / 3.0 * (cy - y2), x2, y2);
}
void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding)
{
  // Clockwise maps to cairo_arc (increasing angle in y-down space). Angles go through
  // ToCairoAngle, so 90 degrees becomes 0 radians, pointing right, and 180 becomes π/2, pointing
  // down.
  if (winding == EWinding::CW)
    cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  else
    cairo_arc_negative(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
}
void IGraphics::PathCircle(float cx, float cy, float r)
{
  // The circle is a closed sub-path of its own, not joined to earlier pieces.
  cairo_new_sub_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0.0, 2.0 * kPi);
  cairo_close_path(mContext);
}
void IGraphics::PathEllipse(const IRECT& bounds) { EllipsePath(mContext, bounds); }
void IGraphics::PathRect(const IRECT& bounds) { RectPath(mContext, bounds); }
void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius) { RoundRectPath(mContext, bounds, cornerRadius); }

// Paints the current source through a mask of the path drawn with the same settings, letting a
// gradient use the image GradientImage caches. Returns false when the caller must fill or stroke
// through cairo as usual. Returns true when it has drawn, or found nothing to draw; the path is
// then consumed unless preserve is set.
bool IGraphics::PaintThroughCoverage(bool stroke, bool preserve)
{
  // Only operators that leave what lies outside the mask alone, and a drawing that is not turned.
  const cairo_operator_t op = cairo_get_operator(mContext);
  if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_ADD)
    return false;
  cairo_matrix_t m;
  cairo_get_matrix(mContext, &m);
  // Rotation or skew rules this route out.
  if (m.xy != 0.0 || m.yx != 0.0)
    return false;
  // The clip must be the rectangle last clipped to (cairo tells only the whole pixels it reaches;
  // where those are another's, say after a transform was restored, the clip is not known).
  double cx1, cy1, cx2, cy2;
  // Cairo's clip extents are in user units; converted to device units they can be compared with
  // mDeviceClip's whole pixels. For example, a device clip starting at 10.5 widens to 10, and
  // cairo should report 10.
  cairo_clip_extents(mContext, &cx1, &cy1, &cx2, &cy2);
  cairo_user_to_device(mContext, &cx1, &cy1);
  cairo_user_to_device(mContext, &cx2, &cy2);
  const DeviceClip& clip = mDeviceClip;
  // With an empty recorded clip, cairo's clip must be empty too.
  const bool empty = !(clip.x2 > clip.x1 && clip.y2 > clip.y1);
  int clipX, clipY, clipW, clipH;
  clip.WholePixels(clipX, clipY, clipW, clipH);
  auto samePixel = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
  const bool known = empty ? !(std::fabs(cx2 - cx1) > 0.0 && std::fabs(cy2 - cy1) > 0.0)
                           : samePixel(std::min(cx1, cx2), clipX) && samePixel(std::min(cy1, cy2), clipY)
                               && samePixel(std::max(cx1, cx2), clipX + clipW)
                               && samePixel(std::max(cy1, cy2), clipY + clipH);
  if (!known)
    return false;

  // Cairo draws paths of axis-aligned lines as boxes, whose cut pixels it shades its own way: those
  // it draws as usual (its boxes are fast anyway).
  cairo_path_t* pPath = cairo_copy_path(mContext);
  // The copied path is owned here and freed on every return below.
  if (IsAxisAligned(*pPath))
  {
    cairo_path_destroy(pPath);
    return false;
  }

  // The device pixels the drawing may touch: the path's extents (widened by what a stroke's width
  // and joins add) within the clip.
  double x1, y1, x2, y2;
  cairo_path_extents(mContext, &x1, &y1, &x2, &y2);
  if (stroke)
  {
    // A stroke reaches up to half its width times the miter limit (at least one), plus one unit.
    // For example, width 4 with miter limit 10 gives 21 units on each side.
    const double reach = cairo_get_line_width(mContext) / 2.0 * std::max(1.0, cairo_get_miter_limit(mContext)) + 1.0;
    x1 -= reach, y1 -= reach, x2 += reach, y2 += reach;
  }
  // Converted to device units; with no rotation or skew, the corners stay corners.
  cairo_user_to_device(mContext, &x1, &y1);
  cairo_user_to_device(mContext, &x2, &y2);
  const double l = std::max(std::min(x1, x2), clip.x1), t = std::max(std::min(y1, y2), clip.y1);
  const double r = std::min(std::max(x1, x2), clip.x2), b = std::min(std::max(y1, y2), clip.y2);
  const int left = static_cast<int>(std::floor(l)), top = static_cast<int>(std::floor(t));
  const int w = static_cast<int>(std::ceil(r)) - left, h = static_cast<int>(std::ceil(b)) - top;
  // With nothing to draw, the path is still consumed as a fill or stroke would consume it.
  if (empty || r <= l || b <= t)
  {
    cairo_path_destroy(pPath);
    if (!preserve)
      cairo_new_path(mContext);
    return true;
  }
  // The mask only grows, to the larger of its old and needed sizes, and only its top-left w×h
  // pixels are used.
  if (!mCoverage || cairo_image_surface_get_width(mCoverage) < w || cairo_image_surface_get_height(mCoverage) < h)
  {
    const int cw = mCoverage ? std::max(w, cairo_image_surface_get_width(mCoverage)) : w;
    const int ch = mCoverage ? std::max(h, cairo_image_surface_get_height(mCoverage)) : h;
    if (mCoverage)
      cairo_surface_destroy(mCoverage);
    mCoverage = cairo_image_surface_create(CAIRO_FORMAT_A8, cw, ch);
  }
  else
  {
    // Clear what this drawing uses.
    cairo_surface_flush(mCoverage);
    unsigned char* pData = cairo_image_surface_get_data(mCoverage);
    const int stride = cairo_image_surface_get_stride(mCoverage);
    // A8 holds one byte per pixel, so w bytes clear a row.
    for (int y = 0; y < h; ++y)
      std::memset(pData + static_cast<size_t>(y) * static_cast<size_t>(stride), 0, static_cast<size_t>(w));
    cairo_surface_mark_dirty_rectangle(mCoverage, 0, 0, w, h);
  }

  // The coverage, drawn as the drawing would be (the same transform but for a whole-pixel shift,
  // the same clip, settings and path), with an opaque source over nothing.
  cairo_t* cr = cairo_create(mCoverage);
  // The clip keeps its fractional edges here, so pixels it cuts get partial coverage.
  cairo_rectangle(cr, clip.x1 - left, clip.y1 - top, clip.x2 - clip.x1, clip.y2 - clip.y1);
  cairo_clip(cr);
  // The drawing's transform shifted by whole pixels gives the same antialiasing as drawing
  // straight into the back buffer.
  cairo_matrix_t shifted = m;
  shifted.x0 -= left;
  shifted.y0 -= top;
  cairo_set_matrix(cr, &shifted);
  cairo_set_antialias(cr, cairo_get_antialias(mContext));
  cairo_set_tolerance(cr, cairo_get_tolerance(mContext));
  cairo_append_path(cr, pPath);
  if (stroke)
  {
    cairo_set_line_width(cr, cairo_get_line_width(mContext));
    cairo_set_line_cap(cr, cairo_get_line_cap(mContext));
    cairo_set_line_join(cr, cairo_get_line_join(mContext));
    cairo_set_miter_limit(cr, cairo_get_miter_limit(mContext));
    const int nDashes = cairo_get_dash_count(mContext);
    double dashes[8];
    double offset = 0.0;
    // The dash pattern is copied only when it fits the 8-entry buffer.
    if (nDashes > 0 && nDashes <= 8)
    {
      cairo_get_dash(mContext, dashes, &offset);
      cairo_set_dash(cr, dashes, nDashes, offset);
    }
    // A new context's default source is opaque black, so over transparent pixels each pixel's
    // alpha becomes the path's coverage.
    cairo_stroke(cr);
  }
  else
  {
    cairo_set_fill_rule(cr, cairo_get_fill_rule(mContext));
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(mCoverage);

  // The source through the coverage, which holds the clip already: clipped again, the pixels the
  // clip cuts would lose their share twice.
  cairo_surface_t* pGradient = GradientImage(clipX, clipY, clipW, clipH);
  cairo_save(mContext);
  cairo_reset_clip(mContext);
  cairo_identity_matrix(mContext);
  cairo_new_path(mContext);
  // Restricts painting to the device pixels the mask covers.
  cairo_rectangle(mContext, left, top, w, h);
  cairo_clip(mContext);
  if (pGradient)
    cairo_set_source_surface(mContext, pGradient, clipX, clipY);
  // Mask pixel (0,0) lands on device pixel (left, top).
  cairo_mask_surface(mContext, mCoverage, left, top);
  cairo_restore(mContext);
  cairo_new_path(mContext);
  if (preserve)
    cairo_append_path(mContext, pPath);
  cairo_path_destroy(pPath);
  return true;
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* pBlend)
{
  SetSource(pattern, pBlend);
  // The fill rule is also read by PaintThroughCoverage.
  cairo_set_fill_rule(mContext, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // Only gradients try the coverage route; a solid colour is always filled by cairo directly.
  if (!IsGradient(pattern) || !PaintThroughCoverage(false, options.mPreserve))
  {
    if (options.mPreserve)
      cairo_fill_preserve(mContext);
    else
      cairo_fill(mContext);
  }
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options, const IBlend* pBlend)
{
  SetSource(pattern, pBlend);
  // Only a gradient asks DoStroke for the coverage route.
  DoStroke(thickness, &options, IsGradient(pattern));
}

void IGraphics::PathClipRegion(const IRECT& bounds)
{
  // Resetting first lets a new clip replace the previous one instead of narrowing it, but it can
  // never leave the control's own clip rectangle.
  cairo_reset_clip(mContext);
  // An empty bounds restores the control's full clip.
  const IRECT clip = bounds.Empty() ? mClipRECT : bounds.Intersect(mClipRECT);
  mDrawClip = clip;
  cairo_new_path(mContext);
  ClipTo(clip.Empty() ? IRECT() : clip); // an empty clip: nothing may be drawn
}

void IGraphics::ClipTo(const IRECT& bounds)
{
  RectPath(mContext, bounds);
  // Cairo intersects this with any clip already in force, while mDeviceClip below records only
  // this rectangle. The two agree only when the earlier clip held it, which PaintThroughCoverage
  // checks.
  cairo_clip(mContext);
  cairo_new_path(mContext);
  double x1 = bounds.L, y1 = bounds.T, x2 = bounds.R, y2 = bounds.B;
  cairo_user_to_device(mContext, &x1, &y1);
  cairo_user_to_device(mContext, &x2, &y2);
  // Stored as min/max, in device units.
  mDeviceClip = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void IGraphics::PathSetCoarseAntialias(bool coarse)
{
  cairo_set_antialias(mContext, coarse ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_DEFAULT);
}

// Saves cairo's whole graphics state (transform, clip, source, operator), but not mDeviceClip.
void IGraphics::PathTransformSave() { cairo_save(mContext); }
void IGraphics::PathTransformRestore() { cairo_restore(mContext); }
void IGraphics::PathTransformTranslate(float x, float y) { cairo_translate(mContext, x, y); }
void IGraphics::PathTransformScale(float scale) { cairo_scale(mContext, scale, scale); }
// Degrees in, radians to cairo.
void IGraphics::PathTransformRotate(float angle) { cairo_rotate(mContext, angle * kPi / 180.0); }

// Shapes -----------------------------------------------------------------------------------------

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  SetSource(color, pBlend);
  // Shape outlines use a solid colour and default options, and never the coverage route.
  DoStroke(thickness, nullptr);
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  // A solid pattern is never a gradient, so PathFill fills directly.
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  RoundRectPath(mContext, bounds, cornerRadius);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  RoundRectPath(mContext, bounds, cornerRadius);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  PathCircle(cx, cy, r);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  PathCircle(cx, cy, r);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  EllipsePath(mContext, bounds);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  EllipsePath(mContext, bounds);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  // Starting at the centre makes a pie slice: centre, arc, and the close back to the centre.
  cairo_move_to(mContext, cx, cy);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  cairo_close_path(mContext);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::DrawDottedLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                               float thickness, float dashLen)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  SetSource(color, pBlend);
  IStrokeOptions options;
  const float dash[2] = {dashLen, dashLen};
  // Dashes and gaps are both dashLen long, starting with a dash at offset zero.
  options.mDash.SetDash(dash, 0.f, 2);
  DoStroke(thickness, &options);
}

void IGraphics::DrawDottedRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness, float dashLen)
{
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  SetSource(color, pBlend);
  IStrokeOptions options;
  const float dash[2] = {dashLen, dashLen};
  options.mDash.SetDash(dash, 0.f, 2);
  DoStroke(thickness, &options);
}

void IGraphics::DrawHorizontalLine(const IColor& color, const IRECT& bounds, float y, const IBlend* pBlend, float thickness)
{
  // The fraction is clamped to 0..1 and its offset truncated to whole units. For example, T = 10,
  // H = 25 and y = 0.5 give 12.5, truncated to 12, so yi = 22.
  const float yi = bounds.T + std::trunc(std::clamp(y, 0.f, 1.f) * bounds.H());
  DrawLine(color, bounds.L, yi, bounds.R, yi, pBlend, thickness);
}

void IGraphics::DrawVerticalLine(const IColor& color, const IRECT& bounds, float x, const IBlend* pBlend, float thickness)
{
  const float xi = bounds.L + std::trunc(std::clamp(x, 0.f, 1.f) * bounds.W());
  DrawLine(color, xi, bounds.T, xi, bounds.B, pBlend, thickness);
}

void IGraphics::DrawHorizontalLine(const IColor& color, float yi, float xLo, float xHi, const IBlend* pBlend, float thickness)
{
  DrawLine(color, xLo, yi, xHi, yi, pBlend, thickness);
}

void IGraphics::DrawVerticalLine(const IColor& color, float xi, float yLo, float yHi, const IBlend* pBlend, float thickness)
{
  DrawLine(color, xi, yLo, xi, yHi, pBlend, thickness);
}

// Pictures ---------------------------------------------------------------------------------------

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend)
{
  if (!svg.IsValid() || bounds.IsVoid())
    return;
  // Fits the picture inside bounds while keeping its aspect ratio, centred. For example, bounds of
  // 100×50 and a 20×20 picture give scale 2.5, a 50×50 picture, and x = MW − 25.
  const float scale = std::min(bounds.W() / svg.W(), bounds.H() / svg.H());
  const float w = svg.W() * scale, h = svg.H() * scale;
  const double x = bounds.MW() - w / 2.0, y = bounds.MH() - h / 2.0;
  cairo_save(mContext);
  cairo_new_path(mContext);
  cairo_rectangle(mContext, x, y, w, h);
  // The picture's box is clipped inside the save, so the paint below reaches only it.
  cairo_clip(mContext);
  cairo_matrix_t m;
  cairo_get_matrix(mContext, &m);
  if (m.xy != 0.0 || m.yx != 0.0)
  {
    // Turned: drawn through a group only as large as the picture (a picture inside a large
    // control must not pay for a group the size of that control's clip).
    cairo_push_group(mContext);
    svg.Render(mContext, x, y, w, h);
    // The group becomes the source that the paint below composites with the blend.
    cairo_pop_group_to_source(mContext);
  }
  else
  {
    // The picture's first drawing at this size and place within a pixel is kept: drawn with the
    // same transform but for a whole-pixel shift, then copied at that shift, it gives the pixels
    // the group would.
    double left = x, top = y;
    cairo_user_to_device(mContext, &left, &top);
    // For example, a device left edge of 37.4 gives shift 37, and the remaining 0.4 goes into the
    // key through x0 − shiftX.
    const double shiftX = std::floor(left), shiftY = std::floor(top);
    const PictureCache::Key key{svg.Id(), m.xx, m.yy, m.x0 - shiftX, m.y0 - shiftY, x, y, w, h};
    if (!mPictures)
      mPictures.reset(new PictureCache());
    auto found = mPictures->drawings.find(key);
    if (found == mPictures->drawings.end())
    {
      // At 512 drawings all are dropped at once, not only the oldest.
      if (mPictures->drawings.size() >= PictureCache::kMaxPictures)
        mPictures->Clear();
      // The fractional offset plus the scaled size, rounded up, plus one pixel. For example,
      // offset 0.4, w = 50 and xx = 2 give ceil(100.4) + 1 = 102 pixels.
      const int pw = static_cast<int>(std::ceil(left - shiftX + w * m.xx)) + 1;
      const int ph = static_cast<int>(std::ceil(top - shiftY + h * m.yy)) + 1;
      cairo_surface_t* pDrawing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pw), std::max(1, ph));
      cairo_t* cr = cairo_create(pDrawing);
      cairo_matrix_t shifted = m;
      shifted.x0 -= shiftX;
      shifted.y0 -= shiftY;
      cairo_set_matrix(cr, &shifted);
      cairo_rectangle(cr, x, y, w, h);
      cairo_clip(cr);
      svg.Render(cr, x, y, w, h);
      cairo_destroy(cr);
      cairo_surface_flush(pDrawing);
      found = mPictures->drawings.emplace(key, pDrawing).first;
    }
    // With the identity, the kept image is placed by device pixels at the whole-pixel shift. The
    // clip set above is held by cairo in device space and still applies.
    cairo_identity_matrix(mContext);
    cairo_set_source_surface(mContext, found->second, shiftX, shiftY);
  }
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_paint_with_alpha(mContext, BlendWeight(pBlend));
  cairo_restore(mContext);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* pBlend)
{
  // Frames are numbered from 1; any frame outside 1..N draws nothing.
  if (!bitmap.IsValid() || bounds.IsVoid() || frame < 1 || frame > bitmap.N())
    return;
  const double w = bitmap.W(), h = bitmap.H();
  // For example, in a horizontal strip of 40-unit frames, frame 3 starts at offsetX = 80.
  const double offsetX = bitmap.GetFramesAreHorizontal() ? w * (frame - 1) : 0.0;
  const double offsetY = bitmap.GetFramesAreHorizontal() ? 0.0 : h * (frame - 1);
  cairo_save(mContext);
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  // The clip keeps neighbouring frames of the strip from showing.
  cairo_clip(mContext);
  cairo_translate(mContext, bounds.L, bounds.T);
  // Stretches one frame to fill bounds; width and height may scale differently.
  cairo_scale(mContext, bounds.W() / w, bounds.H() / h);
  cairo_set_source_surface(mContext, bitmap.GetSurface(), -offsetX, -offsetY);
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_paint_with_alpha(mContext, BlendWeight(pBlend));
  cairo_restore(mContext);
}

void IGraphics::DrawRotatedSVG(const ISVG& svg, float cx, float cy, float w, float h, float angle, const IBlend* pBlend)
{
  cairo_save(mContext);
  cairo_translate(mContext, cx, cy);
  cairo_rotate(mContext, angle * kPi / 180.0);
  // The bounds are centred on the rotated origin, so the picture turns about (cx, cy).
  DrawSVG(svg, IRECT(-w / 2.f, -h / 2.f, w / 2.f, h / 2.f), pBlend);
  cairo_restore(mContext);
}

} // namespace igraphics
} // namespace iplug
