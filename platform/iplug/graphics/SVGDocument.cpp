/*
 * Reads a subset of SVG into a tree of nodes and draws that tree with cairo. Parse checks the root
 * and the viewport, then collects every linear and radial gradient in the file into an owned store
 * and an id map. Only after that does it turn elements into nodes, each starting from a copy of
 * its parent's style. Path, rect, circle, ellipse and line all become one list of move, line,
 * cubic and close operations; PathBuilder converts quadratics and arcs into cubics. Render fits
 * the view box into a target rectangle, centres it and clips to it, and DrawNode walks the tree
 * applying transforms, group opacity, fills and strokes.
 */
#include "platform/iplug/graphics/SVGDocument.h"

#include <cairo.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace iplug {
namespace igraphics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Numbers and lists ------------------------------------------------------------------------------

// Reads the next number of a list (blanks and commas between); false at the end or on garbage.
bool NextNumber(const char*& p, double& value)
{
  // Blanks and commas are skipped first, so "1,2", "1 2" and "1 , 2" read the same.
  while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ','))
    ++p;
  if (!*p)
    return false;
  char* pEnd = nullptr;
  // strtod takes signs, decimals and exponents. A number that starts right after another, as in
  // "1-2", is read as a separate number.
  value = std::strtod(p, &pEnd);
  // If no characters were consumed the text is garbage, and p stays where it stopped.
  if (pEnd == p)
    return false;
  p = pEnd;
  return true;
}

// A length or a fraction: "12", "12px", "50%" (as 0.5 when percent is true).
double ParseLength(const char* pText, double fallback, bool* pPercent = nullptr)
{
  if (pPercent)
    *pPercent = false;
  if (!pText)
    return fallback;
  char* pEnd = nullptr;
  // Unit text after the number is ignored, so "12px" gives 12.
  const double value = std::strtod(pText, &pEnd);
  if (pEnd == pText)
    return fallback;
  // Only a percent sign directly after the number changes the result: "50%" gives 0.5.
  if (*pEnd == '%')
  {
    if (pPercent)
      *pPercent = true;
    return value / 100.0;
  }
  return value;
}

// A fraction of a gradient: "0.5" or "50%".
double ParseFraction(const char* pText, double fallback)
{
  return ParseLength(pText, fallback);
}

// A missing attribute, or one that does not start with a number, yields fallback.
double Attribute(const TiXmlElement& element, const char* pName, double fallback)
{
  return ParseLength(element.Attribute(pName), fallback);
}

// Colours ----------------------------------------------------------------------------------------

struct Colour
{
  double r = 0.0, g = 0.0, b = 0.0;
};

