# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads glyph outlines from a TrueType font and turns them into SVG path data.

The card indices are drawn as paths so that the pictures do not depend on fonts being
installed where the game runs.
"""
import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        num_tables = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(num_tables):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.loca_long = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        maxp = self.tables["maxp"][0]
        self.num_glyphs = struct.unpack(">H", self.data[maxp + 4:maxp + 6])[0]
        hhea = self.tables["hhea"][0]
        self.num_hmetrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = self._u16(base + 2)
        sub = None
        for i in range(count):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            if pid == 3 and eid == 1:
                sub = base + off
        if sub is None or self._u16(sub) != 4:
            raise ValueError("no Unicode BMP cmap of format 4")
        seg2 = self._u16(sub + 6)
        ends = sub + 14
        starts = ends + seg2 + 2
        deltas = starts + seg2
        ranges = deltas + seg2
        mapping = {}
        for s in range(seg2 // 2):
            end = self._u16(ends + 2 * s)
            start = self._u16(starts + 2 * s)
            delta = self._u16(deltas + 2 * s)
            roff = self._u16(ranges + 2 * s)
            for c in range(start, end + 1):
                if c == 0xFFFF:
                    continue
                if roff == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    at = ranges + 2 * s + roff + 2 * (c - start)
                    g = self._u16(at)
                    if g:
                        g = (g + delta) & 0xFFFF
                mapping[c] = g
        return mapping

    def advance(self, gid):
        hmtx = self.tables["hmtx"][0]
        i = min(gid, self.num_hmetrics - 1)
        return self._u16(hmtx + 4 * i)

    def _glyph_range(self, gid):
        loca = self.tables["loca"][0]
        if self.loca_long:
            a, b = struct.unpack(">II", self.data[loca + 4 * gid:loca + 4 * gid + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * gid:loca + 2 * gid + 4]))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, gid):
        """Contours of a glyph as lists of (x, y, on_curve), in font units, y up."""
        at, length = self._glyph_range(gid)
        if length == 0:
            return []
        n = struct.unpack(">h", self.data[at:at + 2])[0]
        if n < 0:
            return self._composite(at)
        p = at + 10
        end_pts = struct.unpack(">%dH" % n, self.data[p:p + 2 * n])
        p += 2 * n
        ilen = self._u16(p)
        p += 2 + ilen
        total = end_pts[-1] + 1 if n else 0
        flags = []
        while len(flags) < total:
            f = self.data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags.extend([f] * self.data[p])
                p += 1
        xs, ys = [], []
        for coords, short_bit, same_bit in ((xs, 2, 16), (ys, 4, 32)):
            v = 0
            for f in flags:
                if f & short_bit:
                    d = self.data[p]
                    p += 1
                    v += d if f & same_bit else -d
                elif not f & same_bit:
                    v += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                coords.append(v)
        result, start = [], 0
        for end in end_pts:
            result.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, end + 1)])
            start = end + 1
        return result

    def _composite(self, at):
        p = at + 10
        result = []
        while True:
            flags, gid = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack(">h", self.data[p:p + 2])[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack(">hh", self.data[p:p + 4]))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack(">hhhh", self.data[p:p + 8]))
                p += 8
            for contour in self.contours(gid):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                break
        return result

    def glyph(self, char):
        return self.cmap[ord(char)]


def contour_path(contour, tx):
    """SVG path data of one quadratic contour; tx maps font (x, y) to SVG (x, y)."""
    pts = list(contour)
    if not pts:
        return ""
    # Start on an on-curve point; if there is none, on the midpoint of the first two.
    start = next((i for i, p in enumerate(pts) if p[2]), None)
    if start is None:
        a, b = pts[0], pts[1]
        pts.insert(0, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True))
        start = 0
    pts = pts[start:] + pts[:start]
    fmt = lambda v: ("%.2f" % v).rstrip("0").rstrip(".")
    x0, y0 = tx(pts[0][0], pts[0][1])
    out = ["M%s,%s" % (fmt(x0), fmt(y0))]
    pending = None
    for x, y, on in pts[1:] + [pts[0]]:
        if on:
            X, Y = tx(x, y)
            if pending is None:
                out.append("L%s,%s" % (fmt(X), fmt(Y)))
            else:
                cx, cy = tx(*pending)
                out.append("Q%s,%s %s,%s" % (fmt(cx), fmt(cy), fmt(X), fmt(Y)))
            pending = None
        else:
            if pending is not None:
                mx, my = (pending[0] + x) / 2, (pending[1] + y) / 2
                cx, cy = tx(*pending)
                X, Y = tx(mx, my)
                out.append("Q%s,%s %s,%s" % (fmt(cx), fmt(cy), fmt(X), fmt(Y)))
            pending = (x, y)
    out.append("Z")
    return "".join(out)


def ink_box(font, char):
    """Bounding box (xmin, ymin, xmax, ymax) of the glyph's points in font units."""
    pts = [p for c in font.contours(font.glyph(char)) for p in c]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def text_path(font, text, x, baseline, cap_height, squeeze=1.0, gap=None):
    """Path data for `text` with its capitals `cap_height` units tall, left ink edge at x.

    With `gap` the glyphs are set by their ink boxes, `gap` apart (tight figures such as
    "10"); otherwise by their advance widths. `squeeze` narrows the glyphs horizontally.
    Returns (path data, ink width).
    """
    cap = ink_box(font, "H")[3]
    s = cap_height / cap
    parts = []
    pen = x
    first = True
    right = x
    for ch in text:
        gid = font.glyph(ch)
        x0, _, x1, _ = ink_box(font, ch)
        if first:
            origin = pen - x0 * s * squeeze
        elif gap is not None:
            origin = pen + gap - x0 * s * squeeze
        else:
            origin = pen_origin + font.advance(prev) * s * squeeze
        tx = (lambda o: (lambda fx, fy: (o + fx * s * squeeze, baseline - fy * s)))(origin)
        parts.extend(contour_path(c, tx) for c in font.contours(gid))
        pen = origin + x1 * s * squeeze
        pen_origin = origin
        prev = gid
        right = pen
        first = False
    return "".join(parts), right - x
