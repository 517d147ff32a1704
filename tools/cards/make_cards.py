#!/usr/bin/python3
"""Builds the card pictures in resources/cards/ (first, simple version)."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "cards")
W, H = 71, 96
SUITS = ["club", "diamond", "heart", "spade"]
RED = {"diamond", "heart"}
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "B", "D", "K"]

PIP = {
    "diamond": "M50,0 Q70,30 90,50 Q70,70 50,100 Q30,70 10,50 Q30,30 50,0 Z",
    "heart": "M50,96 C20,72 0,52 0,28 C0,10 14,0 28,0 C40,0 48,8 50,18 "
             "C52,8 60,0 72,0 C86,0 100,10 100,28 C100,52 80,72 50,96 Z",
    "spade": "M50,0 C80,26 100,42 100,60 C100,76 88,84 76,84 C66,84 58,79 54,72 "
             "C55,84 60,92 68,100 L32,100 C40,92 45,84 46,72 C42,79 34,84 24,84 "
             "C12,84 0,76 0,60 C0,42 20,26 50,0 Z",
    "club": "M50,4 A22,22 0 0 1 66,41 A22,22 0 1 1 56,74 C57,86 62,93 70,100 L30,100 "
            "C38,93 43,86 44,74 A22,22 0 1 1 34,41 A22,22 0 0 1 50,4 Z",
}


def pip(suit, cx, cy, size, flip=False):
    s = size / 100.0
    rot = " rotate(180)" if flip else ""
    colour = "#c8102e" if suit in RED else "#111111"
    return (f'<path transform="translate({cx:.2f},{cy:.2f}){rot} scale({s:.4f}) '
            f'translate(-50,-50)" fill="{colour}" d="{PIP[suit]}"/>')


def frame(fill="#ffffff"):
    return (f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" rx="3" ry="3" '
            f'fill="{fill}" stroke="#000000" stroke-width="1"/>')


def svg(body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n{body}\n</svg>\n')


def text(x, y, s, size, colour, anchor="start"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="{size}" fill="{colour}" text-anchor="{anchor}">{s}</text>')


def face(n):
    suit = SUITS[(n - 1) // 13]
    rank = (n - 1) % 13 + 1
    colour = "#c8102e" if suit in RED else "#111111"
    r = RANKS[rank - 1]
    parts = [frame()]
    parts.append(text(3, 14, r, 13, colour))
    parts.append(pip(suit, 8, 21, 9))
    parts.append(f'<g transform="rotate(180,{W / 2},{H / 2})">{text(3, 14, r, 13, colour)}'
                 f'{pip(suit, 8, 21, 9)}</g>')
    parts.append(pip(suit, W / 2, H / 2, 30))
    return svg("\n".join(parts))


def joker(colour):
    return svg("\n".join([frame(), text(W / 2, 52, "JOKER", 12, colour, "middle")]))


def back(c1, c2):
    lines = [frame(c1)]
    for i in range(-H, W + H, 6):
        lines.append(f'<path d="M{i},4 L{i + 88},92" stroke="{c2}" stroke-width="1.5"/>')
    lines.append(f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" fill="none" '
                 f'stroke="#ffffff" stroke-width="1.5"/>')
    return svg("\n".join(lines))


def write(name, data):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("F0.svg", joker("#111111"))
    for n in range(1, 53):
        write(f"F{n}.svg", face(n))
    write("F53.svg", joker("#c8102e"))
    write("T0.svg", svg(frame()))
    write("B0.svg", back("#1f4fa0", "#6f9fe0"))
    write("B1.svg", back("#9a1b1b", "#e07070"))
    names = [f"F{i}.svg" for i in range(54)] + ["T0.svg", "B0.svg", "B1.svg"]
    qrc = ['<RCC>', '  <qresource prefix="/cards">']
    qrc += [f'    <file>{n}</file>' for n in names]
    qrc += ['  </qresource>', '</RCC>', '']
    write("cards.qrc", "\n".join(qrc))


if __name__ == "__main__":
    main()