int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseColour(const std::string& text, Colour& colour)
{
  if (text.size() == 7 && text[0] == '#')
  {
    int v[6];
    for (int i = 0; i < 6; ++i)
      if ((v[i] = HexDigit(text[1 + i])) < 0)
        return false;
    // In #rrggbb form each pair of digits is one channel, so "#ff8000" gives 1.0, 128/255 and 0.
    colour = {(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0};
    return true;
  }
  if (text.size() == 4 && text[0] == '#')
  {
    int v[3];
    for (int i = 0; i < 3; ++i)
      if ((v[i] = HexDigit(text[1 + i])) < 0)
        return false;
    // In #rgb form each digit is multiplied by 17, which doubles it, so "#f80" equals "#ff8800".
    colour = {v[0] * 17 / 255.0, v[1] * 17 / 255.0, v[2] * 17 / 255.0};
    return true;
  }
  if (text == "black")
  {
    colour = {0.0, 0.0, 0.0};
    return true;
  }
  if (text == "white")
  {
    colour = {1.0, 1.0, 1.0};
    return true;
  }
  // Any other text, including other colour names, fails and leaves colour unchanged.
  return false;
}

std::string Trimmed(const char* pText)
{
  std::string s(pText ? pText : "");
  const size_t first = s.find_first_not_of(" \t\r\n");
  const size_t last = s.find_last_not_of(" \t\r\n");
  // A null or all-blank text gives an empty string.
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

} // namespace

// The parsed document ----------------------------------------------------------------------------

struct SVGDocument::Gradient
{
  bool radial = false;
  bool userSpace = false;
  // The linear defaults run left to right across the bounding box. The radial defaults are a
  // circle centred in the box with radius half its size and the focus at the centre.
  double x1 = 0.0, y1 = 0.0, x2 = 1.0, y2 = 0.0; // linear
  double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5; // radial
  struct Stop
  {
    double offset;
    Colour colour;
    double opacity;
  };
  std::vector<Stop> stops;
};

struct SVGDocument::Paint
{
  enum class EKind { None, Colour, Gradient } kind = EKind::None;
  Colour colour;
  // Points into the document's gradient store, which owns the gradient.
  const Gradient* pGradient = nullptr;
};

struct SVGDocument::Style
{
  // Fill defaults to black and stroke (EKind::None) to nothing.
  Paint fill{Paint::EKind::Colour, Colour{}, nullptr}; // black by default
  Paint stroke;
  double fillOpacity = 1.0, strokeOpacity = 1.0;
  double strokeWidth = 1.0;
  cairo_line_cap_t lineCap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t lineJoin = CAIRO_LINE_JOIN_MITER;
  double miterLimit = 4.0;
  cairo_fill_rule_t fillRule = CAIRO_FILL_RULE_WINDING;
};

// One element: a group with children, or a shape with its path.
struct SVGDocument::Node
{
  enum class EOp { Move, Line, Curve, Close };
  struct Op
  {
    EOp op;
    double p[6];
  };

  // Stays a group unless ParseElement finds a shape tag; groups use children and shapes use path.
  bool isGroup = true;
  // Read only when hasTransform is set.
  cairo_matrix_t transform;
  bool hasTransform = false;
  // Opacity is not copied into children's styles; each node applies its own by painting itself as
  // a group with alpha.
  double opacity = 1.0;
  Style style;
  std::vector<Op> path;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = SVGDocument::Node;
using Op = Node::Op;
using EOp = Node::EOp;

// Paths ------------------------------------------------------------------------------------------

// Path data builder: keeps the current point and the last control point for the smooth forms.
class PathBuilder
{
public:
  // Appends to the caller's vector. The pen state belongs to the builder, so a new builder starts
  // at 0,0 even on a non-empty vector.
  explicit PathBuilder(std::vector<Op>& ops) : mOps(ops) {}

  void MoveTo(double x, double y)
  {
    mOps.push_back({EOp::Move, {x, y}});
    mX = mStartX = x;
    mY = mStartY = y;
    mLastCubic = mLastQuad = false;
  }
  void LineTo(double x, double y)
  {
    mOps.push_back({EOp::Line, {x, y}});
    mX = x;
    mY = y;
    mLastCubic = mLastQuad = false;
  }
  void CurveTo(double x1, double y1, double x2, double y2, double x, double y)
  {
    mOps.push_back({EOp::Curve, {x1, y1, x2, y2, x, y}});
    mCtrlX = x2;
    mCtrlY = y2;
    mX = x;
    mY = y;
    mLastCubic = true;
    mLastQuad = false;
  }
  void QuadTo(double qx, double qy, double x, double y)
  {
    // To turn a quadratic into a cubic, each cubic control is placed two thirds of the way from an
    // end point to the quadratic control. From (0,0) with control (3,3) to (6,0), the cubic
    // controls are (2,2) and (4,2).
    CurveTo(mX + 2.0 / 3.0 * (qx - mX), mY + 2.0 / 3.0 * (qy - mY), x + 2.0 / 3.0 * (qx - x), y + 2.0 / 3.0 * (qy - y), x, y);
    // The quadratic control is remembered, not the cubic one, so a following T reflects the right
    // point.
    mCtrlX = qx;
    mCtrlY = qy;
    mLastCubic = false;
    mLastQuad = true;
  }
  void Close()
  {
    mOps.push_back({EOp::Close, {}});
    // After a close the pen returns to the start of the subpath, which becomes the origin for a
    // following relative command.
    mX = mStartX;
    mY = mStartY;
    mLastCubic = mLastQuad = false;
  }
  // The reflection of the last control point for S (cubic) and T (quadratic).
  void Reflected(bool cubic, double& x, double& y) const
  {
    const bool had = cubic ? mLastCubic : mLastQuad;
    // A last control of (4,2) with the pen at (6,0) reflects to (8,-2). If the previous command
    // was not of the matching kind, the pen itself is used.
    x = had ? 2.0 * mX - mCtrlX : mX;
    y = had ? 2.0 * mY - mCtrlY : mY;
  }
  // An elliptical arc as cubic pieces: its end points and flags turned into a centre and angles,
  // as SVG defines the arc command.
  void ArcTo(double rx, double ry, double angleDeg, bool largeArc, bool sweep, double x, double y)
  {
    const double x0 = mX, y0 = mY;
    // An arc that ends where it starts draws nothing.
    if (x0 == x && y0 == y)
      return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius turns the arc into a straight line.
    if (rx == 0.0 || ry == 0.0)
    {
      LineTo(x, y);
      return;
    }
    const double phi = angleDeg * kPi / 180.0, cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (x0 - x) / 2.0, dy = (y0 - y) / 2.0;
    // Half the chord, rotated into the ellipse's own axes.
    const double x1p = cosPhi * dx + sinPhi * dy, y1p = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // Radii too small to reach the end point are scaled up just enough. From (0,0) to (10,0) with
    // radius 2, x1p is -5 and lambda is 25/4 = 6.25, so both radii become 5 and the arc is a half
    // circle.
    if (lambda > 1.0)
    {
      rx *= std::sqrt(lambda);
      ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // k places the centre along the chord's perpendicular. The clamp stops a slightly negative
    // num, caused by rounding after the scale-up, from reaching sqrt. In the example num is 0, so
    // the centre is the chord's midpoint (5,0).
    double k = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    // There are two possible centres, and the flags choose between them: equal flags take the
    // opposite one.
    if (largeArc == sweep)
      k = -k;
    const double cxp = k * rx * y1p / ry, cyp = -k * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x0 + x) / 2.0;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y0 + y) / 2.0;
    auto angle = [](double ux, double uy, double vx, double vy) {
      return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    // theta1 is the start angle and delta the signed sweep, both measured on the unit circle after
    // dividing by the radii.
    const double theta1 = angle(1.0, 0.0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double delta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // delta is forced to the direction the sweep flag asks for, which can mean going the long way
    // round.
    if (!sweep && delta > 0.0)
      delta -= 2.0 * kPi;
    else if (sweep && delta < 0.0)
      delta += 2.0 * kPi;
    // One cubic is used per quarter turn or less, so a half circle takes two. The small epsilon
    // keeps an exact quarter turn at one piece when rounding pushes it slightly over.
    const int pieces = static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2.0) - 1e-9));
    const double step = delta / pieces;
    // The handle length for a cubic that follows a circular arc of angle step; for a quarter turn
    // it is 4/3 tan(pi/8), about 0.552.
    const double t = 4.0 / 3.0 * std::tan(step / 4.0);
    double a = theta1;
    for (int i = 0; i < pieces; ++i)
    {
      const double a2 = a + step;
      const double c1 = std::cos(a), s1 = std::sin(a), c2 = std::cos(a2), s2 = std::sin(a2);
      // Points on the unit circle, then scaled by the radii, turned by phi and moved to the centre.
      auto map = [&](double ux, double uy, double& ox, double& oy) {
        ox = cx + cosPhi * rx * ux - sinPhi * ry * uy;
        oy = cy + sinPhi * rx * ux + cosPhi * ry * uy;
      };
      double p1x, p1y, p2x, p2y, p3x, p3y;
      map(c1 - t * s1, s1 + t * c1, p1x, p1y);
      map(c2 + t * s2, s2 - t * c2, p2x, p2y);
      map(c2, s2, p3x, p3y);
      // The last end point is set to the exact target, so rounding leaves no gap before the next
      // segment.
      if (i == pieces - 1)
      {
        p3x = x;
        p3y = y;
      }
      CurveTo(p1x, p1y, p2x, p2y, p3x, p3y);
      a = a2;
    }
    // An arc gives S nothing to reflect.
    mLastCubic = false;
  }

  double X() const { return mX; }
  double Y() const { return mY; }

private:
  std::vector<Op>& mOps;
  double mX = 0.0, mY = 0.0, mStartX = 0.0, mStartY = 0.0, mCtrlX = 0.0, mCtrlY = 0.0;
  bool mLastCubic = false, mLastQuad = false;
};

