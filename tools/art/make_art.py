#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the game's small pictures as SVG (Tiny 1.2 subset that QtSvg renders):
the bird, the insects, the board pictures, the header icons and the cursor frames.

Run from anywhere:  /usr/bin/python3 tools/art/make_art.py
Writes resources/art/*.svg, resources/art/art.qrc, resources/cursors/*.svg and
resources/cursors/cursors.qrc. The output is committed; edit this file, not the SVGs.

Style: flat fills, one dark outline colour, rounded joins; the same palette everywhere.
Only presentation attributes are used (no CSS, filters, masks or <use>), because QtSvg
renders nothing else reliably.
"""
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "resources", "art")
CURSORS = os.path.join(ROOT, "resources", "cursors")

# Palette
INK = "#2b2622"          # every outline
WHITE = "#ffffff"
CARD_FRAME = "#222222"
RED = "#d0312d"          # card red
BLACK_SUIT = "#22262b"   # card black
YELLOW = "#ffd23f"       # bird
YELLOW_DARK = "#f2b019"
AMBER = "#f59e1b"        # wings
AMBER_DARK = "#d97f0a"
CREAM = "#fff4cf"
BEAK = "#ff8a1f"
CHEEK = "#ff8f9a"
BLUE = "#3a6ea5"         # balloon blue, icons
BLUE_LIGHT = "#6fa8dc"
GREEN = "#3f9b3f"
GREEN_LIGHT = "#6cc24a"
GOLD = "#ffc928"
CORAL = "#ff6a3d"
GREY = "#9aa3aa"
GREY_LIGHT = "#d5dade"
STOP_RED = "#e53935"


def f(v):
    """Number formatting: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(width, height, body, view=None, comment=None):
    view = view or f"0 0 {width} {height}"
    head = f"<!-- {comment} -->\n" if comment else ""
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f"{head}"
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{width}" height="{height}" viewBox="{view}">\n{body}</svg>\n'
    )


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>\n'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {attrs(**kw)}/>\n'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(**kw)}/>\n'


def rect(x, y, w, h, rx=0, **kw):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" '
            f'ry="{f(rx)}" {attrs(**kw)}/>\n')


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" {attrs(**kw)}/>\n'


def polyline(points, **kw):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polyline points="{pts}" {attrs(**kw)}/>\n'


def group(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    a = attrs(**kw)
    return f"<g{t}{' ' + a if a else ''}>\n{body}</g>\n"


def outlined(shapes, fill, width, ink=INK):
    """One silhouette with a single outline around several overlapping shapes: all outlines
    first (twice the width), then all fills, so inner seams disappear. shapes are element
    builders taking keyword attributes."""
    out = "".join(s(fill=ink, stroke=ink, stroke_width=f(2 * width), stroke_linejoin="round")
                  for s in shapes)
    out += "".join(s(fill=fill) for s in shapes)
    return out


# ----------------------------------------------------------------------------- suits
# Each suit is a list of element builders on a 100 x 100 box centred at (50, 50).

def _p(d):
    return lambda **kw: path(d, **kw)


def _c(cx, cy, r):
    return lambda **kw: circle(cx, cy, r, **kw)


SUITS = {
    "karo": [_p("M50,3 Q64,30 88,50 Q64,70 50,97 Q36,70 12,50 Q36,30 50,3 Z")],
    "herz": [_p("M50,92 C22,68 5,52 5,32 C5,16 17,6 30,6 C40,6 47,12 50,21 "
                "C53,12 60,6 70,6 C83,6 95,16 95,32 C95,52 78,68 50,92 Z")],
    "pik": [_p("M50,4 C78,28 95,44 95,60 C95,74 85,82 73,82 C64,82 57,78 53,71 "
               "C54,82 58,90 66,96 L34,96 C42,90 46,82 47,71 C43,78 36,82 27,82 "
               "C15,82 5,74 5,60 C5,44 22,28 50,4 Z")],
    "kreuz": [_c(50, 27, 21), _c(27, 60, 21), _c(73, 60, 21),
              _p("M44,50 L56,50 C56,75 60,87 68,96 L32,96 C40,87 44,75 44,50 Z")],
}
SUIT_COLOUR = {"karo": RED, "herz": RED, "pik": BLACK_SUIT, "kreuz": BLACK_SUIT}


def suit(name, cx, cy, size, fill=None, outline=None, width=0):
    """A suit symbol of the given height centred at (cx, cy)."""
    s = size / 100
    t = f"translate({f(cx - 50 * s)},{f(cy - 50 * s)}) scale({f(s)})"
    fill = fill or SUIT_COLOUR[name]
    if outline:
        body = outlined(SUITS[name], fill, width / s, outline)
    else:
        body = "".join(e(fill=fill) for e in SUITS[name])
    return group(body, t)


def letter_a(x, y, h, fill):
    """A capital A of height h with its top-left at (x, y), as a path (no fonts)."""
    s = h / 10
    d = ("M0,10 L3.7,0 L6.3,0 L10,10 L7.7,10 L6.9,7.6 L3.1,7.6 L2.3,10 Z "
         "M3.7,5.6 L6.3,5.6 L5,1.9 Z")
    return group(path(d, fill=fill, fill_rule="evenodd"),
                 f"translate({f(x)},{f(y)}) scale({f(s)})")


# ----------------------------------------------------------------------------- bird
# 57 x 80. The program draws the eyes over the picture at (17, 2), 25 x 16, so that
# rectangle holds nothing but the plain head colour. Only the wings move.
BIRD_W, BIRD_H = 57, 80
EYE_RECT = (17, 2, 25, 16)
BIRD_CX = 29.5  # under the middle of the eyes
WING_ANGLES = [-6, 38, 78, 38]  # rest, half up, up, half down


def wing(side, angle):
    """A wing hanging from its shoulder; angle raises it outward (degrees)."""
    px = BIRD_CX - 10 if side < 0 else BIRD_CX + 10
    py = 45
    d = ("M2.5,-3 C7,2 5.5,12 -1.5,18.5 C-4,17 -5,16 -6,13.5 C-4,13.5 -3.5,12.5 -3.5,12 "
         "C-6.5,11 -7.5,8 -7,5 C-6,1 -3,-3 2.5,-3 Z")
    feathers = ("M-3.5,12 C-1.5,10 0,8 0.5,5 M-6.5,8.5 C-4.5,7 -3,5 -2.5,2.5")
    mirror = "" if side < 0 else " scale(-1,1)"
    body = path(d, fill=AMBER, stroke=INK, stroke_width="1.4", stroke_linejoin="round")
    body += path(feathers, fill="none", stroke=AMBER_DARK, stroke_width="1",
                 stroke_linecap="round")
    return group(body, f"translate({f(px)},{py}){mirror} rotate({f(angle)}) scale(0.9)")


def foot(x):
    toes = (f"M{f(x)},72 L{f(x)},75.5 M{f(x)},75.5 L{f(x - 3)},78.5 "
            f"M{f(x)},75.5 L{f(x)},79 M{f(x)},75.5 L{f(x + 3)},78.5")
    return (path(toes, fill="none", stroke=INK, stroke_width="3.4", stroke_linecap="round",
                 stroke_linejoin="round")
            + path(toes, fill="none", stroke=BEAK, stroke_width="1.6", stroke_linecap="round",
                   stroke_linejoin="round"))


def bird(frame):
    angle = WING_ANGLES[frame]
    out = ""
    out += foot(BIRD_CX - 6) + foot(BIRD_CX + 6)
    # Head and body as one silhouette: a round head wide enough for the eyes, a plump body.
    head = lambda **kw: ellipse(BIRD_CX, 22.5, 23, 21.5, **kw)
    body = lambda **kw: ellipse(BIRD_CX, 53, 18.5, 20, **kw)
    tuft = lambda **kw: path(
        f"M{f(BIRD_CX - 18.5)},11 C{f(BIRD_CX - 22.5)},6 {f(BIRD_CX - 21.5)},2 {f(BIRD_CX - 17.5)},1.5 "
        f"C{f(BIRD_CX - 17)},4.5 {f(BIRD_CX - 15.5)},6 {f(BIRD_CX - 13.5)},7 Z", **kw)
    out += outlined([tuft, head, body], YELLOW, 0.8)
    # Soft shading on the lower side of the body, then the cream belly.
    out += path(f"M{f(BIRD_CX - 17)},58 C{f(BIRD_CX - 12)},73 {f(BIRD_CX + 12)},73 "
                f"{f(BIRD_CX + 17)},58 C{f(BIRD_CX + 14)},72.5 {f(BIRD_CX - 14)},72.5 "
                f"{f(BIRD_CX - 17)},58 Z", fill=YELLOW_DARK)
    out += ellipse(BIRD_CX, 56, 11.5, 13.5, fill=CREAM)
    out += path(f"M{f(BIRD_CX - 5)},52 q2.5,2 5,0 q2.5,2 5,0 M{f(BIRD_CX - 2.5)},57.5 q2.5,2 5,0",
                fill="none", stroke=YELLOW_DARK, stroke_width="1", stroke_linecap="round")
    # Face below the eye area: rosy cheeks and a small beak.
    out += ellipse(BIRD_CX - 15, 25, 3.6, 2.4, fill=CHEEK)
    out += ellipse(BIRD_CX + 15, 25, 3.6, 2.4, fill=CHEEK)
    out += path(f"M{f(BIRD_CX - 4.5)},20.5 C{f(BIRD_CX - 2)},19.3 {f(BIRD_CX + 2)},19.3 "
                f"{f(BIRD_CX + 4.5)},20.5 L{f(BIRD_CX)},27.5 Z",
                fill=BEAK, stroke=INK, stroke_width="1.2", stroke_linejoin="round")
    out += line(BIRD_CX - 3.2, 22.3, BIRD_CX + 3.2, 22.3, stroke=AMBER_DARK, stroke_width="0.8")
    out += wing(-1, angle) + wing(1, angle)
    x, y, w, h = EYE_RECT
    note = (f"bird frame {frame}: wings at {angle} degrees; eye area x {x}..{x + w}, "
            f"y {y}..{y + h} is left plain for the eyes the program draws")
    return svg(BIRD_W, BIRD_H, out, comment=note)


# ----------------------------------------------------------------------------- insects
# 50 x 50, head up, transparent. Everything stays within 24 px of the centre so that the
# picture is never cut when the 60 x 60 control turns it by 45 degrees.

def legs(joints, phase, colour, width):
    """Six legs from (hip, knee, foot) triples; alternate tripods swing by phase."""
    out = ""
    for i, (hip, knee, foot_) in enumerate(joints):
        side = -1 if hip[0] < 25 else 1
        pair = i // 2
        # Tripod gait: front-left, middle-right, hind-left move together.
        tripod = (pair + (0 if side < 0 else 1)) % 2
        swing = phase if tripod == 0 else -phase
        ky = knee[1] - swing * 0.6
        fy = foot_[1] - swing
        pts = [hip, (knee[0], ky), (foot_[0], fy)]
        out += polyline(pts, fill="none", stroke=colour, stroke_width=f(width),
                        stroke_linecap="round", stroke_linejoin="round")
    return out


def mirrored(left):
    both = []
    for hip, knee, foot_ in left:
        both.append((hip, knee, foot_))
        both.append(((50 - hip[0], hip[1]), (50 - knee[0], knee[1]), (50 - foot_[0], foot_[1])))
    return both


FLY_LEGS = mirrored([((22, 20), (15, 15), (13, 8)),
                     ((21.5, 23), (12, 23), (6, 26)),
                     ((22, 26), (15, 32), (11, 40))])


def fly(frame):
    phase = 2.2 if frame == 0 else -2.2
    out = legs(FLY_LEGS, phase, INK, 1.7)
    # Abdomen with stripes.
    out += ellipse(25, 33, 6.8, 10, fill="#4b5663", stroke=INK, stroke_width="1.2")
    out += path("M19.5,31 Q25,33 30.5,31 M19.2,35.5 Q25,37.5 30.8,35.5 M20.5,39.8 Q25,41.5 29.5,39.8",
                fill="none", stroke="#2d343c", stroke_width="1.3", stroke_linecap="round")
    # Wings: translucent, spread backwards in a V.
    for side in (-1, 1):
        t = f"translate({f(25 + side * 3)},24) rotate({f(side * 28)})"
        w = ellipse(0, 10, 5.2, 11.5, fill="#e4f1fb", fill_opacity="0.78", stroke="#6b7f8e",
                    stroke_width="1")
        w += path("M0,0 L0,19 M0,6 Q-2.5,11 -3,16 M0,6 Q2.5,11 3,16", fill="none",
                  stroke="#8aa0b0", stroke_width="0.7")
        out += group(w, t)
    # Thorax and head.
    out += ellipse(25, 21.5, 6.2, 5.5, fill="#39424c", stroke=INK, stroke_width="1.2")
    out += path("M22,19 L22,24 M25,18 L25,25 M28,19 L28,24", fill="none", stroke="#5b6773",
                stroke_width="0.9", stroke_linecap="round")
    out += ellipse(25, 13.5, 5.4, 4.6, fill="#39424c", stroke=INK, stroke_width="1.2")
    # Big friendly compound eyes with a glint.
    for side in (-1, 1):
        out += ellipse(25 + side * 3.9, 11.8, 3.6, 4, fill="#c83a2e", stroke=INK,
                       stroke_width="1")
        out += circle(25 + side * 3.9 - 1, 10.5, 1.1, fill=WHITE)
    out += path("M23.5,8.6 Q22.5,6.5 21,5.8 M26.5,8.6 Q27.5,6.5 29,5.8", fill="none",
                stroke=INK, stroke_width="1", stroke_linecap="round")
    return svg(50, 50, out, comment=f"fly, legs frame {frame + 1}, head up")


BEETLE_LEGS = mirrored([((20, 19), (13, 15), (11, 9)),
                        ((17.5, 26), (9, 25), (4.5, 28)),
                        ((19, 33), (12.5, 37.5), (11.5, 41.5))])


def beetle(frame):
    phase = 2.2 if frame == 0 else -2.2
    out = legs(BEETLE_LEGS, phase, INK, 1.9)
    # Antennae.
    out += path("M22.5,10 Q19.5,6.5 17.5,6 M27.5,10 Q30.5,6.5 32.5,6", fill="none", stroke=INK,
                stroke_width="1.2", stroke_linecap="round")
    out += circle(17.3, 6, 1.1, fill=INK) + circle(32.7, 6, 1.1, fill=INK)
    # Head with two white spots, pronotum with white patches.
    out += ellipse(25, 13, 5.5, 4.5, fill="#1f2226", stroke=INK, stroke_width="1")
    out += circle(22.8, 12, 1.2, fill=WHITE) + circle(27.2, 12, 1.2, fill=WHITE)
    out += path("M15.5,20.5 C15.5,15 20,14.5 25,14.5 C30,14.5 34.5,15 34.5,20.5 Z",
                fill="#1f2226", stroke=INK, stroke_width="1", stroke_linejoin="round")
    out += path("M16.8,19.5 C17,17 18.5,16.3 20.5,16.2 L20,19.5 Z", fill=WHITE)
    out += path("M33.2,19.5 C33,17 31.5,16.3 29.5,16.2 L30,19.5 Z", fill=WHITE)
    # Red wing cases, split down the middle, seven spots.
    out += path("M25,19 C16,19 12.5,25 12.5,31 C12.5,39 18,44.5 25,44.5 "
                "C32,44.5 37.5,39 37.5,31 C37.5,25 34,19 25,19 Z",
                fill="#e0302a", stroke=INK, stroke_width="1.3")
    out += line(25, 19.5, 25, 44, stroke=INK, stroke_width="1.1")
    out += path("M22,20 C24,21.8 26,21.8 28,20 L25,23.5 Z", fill="#1f2226")
    for dx, dy, r in ((5.5, 26.5, 2.5), (7.5, 34.5, 2.7), (4.5, 40, 1.9)):
        out += circle(25 - dx, dy, r, fill="#1f2226") + circle(25 + dx, dy, r, fill="#1f2226")
    # Shine.
    out += path("M16.5,27 C17,23.5 19,21.8 21.5,21.2", fill="none", stroke=WHITE,
                stroke_opacity="0.75", stroke_width="1.6", stroke_linecap="round")
    return svg(50, 50, out, comment=f"beetle (ladybird), legs frame {frame + 1}, head up")


# ----------------------------------------------------------------------------- board
# Slots and target pictures are 86 x 110; the game lays a 72 x 96 card at (7, 8).
# The well is centred on that card, so a 3.5 px rim shows around a card lying in it.
WELL = (3.5, 4.5, 79, 103)


def well(fill, fill_opacity, rim, rim_opacity, rim_width, dash=None):
    x, y, w, h = WELL
    out = rect(x, y, w, h, 7, fill=fill, fill_opacity=fill_opacity, stroke=rim,
               stroke_opacity=rim_opacity, stroke_width=f(rim_width), stroke_dasharray=dash)
    return out


def slot_normal():
    out = well("#0b2233", "0.16", WHITE, "0.8", 1.5)
    # Where a card lies: a faint dashed outline.
    out += rect(9, 10, 68, 92, 5, fill="none", stroke=WHITE, stroke_opacity="0.35",
                stroke_width="1", stroke_dasharray="4,3")
    return svg(86, 110, out, comment="slot: normal")


def slot_highlight(rim, glow, comment, marks=False):
    x, y, w, h = WELL
    out = rect(x - 1.5, y - 1.5, w + 3, h + 3, 8.5, fill="none", stroke=glow,
               stroke_opacity="0.55", stroke_width="3")
    out += well(glow, "0.3", rim, "1", 3.2)
    out += rect(x - 3, y - 3, w + 6, h + 6, 9.5, fill="none", stroke=INK, stroke_opacity="0.55",
                stroke_width="1")
    if marks:
        # A lone King that cannot move: short bars across the rim, like a closed gate.
        bar = dict(stroke=INK, stroke_width="1.4", stroke_linecap="round")
        for i in range(9):
            yy = y + 10 + i * 10.4
            out += line(x - 2.5, yy, x + 2.5, yy + 3, **bar)
            out += line(x + w - 2.5, yy, x + w + 2.5, yy + 3, **bar)
        for i in range(7):
            xx = x + 9 + i * 10.2
            out += line(xx, y - 2.5, xx + 3, y + 2.5, **bar)
            out += line(xx, y + h - 2.5, xx + 3, y + h + 2.5, **bar)
    return svg(86, 110, out, comment=comment)


TARGETS = [("karo", "Karo"), ("herz", "Herz"), ("pik", "Pik"), ("kreuz", "Kreuz")]


def target(name, label):
    out = well("#0b2233", "0.16", WHITE, "0.8", 1.5)
    # A pale card where the Ace of this suit will lie.
    out += rect(7.5, 8.5, 71, 95, 5, fill=WHITE, fill_opacity="0.62", stroke=WHITE,
                stroke_width="1.2", stroke_dasharray="5,3")
    pale = "#e88a86" if SUIT_COLOUR[name] == RED else "#7d868f"
    out += suit(name, 43, 56, 44, fill=pale)
    out += letter_a(11.5, 13, 11, pale)
    out += suit(name, 17, 31, 9, fill=pale)
    out += group(letter_a(0, 0, 11, pale) + suit(name, 5.5, 18, 9, fill=pale),
                 "translate(74.5,99) rotate(180)")
    return svg(86, 110, out, comment=f"target pile: {label}, built from the Ace up")


def mini_card(cx, cy, angle, suit_name, grey=False):
    """A small card 22 x 31 turned by angle around its centre."""
    frame = "#6a6f74" if grey else CARD_FRAME
    body = rect(-11, -15.5, 22, 31, 3, fill="#f2f3f4" if grey else WHITE, stroke=frame,
                stroke_width="1.3")
    colour = "#b7bcc0" if grey else SUIT_COLOUR[suit_name]
    body += suit(suit_name, 0, 1, 15, fill=colour)
    body += suit(suit_name, -6.3, -10, 5, fill=colour)
    return group(body, f"translate({f(cx)},{f(cy)}) rotate({f(angle)})")


def fan(grey=False):
    return (mini_card(30, 41, -18, "pik", grey) + mini_card(39, 38, 0, "herz", grey)
            + mini_card(48, 41, 18, "karo", grey))


def arc_arrow(cx, cy, r, start, end, colour):
    """A thick circular arrow from start to end (degrees, clockwise), head at the end."""
    a0, a1 = math.radians(start), math.radians(end)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end - start) % 360 > 180 else 0
    d = f"M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 {large} 1 {f(x1)},{f(y1)}"
    out = path(d, fill="none", stroke=INK, stroke_width="6.4", stroke_linecap="round")
    out += path(d, fill="none", stroke=colour, stroke_width="4", stroke_linecap="round")
    # Arrow head: a triangle pointing along the tangent at the end.
    tx, ty = -math.sin(a1), math.cos(a1)      # clockwise tangent
    nx, ny = math.cos(a1), math.sin(a1)       # outward normal
    tip = (x1 + tx * 6.5, y1 + ty * 6.5)
    b1 = (x1 + nx * 6, y1 + ny * 6)
    b2 = (x1 - nx * 6, y1 - ny * 6)
    out += path(f"M{f(tip[0])},{f(tip[1])} L{f(b1[0])},{f(b1[1])} L{f(b2[0])},{f(b2[1])} Z",
                fill=colour, stroke=INK, stroke_width="1.3", stroke_linejoin="round")
    return out


def reshuffle():
    out = arc_arrow(39, 38, 31, 200, 318, GREEN_LIGHT)
    out += arc_arrow(39, 38, 31, 20, 138, GREEN_LIGHT)
    out += fan()
    return svg(78, 76, out, comment="reshuffle: click to deal the cards on the board anew")


def reshuffle_stop():
    out = fan(grey=True)
    # Prohibition sign over the cards.
    out += circle(39.5, 38, 27, fill="none", stroke=INK, stroke_width="9", stroke_opacity="0.9")
    out += circle(39.5, 38, 27, fill="none", stroke=STOP_RED, stroke_width="6")
    d = 27 * math.cos(math.radians(45))
    out += line(39.5 - d, 38 - d, 39.5 + d, 38 + d, stroke=INK, stroke_width="9",
                stroke_opacity="0.9")
    out += line(39.5 - d + 0.8, 38 - d + 0.8, 39.5 + d - 0.8, 38 + d - 0.8, stroke=STOP_RED,
                stroke_width="6")
    return svg(79, 76, out, comment="reshuffle used up")


# ----------------------------------------------------------------------------- header icons
# 25 x 25 image-list pictures (the undo picture is 16 x 16). Drawn on a 25 px grid.

def speaker(grey=False):
    body = INK if not grey else "#5d6266"
    fill = "#eef1f3" if not grey else "#c7ccd0"
    return path("M3.5,9.5 L7.5,9.5 L12.5,5 L12.5,20 L7.5,15.5 L3.5,15.5 Z",
                fill=fill, stroke=body, stroke_width="1.5", stroke_linejoin="round")


def haloed(d, colour, width):
    """A stroke with a thin white halo, legible on light and dark skins alike."""
    return (path(d, fill="none", stroke=WHITE, stroke_width=f(width + 1.6),
                 stroke_linecap="round")
            + path(d, fill="none", stroke=colour, stroke_width=f(width), stroke_linecap="round"))


def icon_sound():
    out = speaker()
    for r in (4, 7.5):
        out += haloed(f"M{f(13 + r * 0.55)},{f(12.5 - r * 0.84)} A{f(r)},{f(r)} 0 0 1 "
                      f"{f(13 + r * 0.55)},{f(12.5 + r * 0.84)}", GREEN, 1.9)
    return svg(25, 25, out, comment="sound on")


def cross(cx, cy, r, colour=STOP_RED):
    d = f"M{f(cx - r)},{f(cy - r)} L{f(cx + r)},{f(cy + r)} M{f(cx + r)},{f(cy - r)} L{f(cx - r)},{f(cy + r)}"
    return (path(d, stroke=WHITE, stroke_width="4.2", stroke_linecap="round", fill="none")
            + path(d, stroke=colour, stroke_width="2.4", stroke_linecap="round", fill="none"))


def icon_sound_off():
    return svg(25, 25, speaker(grey=True) + cross(18.5, 12.5, 3.5), comment="sound off")


def bird_badge():
    """The bird's face in a blue circle: the hint switch."""
    out = circle(12.5, 12.5, 11.5, fill=BLUE, stroke=INK, stroke_width="1")
    out += circle(12.5, 12.5, 10, fill="none", stroke=WHITE, stroke_width="1", stroke_opacity="0.7")
    out += outlined([lambda **kw: ellipse(12.5, 14.5, 8, 7.5, **kw),
                     lambda **kw: path("M6.5,10 C5,7 6,5.5 7.5,5.5 C8,7 9,7.5 10,8 Z", **kw)],
                    YELLOW, 0.5)
    for side in (-1, 1):
        out += ellipse(12.5 + side * 2.6, 12, 2.3, 2.9, fill=WHITE, stroke="#808080",
                       stroke_width="0.5")
        out += circle(12.5 + side * 2.6 + 0.6, 12.6, 1, fill="#2971ab")
    out += path("M10.8,15.6 L14.2,15.6 L12.5,18.6 Z", fill=BEAK, stroke=INK, stroke_width="0.6",
                stroke_linejoin="round")
    out += ellipse(7.5, 16.3, 1.4, 0.9, fill=CHEEK) + ellipse(17.5, 16.3, 1.4, 0.9, fill=CHEEK)
    return svg(25, 25, out, comment="hint bird switch")


def fly_icon():
    """The fly, simplified for 25 px: fewer, thicker strokes."""
    out = ""
    for side in (-1, 1):
        for hip, knee, foot_ in (((11.5, 10.5), (8, 8), (6.5, 4.5)),
                                 ((11, 12.5), (6.5, 12.5), (4, 14.5)),
                                 ((11.5, 14), (8, 17.5), (6, 21.5))):
            pts = [hip, knee, foot_]
            if side > 0:
                pts = [(25 - x, y) for x, y in pts]
            out += polyline(pts, fill="none", stroke=INK, stroke_width="1.2",
                            stroke_linecap="round", stroke_linejoin="round")
    out += ellipse(12.5, 17, 3.6, 5.2, fill="#4b5663", stroke=INK, stroke_width="0.9")
    for side in (-1, 1):
        out += group(ellipse(0, 5, 3, 6, fill="#e4f1fb", fill_opacity="0.85", stroke="#6b7f8e",
                             stroke_width="0.8"),
                     f"translate({f(12.5 + side * 1.5)},12) rotate({f(side * 30)})")
    out += ellipse(12.5, 11, 3.3, 3, fill="#39424c", stroke=INK, stroke_width="0.9")
    out += ellipse(12.5, 7, 2.9, 2.5, fill="#39424c", stroke=INK, stroke_width="0.9")
    for side in (-1, 1):
        out += ellipse(12.5 + side * 2, 6.2, 1.9, 2.1, fill="#c83a2e", stroke=INK,
                       stroke_width="0.6")
        out += circle(12.5 + side * 2 - 0.5, 5.6, 0.55, fill=WHITE)
    return svg(25, 25, out, comment="insect switch")


def globe(grey=False):
    sea = "#9fb0bd" if grey else "#4a90d9"
    land = "#c9d1d7" if grey else GREEN_LIGHT
    out = circle(12.5, 12.5, 10, fill=sea, stroke=INK, stroke_width="1.2")
    # Two simple continents.
    out += path("M6.5,7.5 C8.5,5.5 11.5,5.5 12,7.5 C12.5,9.5 10,10 10.5,12 C11,14 9,16 7.5,14.5 "
                "C6,13 4.5,10 6.5,7.5 Z", fill=land)
    out += path("M14.5,12.5 C16.5,11.5 19.5,12 20,14.5 C20.5,17 17.5,20 15.5,19 "
                "C14,18 15.5,16 14.5,15 C13.5,14 13,13.2 14.5,12.5 Z", fill=land)
    out += path("M12.5,2.5 C7.5,6 7.5,19 12.5,22.5 M12.5,2.5 C17.5,6 17.5,19 12.5,22.5 "
                "M2.5,12.5 L22.5,12.5 M4.2,7.5 L20.8,7.5 M4.2,17.5 L20.8,17.5",
                fill="none", stroke=WHITE, stroke_opacity="0.6", stroke_width="0.8")
    out += circle(12.5, 12.5, 10, fill="none", stroke=INK, stroke_width="1.2")
    return out


def icon_internet():
    return svg(25, 25, globe(), comment="internet: connected, up to date")


def icon_internet_go():
    out = globe()
    out += circle(18.5, 18.5, 6, fill=GREEN, stroke=WHITE, stroke_width="1.2")
    out += path("M18.5,14.8 L18.5,21.5 M15.8,18.8 L18.5,21.6 L21.2,18.8", fill="none",
                stroke=WHITE, stroke_width="1.7", stroke_linecap="round", stroke_linejoin="round")
    return svg(25, 25, out, comment="internet: a newer version is ready")


def icon_no_internet():
    out = globe(grey=True)
    out += path("M5.5,5.5 L19.5,19.5", stroke=WHITE, stroke_width="4.4", stroke_linecap="round",
                fill="none")
    out += path("M5.5,5.5 L19.5,19.5", stroke=STOP_RED, stroke_width="2.4",
                stroke_linecap="round", fill="none")
    return svg(25, 25, out, comment="internet: not connected")


def head(grey=False):
    colour = "#8e959b" if grey else BLUE
    # A head in profile facing right, mouth open.
    d = ("M4,22.5 C4,19 5,17.5 6,16 C4,13.5 3.5,10.5 4.5,8 C6,4 9.5,2.5 12.5,3 "
         "C15.5,3.5 17,6 17,8.5 L17.5,10.5 L19,13.2 L17.3,13.8 L17.4,15 L16.5,15.6 "
         "L17,16.8 C16.5,18.5 14.5,18.8 12.5,18.5 L12.5,22.5 Z")
    return path(d, fill=colour, stroke=INK, stroke_width="1.1", stroke_linejoin="round")


def icon_voice():
    out = head()
    for r in (2.8, 5.3):
        out += haloed(f"M{f(17.8 + r * 0.5)},{f(13.5 - r * 0.87)} A{f(r)},{f(r)} 0 0 1 "
                      f"{f(17.8 + r * 0.5)},{f(13.5 + r * 0.87)}", GREEN, 1.7)
    return svg(25, 25, out, comment="spoken card names on")


def icon_voice_off():
    return svg(25, 25, head(grey=True) + cross(20, 14, 3), comment="spoken card names off")


def icon_undo():
    # A curved arrow that comes up from the right and turns back to the left.
    d = "M13,14 C13.5,9 11,6 6,6"
    out = path(d, fill="none", stroke=INK, stroke_width="4.4", stroke_linecap="round")
    out += path(d, fill="none", stroke=BLUE_LIGHT, stroke_width="2.4", stroke_linecap="round")
    out += path("M1,6 L6.8,1.3 L6.8,10.7 Z", fill=BLUE_LIGHT, stroke=INK, stroke_width="1",
                stroke_linejoin="round")
    return svg(16, 16, out, comment="undo one move")


# ----------------------------------------------------------------------------- cursors
# 32 x 32 frames, cycled by the program. Hotspots are listed in CURSOR_INFO.
CURSOR_INFO = {
    "normal": {"hotspot": (3, 2), "ms": 400},
    "hover": {"hotspot": (11, 5), "ms": 150},
    "busy": {"hotspot": (16, 16), "ms": 100},
}

SUIT_ORDER = ["karo", "herz", "pik", "kreuz"]


def cursor_normal(frame):
    d = "M3,2 L3,24 L8.5,19 L12,27.5 L16,25.8 L12.5,17.5 L20,17.5 Z"
    out = path(d, fill=WHITE, stroke=WHITE, stroke_width="3", stroke_linejoin="round")
    out += path(d, fill="#1f2a44", stroke="#1f2a44", stroke_width="1", stroke_linejoin="round")
    # A small suit inside the arrow, changing with every frame.
    out += suit(SUIT_ORDER[frame], 8, 14.2, 6.5, fill=WHITE)
    return svg(32, 32, out, comment=f"normal cursor, frame {frame}; hotspot 3,2")


def cursor_hover(frame):
    # A hand with the index finger pointing up; the fingertip is the hotspot.
    d = ("M9,3 C9,1.6 10,1 11,1 C12,1 13,1.6 13,3 L13,11.5 "
         "C13.4,10.5 14.2,10.2 15,10.2 C16.2,10.2 16.8,11 16.8,12 L16.8,12.8 "
         "C17.2,11.9 18,11.6 18.8,11.6 C20,11.6 20.6,12.5 20.6,13.4 L20.6,14 "
         "C21,13.3 21.7,13 22.4,13 C23.5,13 24.2,13.8 24.2,15 L24.2,21 "
         "C24.2,26 21.5,29.5 16.5,29.5 L14.5,29.5 C11,29.5 9.5,28 7.8,25.5 L4,19.8 "
         "C3.3,18.7 3.5,17.5 4.5,16.9 C5.5,16.3 6.6,16.6 7.3,17.5 L9,19.6 Z")
    hand = path(d, fill=WHITE, stroke=WHITE, stroke_width="2.6", stroke_linejoin="round")
    hand += path(d, fill="#fff7e8", stroke="#1f2a44", stroke_width="1.3",
                 stroke_linejoin="round")
    hand += path("M13,12 L13,17 M16.8,12.8 L16.8,17 M20.6,14 L20.6,17.5", fill="none",
                 stroke="#1f2a44", stroke_width="1", stroke_linecap="round")
    out = group(hand, "translate(1.3,4.1) scale(0.88)")
    # A tap ripple above the fingertip, growing and fading.
    tx, ty = CURSOR_INFO["hover"]["hotspot"]
    if frame > 0:
        r = [0, 2.6, 4.0, 5.2][frame]
        op = ["0", "1", "0.8", "0.5"][frame]
        for a0, a1 in ((195, 245), (295, 345)):
            x0, y0 = tx + r * math.cos(math.radians(a0)), ty + 0.5 + r * math.sin(math.radians(a0))
            x1, y1 = tx + r * math.cos(math.radians(a1)), ty + 0.5 + r * math.sin(math.radians(a1))
            out += path(f"M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 0 1 {f(x1)},{f(y1)}", fill="none",
                        stroke=AMBER, stroke_opacity=op, stroke_width="1.6",
                        stroke_linecap="round")
    return svg(32, 32, out, comment=f"hover cursor, frame {frame}; hotspot {tx},{ty}")


def cursor_busy(frame):
    out = circle(16, 16, 14, fill=WHITE, stroke="#1f2a44", stroke_width="1.6")
    out += circle(16, 16, 11.8, fill="none", stroke=GREY_LIGHT, stroke_width="1")
    # The four suits circle around the middle, one eighth of a turn per frame.
    for i, name in enumerate(SUIT_ORDER):
        a = math.radians(-90 + i * 90 + frame * 45)
        out += suit(name, 16 + 7.6 * math.cos(a), 16 + 7.6 * math.sin(a), 7.5)
    out += circle(16, 16, 1.6, fill="#1f2a44")
    return svg(32, 32, out, comment=f"busy cursor, frame {frame}; hotspot 16,16")


# ----------------------------------------------------------------------------- output

def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as fh:
        fh.write(text)


def qrc(folder, prefix, names):
    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', f'  <qresource prefix="{prefix}">']
    lines += [f"    <file>{n}</file>" for n in sorted(names)]
    lines += ["  </qresource>", "</RCC>", ""]
    write(folder, os.path.basename(folder) + ".qrc", "\n".join(lines))


def main():
    art = {}
    for i in range(4):
        art[f"bird_{i}.svg"] = bird(i)
    for i in range(2):
        art[f"fliege_{i + 1}.svg"] = fly(i)
        art[f"kaefer_{i + 1}.svg"] = beetle(i)
    art["b_unten.svg"] = slot_normal()
    art["b_nova.svg"] = slot_highlight(GOLD, "#fff3a0", "slot: highlighted")
    art["b_nova_1.svg"] = slot_highlight(CORAL, "#ffc2a8",
                                         "slot: highlighted, a lone King that cannot move", True)
    for i, (name, label) in enumerate(TARGETS, start=1):
        art[f"back_{i}.svg"] = target(name, label)
    art["bild_go.svg"] = reshuffle()
    art["bild_stop.svg"] = reshuffle_stop()
    art["btn_sound.svg"] = icon_sound()
    art["sound_off.svg"] = icon_sound_off()
    art["Pemu_Vogel_Kreis_MAC_64x64.svg"] = bird_badge()
    art["fliege_1_25x25.svg"] = fly_icon()
    art["btn_internet_64x64.svg"] = icon_internet()
    art["btn_internet_Go_64x64.svg"] = icon_internet_go()
    art["btn_undo.svg"] = icon_undo()
    art["btn_voice.svg"] = icon_voice()
    art["btn_voice_off.svg"] = icon_voice_off()
    art["btn_noInternet.svg"] = icon_no_internet()

    cursors = {}
    for i in range(4):
        cursors[f"normal_{i}.svg"] = cursor_normal(i)
        cursors[f"hover_{i}.svg"] = cursor_hover(i)
    for i in range(8):
        cursors[f"busy_{i}.svg"] = cursor_busy(i)

    os.makedirs(ART, exist_ok=True)
    os.makedirs(CURSORS, exist_ok=True)
    for name, text in art.items():
        write(ART, name, text)
    for name, text in cursors.items():
        write(CURSORS, name, text)
    qrc(ART, "/art", art.keys())
    qrc(CURSORS, "/cursors", cursors.keys())
    print(f"{len(art)} pictures in {ART}, {len(cursors)} cursor frames in {CURSORS}")


if __name__ == "__main__":
    main()
