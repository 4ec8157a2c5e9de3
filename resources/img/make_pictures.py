#!/usr/bin/python3
"""usage: resources/img/make_pictures.py

Writes the editor's SVG pictures into this folder (run it after a change; the output is kept).

Needs python3-fonttools: letters are written as outlines of DejaVu Sans, so the pictures look the
same whatever fonts the computer has.

Every two-state picture comes in an "off" and an "on" form:
  - framed buttons: off is a dark panel with a dim frame and a grey glyph, on is filled with the
    accent colour and carries the glyph in the background colour;
  - bare glyphs (menus, arrows, the update icon, the resize grip): grey when off, accent when on.
Glyphs are drawn on a 100 x 100 grid and placed in the middle of the picture's view box.

  -h, --help  show this text

Example:
  python3 resources/img/make_pictures.py

Exit codes: 0 written; 1 a font or a file could not be read or written; 2 bad usage.
"""

import os
import sys

# The usage, before fontTools is needed.
if __name__ == "__main__" and sys.argv[1:]:
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__, end="")
        sys.exit(0)
    kind = "option" if sys.argv[1].startswith("-") else "argument"
    print(f"make_pictures.py: unexpected {kind} {sys.argv[1]} (see {sys.argv[0]} --help)", file=sys.stderr)
    sys.exit(2)

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

BACKGROUND = "#141618"  # the editor body
PANEL = "#2a2c2e"       # knob and menu bodies
FRAME = "#505254"
LABEL = "#646668"
VALUE = "#bcbec0"
ACCENT = "#e6b338"
ACCENT_EDGE = "#f2c75a"
GLYPH_OFF = "#9a9c9e"
FONT_FILES = {
    "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "normal": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
}

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}</svg>\n')


def write(name, text):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write(text)


def fmt(x):
    return f"{x:.2f}".rstrip("0").rstrip(".")


# Glyphs on the 100 x 100 grid; {c} is the glyph colour. Strokes are 11 units wide, round.
def stroke(width=11):
    return f'fill="none" stroke="{{c}}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


S = stroke()
F = 'fill="{c}"'
GLYPHS = {
    "menu": f'<path {S} d="M16 24H84M16 50H84M16 76H84"/>',
    "prev": f'<path {S} d="M62 16L30 50L62 84"/>',
    "next": f'<path {S} d="M38 16L70 50L38 84"/>',
    "download": f'<path {S} d="M50 10V58M30 40L50 60L70 40M14 66V86H86V66"/>',
    "peak": f'<path {stroke(9)} d="M6 50H16L23 16L30 84L37 26L44 74L51 36L58 63L65 44L72 55L79 50H94"/>',
    "spectrum": f'<path {F} d="M8 60h10v28h-10zM22 38h10v50h-10zM36 16h10v72h-10zM50 30h10v58h-10zM64 48h10v40h-10z'
                f'M78 66h10v22h-10z"/>',
    "response": f'<path {S} d="M12 88L44 56C56 44 62 28 88 26"/>',
    "pause": f'<path {F} d="M26 16h16v68h-16zM58 16h16v68h-16z"/>',
    "set": f'<path {S} d="M18 20H82M50 86V38M30 56L50 36L70 56"/>',
    "link": f'<g {stroke(10)} transform="rotate(-45 50 50)"><rect x="10" y="37" width="44" height="26" rx="13"/>'
            f'<rect x="46" y="37" width="44" height="26" rx="13"/></g>',
    "power": f'<path {S} d="M31.6 27.8A32 32 0 1 0 68.4 27.8M50 10V48"/>',
    "monitor": f'<path {stroke(9)} d="M20 62V52A30 30 0 0 1 80 52V62"/>'
               f'<path {F} d="M12 58h20v30h-20zM68 58h20v30h-20z"/>',
    "bypass": f'<path {stroke(9)} d="M8 68H34M66 68H92M20 68V34H80V68"/>'
              f'<rect x="34" y="56" width="32" height="24" rx="4" fill="none" stroke="{{c}}" stroke-width="8"/>',
    "reset": f'<path {S} d="M76 37A30 30 0 1 1 50 22"/><path {S} d="M40 10L52 22L40 34"/>',
    "dawsync": f'<path {F} d="M16 22h12v56h-12zM40 22L86 50L40 78z"/>',
    "delta": f'<path {S} d="M50 14L88 84H12Z"/>',
    "finish": f'<path {S} d="M24 12V90"/><path {F} d="M24 14H82L68 33L82 52H24z"/>',
    "dual": f'<path {S} d="M50 14V62M26 38H74M26 84H74"/>',
    "grip": f'<path {stroke(10)} d="M92 36L36 92M92 64L64 92"/>',
}