// An arc flag: one '0' or '1', with or without separators around it.
bool NextFlag(const char*& p, bool& flag)
{
  while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ','))
    ++p;
  // Exactly one character is read per flag, so compact data such as "a5 5 0 1110 10" gives both
  // flags as 1 and then the end point 10,10.
  if (*p != '0' && *p != '1')
    return false;
  flag = *p == '1';
  ++p;
  return true;
}

void ParsePathData(const char* p, std::vector<Op>& ops)
{
  PathBuilder path(ops);
  char command = 0;
  while (p && *p)
  {
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ','))
      ++p;
    if (!*p)
      break;
    // A letter starts a new command. Numbers without a letter repeat the previous command, so "L1
    // 2 3 4" draws two lines.
    if (std::isalpha(static_cast<unsigned char>(*p)))
      command = *p++;
    else if (!command)
      return; // numbers before the first command
    // Lowercase commands are relative to the pen position where the command starts; before any
    // move, the pen is at 0,0.
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    const double ox = relative ? path.X() : 0.0, oy = relative ? path.Y() : 0.0;
    double v[7];
    auto numbers = [&](int n) {
      for (int i = 0; i < n; ++i)
        if (!NextNumber(p, v[i]))
          return false;
      return true;
    };
    switch (std::toupper(static_cast<unsigned char>(command)))
    {
      case 'M':
        if (!numbers(2))
          return;
        path.MoveTo(ox + v[0], oy + v[1]);
        command = relative ? 'l' : 'L'; // further pairs are lines
        break;
      case 'L':
        if (!numbers(2))
          return;
        path.LineTo(ox + v[0], oy + v[1]);
        break;
      case 'H':
        if (!numbers(1))
          return;
        // H and V keep the other coordinate, and in their relative forms only the axis that moves
        // gets the offset.
        path.LineTo(ox + v[0], path.Y());
        break;
      case 'V':
        if (!numbers(1))
          return;
        path.LineTo(path.X(), oy + v[0]);
        break;
      case 'C':
        if (!numbers(6))
          return;
        path.CurveTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
        break;
      case 'S':
      {
        if (!numbers(4))
          return;
        double x1, y1;
        // S takes its first control from the reflection of the previous C or S.
        path.Reflected(true, x1, y1);
        path.CurveTo(x1, y1, ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
        break;
      }
      case 'Q':
        if (!numbers(4))
          return;
        path.QuadTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
        break;
      case 'T':
      {
        if (!numbers(2))
          return;
        double qx, qy;
        path.Reflected(false, qx, qy);
        path.QuadTo(qx, qy, ox + v[0], oy + v[1]);
        break;
      }
      case 'A':
      {
        bool largeArc = false, sweep = false;
        // An arc takes two radii, a rotation, two flags and an end point; if any piece is missing,
        // parsing stops.
        if (!numbers(3) || !NextFlag(p, largeArc) || !NextFlag(p, sweep) || !NextNumber(p, v[3]) || !NextNumber(p, v[4]))
          return;
        path.ArcTo(v[0], v[1], v[2], largeArc, sweep, ox + v[3], oy + v[4]);
        break;
      }
      case 'Z':
        path.Close();
        // After Z a new command letter is required; bare numbers end the parse.
        command = 0;
        break;
      default:
        return; // not a path command: the rest is dropped, as SVG renderers do
    }
  }
}

