#!/usr/bin/python3
"""Builds the card pictures in resources/cards/ and their resource file.

Run by hand (python3 tools/cards/make_cards.py); the output is committed. Needs the Debian
packages fonts-dejavu-core and fonts-dejavu-extra (index glyphs, converted to paths) and
gnome-cards-data (court figures and the jester of its "rheinland" deck).

The cards are shown at 72 x 96 pixels, so everything a player must read is drawn large:
rank and suit sit side by side in the top-left corner (and turned round in the bottom-right
one), which keeps them readable in a fanned pile where only a 20-pixel strip of a card
shows. Only plain SVG Tiny features are used (paths, rects, groups, transforms, internal
<use>), which QtSvg renders faithfully.
"""
import gzip
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ttf  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "cards"))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
DECK = "/usr/share/aisleriot/cards/rheinland.svgz"
SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"

W, H = 71, 96
SUITS = ["club", "diamond", "heart", "spade"]  # Kreuz, Karo, Herz, Pik
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "B", "D", "K"]
RED = "#d0142c"
BLACK = "#161616"
BORDER = "#2e2e2e"
PAPER = "#ffffff"


def ink(suit):
    return RED if suit in ("diamond", "heart") else BLACK


# Suit symbols, each in a 100 x 100 box centred on (50, 50).
PIP = {
    "diamond": "M50,0 C60,18 74,35 92,50 C74,65 60,82 50,100 C40,82 26,65 8,50 "
               "C26,35 40,18 50,0 Z",
    "heart": "M50,98 C38,80 0,60 0,30 C0,12 12,2 27,2 C38,2 46,9 50,20 "
             "C54,9 62,2 73,2 C88,2 100,12 100,30 C100,60 62,80 50,98 Z",
    "spade": "M50,0 C62,20 100,40 100,64 C100,78 90,86 78,86 C68,86 60,80 56,72 "
             "C56,84 60,93 70,100 L30,100 C40,93 44,84 44,72 C40,80 32,86 22,86 "
             "C10,86 0,78 0,64 C0,40 38,20 50,0 Z",
    "club": "M50,2 C63,2 73,12 73,25 C73,33 69,40 63,44 C67,42 71,41 75,41 "
            "C88,41 98,51 98,64 C98,77 88,87 75,87 C66,87 59,82 55,75 "
            "C56,86 60,94 69,100 L31,100 C40,94 44,86 45,75 C41,82 34,87 25,87 "
            "C12,87 2,77 2,64 C2,51 12,41 25,41 C29,41 33,42 37,44 "
            "C31,40 27,33 27,25 C27,12 37,2 50,2 Z",
}


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pip(suit, cx, cy, size, turned=False):
    """A suit symbol `size` units wide centred on (cx, cy), optionally turned upside down."""
    s = size / 100.0
    rot = " rotate(180)" if turned else ""
    return (f'<path fill="{ink(suit)}" transform="translate({fmt(cx)},{fmt(cy)}){rot} '
            f'scale({fmt(s)}) translate(-50,-50)" d="{PIP[suit]}"/>')


# ---- corner index ------------------------------------------------------------------------

FONT_DATA = ttf.Font(FONT)
CAP = 12.0        # height of the rank's capitals and figures
IX, IY = 3.6, 3.6  # top-left corner of the rank's ink
IPIP = 10.0       # width of the suit symbol beside the rank


def rank_path(rank):
    if rank == "10":
        return ttf.text_path(FONT_DATA, rank, IX, IY + CAP, CAP, squeeze=0.78, gap=0.6)
    return ttf.text_path(FONT_DATA, rank, IX, IY + CAP, CAP)


def index_group(rank, suit):
    """The corner index: rank and suit side by side; returns (svg, right edge, bottom)."""
    d, width = rank_path(rank)
    px = IX + width + 1.3 + IPIP / 2
    py = IY + CAP / 2
    body = f'<path fill="{ink(suit)}" d="{d}"/>' + pip(suit, px, py, IPIP)
    return body, px + IPIP / 2, IY + CAP


def indices(rank, suit):
    body, right, bottom = index_group(rank, suit)
    return (body + f'<g transform="rotate(180,{fmt(W / 2)},{fmt(H / 2)})">{body}</g>',
            right, bottom)


# ---- card frame --------------------------------------------------------------------------

def outline():
    return (f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" rx="3" ry="3" '
            f'fill="none" stroke="{BORDER}" stroke-width="1"/>')


def paper(fill=PAPER):
    return f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" rx="3" ry="3" fill="{fill}"/>'