def glyph(name, colour, x, y, side):
    k = side / 100.0
    return (f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(k)})">'
            + GLYPHS[name].replace("{c}", colour) + "</g>\n")


_fonts = {}


def font(weight):
    if weight not in _fonts:
        _fonts[weight] = TTFont(FONT_FILES[weight])
    return _fonts[weight]


def letters(label, colour, x, baseline, size, weight="bold", anchor="middle", spacing=0.0):
    """The label as one filled path of glyph outlines (advance widths, no kerning)."""
    f = font(weight)
    glyphs = f.getGlyphSet()
    names = [f.getBestCmap()[ord(ch)] for ch in label]
    k = size / f["head"].unitsPerEm
    width = sum(glyphs[n].width for n in names) * k + spacing * (len(names) - 1)
    if anchor == "middle":
        x -= width / 2
    pen = SVGPathPen(glyphs, ntos=lambda v: f"{v:.1f}".rstrip("0").rstrip("."))
    for n in names:
        glyphs[n].draw(TransformPen(pen, (k, 0, 0, -k, x, baseline)))
        x += glyphs[n].width * k + spacing
    return f'<path fill="{colour}" d="{pen.getCommands()}"/>\n'


def text(label, colour, cx, cy, size, weight="bold"):
    """Capital letters and digits centred on (cx, cy)."""
    f = font(weight)
    cap_height = f["glyf"]["H"].yMax * size / f["head"].unitsPerEm
    return letters(label, colour, cx, cy + cap_height / 2, size, weight)


def body(w, h, on):
    m = min(w, h)
    sw = max(2.0, 0.047 * m)
    r = 0.19 * m
    fill, edge = (ACCENT, ACCENT_EDGE) if on else (PANEL, FRAME)
    return (f'<rect x="{fmt(sw / 2)}" y="{fmt(sw / 2)}" width="{fmt(w - sw)}" height="{fmt(h - sw)}" rx="{fmt(r)}" '
            f'fill="{fill}" stroke="{edge}" stroke-width="{fmt(sw)}"/>\n')


def framed_glyph(name, w, h, on):
    side = 0.64 * min(w, h)
    c = BACKGROUND if on else GLYPH_OFF
    return svg(w, h, body(w, h, on) + glyph(name, c, (w - side) / 2, (h - side) / 2, side))


def framed_text(label, w, h, on):
    size = min((0.44 if w == h else 0.5) * h, 0.82 * w / (0.74 * len(label)))
    c = BACKGROUND if on else GLYPH_OFF
    return svg(w, h, body(w, h, on) + text(label, c, w / 2, h / 2, size))


def bare_glyph(name, w, h, on):
    side = 0.84 * min(w, h)
    return svg(w, h, glyph(name, ACCENT if on else GLYPH_OFF, (w - side) / 2, (h - side) / 2, side))


def pair(stem, make):
    write(f"{stem}_off.svg", make(False))
    write(f"{stem}_on.svg", make(True))


def ab(on):
    # Both states show "A B"; the current slot is lit.
    w, h = 68, 50
    a, b = (LABEL, ACCENT) if on else (ACCENT, LABEL)
    return svg(w, h, body(w, h, False) + text("A", a, 22, 25, 26) + text("B", b, 46, 25, 26))


def ab_copy(first, second):
    def make(on):
        w, h = 68, 50
        c = BACKGROUND if on else GLYPH_OFF
        arrow = (f'<path fill="none" stroke="{c}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round" '
                 f'd="M28 25H40M35 20L40 25L35 30"/>\n')
        return svg(w, h, body(w, h, on) + text(first, c, 17, 25, 22) + arrow + text(second, c, 51, 25, 22))
    return make