void RectPath(std::vector<Op>& ops, double x, double y, double w, double h, double rx, double ry)
{
  if (w <= 0.0 || h <= 0.0)
    return;
  PathBuilder path(ops);
  // Corner radii are capped at half the side, so rx 30 on a width of 40 becomes 20.
  rx = std::min(rx, w / 2.0);
  ry = std::min(ry, h / 2.0);
  if (rx <= 0.0 || ry <= 0.0)
  {
    path.MoveTo(x, y);
    path.LineTo(x + w, y);
    path.LineTo(x + w, y + h);
    path.LineTo(x, y + h);
    path.Close();
    return;
  }
  // For a rounded rectangle, the path starts just after the top-left corner, and each side is
  // followed by a quarter arc around the next corner.
  path.MoveTo(x + rx, y);
  path.LineTo(x + w - rx, y);
  path.ArcTo(rx, ry, 0.0, false, true, x + w, y + ry);
  path.LineTo(x + w, y + h - ry);
  path.ArcTo(rx, ry, 0.0, false, true, x + w - rx, y + h);
  path.LineTo(x + rx, y + h);
  path.ArcTo(rx, ry, 0.0, false, true, x, y + h - ry);
  path.LineTo(x, y + ry);
  path.ArcTo(rx, ry, 0.0, false, true, x + rx, y);
  path.Close();
}

void EllipsePath(std::vector<Op>& ops, double cx, double cy, double rx, double ry)
{
  if (rx <= 0.0 || ry <= 0.0)
    return;
  PathBuilder path(ops);
  // Four quarter arcs starting from the rightmost point, going through the bottom, left and top
  // and back to the start.
  path.MoveTo(cx + rx, cy);
  path.ArcTo(rx, ry, 0.0, false, true, cx, cy + ry);
  path.ArcTo(rx, ry, 0.0, false, true, cx - rx, cy);
  path.ArcTo(rx, ry, 0.0, false, true, cx, cy - ry);
  path.ArcTo(rx, ry, 0.0, false, true, cx + rx, cy);
  path.Close();
}

// Transforms -------------------------------------------------------------------------------------