def svg(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="{SVG_NS}" xmlns:xlink="{XLINK_NS}" version="1.2" '
            f'baseProfile="tiny" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f'{body}\n</svg>\n')


# ---- number cards ------------------------------------------------------------------------

COL_L, COL_C, COL_R = 18.5, 35.5, 52.5
TOP, BOTTOM = 26.0, 70.0
MID = (TOP + BOTTOM) / 2
ROW4 = [TOP + i * (BOTTOM - TOP) / 3 for i in range(4)]


def layout(rank):
    """Pip centres of a number card, rank 2..10."""
    l, c, r = COL_L, COL_C, COL_R
    if rank == 2:
        return [(c, TOP), (c, BOTTOM)]
    if rank == 3:
        return [(c, TOP), (c, MID), (c, BOTTOM)]
    corners = [(l, TOP), (r, TOP), (l, BOTTOM), (r, BOTTOM)]
    if rank == 4:
        return corners
    if rank == 5:
        return corners + [(c, MID)]
    sides = corners + [(l, MID), (r, MID)]
    upper = (c, (TOP + MID) / 2)
    lower = (c, (MID + BOTTOM) / 2)
    if rank == 6:
        return sides
    if rank == 7:
        return sides + [upper]
    if rank == 8:
        return sides + [upper, lower]
    four = [(x, y) for x in (l, r) for y in ROW4]
    if rank == 9:
        return four + [(c, MID)]
    return four + [(c, (ROW4[0] + ROW4[1]) / 2), (c, (ROW4[2] + ROW4[3]) / 2)]


def number_card(rank, suit):
    size = 12.5 if rank >= 9 else 14.0
    parts = [paper()]
    for x, y in layout(rank):
        parts.append(pip(suit, x, y, size, turned=y > MID + 0.01))
    body, _, _ = indices(str(rank), suit)
    parts += [body, outline()]
    return svg("\n".join(parts))


def ace(suit):
    parts = [paper(), pip(suit, W / 2, H / 2, 36)]
    body, _, _ = indices("A", suit)
    parts += [body, outline()]
    return svg("\n".join(parts))


# ---- the deck the court figures come from ------------------------------------------------

def load_deck():
    ET.register_namespace("", SVG_NS)
    ET.register_namespace("xlink", XLINK_NS)
    with gzip.open(DECK, "rb") as f:
        root = ET.fromstring(f.read())
    return root, {e.get("id"): e for e in root.iter() if e.get("id")}


def strip(elem):
    """Serialises an element without ids, so copies never clash."""
    elem = ET.fromstring(ET.tostring(elem))
    for e in elem.iter():
        e.attrib.pop("id", None)
        style = e.get("style")
        if style is not None:
            # QtSvg ignores paint-order; drop it so the files say what they show.
            style = ";".join(p for p in style.split(";") if p and not p.startswith("paint-order"))
            if style:
                e.set("style", style)
            else:
                del e.attrib["style"]
    text = ET.tostring(elem, encoding="unicode")
    text = re.sub(r'\s+xmlns(:\w+)?="[^"]*"', "", text)
    return text


COURTS = ["jack", "queen", "king"]
# The deck lays its cards out on a grid of 120 x 180 cells; a court figure is 104 x 164
# starting 8 units inside its cell.
CELL_W, CELL_H, FIG_X, FIG_Y, FIG_W, FIG_H = 120, 180, 8, 8, 104, 164


def figure_half(ids, suit, court):
    card = ids[f"{suit}_{court}"]
    for child in card:
        cid = child.get("id", "")
        if child.tag == f"{{{SVG_NS}}}g" and "court" in cid and "frame" not in cid:
            return child, card.get("transform", "")
    raise KeyError(f"no court figure in {suit}_{court}")


FRAME = (7.0, 4.5, 57.0, 87.0)  # x, y, width, height of the court picture on our card


def court_card(ids, rank, suit):
    court = COURTS[rank - 11]
    half, card_tf = figure_half(ids, suit, court)
    cell_x = CELL_W * (10 + COURTS.index(court))
    cell_y = CELL_H * SUITS.index(suit)
    fx, fy, fw, fh = FRAME
    sx, sy = fw / FIG_W, fh / FIG_H
    place = (f"translate({fmt(fx)},{fmt(fy)}) scale({sx:.5f},{sy:.5f}) "
             f"translate({-(cell_x + FIG_X)},{-(cell_y + FIG_Y)}) {card_tf}")
    body, right, bottom = indices(RANKS[rank - 1], suit)
    tab_r, tab_b = right + 1.8, bottom + 2.2
    parts = [paper(),
             f'<g id="figure" transform="{place}">{strip(half)}</g>',
             f'<use xlink:href="#figure" transform="rotate(180,{fmt(W / 2)},{fmt(H / 2)})"/>']
    # White tabs for the indices, cut out of the picture's top-left and bottom-right corners.
    x0, y0, x1, y1 = fx, fy, fx + fw, fy + fh
    tab = (f'<path fill="{PAPER}" d="M1,1 H{fmt(tab_r)} V{fmt(tab_b)} H1 Z"/>')
    parts.append(tab)
    parts.append(f'<g transform="rotate(180,{fmt(W / 2)},{fmt(H / 2)})">{tab}</g>')
    bx0, by0 = W - tab_r, H - tab_b  # the bottom-right tab's inner corner
    frame = (f"M{fmt(tab_r)},{fmt(y0)} H{fmt(x1)} V{fmt(by0)} H{fmt(bx0)} V{fmt(y1)} "
             f"H{fmt(x0)} V{fmt(tab_b)} H{fmt(tab_r)} Z")
    parts.append(f'<path fill="none" stroke="{ink(suit)}" stroke-width="0.7" '
                 f'stroke-linejoin="miter" d="{frame}"/>')
    parts += [body, outline()]
    return svg("\n".join(parts))


# ---- jokers, blank card, backs -----------------------------------------------------------

def joker(ids, colour):
    lines = ids["path827-36"]
    hat = ids["path12491"]
    # The jester spans x 131..229, y 744..869 in the deck; fit it under the word.
    s = 0.50
    place = f"translate({fmt(W / 2)},{fmt(58)}) scale({s}) translate(-180,-806)"
    art = (f'<g transform="{place}">'
           f'<path fill="{BLACK if colour == BLACK else "#2a2422"}" d="{lines.get("d")}"/>'
           f'<path fill="{colour}" d="{hat.get("d")}"/></g>')
    word = []
    y = IY
    for ch in "JOKER":
        d, w = ttf.text_path(FONT_DATA, ch, 0, 0, 7.0)
        word.append((d, w))
    body = []
    for ch_d, ch_w in word:
        # letters stacked down the left edge, centred on a column
        cx = 7.0
        body.append(f'<path fill="{colour}" transform="translate({fmt(cx - ch_w / 2)},'
                    f'{fmt(y + 7.0)})" d="{ch_d}"/>')
        y += 8.6
    col = "".join(body)
    parts = [paper(), art, col,
             f'<g transform="rotate(180,{fmt(W / 2)},{fmt(H / 2)})">{col}</g>', outline()]
    return svg("\n".join(parts))


def blank():
    return svg(paper() + "\n" + f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" '
               f'rx="3" ry="3" fill="none" stroke="#000000" stroke-width="1"/>')


def back_lattice(base, light, dark):
    """Blue back: a lattice of small diamonds inside a white border."""
    parts = [paper(), f'<rect x="3.5" y="3.5" width="{W - 7}" height="{H - 7}" rx="1.5" '
                      f'fill="{base}"/>']
    dots = []
    step_x, step_y = 6.0, 8.0
    x0, y0, x1, y1 = 5.0, 5.0, W - 5.0, H - 5.0
    j = 0
    y = y0 + step_y / 2
    while y <= y1 - step_y / 2 + 0.01:
        x = x0 + (step_x / 2 if j % 2 else step_x) - step_x / 2 + 1.5
        while x <= x1 - 1.5 + 0.01:
            dots.append(f"M{fmt(x)},{fmt(y - 3.2)} L{fmt(x + 2.4)},{fmt(y)} "
                        f"L{fmt(x)},{fmt(y + 3.2)} L{fmt(x - 2.4)},{fmt(y)} Z")
            x += step_x
        y += step_y / 2
        j += 1
    parts.append(f'<path fill="{light}" d="{" ".join(dots)}"/>')
    parts.append(f'<rect x="5.5" y="5.5" width="{W - 11}" height="{H - 11}" rx="1" '
                 f'fill="none" stroke="{dark}" stroke-width="1"/>')
    parts.append(outline())
    return svg("\n".join(parts))


def back_rings(base, light):
    """Red back: concentric rounded frames around a central medallion."""
    parts = [paper(), f'<rect x="3.5" y="3.5" width="{W - 7}" height="{H - 7}" rx="1.5" '
                      f'fill="{base}"/>']
    for i, inset in enumerate([6.0, 9.0, 12.0]):
        parts.append(f'<rect x="{fmt(inset)}" y="{fmt(inset)}" width="{fmt(W - 2 * inset)}" '
                     f'height="{fmt(H - 2 * inset)}" rx="2" fill="none" stroke="{light}" '
                     f'stroke-width="{0.8 if i else 1.2}"/>')
    parts.append(pip("heart", W / 2, H / 2, 20).replace(f'fill="{RED}"', f'fill="{light}"'))
    parts.append(outline())
    return svg("\n".join(parts))


# ---- output ------------------------------------------------------------------------------

def write(name, data):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    _, ids = load_deck()
    write("F0.svg", joker(ids, BLACK))
    for n in range(1, 53):
        suit = SUITS[(n - 1) // 13]
        rank = (n - 1) % 13 + 1
        if rank == 1:
            data = ace(suit)
        elif rank <= 10:
            data = number_card(rank, suit)
        else:
            data = court_card(ids, rank, suit)
        write(f"F{n}.svg", data)
    write("F53.svg", joker(ids, RED))
    write("T0.svg", blank())
    write("B0.svg", back_lattice("#1d3f8f", "#4f79d0", "#0f2a66"))
    write("B1.svg", back_rings("#a3172a", "#f0c0c6"))
    names = [f"F{i}.svg" for i in range(54)] + ["T0.svg", "B0.svg", "B1.svg"]
    qrc = ["<!DOCTYPE RCC>", "<RCC version=\"1.0\">", '  <qresource prefix="/cards">']
    qrc += [f"    <file>{n}</file>" for n in names]
    qrc += ["  </qresource>", "</RCC>", ""]
    write("cards.qrc", "\n".join(qrc))


if __name__ == "__main__":
    main()