def knob():
    # Round and symmetric: the control draws the pointer and the value arc itself.
    return svg(512, 512,
               '<defs><radialGradient id="rim" cx="50%" cy="35%" r="65%">'
               '<stop offset="0" stop-color="#3c3e40"/><stop offset="1" stop-color="#1e2022"/></radialGradient>'
               '<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#36383a"/><stop offset="1" stop-color="#26282a"/></linearGradient></defs>\n'
               '<circle cx="256" cy="256" r="244" fill="url(#rim)" stroke="#4a4c4e" stroke-width="8"/>\n'
               '<circle cx="256" cy="256" r="176" fill="url(#cap)" stroke="#17191b" stroke-width="8"/>\n'
               '<circle cx="256" cy="256" r="166" fill="none" stroke="#46484a" stroke-width="3" opacity="0.7"/>\n')


def fader_handle():
    # A flat cap across the track with a lit centre line that marks the value.
    return svg(512, 512,
               '<defs><linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#4c4e50"/><stop offset="1" stop-color="#2c2e30"/></linearGradient></defs>\n'
               '<rect x="40" y="184" width="432" height="144" rx="28" fill="url(#cap)" stroke="#17191b" stroke-width="8"/>\n'
               f'<path d="M72 256H440" stroke="{ACCENT}" stroke-width="20" stroke-linecap="round"/>\n'
               '<path d="M72 212H440M72 300H440" stroke="#5a5c5e" stroke-width="6" stroke-linecap="round" opacity="0.7"/>\n')


def plugin_logo():
    # A wave with its peaks cut flat, and the product name.
    mark = (f'<path fill="none" stroke="{ACCENT}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round" '
            f'd="M10 58L24 22H44L72 94H92L106 58"/>\n')
    name = letters("Sheercut", VALUE, 122, 83, 66, "bold", "start")
    return svg(512, 116, mark + name)


def company_logo():
    mark = f'<path fill="{ACCENT}" d="M6 84L46 12H64L24 84Z"/>\n'
    name = letters("Kestrune", VALUE, 78, 72, 62, "normal", "start", 4)
    return svg(512, 96, mark + name)


def main():
    pair("filemenu", lambda on: bare_glyph("menu", 512, 512, on))
    pair("button_prev", lambda on: bare_glyph("prev", 512, 512, on))
    pair("button_next", lambda on: bare_glyph("next", 512, 512, on))
    pair("downloadicon", lambda on: bare_glyph("download", 512, 512, on))
    pair("resize", lambda on: bare_glyph("grip", 128, 128, on))
    write("plugin_logo.svg", plugin_logo())
    write("company_logo.svg", company_logo())
    pair("ab", ab)
    pair("abcopy1", ab_copy("A", "B"))
    pair("abcopy2", ab_copy("B", "A"))
    pair("button_multiband", lambda on: framed_text("MULTIBAND", 512, 128, on))
    for stem, g in (("button_peak", "peak"), ("button_spectrum", "spectrum"), ("button_response", "response"),
                    ("button_pause", "pause"), ("button_set", "set"), ("buttonlink", "link"),
                    ("buttonpower", "power"), ("button_delta", "delta"), ("button_finish", "finish"),
                    ("button_dawsync", "dawsync")):
        pair(stem, lambda on, g=g: framed_glyph(g, 512, 512, on))
    pair("button_dcblock", lambda on: framed_text("DC", 512, 512, on))
    for k in (1, 2, 3):
        pair(f"button_band{k}", lambda on, k=k: framed_text(f"BAND {k}", 512, 256, on))
    pair("button_score", lambda on: framed_text("SCORE", 512, 256, on))
    write("button_multiband2448_off.svg", framed_text("24", 128, 128, False))
    write("button_multiband2448_on.svg", framed_text("48", 128, 128, True))
    pair("button_solo", lambda on: framed_text("S", 128, 128, on))
    pair("button_mute", lambda on: framed_text("M", 128, 128, on))
    pair("button_unitygain", lambda on: framed_text("U", 128, 128, on))
    for stem, g in (("button_monitor", "monitor"), ("button_bypass", "bypass"), ("button_reset", "reset"),
                    ("button_dual", "dual")):
        pair(stem, lambda on, g=g: framed_glyph(g, 128, 128, on))
    write("faderhandle.svg", fader_handle())
    write("knob.svg", knob())


if __name__ == "__main__":
    main()