bool ParseTransform(const char* p, cairo_matrix_t& matrix)
{
  // Starts from identity, so a null or empty text yields the identity matrix and returns false.
  cairo_matrix_init_identity(&matrix);
  bool any = false;
  while (p && *p)
  {
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ','))
      ++p;
    if (!*p)
      break;
    const char* pName = p;
    while (*p && std::isalpha(static_cast<unsigned char>(*p)))
      ++p;
    const std::string name(pName, p);
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
      ++p;
    // Parsing stops at the first malformed function. The functions before it stay applied, and the
    // return value says whether any were.
    if (*p != '(')
      return any;
    ++p;
    double v[6];
    int n = 0;
    // At most six numbers are read, and anything else before the closing parenthesis is skipped.
    while (n < 6 && NextNumber(p, v[n]))
      ++n;
    while (*p && *p != ')')
      ++p;
    if (*p == ')')
      ++p;
    // Each function applies before the ones to its left, as cairo's own calls compose.
    if (name == "translate" && n >= 1)
      cairo_matrix_translate(&matrix, v[0], n >= 2 ? v[1] : 0.0);
    else if (name == "scale" && n >= 1)
      cairo_matrix_scale(&matrix, v[0], n >= 2 ? v[1] : v[0]);
    else if (name == "rotate" && n >= 1)
    {
      // rotate(a, cx, cy) turns about (cx, cy): points move to the origin, rotate, then move back.
      // With one number or two, the centre is the origin.
      const double cx = n >= 3 ? v[1] : 0.0, cy = n >= 3 ? v[2] : 0.0;
      cairo_matrix_translate(&matrix, cx, cy);
      cairo_matrix_rotate(&matrix, v[0] * kPi / 180.0);
      cairo_matrix_translate(&matrix, -cx, -cy);
    }
    else if (name == "matrix" && n == 6)
    {
      cairo_matrix_t m;
      cairo_matrix_init(&m, v[0], v[1], v[2], v[3], v[4], v[5]);
      // m comes first in the product, so it acts on points before anything already in matrix.
      cairo_matrix_multiply(&matrix, &m, &matrix);
    }
    else if ((name == "skewX" || name == "skewY") && n >= 1)
    {
      // skewX(45) gives t = 1, so x becomes x + y.
      const double t = std::tan(v[0] * kPi / 180.0);
      cairo_matrix_t m;
      cairo_matrix_init(&m, 1.0, name == "skewY" ? t : 0.0, name == "skewX" ? t : 0.0, 1.0, 0.0, 0.0);
      cairo_matrix_multiply(&matrix, &m, &matrix);
    }
    else
      return any;
    any = true;
  }
  return any;
}

// Parsing ----------------------------------------------------------------------------------------

using GradientMap = std::map<std::string, const SVGDocument::Gradient*>;

void ParsePaint(const char* pText, SVGDocument::Paint& paint, const GradientMap& gradients)
{
  if (!pText)
    return;
  const std::string text = Trimmed(pText);
  // none turns the paint off even when the parent had one.
  if (text == "none")
  {
    paint.kind = SVGDocument::Paint::EKind::None;
    return;
  }
  // A url(#id) reference looks up the map that was built before any element was parsed, so a
  // gradient defined later in the file still resolves.
  if (text.compare(0, 5, "url(#") == 0 && text.back() == ')')
  {
    const auto found = gradients.find(text.substr(5, text.size() - 6));
    if (found != gradients.end())
    {
      paint.kind = SVGDocument::Paint::EKind::Gradient;
      paint.pGradient = found->second;
    }
    else
      paint.kind = SVGDocument::Paint::EKind::None; // a missing reference paints nothing
    return;
  }
  // An unrecognised colour leaves the inherited paint in place.
  Colour colour;
  if (ParseColour(text, colour))
  {
    paint.kind = SVGDocument::Paint::EKind::Colour;
    paint.colour = colour;
  }
}

