#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the twelve built-in skins of Tavo64 into resources/skins/: one Qt style
sheet per skin (with its SkinPalette block), the SVG textures the sheets use, and
skins.qrc (prefix /skins), in the skin manager's order.

Run by hand from anywhere: /usr/bin/python3 tools/skins/make_skins.py
Python 3 standard library only; the output is committed. The textures use only
what QtSvg 6.4 draws (no CSS, filters, masks, clip paths, patterns or <use>);
random details come from fixed seeds, so every run writes the same files.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "skins"))

ORDER = ["UnderWater", "Deep", "Emerald", "FlamingHeart", "Golden", "HeroesStyle",
         "KaraKum", "MacOS2", "Moonlight", "Retro", "wallofbrigs", "Wood"]

BOARD = (834, 520)
TOP = (834, 100)


# ---------------------------------------------------------------- SVG helpers

class Svg:
    def __init__(self, w, h, comment):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.comment = comment
        self._ids = 0

    def gid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        """stops: list of (offset, colour[, opacity])."""
        i = self.gid("g")
        s = ['<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
             % (i, units, f(x1), f(y1), f(x2), f(y2))]
        for st in stops:
            s.append(stop(*st))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % i

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units="objectBoundingBox"):
        i = self.gid("r")
        s = ['<radialGradient id="%s" gradientUnits="%s" cx="%s" cy="%s" r="%s">'
             % (i, units, f(cx), f(cy), f(r))]
        for st in stops:
            s.append(stop(*st))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % i

    def add(self, element):
        self.body.append(element)

    def rect(self, x, y, w, h, fill, extra=""):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>'
                 % (f(x), f(y), f(w), f(h), fill, extra))

    def text(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- %s -->" % self.comment,
               '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
               'width="%d" height="%d" viewBox="0 0 %d %d">' % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def f(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def stop(offset, colour, opacity=None):
    if opacity is None:
        return '<stop offset="%s" stop-color="%s"/>' % (f(offset), colour)
    return '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(offset), colour, f(opacity))


def op(extra_opacity):
    return ' fill-opacity="%s"' % f(extra_opacity)


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, t):
    """t > 0 lightens toward white, t < 0 darkens toward black."""
    return mix(c, "#ffffff", t) if t >= 0 else mix(c, "#000000", -t)


def poly(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def write(name, content):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as fh:
        fh.write(content)


# ---------------------------------------------------------------- textures

def underwater_board():
    rnd = random.Random(11)
    w, h = BOARD
    s = Svg(w, h, "UnderWater board: deep water with light rays, caustics and bubbles")
    s.rect(0, 0, w, h, s.linear([(0, "#166a8c"), (0.45, "#0f5277"), (1, "#072c48")]))
    # Rays of light falling in from the surface.
    for _ in range(7):
        x = rnd.uniform(-60, w)
        top_w = rnd.uniform(30, 70)
        spread = rnd.uniform(60, 160)
        tilt = rnd.uniform(40, 120)
        g = s.linear([(0, "#d8fbff", 0.09), (1, "#d8fbff", 0)])
        s.add('<polygon points="%s" fill="%s"/>'
              % (poly([(x, 0), (x + top_w, 0), (x + top_w + tilt + spread / 2, h * 0.8),
                       (x + tilt - spread / 2, h * 0.8)]), g))
    # Caustic net: curved cells, brightest near the surface.
    step = 58
    pts = {}
    for gy in range(-1, h // step + 3):
        for gx in range(-1, w // step + 3):
            pts[(gx, gy)] = (gx * step + rnd.uniform(-20, 20), gy * step * 0.8 + rnd.uniform(-16, 16))
    paths = []
    for (gx, gy), (x, y) in pts.items():
        for dx, dy in ((1, 0), (0, 1)):
            if (gx + dx, gy + dy) not in pts:
                continue
            x2, y2 = pts[(gx + dx, gy + dy)]
            cx = (x + x2) / 2 + rnd.uniform(-14, 14)
            cy = (y + y2) / 2 + rnd.uniform(-14, 14)
            depth = max(0.0, min(1.0, y / h))
            alpha = 0.1 * (1 - depth) ** 1.5 + 0.015
            width = rnd.uniform(1.2, 2.6)
            paths.append('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#c9f6ff" '
                         'stroke-opacity="%s" stroke-width="%s" stroke-linecap="round"/>'
                         % (f(x), f(y), f(cx), f(cy), f(x2), f(y2), f(alpha), f(width)))
    s.body.extend(paths)
    # Bubbles rising in a few columns.
    for _ in range(5):
        bx = rnd.uniform(20, w - 20)
        by = rnd.uniform(h * 0.4, h)
        for _ in range(rnd.randint(3, 6)):
            r = rnd.uniform(1.5, 5)
            s.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="0.06" '
                  'stroke="#e8fdff" stroke-opacity="0.3" stroke-width="0.8"/>'
                  % (f(bx + rnd.uniform(-6, 6)), f(by), f(r)))
            by -= rnd.uniform(14, 34)
    # Darker depths at the bottom edge.
    s.rect(0, h * 0.7, w, h * 0.3, s.linear([(0, "#041a2c", 0), (1, "#041a2c", 0.45)]))
    return s.text()


def underwater_top():
    rnd = random.Random(12)
    w, h = TOP
    s = Svg(w, h, "UnderWater header: the surface seen from below")
    s.rect(0, 0, w, h, s.linear([(0, "#3aa9c8"), (0.16, "#16789c"), (1, "#0c4d6f")]))
    for i in range(6):
        y0 = 3 + i * 3.2
        amp = 1.6 + i * 0.3
        d = ["M-10,%s" % f(y0)]
        x = -10
        while x < w + 20:
            d.append("Q%s,%s %s,%s" % (f(x + 12), f(y0 - amp + rnd.uniform(-0.6, 0.6)),
                                       f(x + 24), f(y0)))
            d.append("Q%s,%s %s,%s" % (f(x + 36), f(y0 + amp), f(x + 48), f(y0)))
            x += 48
        s.add('<path d="%s" fill="none" stroke="#e6fcff" stroke-opacity="%s" stroke-width="1.1"/>'
              % (" ".join(d), f(0.45 - i * 0.06)))
    for _ in range(9):
        x = rnd.uniform(0, w)
        g = s.linear([(0, "#e9fdff", 0.12), (1, "#e9fdff", 0)])
        s.add('<polygon points="%s" fill="%s"/>'
              % (poly([(x, 0), (x + 26, 0), (x + 70, h), (x + 30, h)]), g))
    s.rect(0, h - 2, w, 2, "#7fdcf0", op(0.7))
    return s.text()


def emerald_mesh(s, rnd, w, h, step, base, spread, edge_opacity):
    cols = w // step + 3
    rows = h // step + 3
    pts = [[(c * step - step + rnd.uniform(-0.35, 0.35) * step,
             r * step - step + rnd.uniform(-0.35, 0.35) * step) for c in range(cols)]
           for r in range(rows)]
    for r in range(rows - 1):
        for c in range(cols - 1):
            a, b, cc, d = pts[r][c], pts[r][c + 1], pts[r + 1][c], pts[r + 1][c + 1]
            for tri in ((a, b, d), (a, d, cc)) if (r + c) % 2 else ((a, b, cc), (b, d, cc)):
                # Facets lit from the upper left.
                nx = (tri[1][1] - tri[0][1]) - (tri[2][1] - tri[0][1])
                light = rnd.uniform(-spread, spread) + (0.04 if nx > 0 else -0.04)
                s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-opacity="%s" '
                      'stroke-width="0.8"/>'
                      % (poly(tri), shade(base, light), shade(base, 0.45), f(edge_opacity)))


def sparkle(s, x, y, r, colour="#ffffff", opacity=0.5):
    q = r * 0.22
    s.add('<polygon points="%s" fill="%s" fill-opacity="%s"/>'
          % (poly([(x, y - r), (x + q, y - q), (x + r, y), (x + q, y + q), (x, y + r),
                   (x - q, y + q), (x - r, y), (x - q, y - q)]), colour, f(opacity)))


def emerald_board():
    rnd = random.Random(21)
    w, h = BOARD
    s = Svg(w, h, "Emerald board: a bed of dark cut emeralds")
    s.rect(0, 0, w, h, "#0c4a30")
    emerald_mesh(s, rnd, w, h, 64, "#0e5538", 0.13, 0.18)
    s.rect(0, 0, w, h, s.radial([(0, "#1a8a5a", 0.25), (1, "#021a10", 0.55)], 0.5, 0.4, 0.75))
    for _ in range(14):
        sparkle(s, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(3, 7), "#d9ffe9",
                rnd.uniform(0.25, 0.5))
    return s.text()


def emerald_top():
    rnd = random.Random(22)
    w, h = TOP
    s = Svg(w, h, "Emerald header: bright cut facets with a gold rim")
    s.rect(0, 0, w, h, "#0f6a44")
    emerald_mesh(s, rnd, w, h, 38, "#127a4d", 0.16, 0.28)
    s.rect(0, 0, w, h, s.linear([(0, "#ffffff", 0.12), (0.5, "#ffffff", 0), (1, "#00140a", 0.35)]))
    for _ in range(8):
        sparkle(s, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(3, 6), "#eafff3", 0.6)
    s.rect(0, h - 3, w, 3, s.linear([(0, "#8a6a1c"), (0.5, "#f3d36a"), (1, "#8a6a1c")], 0, 0, 0, 1))
    return s.text()


def heart_path(x, y, size, angle):
    # A heart of width `size` centred on (x, y), turned by `angle` degrees.
    k = size / 100.0
    return ('<path transform="translate(%s,%s) rotate(%s) scale(%s) translate(-50,-50)" '
            'd="M50,92 C22,68 5,52 5,32 C5,16 17,6 30,6 C40,6 47,12 50,21 C53,12 60,6 70,6 '
            'C83,6 95,16 95,32 C95,52 78,68 50,92 Z"' % (f(x), f(y), f(angle), f(k)))


def flaming_board():
    rnd = random.Random(31)
    w, h = BOARD
    s = Svg(w, h, "FlamingHeart board: glowing crimson with faint hearts")
    s.rect(0, 0, w, h, s.radial([(0, "#8e1424"), (0.6, "#5a0a16"), (1, "#2a0408")], 0.5, 0.45, 0.7))
    for _ in range(34):
        s.add(heart_path(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(26, 90),
                         rnd.uniform(-25, 25)) + ' fill="#ff8a7a" fill-opacity="%s"/>'
              % f(rnd.uniform(0.03, 0.07)))
    # Embers drifting up.
    for _ in range(40):
        s.add('<circle cx="%s" cy="%s" r="%s" fill="#ffb347" fill-opacity="%s"/>'
              % (f(rnd.uniform(0, w)), f(rnd.uniform(0, h)), f(rnd.uniform(0.8, 2.2)),
                 f(rnd.uniform(0.15, 0.45))))
    return s.text()


def flame(s, rnd, x, base, height, width, colours):
    for i, (colour, scale, opacity) in enumerate(colours):
        hh = height * scale
        ww = width * scale
        lean = rnd.uniform(-0.25, 0.25) * ww
        d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
             % (f(x - ww / 2), f(base),
                f(x - ww / 2), f(base - hh * 0.45), f(x + lean - ww * 0.25), f(base - hh * 0.6),
                f(x + lean), f(base - hh),
                f(x + lean + ww * 0.3), f(base - hh * 0.55), f(x + ww / 2), f(base - hh * 0.4),
                f(x + ww / 2), f(base)))
        s.add('<path d="%s" fill="%s" fill-opacity="%s"/>' % (d, colour, f(opacity)))


def flaming_top():
    rnd = random.Random(32)
    w, h = TOP
    s = Svg(w, h, "FlamingHeart header: dark red with flames along the bottom")
    s.rect(0, 0, w, h, s.linear([(0, "#2a0306"), (0.55, "#5c0a10"), (1, "#8a1a10")]))
    x = -10
    while x < w + 20:
        height = rnd.uniform(24, 42)
        width = rnd.uniform(22, 40)
        flame(s, rnd, x, h + 2, height, width,
              [("#c4200f", 1.0, 0.85), ("#ff6a14", 0.72, 0.85), ("#ffc83a", 0.42, 0.8)])
        x += rnd.uniform(14, 26)
    # The heart burns among the flames below the switches, clear of the text.
    s.add(heart_path(760, 70, 32, -8) + ' fill="#ff3b4f" stroke="#ffd0a0" stroke-width="3"/>')
    return s.text()


def golden_top():
    rnd = random.Random(41)
    w, h = TOP
    s = Svg(w, h, "Golden header: polished, brushed gold")
    s.rect(0, 0, w, h, s.linear([(0, "#9a7418"), (0.12, "#e8c45a"), (0.4, "#fae7a0"),
                                 (0.7, "#e3bd4e"), (0.92, "#b88a22"), (1, "#6e4e0a")]))
    y = 0.0
    while y < h:
        c = rnd.choice(["#fff6cf", "#8a6410", "#ffffff", "#a07818"])
        s.add('<rect x="0" y="%s" width="%d" height="%s" fill="%s" fill-opacity="%s"/>'
              % (f(y), w, f(rnd.uniform(0.4, 1.2)), c, f(rnd.uniform(0.05, 0.16))))
        y += rnd.uniform(1.0, 3.0)
    # A soft sheen across.
    s.add('<polygon points="%s" fill="%s"/>'
          % (poly([(380, 0), (520, 0), (420, h), (280, h)]),
             s.linear([(0, "#ffffff", 0), (0.5, "#ffffff", 0.22), (1, "#ffffff", 0)], 0, 0, 1, 0)))
    s.rect(0, h - 2, w, 2, "#4a3206")
    return s.text()


def golden_board():
    w, h = BOARD
    s = Svg(w, h, "Golden board: dark bronze with a fine gold lattice")
    s.rect(0, 0, w, h, s.radial([(0, "#3d3010"), (1, "#140f04")], 0.5, 0.45, 0.75))
    step = 52
    lines = []
    for k in range(-h // step - 2, w // step + h // step + 3):
        x0 = k * step
        lines.append("M%d,0 L%d,%d" % (x0, x0 + h, h))
        lines.append("M%d,0 L%d,%d" % (x0, x0 - h, h))
    s.add('<path d="%s" fill="none" stroke="#d9b24a" stroke-opacity="0.15" stroke-width="1"/>'
          % " ".join(lines))
    # Small gold rosettes where the lattice crosses.
    for gy in range(0, h + step, step):
        for gx in range(0, w + step, step):
            cx = gx + (step / 2 if (gy // step) % 2 else 0)
            s.add('<polygon points="%s" fill="#e6c35c" fill-opacity="0.24"/>'
                  % poly([(cx, gy - 4), (cx + 4, gy), (cx, gy + 4), (cx - 4, gy)]))
    return s.text()


def heroes_top():
    rnd = random.Random(51)
    w, h = TOP
    s = Svg(w, h, "HeroesStyle header: tooled leather with a gold border and studs")
    s.rect(0, 0, w, h, s.linear([(0, "#4a2d18"), (0.5, "#3a2212"), (1, "#24140a")]))
    for _ in range(260):
        s.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>'
              % (f(rnd.uniform(0, w)), f(rnd.uniform(0, h)), f(rnd.uniform(0.6, 2.2)),
                 rnd.choice(["#000000", "#7a4e2c"]), f(rnd.uniform(0.08, 0.2))))
    for y, width in ((4, 2), (8, 1), (h - 9, 1), (h - 5, 2)):
        s.rect(0, y, w, width, "#d8a94a", op(0.9))
    for x in range(12, w, 46):
        for y in (6, h - 7):
            s.add('<circle cx="%d" cy="%d" r="2.6" fill="%s" stroke="#5a3a0a" stroke-width="0.6"/>'
                  % (x, y, s.radial([(0, "#fff0b0"), (1, "#a0761e")], 0.35, 0.35, 0.7)))
    return s.text()


def heroes_board():
    rnd = random.Random(52)
    w, h = BOARD
    s = Svg(w, h, "HeroesStyle board: worn flagstones")
    s.rect(0, 0, w, h, "#202427")
    y = 0
    while y < h:
        rh = rnd.randint(56, 92)
        x = -rnd.randint(0, 60)
        while x < w:
            rw = rnd.randint(70, 140)
            base = rnd.choice(["#454b4f", "#4b5155", "#41474a", "#4e5356", "#474c4a"])
            s.add('<rect x="%d" y="%d" width="%d" height="%d" rx="5" ry="5" fill="%s"/>'
                  % (x + 2, y + 2, rw - 4, rh - 4,
                     s.linear([(0, shade(base, 0.07)), (1, shade(base, -0.12))], 0, 0, 1, 1)))
            for _ in range(6):
                s.add('<circle cx="%s" cy="%s" r="%s" fill="#000000" fill-opacity="%s"/>'
                      % (f(x + rnd.uniform(6, rw - 6)), f(y + rnd.uniform(6, rh - 6)),
                         f(rnd.uniform(1, 4)), f(rnd.uniform(0.05, 0.12))))
            x += rw
        y += rh
    s.rect(0, 0, w, h, s.radial([(0, "#000000", 0), (1, "#000000", 0.45)], 0.5, 0.45, 0.8))
    return s.text()


def dune_path(w, base, amp, phase, length, bottom):
    d = ["M-10,%s" % f(bottom)]
    d.append("L-10,%s" % f(base + amp * math.sin(phase)))
    x = -10
    while x <= w + 20:
        x += 20
        d.append("L%s,%s" % (f(x), f(base + amp * math.sin(phase + x / length)
                                   + amp * 0.35 * math.sin(phase * 1.7 + x / (length * 0.37)))))
    d.append("L%s,%s Z" % (f(w + 20), f(bottom)))
    return " ".join(d)


def karakum_top():
    w, h = TOP
    s = Svg(w, h, "KaraKum header: desert sky at dusk over the dunes")
    s.rect(0, 0, w, h, s.linear([(0, "#f9d88a"), (0.55, "#f3b467"), (1, "#e38d4a")]))
    s.add('<circle cx="520" cy="56" r="30" fill="#fff3c4" fill-opacity="0.85"/>')
    s.add('<circle cx="520" cy="56" r="44" fill="#fff3c4" fill-opacity="0.2"/>')
    s.add('<path d="%s" fill="#c97a3a"/>' % dune_path(w, 80, 7, 0.5, 90, h))
    s.add('<path d="%s" fill="#a9602a"/>' % dune_path(w, 90, 5, 2.1, 60, h))
    return s.text()


def karakum_board():
    rnd = random.Random(71)
    w, h = BOARD
    s = Svg(w, h, "KaraKum board: wind-rippled sand")
    s.rect(0, 0, w, h, s.linear([(0, "#bf9359"), (1, "#a87c46")]))
    # Broad dune shading.
    for i in range(5):
        base = -40 + i * 125
        s.add('<path d="%s" fill="%s" fill-opacity="0.35"/>'
              % (dune_path(w, base, 26, i * 1.3, 120, base + 90),
                 s.linear([(0, "#d9b27a"), (1, "#9a6e3a")])))
    # Ripples.
    y = -10.0
    while y < h + 10:
        phase = rnd.uniform(0, 6.3)
        d = []
        x = -10
        while x <= w + 10:
            yy = y + 4 * math.sin(phase + x / 38.0) + 2 * math.sin(phase * 2 + x / 13.0)
            d.append(("M" if not d else "L") + "%s,%s" % (f(x), f(yy)))
            x += 8
        light = rnd.random() < 0.5
        s.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s"/>'
              % (" ".join(d), "#e6c48e" if light else "#8a5f30", f(rnd.uniform(0.18, 0.32)),
                 f(rnd.uniform(1.0, 2.0))))
        y += rnd.uniform(7, 13)
    return s.text()


def macos_top():
    w, h = TOP
    s = Svg(w, h, "MacOS2 header: platinum with pinstripes")
    s.rect(0, 0, w, h, "#dcdcdc")
    for y in range(0, h, 2):
        s.rect(0, y, w, 1, "#eeeeee")
    s.rect(0, 0, w, 1, "#ffffff")
    s.rect(0, h - 2, w, 1, "#8c8c8c")
    s.rect(0, h - 1, w, 1, "#3c3c3c")
    return s.text()


def macos_board():
    s = Svg(4, 4, "MacOS2 board: a fine grey desktop dither, tiled")
    s.rect(0, 0, 4, 4, "#84848c")
    for x, y in ((0, 0), (2, 2)):
        s.rect(x, y, 1, 1, "#94949c")
    for x, y in ((2, 0), (0, 2)):
        s.rect(x, y, 1, 1, "#8a8a92")
    return s.text()


def stars(s, rnd, w, h, count, top_bias, colours=("#ffffff", "#e8ecff", "#fff4d6")):
    for _ in range(count):
        y = h * (rnd.random() ** top_bias)
        r = rnd.choice([0.5, 0.6, 0.7, 0.8, 0.9, 1.1, 1.4])
        s.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>'
              % (f(rnd.uniform(0, w)), f(y), f(r), rnd.choice(colours),
                 f(rnd.uniform(0.3, 0.9))))


def moonlight_board():
    rnd = random.Random(81)
    w, h = BOARD
    s = Svg(w, h, "Moonlight board: a starry night sky")
    s.rect(0, 0, w, h, s.linear([(0, "#1c2350"), (0.6, "#11153a"), (1, "#080a20")]))
    # A faint band of the galaxy.
    s.add('<ellipse cx="0" cy="0" rx="620" ry="70" transform="translate(417,250) rotate(-24)" '
          'fill="%s"/>' % s.radial([(0, "#b8c4ff", 0.16), (1, "#b8c4ff", 0)]))
    stars(s, rnd, w, h, 320, 1.25)
    for _ in range(9):
        sparkle(s, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(3, 6), "#ffffff", 0.7)
    return s.text()


def moonlight_top():
    rnd = random.Random(82)
    w, h = TOP
    s = Svg(w, h, "Moonlight header: night sky with a crescent moon")
    s.rect(0, 0, w, h, s.linear([(0, "#060818"), (1, "#1c2350")]))
    stars(s, rnd, w, h, 110, 1.0)
    # Moon glow, then the crescent: the outer circle less an inner one.
    # The moon stands below the switches, clear of the header text.
    s.add('<circle cx="742" cy="72" r="34" fill="%s"/>'
          % s.radial([(0, "#fff3c8", 0.28), (1, "#fff3c8", 0)]))
    s.add('<path d="M742,52 A20,20 0 1,0 757,85 A16.5,16.5 0 1,1 742,52 Z" fill="#fff1c2"/>')
    return s.text()


def retro_board():
    w, h = BOARD
    s = Svg(w, h, "Retro board: a dark phosphor screen with scan lines")
    s.rect(0, 0, w, h, "#0d1a10")
    for y in range(0, h, 3):
        s.rect(0, y, w, 1, "#050c06", op(0.75))
    s.rect(0, 0, w, h, s.radial([(0, "#1f5c2c", 0.22), (0.7, "#000000", 0), (1, "#000000", 0.55)],
                                0.5, 0.5, 0.75))
    return s.text()


def retro_top():
    w, h = TOP
    s = Svg(w, h, "Retro header: black with rainbow stripes")
    s.rect(0, 0, w, h, s.linear([(0, "#1b1b1b"), (1, "#0a0a0a")]))
    # The stripes run up into the lower right corner, clear of the header text
    # and below the switches.
    colours = ["#e23b2e", "#f28a1e", "#f6cf2a", "#3fb94a", "#2f7fd8"]
    for i, c in enumerate(colours):
        x = 700 + i * 12
        s.add('<polygon points="%s" fill="%s"/>'
              % (poly([(x, h), (x + 12, h), (x + 12 + 30, 50), (x + 30, 50)]), c))
    s.rect(686, 50, 148, 1, "#3a3a3a")
    for y in range(0, h, 3):
        s.rect(0, y, w, 1, "#000000", op(0.25))
    return s.text()


def bricks(s, rnd, w, h, bw, bh, joint, colours, mortar, light):
    s.rect(0, 0, w, h, mortar)
    row = 0
    y = 0
    while y < h:
        x = -((row % 2) * bw // 2) - rnd.randint(0, 3)
        while x < w:
            c = shade(rnd.choice(colours), rnd.uniform(-0.08, 0.06))
            s.add('<rect x="%s" y="%s" width="%s" height="%s" rx="1.5" ry="1.5" fill="%s"/>'
                  % (f(x + joint / 2), f(y + joint / 2), f(bw - joint), f(bh - joint),
                     s.linear([(0, shade(c, light)), (0.35, c), (1, shade(c, -0.15))])))
            for _ in range(3):
                s.add('<circle cx="%s" cy="%s" r="%s" fill="#000000" fill-opacity="%s"/>'
                      % (f(x + rnd.uniform(4, bw - 4)), f(y + rnd.uniform(3, bh - 3)),
                         f(rnd.uniform(0.6, 1.8)), f(rnd.uniform(0.1, 0.2))))
            x += bw
        y += bh
        row += 1


def brick_top():
    rnd = random.Random(101)
    w, h = TOP
    s = Svg(w, h, "wallofbrigs header: a red brick wall")
    bricks(s, rnd, w, h, 52, 20, 3.2, ["#8e3a26", "#9a4129", "#853321", "#a04a2e", "#7e3020"],
           "#3e322c", 0.12)
    s.rect(0, 0, w, h, s.linear([(0, "#000000", 0.05), (1, "#000000", 0.3)]))
    return s.text()


def brick_board():
    rnd = random.Random(102)
    w, h = BOARD
    s = Svg(w, h, "wallofbrigs board: a dark brick wall in shadow")
    bricks(s, rnd, w, h, 64, 26, 4, ["#5e2a1d", "#663020", "#55251a", "#6c3424", "#4e2318"],
           "#241b17", 0.08)
    s.rect(0, 0, w, h, s.radial([(0, "#000000", 0), (1, "#000000", 0.5)], 0.5, 0.45, 0.8))
    return s.text()


def wood_planks(s, rnd, w, h, plank_h, base_colours, grain_dark, grain_light, knots):
    heights = plank_h if isinstance(plank_h, list) else [plank_h] * (h // plank_h + 2)
    y = 0
    while y < h:
        ph = heights.pop(0)
        base = rnd.choice(base_colours)
        s.rect(0, y, w, ph, s.linear([(0, shade(base, 0.05)), (0.5, base), (1, shade(base, -0.1))]))
        # Grain: long, gently waving lines.
        for _ in range(int(ph / 3.2)):
            gy = y + rnd.uniform(1, ph - 1)
            amp = rnd.uniform(0.5, 2.5)
            length = rnd.uniform(90, 260)
            phase = rnd.uniform(0, 6.3)
            d = []
            x = -10
            while x <= w + 10:
                d.append(("M" if not d else "L") + "%s,%s"
                         % (f(x), f(gy + amp * math.sin(phase + x / length * 6.28))))
                x += 14
            dark = rnd.random() < 0.65
            s.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s"/>'
                  % (" ".join(d), grain_dark if dark else grain_light,
                     f(rnd.uniform(0.12, 0.3)), f(rnd.uniform(0.5, 1.6))))
        for _ in range(knots):
            kx, ky = rnd.uniform(40, w - 40), y + rnd.uniform(ph * 0.3, ph * 0.7)
            for i in range(4):
                s.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" '
                      'stroke-opacity="%s" stroke-width="1"/>'
                      % (f(kx), f(ky), f(5 + i * 5), f(2.2 + i * 2.2), grain_dark, f(0.4 - i * 0.08)))
            s.add('<ellipse cx="%s" cy="%s" rx="4" ry="2" fill="%s" fill-opacity="0.6"/>'
                  % (f(kx), f(ky), grain_dark))
        # Seam between planks.
        s.rect(0, y + ph - 1.5, w, 1.5, "#000000", op(0.45))
        s.rect(0, y, w, 1, "#ffffff", op(0.08))
        # Butt joints at random places.
        jx = rnd.uniform(120, w - 120)
        s.rect(jx, y, 1.5, ph, "#000000", op(0.35))
        y += ph


def wood_board():
    rnd = random.Random(111)
    w, h = BOARD
    s = Svg(w, h, "Wood board: a walnut table top")
    wood_planks(s, rnd, w, h, 104, ["#55321a", "#5c371d", "#4e2e18", "#603a1f"], "#2a160a",
                "#8a5a32", 1)
    s.rect(0, 0, w, h, s.radial([(0, "#000000", 0), (1, "#000000", 0.35)], 0.5, 0.45, 0.8))
    return s.text()


def wood_top():
    rnd = random.Random(112)
    w, h = TOP
    s = Svg(w, h, "Wood header: honey oak planks")
    # The seam runs below the header text.
    wood_planks(s, rnd, w, h, [60, 40], ["#c8924f", "#c08a49", "#cc9856"], "#7a4a1e", "#f0c890", 0)
    return s.text()


TEXTURES = {
    "UnderWater_board.svg": underwater_board,
    "UnderWater_top.svg": underwater_top,
    "Emerald_board.svg": emerald_board,
    "Emerald_top.svg": emerald_top,
    "FlamingHeart_board.svg": flaming_board,
    "FlamingHeart_top.svg": flaming_top,
    "Golden_board.svg": golden_board,
    "Golden_top.svg": golden_top,
    "HeroesStyle_board.svg": heroes_board,
    "HeroesStyle_top.svg": heroes_top,
    "KaraKum_board.svg": karakum_board,
    "KaraKum_top.svg": karakum_top,
    "MacOS2_board.svg": macos_board,
    "MacOS2_top.svg": macos_top,
    "Moonlight_board.svg": moonlight_board,
    "Moonlight_top.svg": moonlight_top,
    "Retro_board.svg": retro_board,
    "Retro_top.svg": retro_top,
    "wallofbrigs_board.svg": brick_board,
    "wallofbrigs_top.svg": brick_top,
    "Wood_board.svg": wood_board,
    "Wood_top.svg": wood_top,
}


# ---------------------------------------------------------------- style sheets

def stretched(name):
    """A picture stretched over the whole panel."""
    return "border-image: url(:/skins/%s) 0 0 0 0 stretch stretch;" % name


# The window's own type sizes and weights, repeated here so that a skin change can
# never drop them (a font set on a widget after its first polish does not survive
# a new application style sheet).
FONT_KOPF = "font-size: 16px; font-weight: bold"
FONT_HELP = "font-size: 19px; font-weight: bold"
FONT_DELHS = "font-size: 13px; font-weight: bold"
FONT_BOLD = "font-size: 11px; font-weight: bold"

IMAGE_BUTTONS = "#btn_sound, #btn_voice, #btn_hint, #btn_insekt, #btn_internet, #btn_unddo"
SCORE_LABELS = ("#lb_punkte, #lb_gesamtpunkte, #lb_zug, #lb_time, #lb_bonus, "
                "#lb_bester, #lb_datum, #lb_bp")
BOARD_LABELS = "#lb_mischen, #lb_midi, #btn_prev, #btn_next"


def rule(selector, body):
    lines = [d.strip() for d in body.strip().split(";") if d.strip()]
    return "%s {\n%s\n}\n" % (selector, "\n".join("    %s;" % d for d in lines))


def hover_list(selectors, pseudo):
    return ", ".join("%s%s" % (s.strip(), pseudo) for s in selectors.split(","))


def sheet(name, k):
    pal = "\n".join("    %s: %s;" % (key, value) for key, value in k["palette"])
    parts = ["/* %s (internal): %s\n   Written by tools/skins/make_skins.py. */\n" % (name, k["about"]),
             "SkinPalette {\n%s\n}\n" % pal,
             "/* Window and header */\n",
             rule("#FrmTavo64", "background-color: %s" % k["window"]),
             rule("#p_top", k["top"]),
             rule("#lb_kopf", "color: %s; background: transparent; %s" % (k["kopf"], FONT_KOPF)),
             rule(IMAGE_BUTTONS, "background: transparent; border: none; border-radius: 4px; "
                                 "padding: 0"),
             rule(hover_list(IMAGE_BUTTONS, ":hover"), "background: %s" % k["icon_hover"]),
             rule("#btn_help", k["help"] + "; padding: 0; " + FONT_HELP),
             rule("#btn_help:hover", k["help_hover"]),
             rule("#btn_menue", k["menue"] + "; padding: 0; " + FONT_BOLD),
             rule("#btn_menue:hover", k["menue_hover"]),
             rule("#btn_menue:pressed", k.get("menue_pressed", k["menue_hover"])),
             "\n/* Board */\n",
             rule("#p_karten", k["board"]),
             rule("#b_kopf, #b_punkte", k["box"]),
             rule(SCORE_LABELS, "color: %s; background: transparent; font-size: 11px" % k["score"]),
             rule("#lb_gesamtpunkte", "color: %s; %s" % (k.get("total", k["score"]), FONT_BOLD)),
             rule(BOARD_LABELS, "color: %s; background: transparent; font-size: 11px"
                  % k["board_text"]),
             rule(hover_list("#lb_midi, #btn_prev, #btn_next", ":hover"),
                  "color: %s" % k.get("board_text_hover", k["board_text"])),
             rule("#btn_delhighscore", k["delhs"] + "; padding: 0; " + FONT_DELHS),
             rule("#btn_delhighscore:hover", k["delhs_hover"]),
             "\n/* Menu */\n",
             rule("#p_menue", k["menu_panel"]),
             rule("#p_menue QPushButton", k["menu_btn"] + "; padding: 0 8px; " + FONT_BOLD),
             rule("#p_menue QPushButton:hover", k["menu_btn_hover"]),
             rule("#p_menue QPushButton:checked", k["menu_btn_checked"]),
             rule("#p_menue QPushButton:pressed", k["menu_btn_pressed"]),
             "\n/* Dialogs and standard controls */\n",
             rule("QPushButton", k["button"] + "; padding: 4px 14px"),
             rule("QPushButton:hover", k["button_hover"]),
             rule("QPushButton:pressed, QPushButton:checked", k["button_pressed"]),
             rule("QPushButton:default", "border-color: %s" % k["button_default"]),
             rule("QPushButton:disabled", "color: %s" % k["button_disabled"]),
             rule("QLineEdit", k["edit"] + "; padding: 2px 4px"),
             rule("QLineEdit:focus", "border-color: %s" % k.get("focus", k["button_default"])),
             rule("QProgressBar", k["progress"] + "; text-align: center"),
             rule("QProgressBar::chunk", k["chunk"]),
             rule("QScrollArea", "border: 1px solid %s" % k["frame"]),
             rule("QScrollBar:vertical", "background: %s; width: 12px; margin: 0" % k["scroll_bg"]),
             rule("QScrollBar:horizontal", "background: %s; height: 12px; margin: 0" % k["scroll_bg"]),
             rule("QScrollBar::handle", "background: %s; border-radius: 4px; min-height: 24px; "
                                        "min-width: 24px; margin: 2px" % k["scroll_handle"]),
             rule("QScrollBar::add-line, QScrollBar::sub-line", "width: 0; height: 0"),
             rule("QScrollBar::add-page, QScrollBar::sub-page", "background: none"),
             rule("QToolTip", "color: %s; background-color: %s; border: 1px solid %s"
                  % (k["tooltip"][0], k["tooltip"][1], k["frame"])),
             ]
    if "extra" in k:
        parts.append("\n/* Own touches */\n" + k["extra"].strip() + "\n")
    return "".join(parts)


def grad(*stops, vertical=True):
    n = len(stops) - 1
    s = ", ".join("stop:%s %s" % (f(round(i / n, 3)), c) for i, c in enumerate(stops))
    return "qlineargradient(x1:0, y1:0, x2:%d, y2:%d, %s)" % (0 if vertical else 1,
                                                              1 if vertical else 0, s)


SKINS = {}

SKINS["Deep"] = dict(
    about="deep blue, the skin the program starts with",
    palette=[("window", "#0c2347"), ("window-text", "#dce9ff"), ("base", "#071a36"),
             ("alternate-base", "#0f2a52"), ("text", "#e8f1ff"), ("button", "#16396b"),
             ("button-text", "#e8f1ff"), ("bright-text", "#ffffff"), ("highlight", "#2d68b8"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#0c2347"),
             ("tooltip-text", "#dce9ff"), ("link", "#95caff"), ("link-visited", "#c7b0ff"),
             ("placeholder-text", "#7f9cc4"), ("alarm", "#ffb4a2")],
    window="#0c2347",
    top="background: %s; border-bottom: 2px solid #4f86cc" % grad("#06132b", "#0d2a57", "#17427f"),
    kopf="#dce9ff",
    icon_hover="rgba(149, 202, 255, 70)",
    help="color: #7df08c; background: %s; border: 1px solid #4f86cc; border-radius: 12px"
         % grad("#1d4a86", "#0b2147"),
    help_hover="background: %s" % grad("#2a64b0", "#123160"),
    menue="color: #95caff; background: %s; border: 1px solid #4f86cc; "
          "border-bottom: none; border-top-left-radius: 7px; border-top-right-radius: 7px"
          % grad("#1a4580", "#0a1f44"),
    menue_hover="background: %s" % grad("#235aa3", "#0f2b5b"),
    board="background: qradialgradient(cx:0.5, cy:0.25, radius:0.9, fx:0.5, fy:0.2, "
          "stop:0 #134282, stop:0.55 #0b2b5c, stop:1 #051433)",
    box="background: rgba(4, 16, 40, 150); border: 1px solid #3f73b8; border-radius: 5px",
    score="#95caff",
    total="#cfe6ff",
    board_text="#95caff",
    board_text_hover="#ffffff",
    delhs="color: #ff8a80; background: #0b2147; border: 1px solid #4f86cc; border-radius: 3px",
    delhs_hover="background: #5a1a22; color: #ffffff",
    menu_panel="background: rgba(4, 14, 34, 235); border: 1px solid #4f86cc; border-radius: 4px",
    menu_btn="color: #95caff; background: %s; border: 1px solid #2c5c9c; border-radius: 5px"
             % grad("#1b4684", "#0c2552"),
    menu_btn_hover="background: %s; border-color: #95caff" % grad("#2559a3", "#123369"),
    menu_btn_checked="background: %s; border: 2px solid #95caff" % grad("#061533", "#0e2c5e"),
    menu_btn_pressed="background: #061533",
    button="color: #e8f1ff; background: %s; border: 1px solid #4f86cc; border-radius: 5px"
           % grad("#1d4a86", "#0f2b58"),
    button_hover="background: %s" % grad("#2a62ad", "#15386f"),
    button_pressed="background: #0a1f44",
    button_default="#95caff",
    button_disabled="#6f88ad",
    edit="color: #e8f1ff; background: #071a36; border: 1px solid #4f86cc; border-radius: 3px; "
         "selection-background-color: #3f7fd0; selection-color: #ffffff",
    progress="color: #ffffff; background: #071a36; border: 1px solid #4f86cc; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#2f6fc0", "#1b4c92"),
    frame="#4f86cc",
    scroll_bg="#071a36",
    scroll_handle="#2f5f9f",
    tooltip=("#dce9ff", "#0c2347"),
)


SKINS["UnderWater"] = dict(
    about="deep water with light rays, caustics and rising bubbles",
    palette=[("window", "#0e4a66"), ("window-text", "#e6fbff"), ("base", "#06293b"),
             ("alternate-base", "#0b3a52"), ("text", "#e6fbff"), ("button", "#15617f"),
             ("button-text", "#ffffff"), ("bright-text", "#ffffff"), ("highlight", "#17708f"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#0e4a66"),
             ("tooltip-text", "#e6fbff"), ("link", "#8ff0ff"), ("link-visited", "#c8b8ff"),
             ("placeholder-text", "#7fb6c8"), ("alarm", "#fff0b8")],
    window="#0e4a66",
    top=stretched("UnderWater_top.svg"),
    kopf="#ffffff",
    icon_hover="rgba(220, 250, 255, 70)",
    help="color: #b6ff8a; background: %s; border: 1px solid #8fe6ff; border-radius: 12px"
         % grad("#1f86a8", "#0b4a66"),
    help_hover="background: %s" % grad("#2a9cc2", "#0f5878"),
    menue="color: #e6fbff; background: %s; border: 1px solid #6fd3ee; "
          "border-bottom: none; border-top-left-radius: 8px; border-top-right-radius: 8px"
          % grad("#0d4562", "#052233"),
    menue_hover="background: %s" % grad("#125a7e", "#072c42"),
    board=stretched("UnderWater_board.svg"),
    box="background: rgba(2, 30, 46, 175); border: 1px solid rgba(143, 230, 255, 150); "
        "border-radius: 6px",
    score="#dff9ff",
    total="#ffe49a",
    board_text="#dff9ff",
    board_text_hover="#ffffff",
    delhs="color: #ff9a8a; background: rgba(2, 30, 46, 210); border: 1px solid #6fd3ee; "
          "border-radius: 3px",
    delhs_hover="background: #6a1a1a; color: #ffffff",
    menu_panel="background: rgba(3, 36, 54, 235); border: 1px solid #6fd3ee; border-radius: 6px",
    menu_btn="color: #e6fbff; background: %s; border: 1px solid #3fb3d3; border-radius: 14px"
             % grad("#1a7a9c", "#0c4864"),
    menu_btn_hover="background: %s; border-color: #bff4ff" % grad("#2392b8", "#0f5878"),
    menu_btn_checked="color: #ffe49a; background: %s; border: 2px solid #ffe49a"
                     % grad("#063046", "#0a4260"),
    menu_btn_pressed="color: #e6fbff; background: #062536",
    button="color: #e6fbff; background: %s; border: 1px solid #3fb3d3; border-radius: 5px"
           % grad("#1a7a9c", "#0c4864"),
    button_hover="background: %s" % grad("#2392b8", "#0f5878"),
    button_pressed="color: #e6fbff; background: #062536",
    button_default="#bff4ff",
    button_disabled="#5f8da0",
    edit="color: #e6fbff; background: #06293b; border: 1px solid #3fb3d3; border-radius: 3px; "
         "selection-background-color: #17708f; selection-color: #ffffff",
    progress="color: #ffffff; background: #06293b; border: 1px solid #3fb3d3; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#1f8fb3", "#0f5878"),
    frame="#3fb3d3",
    scroll_bg="#06293b",
    scroll_handle="#1f7fa0",
    tooltip=("#e6fbff", "#0e4a66"),
)

SKINS["Emerald"] = dict(
    about="green gems: cut emeralds set in gold",
    palette=[("window", "#0d3b27"), ("window-text", "#eafff3"), ("base", "#072618"),
             ("alternate-base", "#0d3b27"), ("text", "#eafff3"), ("button", "#14633f"),
             ("button-text", "#ffffff"), ("bright-text", "#ffffff"), ("highlight", "#127044"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#0d3b27"),
             ("tooltip-text", "#eafff3"), ("link", "#7df0b3"), ("link-visited", "#f3d36a"),
             ("placeholder-text", "#7fb89a"), ("alarm", "#ffd36b")],
    window="#0d3b27",
    top=stretched("Emerald_top.svg"),
    kopf="#ffffff",
    icon_hover="rgba(217, 255, 233, 70)",
    help="color: #ffe58a; background: %s; border: 1px solid #f3d36a; border-radius: 12px"
         % grad("#1c8f5c", "#0a4a2e"),
    help_hover="background: %s" % grad("#23a36a", "#0c5a38"),
    menue="color: #eafff3; background: %s; border: 1px solid #f3d36a; "
          "border-bottom: none; border-top-left-radius: 7px; border-top-right-radius: 7px"
          % grad("#0b4a2e", "#052a19"),
    menue_hover="background: %s" % grad("#0f5c39", "#063220"),
    board=stretched("Emerald_board.svg"),
    box="background: rgba(3, 28, 17, 180); border: 1px solid #d4b25a; border-radius: 6px",
    score="#eafff3",
    total="#ffe58a",
    board_text="#d9ffe9",
    board_text_hover="#ffffff",
    delhs="color: #ff9a8a; background: rgba(3, 28, 17, 210); border: 1px solid #d4b25a; "
          "border-radius: 3px",
    delhs_hover="background: #6a1a1a; color: #ffffff",
    menu_panel="background: rgba(4, 30, 19, 240); border: 1px solid #d4b25a; border-radius: 4px",
    menu_btn="color: #f2fff7; background: %s; border: 1px solid #7fe0ad; border-radius: 4px"
             % grad("#22915f", "#12704a", "#0a4a30"),
    menu_btn_hover="background: %s; border-color: #d9ffe9" % grad("#2aa56d", "#137a4f", "#0c5538"),
    menu_btn_checked="color: #ffe58a; background: %s; border: 2px solid #f3d36a"
                     % grad("#06331f", "#0b4a2e"),
    menu_btn_pressed="color: #f2fff7; background: #06331f",
    button="color: #f2fff7; background: %s; border: 1px solid #7fe0ad; border-radius: 4px"
           % grad("#1c8f5c", "#0c5a38"),
    button_hover="background: %s" % grad("#23a36a", "#10693f"),
    button_pressed="color: #f2fff7; background: #06331f",
    button_default="#f3d36a",
    button_disabled="#6f9c85",
    edit="color: #eafff3; background: #072618; border: 1px solid #3f9f70; border-radius: 3px; "
         "selection-background-color: #127044; selection-color: #ffffff",
    progress="color: #ffffff; background: #072618; border: 1px solid #3f9f70; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#1c8f5c", "#0c5a38"),
    frame="#3f9f70",
    scroll_bg="#072618",
    scroll_handle="#1c7f52",
    tooltip=("#eafff3", "#0d3b27"),
)

SKINS["FlamingHeart"] = dict(
    about="warm reds: glowing crimson, flames and hearts",
    palette=[("window", "#4a0a12"), ("window-text", "#fff0e6"), ("base", "#2a0508"),
             ("alternate-base", "#3a070d"), ("text", "#fff0e6"), ("button", "#8a1a22"),
             ("button-text", "#ffffff"), ("bright-text", "#ffffff"), ("highlight", "#c0392b"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#4a0a12"),
             ("tooltip-text", "#fff0e6"), ("link", "#ffb38a"), ("link-visited", "#ffd36b"),
             ("placeholder-text", "#c98a8a"), ("alarm", "#ffd36b")],
    window="#4a0a12",
    top=stretched("FlamingHeart_top.svg"),
    kopf="#fff0d6",
    icon_hover="rgba(255, 200, 150, 70)",
    help="color: #ffe08a; background: %s; border: 1px solid #ffb36b; border-radius: 12px"
         % grad("#b3261e", "#5c0a10"),
    help_hover="background: %s" % grad("#cc3322", "#74101a"),
    menue="color: #fff0d6; background: %s; border: 1px solid #ff8a5b; "
          "border-bottom: none; border-top-left-radius: 8px; border-top-right-radius: 8px"
          % grad("#4a0810", "#22030a"),
    menue_hover="background: %s" % grad("#5e0c16", "#2e040c"),
    board=stretched("FlamingHeart_board.svg"),
    box="background: rgba(30, 2, 6, 175); border: 1px solid #ff8a5b; border-radius: 6px",
    score="#ffe9dc",
    total="#ffd36b",
    board_text="#ffd9c7",
    board_text_hover="#ffffff",
    delhs="color: #ff6b5b; background: #1e0205; border: 1px solid #ff8a5b; border-radius: 3px",
    delhs_hover="background: #ff6b5b; color: #1e0205",
    menu_panel="background: rgba(34, 3, 8, 240); border: 1px solid #ff8a5b; border-radius: 6px",
    menu_btn="color: #fff3e8; background: %s; border: 1px solid #ff9a6b; border-radius: 6px"
             % grad("#c23a24", "#a3201c", "#6e0d14"),
    menu_btn_hover="background: %s; border-color: #ffd36b" % grad("#d4482a", "#b3261e", "#7e1016"),
    menu_btn_checked="color: #ffd36b; background: %s; border: 2px solid #ffd36b"
                     % grad("#2a0306", "#4a0810"),
    menu_btn_pressed="color: #fff3e8; background: #2a0306",
    button="color: #fff3e8; background: %s; border: 1px solid #ff9a6b; border-radius: 5px"
           % grad("#b3261e", "#6e0d14"),
    button_hover="background: %s" % grad("#c9321f", "#84121a"),
    button_pressed="color: #fff3e8; background: #2a0306",
    button_default="#ffd36b",
    button_disabled="#b07a7a",
    edit="color: #fff0e6; background: #2a0508; border: 1px solid #c0392b; border-radius: 3px; "
         "selection-background-color: #c0392b; selection-color: #ffffff",
    progress="color: #ffffff; background: #2a0508; border: 1px solid #c0392b; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#d8482a", "#a3201c"),
    frame="#c0392b",
    scroll_bg="#2a0508",
    scroll_handle="#8a1a22",
    tooltip=("#fff0e6", "#4a0a12"),
)

SKINS["Golden"] = dict(
    about="gold: a polished gold header and gold plates on dark bronze",
    palette=[("window", "#f5e6b3"), ("window-text", "#2e2106"), ("base", "#fffaf0"),
             ("alternate-base", "#f5e6b3"), ("text", "#2e2106"), ("button", "#e8cd7a"),
             ("button-text", "#2e2106"), ("bright-text", "#ffffff"), ("highlight", "#8a6410"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#fff4cf"),
             ("tooltip-text", "#2e2106"), ("link", "#7a4e00"), ("link-visited", "#5a1a00"),
             ("placeholder-text", "#8a7a50"), ("alarm", "#ff9e6b")],
    window="#f5e6b3",
    top=stretched("Golden_top.svg"),
    kopf="#2e1f00",
    icon_hover="rgba(255, 255, 255, 110)",
    help="color: #1f6b12; background: %s; border: 1px solid #7a5410; border-radius: 12px"
         % grad("#fff3c4", "#d9b24a"),
    help_hover="background: %s" % grad("#fffbe6", "#e6c462"),
    menue="color: #f3d77a; background: %s; border: 1px solid #7a5410; "
          "border-bottom: none; border-top-left-radius: 7px; border-top-right-radius: 7px"
          % grad("#4a3508", "#241903"),
    menue_hover="background: %s" % grad("#5c430c", "#2e2005"),
    board=stretched("Golden_board.svg"),
    box="background: %s; border: 2px solid #8a6410; border-radius: 5px" % grad("#f6e39c", "#d8b450"),
    score="#2e2106",
    total="#5a1a00",
    board_text="#f3d77a",
    board_text_hover="#fff3c4",
    delhs="color: #b3130d; background: #fff1c4; border: 1px solid #8a6410; border-radius: 3px",
    delhs_hover="background: #b3130d; color: #fff1c4",
    menu_panel="background: rgba(26, 20, 6, 240); border: 1px solid #d9b24a; border-radius: 4px",
    menu_btn="color: #2e2106; background: %s; border: 1px solid #8a6410; border-radius: 4px"
             % grad("#fff0b8", "#e9c862", "#c79a2a"),
    menu_btn_hover="background: %s; border-color: #fff3c4" % grad("#fff6d4", "#f2d67a", "#d6ab3a"),
    menu_btn_checked="color: #f3d77a; background: %s; border: 2px solid #f3d77a"
                     % grad("#3d2c06", "#5a420c"),
    menu_btn_pressed="color: #2e2106; background: %s" % grad("#c79a2a", "#e9c862"),
    button="color: #2e2106; background: %s; border: 1px solid #8a6410; border-radius: 4px"
           % grad("#fff0b8", "#e0bc55"),
    button_hover="background: %s" % grad("#fff6d4", "#ecd070"),
    button_pressed="color: #2e2106; background: #c79a2a",
    button_default="#5a420c",
    button_disabled="#8a7a50",
    edit="color: #2e2106; background: #fffaf0; border: 1px solid #a07818; border-radius: 3px; "
         "selection-background-color: #8a6410; selection-color: #ffffff",
    progress="color: #2e2106; background: #fffaf0; border: 1px solid #a07818; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#f2d67a", "#d6ab3a"),
    frame="#a07818",
    scroll_bg="#f5e6b3",
    scroll_handle="#c79a2a",
    tooltip=("#2e2106", "#fff4cf"),
)

SKINS["HeroesStyle"] = dict(
    about="a heroic look: tooled leather, gold trim, parchment on flagstones",
    palette=[("window", "#ecdcb0"), ("window-text", "#3b2410"), ("base", "#f8efd6"),
             ("alternate-base", "#ecdcb0"), ("text", "#3b2410"), ("button", "#d9c08a"),
             ("button-text", "#3b2410"), ("bright-text", "#ffffff"), ("highlight", "#7a1a12"),
             ("highlighted-text", "#fff4dc"), ("tooltip-base", "#f8efd6"),
             ("tooltip-text", "#3b2410"), ("link", "#7a1a12"), ("link-visited", "#4a2a6a"),
             ("placeholder-text", "#8a7050"), ("alarm", "#ffcf6b")],
    window="#ecdcb0",
    top=stretched("HeroesStyle_top.svg"),
    kopf="#f2d98c",
    icon_hover="rgba(242, 217, 140, 80)",
    help="color: #f2d98c; background: %s; border: 2px solid #d8a94a; border-radius: 12px"
         % grad("#8a1e14", "#3e0a06"),
    help_hover="background: %s" % grad("#a3261a", "#520e08"),
    menue="color: #f2d98c; background: %s; border: 2px solid #d8a94a; "
          "border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px"
          % grad("#5a1a10", "#2e0a06"),
    menue_hover="background: %s" % grad("#6e2214", "#3a0e08"),
    board=stretched("HeroesStyle_board.svg"),
    box="background: %s; border: 2px solid #8a6a2a; border-radius: 3px" % grad("#f4e6c0", "#dcc38e"),
    score="#3b2410",
    total="#7a1a12",
    board_text="#f2e3b8",
    board_text_hover="#ffffff",
    delhs="color: #a3130d; background: #f4e6c0; border: 1px solid #8a6a2a; border-radius: 2px",
    delhs_hover="background: #a3130d; color: #f4e6c0",
    menu_panel="background: %s; border: 2px solid #d8a94a; border-radius: 3px"
               % grad("#3a2212", "#24140a"),
    menu_btn="color: #3b2410; background: %s; border: 1px solid #8a6a2a; border-radius: 3px"
             % grad("#f6e9c6", "#e2cc98", "#cdb27a"),
    menu_btn_hover="background: %s; border-color: #d8a94a" % grad("#fff4da", "#ecd9aa", "#d9c08a"),
    menu_btn_checked="color: #f6e9c6; background: %s; border: 2px solid #d8a94a"
                     % grad("#8a1e14", "#5a0e08"),
    menu_btn_pressed="color: #3b2410; background: %s" % grad("#cdb27a", "#e2cc98"),
    button="color: #3b2410; background: %s; border: 1px solid #8a6a2a; border-radius: 3px"
           % grad("#f6e9c6", "#d9c08a"),
    button_hover="background: %s" % grad("#fff4da", "#e6d2a0"),
    button_pressed="color: #3b2410; background: #cdb27a",
    button_default="#7a1a12",
    button_disabled="#9a8a6a",
    edit="color: #3b2410; background: #fbf4e0; border: 1px solid #8a6a2a; border-radius: 2px; "
         "selection-background-color: #7a1a12; selection-color: #fff4dc",
    progress="color: #3b2410; background: #fbf4e0; border: 1px solid #8a6a2a; border-radius: 3px",
    chunk="background: %s; border-radius: 2px" % grad("#dcb46e", "#c0924a"),
    frame="#8a6a2a",
    scroll_bg="#ecdcb0",
    scroll_handle="#b8893a",
    tooltip=("#3b2410", "#f8efd6"),
)

SKINS["KaraKum"] = dict(
    about="desert sand: dunes at dusk, sandstone and terracotta",
    palette=[("window", "#f1dfb8"), ("window-text", "#3a2008"), ("base", "#fff8ea"),
             ("alternate-base", "#f1dfb8"), ("text", "#3a2008"), ("button", "#e2c28a"),
             ("button-text", "#3a2008"), ("bright-text", "#ffffff"), ("highlight", "#a4532a"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#fff5dc"),
             ("tooltip-text", "#3a2008"), ("link", "#8a3a10"), ("link-visited", "#5a2a6a"),
             ("placeholder-text", "#9a8060"), ("alarm", "#6e0000")],
    window="#f1dfb8",
    top=stretched("KaraKum_top.svg"),
    kopf="#3a1d05",
    icon_hover="rgba(255, 248, 230, 120)",
    help="color: #1d6b12; background: %s; border: 1px solid #8a5a2a; border-radius: 12px"
         % grad("#fff3d6", "#e8c48a"),
    help_hover="background: %s" % grad("#fffaf0", "#f0d4a4"),
    menue="color: #fff4dc; background: %s; border: 1px solid #f3c98a; "
          "border-bottom: none; border-top-left-radius: 8px; border-top-right-radius: 8px"
          % grad("#5a3414", "#3a1f08"),
    menue_hover="background: %s" % grad("#6c4018", "#46260a"),
    board=stretched("KaraKum_board.svg"),
    box="background: rgba(255, 244, 220, 215); border: 1px solid #8a5a2a; border-radius: 6px",
    score="#3a2008",
    total="#8a2a00",
    board_text="#2d1604",
    board_text_hover="#6e0000",
    delhs="color: #b3130d; background: #fff4dc; border: 1px solid #8a5a2a; border-radius: 3px",
    delhs_hover="background: #b3130d; color: #fff4dc",
    menu_panel="background: rgba(120, 72, 32, 235); border: 1px solid #5a3414; border-radius: 6px",
    menu_btn="color: #3a2008; background: %s; border: 1px solid #8a5a2a; border-radius: 6px"
             % grad("#fbe7bf", "#e8c890", "#d2a866"),
    menu_btn_hover="background: %s; border-color: #fff2d6" % grad("#fff2d6", "#f0d6a4", "#dcb87a"),
    menu_btn_checked="color: #fff4dc; background: %s; border: 2px solid #fbe7bf"
                     % grad("#a4532a", "#7a3a18"),
    menu_btn_pressed="color: #3a2008; background: %s" % grad("#d2a866", "#e8c890"),
    button="color: #3a2008; background: %s; border: 1px solid #8a5a2a; border-radius: 5px"
           % grad("#fbe7bf", "#dcb87a"),
    button_hover="background: %s" % grad("#fff2d6", "#e6c48e"),
    button_pressed="color: #3a2008; background: #d2a866",
    button_default="#a4532a",
    button_disabled="#9a8060",
    edit="color: #3a2008; background: #fff8ea; border: 1px solid #b88a50; border-radius: 3px; "
         "selection-background-color: #a4532a; selection-color: #ffffff",
    progress="color: #3a2008; background: #fff8ea; border: 1px solid #b88a50; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#f0c27a", "#d99a4a"),
    frame="#b88a50",
    scroll_bg="#f1dfb8",
    scroll_handle="#d2a866",
    tooltip=("#3a2008", "#fff5dc"),
)

SKINS["MacOS2"] = dict(
    about="the classic grey platinum look: pinstripes, black outlines, rounded buttons",
    palette=[("window", "#dddddd"), ("window-text", "#000000"), ("base", "#ffffff"),
             ("alternate-base", "#eeeeee"), ("text", "#000000"), ("button", "#dddddd"),
             ("button-text", "#000000"), ("bright-text", "#ffffff"), ("highlight", "#303090"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#ffffcc"),
             ("tooltip-text", "#000000"), ("link", "#0000cc"), ("link-visited", "#660099"),
             ("placeholder-text", "#777777"), ("alarm", "#5c0000")],
    window="#dddddd",
    top=stretched("MacOS2_top.svg"),
    kopf="#000000",
    icon_hover="rgba(255, 255, 255, 150)",
    help="color: #007a00; background: %s; border: 1px solid #000000; border-radius: 12px"
         % grad("#ffffff", "#d0d0d0"),
    help_hover="background: %s" % grad("#ffffff", "#e4e4e4"),
    menue="color: #ffffff; background: %s; border: 1px solid #000000; "
          "border-bottom: none; border-top-left-radius: 6px; border-top-right-radius: 6px"
          % grad("#55555e", "#2a2a30"),
    menue_hover="background: %s" % grad("#303090", "#24246e"),
    board="background-color: #88888f; background-image: url(:/skins/MacOS2_board.svg)",
    box="background: %s; border: 1px solid #262626; border-radius: 2px" % grad("#f4f4f4", "#d6d6d6"),
    score="#000000",
    total="#000000",
    board_text="#000000",
    board_text_hover="#ffffff",
    delhs="color: #cc0000; background: %s; border: 1px solid #000000; border-radius: 3px"
          % grad("#ffffff", "#d6d6d6"),
    delhs_hover="background: #cc0000; color: #ffffff",
    menu_panel="background: #dddddd; border: 1px solid #000000; border-right: 2px solid #3c3c3c; "
               "border-bottom: 2px solid #3c3c3c",
    menu_btn="color: #000000; background: %s; border: 1px solid #3c3c3c; border-radius: 6px"
             % grad("#fafafa", "#dcdcdc", "#c8c8c8"),
    menu_btn_hover="background: %s; border-color: #000000" % grad("#ffffff", "#e8e8e8", "#d6d6d6"),
    menu_btn_checked="color: #ffffff; background: %s; border: 2px solid #000000"
                     % grad("#606068", "#48484e"),
    menu_btn_pressed="color: #ffffff; background: %s" % grad("#303090", "#24246e"),
    button="color: #000000; background: %s; border: 1px solid #000000; border-radius: 6px"
           % grad("#ffffff", "#d4d4d4"),
    button_hover="background: %s" % grad("#ffffff", "#e2e2e2"),
    button_pressed="color: #ffffff; background: %s" % grad("#505058", "#3a3a40"),
    button_default="#000000",
    button_disabled="#8a8a8a",
    edit="color: #000000; background: #ffffff; border: 1px solid #000000; border-radius: 0; "
         "selection-background-color: #303090; selection-color: #ffffff",
    progress="color: #000000; background: #ffffff; border: 1px solid #000000; border-radius: 0",
    chunk="background: %s" % grad("#a4a4ea", "#7070d4"),
    frame="#000000",
    scroll_bg="#e6e6e6",
    scroll_handle="#b0b0b8",
    tooltip=("#000000", "#ffffcc"),
    extra="QPushButton:default { border-width: 2px; }\n",
)

SKINS["Moonlight"] = dict(
    about="a night sky: crescent moon, stars and silver",
    palette=[("window", "#151a3d"), ("window-text", "#e6ecff"), ("base", "#0b0e26"),
             ("alternate-base", "#151a3d"), ("text", "#e6ecff"), ("button", "#262e63"),
             ("button-text", "#f4f6ff"), ("bright-text", "#ffffff"), ("highlight", "#4a56a8"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#151a3d"),
             ("tooltip-text", "#e6ecff"), ("link", "#ffe6a0"), ("link-visited", "#d0b0ff"),
             ("placeholder-text", "#8a92c0"), ("alarm", "#ffb3a0")],
    window="#151a3d",
    top=stretched("Moonlight_top.svg"),
    kopf="#f0f3ff",
    icon_hover="rgba(200, 208, 255, 70)",
    help="color: #ffe6a0; background: %s; border: 1px solid #c8d0ff; border-radius: 12px"
         % grad("#2e387a", "#151a3d"),
    help_hover="background: %s" % grad("#3a4490", "#1c2250"),
    menue="color: #f0f3ff; background: %s; border: 1px solid #c8d0ff; "
          "border-bottom: none; border-top-left-radius: 8px; border-top-right-radius: 8px"
          % grad("#1c2250", "#0b0e26"),
    menue_hover="background: %s" % grad("#262e66", "#10142e"),
    board=stretched("Moonlight_board.svg"),
    box="background: rgba(8, 10, 30, 175); border: 1px solid rgba(200, 208, 255, 140); "
        "border-radius: 8px",
    score="#dfe5ff",
    total="#ffe6a0",
    board_text="#cdd5ff",
    board_text_hover="#ffffff",
    delhs="color: #ff9a9a; background: rgba(8, 10, 30, 210); border: 1px solid #c8d0ff; "
          "border-radius: 3px",
    delhs_hover="background: #6a1a2a; color: #ffffff",
    menu_panel="background: rgba(10, 12, 34, 235); border: 1px solid #c8d0ff; border-radius: 8px",
    menu_btn="color: #eef1ff; background: %s; border: 1px solid #5a64a8; border-radius: 8px"
             % grad("#2c3470", "#1a1f4a"),
    menu_btn_hover="background: %s; border-color: #e6ecff" % grad("#3a4490", "#232a60"),
    menu_btn_checked="color: #1a1f4a; background: %s; border: 1px solid #fff3c8"
                     % grad("#fff3c8", "#f2dc92"),
    menu_btn_pressed="color: #eef1ff; background: #0b0e26",
    button="color: #eef1ff; background: %s; border: 1px solid #5a64a8; border-radius: 6px"
           % grad("#2c3470", "#1a1f4a"),
    button_hover="background: %s" % grad("#3a4490", "#232a60"),
    button_pressed="color: #eef1ff; background: #0b0e26",
    button_default="#ffe6a0",
    button_disabled="#6a72a0",
    edit="color: #e6ecff; background: #0b0e26; border: 1px solid #5a64a8; border-radius: 3px; "
         "selection-background-color: #4a56a8; selection-color: #ffffff",
    progress="color: #ffffff; background: #0b0e26; border: 1px solid #5a64a8; border-radius: 6px",
    chunk="background: %s; border-radius: 5px" % grad("#5a66b8", "#3a4490"),
    frame="#5a64a8",
    scroll_bg="#0b0e26",
    scroll_handle="#3a4490",
    tooltip=("#e6ecff", "#151a3d"),
)

MONO = 'font-family: "DejaVu Sans Mono"'

SKINS["Retro"] = dict(
    about="an old phosphor screen: green on black, rainbow stripes, square corners",
    palette=[("window", "#0c140c"), ("window-text", "#7dff8a"), ("base", "#000000"),
             ("alternate-base", "#0c140c"), ("text", "#7dff8a"), ("button", "#102410"),
             ("button-text", "#7dff8a"), ("bright-text", "#ffffff"), ("highlight", "#2fbf4a"),
             ("highlighted-text", "#000000"), ("tooltip-base", "#000000"),
             ("tooltip-text", "#7dff8a"), ("link", "#ffb347"), ("link-visited", "#ff7ae0"),
             ("placeholder-text", "#3f8f4a"), ("alarm", "#ffb347")],
    window="#0c140c",
    top=stretched("Retro_top.svg"),
    kopf="#7dff8a",
    icon_hover="rgba(125, 255, 138, 60)",
    help="color: #7dff8a; background: #000000; border: 1px solid #7dff8a; border-radius: 0",
    help_hover="background: #0f2a12",
    menue="color: #7dff8a; background: #000000; border: 1px solid #7dff8a; "
          "border-bottom: none; border-radius: 0; " + MONO,
    menue_hover="background: #0f2a12",
    board=stretched("Retro_board.svg"),
    box="background: rgba(0, 0, 0, 200); border: 1px solid #3fcf5a; border-radius: 0",
    score="#7dff8a",
    total="#ffb347",
    board_text="#7dff8a",
    board_text_hover="#ffb347",
    delhs="color: #ff5a4a; background: #000000; border: 1px solid #ff5a4a; border-radius: 0",
    delhs_hover="background: #ff5a4a; color: #000000",
    menu_panel="background: #000000; border: 1px solid #7dff8a",
    menu_btn="color: #7dff8a; background: #050a05; border: 1px solid #2f8f3a; border-radius: 0; "
             + MONO,
    menu_btn_hover="background: #0f2a12; border-color: #7dff8a",
    menu_btn_checked="color: #000000; background: #7dff8a; border: 1px solid #7dff8a",
    menu_btn_pressed="color: #000000; background: #ffb347",
    button="color: #7dff8a; background: #050a05; border: 1px solid #3fcf5a; border-radius: 0",
    button_hover="background: #0f2a12",
    button_pressed="color: #000000; background: #7dff8a",
    button_default="#ffb347",
    button_disabled="#2f6f3a",
    edit="color: #7dff8a; background: #000000; border: 1px solid #3fcf5a; border-radius: 0; "
         "selection-background-color: #2fbf4a; selection-color: #000000",
    progress="color: #7dff8a; background: #000000; border: 1px solid #3fcf5a; border-radius: 0",
    chunk="background: #1f5f2a",
    frame="#3fcf5a",
    scroll_bg="#000000",
    scroll_handle="#2f8f3a",
    tooltip=("#7dff8a", "#000000"),
)

SKINS["wallofbrigs"] = dict(
    about="a brick wall, with concrete plaques for the figures",
    palette=[("window", "#d8d2c6"), ("window-text", "#1e1a16"), ("base", "#f4f1ea"),
             ("alternate-base", "#d8d2c6"), ("text", "#1e1a16"), ("button", "#c4beb2"),
             ("button-text", "#1e1a16"), ("bright-text", "#ffffff"), ("highlight", "#8e3a26"),
             ("highlighted-text", "#ffffff"), ("tooltip-base", "#f4f1ea"),
             ("tooltip-text", "#1e1a16"), ("link", "#8e3a26"), ("link-visited", "#5a2a6a"),
             ("placeholder-text", "#7a746a"), ("alarm", "#ffd36b")],
    window="#d8d2c6",
    top=stretched("wallofbrigs_top.svg"),
    kopf="#fff3dc",
    icon_hover="rgba(255, 243, 220, 90)",
    help="color: #1f6616; background: %s; border: 1px solid #3e322c; border-radius: 12px"
         % grad("#f0ece4", "#c4beb2"),
    help_hover="background: %s" % grad("#faf8f4", "#d6d0c6"),
    menue="color: #fff3dc; background: %s; border: 1px solid #c4beb2; "
          "border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px"
          % grad("#3a3430", "#1e1a18"),
    menue_hover="background: %s" % grad("#4a423c", "#2a2420"),
    board=stretched("wallofbrigs_board.svg"),
    box="background: %s; border: 1px solid #3e322c; border-radius: 2px" % grad("#d9d4c9", "#bdb7aa"),
    score="#1e1a16",
    total="#7a1e0e",
    board_text="#fff1d6",
    board_text_hover="#ffffff",
    delhs="color: #b3130d; background: #ece8df; border: 1px solid #3e322c; border-radius: 2px",
    delhs_hover="background: #b3130d; color: #ece8df",
    menu_panel="background: %s; border: 1px solid #c4beb2; border-radius: 2px"
               % grad("#4a423c", "#2e2824"),
    menu_btn="color: #1e1a16; background: %s; border: 1px solid #3e322c; border-radius: 2px"
             % grad("#e6e1d6", "#cfc9bc", "#b8b2a5"),
    menu_btn_hover="background: %s; border-color: #fff1d6" % grad("#f2eee6", "#dcd7cc", "#c7c1b5"),
    menu_btn_checked="color: #fff1d6; background: %s; border: 2px solid #fff1d6"
                     % grad("#8e3a26", "#6e2a1a"),
    menu_btn_pressed="color: #1e1a16; background: %s" % grad("#b8b2a5", "#cfc9bc"),
    button="color: #1e1a16; background: %s; border: 1px solid #3e322c; border-radius: 3px"
           % grad("#ece8df", "#c4beb2"),
    button_hover="background: %s" % grad("#f6f3ee", "#d4cec4"),
    button_pressed="color: #1e1a16; background: #b8b2a5",
    button_default="#8e3a26",
    button_disabled="#8a847a",
    edit="color: #1e1a16; background: #f4f1ea; border: 1px solid #7a746a; border-radius: 2px; "
         "selection-background-color: #8e3a26; selection-color: #ffffff",
    progress="color: #1e1a16; background: #f4f1ea; border: 1px solid #7a746a; border-radius: 2px",
    chunk="background: %s" % grad("#d8907a", "#c0705a"),
    frame="#7a746a",
    scroll_bg="#d8d2c6",
    scroll_handle="#9a948a",
    tooltip=("#1e1a16", "#f4f1ea"),
)

SKINS["Wood"] = dict(
    about="wood grain: a walnut table under oak planks, maple inlays",
    palette=[("window", "#e9cf9e"), ("window-text", "#2a1405"), ("base", "#fbf1dc"),
             ("alternate-base", "#e9cf9e"), ("text", "#2a1405"), ("button", "#c8914f"),
             ("button-text", "#2a1405"), ("bright-text", "#ffffff"), ("highlight", "#6b3a14"),
             ("highlighted-text", "#fff4dc"), ("tooltip-base", "#fbf1dc"),
             ("tooltip-text", "#2a1405"), ("link", "#6b3a14"), ("link-visited", "#4a2a5a"),
             ("placeholder-text", "#8a6a48"), ("alarm", "#ffcf6b")],
    window="#e9cf9e",
    top=stretched("Wood_top.svg"),
    kopf="#2a1405",
    icon_hover="rgba(255, 244, 220, 110)",
    help="color: #1f6616; background: %s; border: 1px solid #5c3410; border-radius: 12px"
         % grad("#fbf1dc", "#e0bf8a"),
    help_hover="background: %s" % grad("#fffaf0", "#ecd0a2"),
    menue="color: #fbeed2; background: %s; border: 1px solid #e0bf8a; "
          "border-bottom: none; border-top-left-radius: 6px; border-top-right-radius: 6px"
          % grad("#4a2a12", "#2a1606"),
    menue_hover="background: %s" % grad("#5c3416", "#361c08"),
    board=stretched("Wood_board.svg"),
    box="background: %s; border: 2px solid #5c3410; border-radius: 4px" % grad("#f0d9ac", "#dcb77c"),
    score="#2a1405",
    total="#7a1e0e",
    board_text="#f7e6c4",
    board_text_hover="#ffffff",
    delhs="color: #b3130d; background: #f6e6c6; border: 1px solid #5c3410; border-radius: 3px",
    delhs_hover="background: #b3130d; color: #f6e6c6",
    menu_panel="background: #3a200e; border: 2px solid #2a1405; border-radius: 4px",
    menu_btn="color: #fbeed2; background: %s; border: 1px solid #2a1405; border-radius: 4px"
             % grad("#9a6432", "#7e4c22", "#633817"),
    menu_btn_hover="background: %s; border-color: #f0c890" % grad("#a87038", "#8a5628", "#6e401c"),
    menu_btn_checked="color: #ffcf6b; background: %s; border: 2px solid #f0c890"
                     % grad("#3a200e", "#4e2c12"),
    menu_btn_pressed="color: #fbeed2; background: #2a1405",
    button="color: #fbeed2; background: %s; border: 1px solid #2a1405; border-radius: 4px"
           % grad("#9a6532", "#6e4420"),
    button_hover="background: %s" % grad("#aa7440", "#7a4c24"),
    button_pressed="color: #fbeed2; background: #4a2a12",
    button_default="#ffcf6b",
    focus="#7a1e0e",
    button_disabled="#b59a7a",
    edit="color: #2a1405; background: #fbf1dc; border: 1px solid #8a5a2a; border-radius: 3px; "
         "selection-background-color: #6b3a14; selection-color: #fff4dc",
    progress="color: #2a1405; background: #fbf1dc; border: 1px solid #8a5a2a; border-radius: 4px",
    chunk="background: %s; border-radius: 3px" % grad("#e6b46a", "#c8914f"),
    frame="#8a5a2a",
    scroll_bg="#e9cf9e",
    scroll_handle="#b07a42",
    tooltip=("#2a1405", "#fbf1dc"),
)

def at2x(name):
    stem, ext = os.path.splitext(name)
    return "%s@2x%s" % (stem, ext)


def doubled(svg_text):
    """The same drawing for screens of twice the pixel density: twice the size, same
    view box. The style sheets pick it up by its @2x name."""
    head, rest = svg_text.split("<svg ", 1)
    tag, body = rest.split(">", 1)
    w = int(tag.split('width="', 1)[1].split('"', 1)[0])
    h = int(tag.split('height="', 1)[1].split('"', 1)[0])
    tag = tag.replace('width="%d"' % w, 'width="%d"' % (2 * w), 1)
    tag = tag.replace('height="%d"' % h, 'height="%d"' % (2 * h), 1)
    return head + "<svg " + tag + ">" + body


def qrc():
    files = ["%s.qss" % n for n in ORDER]
    for name in sorted(TEXTURES):
        files += [name, at2x(name)]
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/skins">']
    lines += ["    <file>%s</file>" % name for name in files]
    lines += ["  </qresource>", "</RCC>"]
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in sorted(TEXTURES.items()):
        svg = make()
        write(name, svg)
        write(at2x(name), doubled(svg))
    for name in ORDER:
        write("%s.qss" % name, sheet(name, SKINS[name]))
    write("skins.qrc", qrc())


if __name__ == "__main__":
    main()