void ParseStyle(const TiXmlElement& element, SVGDocument::Style& style, const GradientMap& gradients)
{
  ParsePaint(element.Attribute("fill"), style.fill, gradients);
  ParsePaint(element.Attribute("stroke"), style.stroke, gradients);
  // Each value keeps the inherited setting when the attribute is absent; opacities are clamped to
  // 0..1.
  style.fillOpacity = std::clamp(Attribute(element, "fill-opacity", style.fillOpacity), 0.0, 1.0);
  style.strokeOpacity = std::clamp(Attribute(element, "stroke-opacity", style.strokeOpacity), 0.0, 1.0);
  style.strokeWidth = Attribute(element, "stroke-width", style.strokeWidth);
  style.miterLimit = Attribute(element, "stroke-miterlimit", style.miterLimit);
  if (const char* pCap = element.Attribute("stroke-linecap"))
  {
    const std::string cap = Trimmed(pCap);
    // Unknown cap and join names fall back to butt and miter.
    style.lineCap = cap == "round" ? CAIRO_LINE_CAP_ROUND : cap == "square" ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
  }
  if (const char* pJoin = element.Attribute("stroke-linejoin"))
  {
    const std::string join = Trimmed(pJoin);
    style.lineJoin = join == "round" ? CAIRO_LINE_JOIN_ROUND : join == "bevel" ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER;
  }
  if (const char* pRule = element.Attribute("fill-rule"))
    style.fillRule = Trimmed(pRule) == "evenodd" ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

void CollectGradients(const TiXmlElement& element, std::vector<std::unique_ptr<SVGDocument::Gradient>>& store,
                      GradientMap& byId)
{
  for (const TiXmlElement* pChild = element.FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
  {
    const std::string tag = pChild->ValueStr();
    if (tag == "linearGradient" || tag == "radialGradient")
    {
      auto gradient = std::make_unique<SVGDocument::Gradient>();
      gradient->radial = tag == "radialGradient";
      const char* pUnits = pChild->Attribute("gradientUnits");
      // Units default to the bounding box; only the exact keyword userSpaceOnUse switches to user
      // coordinates.
      gradient->userSpace = pUnits && Trimmed(pUnits) == "userSpaceOnUse";
      gradient->x1 = ParseFraction(pChild->Attribute("x1"), 0.0);
      gradient->y1 = ParseFraction(pChild->Attribute("y1"), 0.0);
      gradient->x2 = ParseFraction(pChild->Attribute("x2"), 1.0);
      gradient->y2 = ParseFraction(pChild->Attribute("y2"), 0.0);
      gradient->cx = ParseFraction(pChild->Attribute("cx"), 0.5);
      gradient->cy = ParseFraction(pChild->Attribute("cy"), 0.5);
      gradient->r = ParseFraction(pChild->Attribute("r"), 0.5);
      // The focus defaults to the centre parsed just above.
      gradient->fx = ParseFraction(pChild->Attribute("fx"), gradient->cx);
      gradient->fy = ParseFraction(pChild->Attribute("fy"), gradient->cy);
      double last = 0.0;
      for (const TiXmlElement* pStop = pChild->FirstChildElement("stop"); pStop; pStop = pStop->NextSiblingElement("stop"))
      {
        // The stop is value-initialised, so a stop with a missing or unparseable stop-color is
        // black.
        SVGDocument::Gradient::Stop stop{};
        // Offsets never go back: a stop before the last one sits at the last one, as SVG has it.
        stop.offset = std::max(last, std::clamp(ParseFraction(pStop->Attribute("offset"), 0.0), 0.0, 1.0));
        last = stop.offset;
        if (const char* pColour = pStop->Attribute("stop-color"))
          ParseColour(Trimmed(pColour), stop.colour);
        stop.opacity = std::clamp(Attribute(*pStop, "stop-opacity", 1.0), 0.0, 1.0);
        gradient->stops.push_back(stop);
      }
      if (const char* pId = pChild->Attribute("id"))
        byId[pId] = gradient.get();
      // The store owns each gradient through a unique_ptr, so the pointers in the map and in
      // paints stay valid when the vector grows.
      store.push_back(std::move(gradient));
    }
    else
      CollectGradients(*pChild, store, byId);
  }
}

std::unique_ptr<Node> ParseElement(const TiXmlElement& element, const SVGDocument::Style& inherited,
                                   const GradientMap& gradients)
{
  const std::string tag = element.ValueStr();
  auto node = std::make_unique<Node>();
  // The element starts with a copy of its parent's style, and only the attributes it sets override
  // that copy.
  node->style = inherited;
  ParseStyle(element, node->style, gradients);
  node->opacity = std::clamp(Attribute(element, "opacity", 1.0), 0.0, 1.0);
  node->hasTransform = ParseTransform(element.Attribute("transform"), node->transform);
  // A child that comes back null is dropped, and the rest of the group is still parsed.
  if (tag == "g" || tag == "svg")
  {
    for (const TiXmlElement* pChild = element.FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
      if (auto child = ParseElement(*pChild, node->style, gradients))
        node->children.push_back(std::move(child));
    return node;
  }
  node->isGroup = false;
  if (tag == "path")
    ParsePathData(element.Attribute("d"), node->path);
  else if (tag == "rect")
  {
    // -1 marks a missing radius. A single given radius is used for both, and with neither the
    // corners stay square.
    double rx = Attribute(element, "rx", -1.0), ry = Attribute(element, "ry", -1.0);
    if (rx < 0.0)
      rx = ry;
    if (ry < 0.0)
      ry = rx;
    RectPath(node->path, Attribute(element, "x", 0.0), Attribute(element, "y", 0.0), Attribute(element, "width", 0.0),
             Attribute(element, "height", 0.0), std::max(rx, 0.0), std::max(ry, 0.0));
  }
  else if (tag == "circle")
  {
    const double r = Attribute(element, "r", 0.0);
    EllipsePath(node->path, Attribute(element, "cx", 0.0), Attribute(element, "cy", 0.0), r, r);
  }
  else if (tag == "ellipse")
    EllipsePath(node->path, Attribute(element, "cx", 0.0), Attribute(element, "cy", 0.0), Attribute(element, "rx", 0.0),
                Attribute(element, "ry", 0.0));
  else if (tag == "line")
  {
    PathBuilder path(node->path);
    path.MoveTo(Attribute(element, "x1", 0.0), Attribute(element, "y1", 0.0));
    path.LineTo(Attribute(element, "x2", 0.0), Attribute(element, "y2", 0.0));
  }
  else
    return nullptr; // defs, and what this renderer does not draw
  return node;
}

// Drawing ----------------------------------------------------------------------------------------

void AppendPath(cairo_t* cr, const std::vector<Op>& ops)
{
  // Any path already in cr is discarded first.
  cairo_new_path(cr);
  for (const Op& op : ops)
  {
    switch (op.op)
    {
      case EOp::Move: cairo_move_to(cr, op.p[0], op.p[1]); break;
      case EOp::Line: cairo_line_to(cr, op.p[0], op.p[1]); break;
      case EOp::Curve: cairo_curve_to(cr, op.p[0], op.p[1], op.p[2], op.p[3], op.p[4], op.p[5]); break;
      case EOp::Close: cairo_close_path(cr); break;
    }
  }
}

// Sets the paint as cr's source; false when it paints nothing.
bool SetSource(cairo_t* cr, const SVGDocument::Paint& paint, double opacity, double bx, double by, double bw, double bh)
{
  if (paint.kind == SVGDocument::Paint::EKind::Colour)
  {
    // The opacity argument becomes the alpha, because parsed colours carry none of their own.
    cairo_set_source_rgba(cr, paint.colour.r, paint.colour.g, paint.colour.b, opacity);
    return true;
  }
  if (paint.kind != SVGDocument::Paint::EKind::Gradient || !paint.pGradient || paint.pGradient->stops.empty())
    return false;
  const SVGDocument::Gradient& gradient = *paint.pGradient;
  if (!gradient.userSpace && (bw <= 0.0 || bh <= 0.0))
    return false; // a box without area has no gradient
  cairo_pattern_t* pPattern = gradient.radial
                                ? cairo_pattern_create_radial(gradient.fx, gradient.fy, 0.0, gradient.cx, gradient.cy, gradient.r)
                                : cairo_pattern_create_linear(gradient.x1, gradient.y1, gradient.x2, gradient.y2);
  for (const auto& stop : gradient.stops)
    cairo_pattern_add_color_stop_rgba(pPattern, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b,
                                      stop.opacity * opacity);
  // PAD extends the end stops' colours past the ends of the gradient.
  cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_PAD);
  if (!gradient.userSpace)
  {
    // The gradient's unit square is the shape's bounding box.
    cairo_matrix_t matrix;
    // The translation is applied first, so a point maps to ((x - bx) / bw, (y - by) / bh): in a
    // box that starts at x 10 and is 20 wide, x 20 maps to 0.5.
    cairo_matrix_init_scale(&matrix, 1.0 / bw, 1.0 / bh);
    cairo_matrix_translate(&matrix, -bx, -by);
    cairo_pattern_set_matrix(pPattern, &matrix);
  }
  cairo_set_source(cr, pPattern);
  // cairo keeps its own reference to the pattern once it is the source, so the pattern can be
  // released here.
  cairo_pattern_destroy(pPattern);
  return true;
}

void DrawNode(cairo_t* cr, const Node& node)
{
  // A fully transparent node is skipped along with its children.
  if (node.opacity <= 0.0)
    return;
  // save and restore limit the node's transform to the node and its children.
  cairo_save(cr);
  if (node.hasTransform)
    cairo_transform(cr, &node.transform);
  // With partial opacity the node is drawn into an offscreen group and painted with that alpha, so
  // overlapping children blend as one layer instead of each being faded.
  const bool grouped = node.opacity < 1.0;
  if (grouped)
    cairo_push_group(cr);
  if (node.isGroup)
  {
    for (const auto& child : node.children)
      DrawNode(cr, *child);
  }
  else if (!node.path.empty())
  {
    const SVGDocument::Style& style = node.style;
    AppendPath(cr, node.path);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // The extents are in the current user space, after the node's transform, which is the space
    // the bounding-box gradient matrix works in.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    if (SetSource(cr, style.fill, style.fillOpacity, x1, y1, x2 - x1, y2 - y1))
    {
      cairo_set_fill_rule(cr, style.fillRule);
      // preserve keeps the path for the stroke; the path is cleared afterwards.
      cairo_fill_preserve(cr);
    }
    // A zero or negative width skips the stroke.
    if (style.strokeWidth > 0.0 && SetSource(cr, style.stroke, style.strokeOpacity, x1, y1, x2 - x1, y2 - y1))
    {
      cairo_set_line_width(cr, style.strokeWidth);
      cairo_set_line_cap(cr, style.lineCap);
      cairo_set_line_join(cr, style.lineJoin);
      cairo_set_miter_limit(cr, style.miterLimit);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
  }
  if (grouped)
  {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, node.opacity);
  }
  cairo_restore(cr);
}

} // namespace

SVGDocument::SVGDocument() = default;
SVGDocument::~SVGDocument() = default;

std::unique_ptr<SVGDocument> SVGDocument::Parse(const void* pData, size_t size)
{
  // Null or empty input yields null.
  if (!pData || size == 0)
    return nullptr;
  // TinyXML reads a zero-terminated text.
  const std::string text(static_cast<const char*>(pData), size);
  TiXmlDocument xml;
  xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* pRoot = xml.RootElement();
  // Malformed XML, or a root that is not svg, yields null.
  if (xml.Error() || !pRoot || pRoot->ValueStr() != "svg")
    return nullptr;

  std::unique_ptr<SVGDocument> doc(new SVGDocument());
  const double width = Attribute(*pRoot, "width", 0.0), height = Attribute(*pRoot, "height", 0.0);
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  const char* pBox = pRoot->Attribute("viewBox");
  // A viewBox needs four numbers with positive width and height; otherwise the width and height
  // attributes set the view, with its origin at 0,0.
  const bool hasBox = pBox && NextNumber(pBox, box[0]) && NextNumber(pBox, box[1]) && NextNumber(pBox, box[2])
                      && NextNumber(pBox, box[3]) && box[2] > 0.0 && box[3] > 0.0;
  if (hasBox)
  {
    doc->mViewX = box[0];
    doc->mViewY = box[1];
    doc->mViewW = box[2];
    doc->mViewH = box[3];
  }
  else
  {
    doc->mViewW = width;
    doc->mViewH = height;
  }
  // A document without a positive size is rejected, which also keeps the view size that Render
  // divides by nonzero.
  if (!(doc->mViewW > 0.0 && doc->mViewH > 0.0))
    return nullptr;

  GradientMap gradients;
  CollectGradients(*pRoot, doc->mGradients, gradients);
  // A copy of the root is parsed, so its transform can be removed without changing the XML
  // document.
  TiXmlElement root(*pRoot);
  root.RemoveAttribute("transform"); // the root's own transform is not part of its viewport
  doc->mRoot = ParseElement(root, Style{}, gradients);
  if (!doc->mRoot)
    return nullptr;
  return doc;
}

void SVGDocument::Render(cairo_t* cr, double x, double y, double w, double h) const
{
  if (!cr || !mRoot || w <= 0.0 || h <= 0.0)
    return;
  // The view is scaled uniformly by the smaller ratio and centred. A 100x50 view in a 200x200
  // target gets scale 2, is drawn 200x100, and is moved 50 down.
  const double scale = std::min(w / mViewW, h / mViewH);
  cairo_save(cr);
  cairo_translate(cr, x + (w - mViewW * scale) / 2.0, y + (h - mViewH * scale) / 2.0);
  cairo_scale(cr, scale, scale);
  // The view box origin is placed at the corner of the fitted rectangle, and drawing is clipped to
  // the view box.
  cairo_translate(cr, -mViewX, -mViewY);
  cairo_new_path(cr);
  cairo_rectangle(cr, mViewX, mViewY, mViewW, mViewH);
  cairo_clip(cr);
  DrawNode(cr, *mRoot);
  cairo_restore(cr);
}

} // namespace igraphics
} // namespace iplug
