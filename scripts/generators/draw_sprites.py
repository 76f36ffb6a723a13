#!/usr/bin/env python3
"""Draws the game's interface sprites into content/sprites/ as PNG files.

Every shape is a signed distance function in pixel units (origin at the bottom left, y up,
negative inside). A pixel's coverage is the average over 3x3 sub-samples of the distance turned
into a soft edge half a sub-sample wide, so edges are anti-aliased at any angle. Layers are
composited bottom to top. Most sprites are white on transparent so that an image's colour tints
them; the coin keeps its gold.

Nine-slice sprites keep their curved parts inside the borders listed in BORDERS, so the middle
rows and columns are uniform and stretch without distorting the corners.

Usage: python3 scripts/generators/draw_sprites.py [ROOT]   (standard library only; ROOT: see output_root.py)
"""
import math
import struct
import zlib

import output_root

SUB = 3  # sub-samples per pixel along each axis

# Nine-slice borders in pixels (left, bottom, right, top) of the sprites meant for stretching.
BORDERS = {
    "button.png": (40, 48, 40, 40),
    "panel.png": (32, 32, 32, 32),
    "bar_frame.png": (24, 24, 24, 24),
    "bar_fill.png": (20, 20, 20, 20),
}


# ---- distance functions -----------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r):
    """A box of half size hw x hh centred on (cx, cy) whose corners are rounded by r."""
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def capsule(ax, ay, bx, by, r):
    """A segment from a to b thickened by r."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def d(x, y):
        px, py = x - ax, y - ay
        h = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy) / length2))
        return math.hypot(px - dx * h, py - dy * h) - r
    return d


def polygon(points):
    """A closed polygon given counter-clockwise or clockwise."""
    n = len(points)

    def d(x, y):
        best = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = points[i]
            vjx, vjy = points[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * h, wy - ey * h
            best = min(best, bx * bx + by * by)
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best)
    return d


def arc(cx, cy, radius, half_width, start_deg, end_deg):
    """A band of the circle of `radius` from start to end angle (counter-clockwise), round ends."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]
    span = (a1 - a0) % (2 * math.pi)

    def d(x, y):
        angle = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        if angle <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - half_width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width
    return d


def star(cx, cy, outer, inner, corner):
    """A five-pointed star, one point up, its corners rounded by `corner`."""
    points = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = (outer if k % 2 == 0 else inner) - corner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return offset(polygon(points), corner)


def gear(cx, cy, body, tip, teeth, tooth_half, hole):
    """A gear wheel: a disc of radius `body` with `teeth` rounded teeth out to `tip`, and a hole."""
    sector = 2 * math.pi / teeth
    tooth = rounded_box(0.0, (body + tip) / 2 - 2, tooth_half, (tip - body) / 2 + 2, 5)

    def d(x, y):
        px, py = x - cx, y - cy
        a = math.atan2(px, py)
        a = (a + sector / 2) % sector - sector / 2
        r = math.hypot(px, py)
        local_x, local_y = r * math.sin(a), r * math.cos(a)
        wheel = min(r - body, tooth(local_x, local_y))
        return max(wheel, hole - r)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def offset(shape, amount):
    """Grows a shape by `amount` pixels (shrinks it when negative)."""
    return lambda x, y: shape(x, y) - amount


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def outline(shape, half_width):
    """The band of `half_width` on either side of the shape's edge."""
    return lambda x, y: abs(shape(x, y)) - half_width


# ---- painting -----------------------------------------------------------------------------------

def flat(r, g, b, a=1.0):
    return lambda x, y: (r, g, b, a)


def vertical(bottom, top, y0, y1):
    """A colour that goes from `bottom` at y0 to `top` at y1 (clamped)."""
    def c(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(b + (u - b) * t for b, u in zip(bottom, top))
    return c


WHITE = flat(1, 1, 1)


class Canvas:
    def __init__(self, width, height, bleed=(1.0, 1.0, 1.0)):
        self.width, self.height = width, height
        # premultiplied RGBA per pixel, rows from the bottom
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        self.bleed = bleed  # colour stored under fully transparent pixels, so filtering does not darken edges

    def fill(self, shape, colour):
        """Paints `shape` over what is there, anti-aliased by sub-sampling."""
        step = 1.0 / SUB
        offsets = [(i + 0.5) * step for i in range(SUB)]
        edge = step * 0.5
        for py in range(self.height):
            for px in range(self.width):
                centre = shape(px + 0.5, py + 0.5)
                if centre > 1.0:
                    continue
                if centre < -1.0:
                    cover = 1.0
                else:
                    total = 0.0
                    for oy in offsets:
                        for ox in offsets:
                            total += max(0.0, min(1.0, 0.5 - shape(px + ox, py + oy) / (2 * edge)))
                    cover = total / (SUB * SUB)
                if cover > 0.0:
                    self._over(px, py, colour(px + 0.5, py + 0.5), cover)

    def shadow(self, shape, opacity, blur, colour=(0.0, 0.0, 0.0)):
        """A soft shadow: full `opacity` deep inside, fading out over `blur` pixels around the edge."""
        r, g, b = colour
        for py in range(self.height):
            for px in range(self.width):
                d = shape(px + 0.5, py + 0.5)
                if d >= blur:
                    continue
                t = max(0.0, min(1.0, (d + blur) / (2 * blur)))
                a = opacity * (1.0 - t * t * (3 - 2 * t))
                if a > 0.0:
                    self._over(px, py, (r, g, b, a), 1.0)

    def _over(self, px, py, colour, cover):
        r, g, b, a = colour
        a *= cover
        p = self.pixels[py * self.width + px]
        k = 1.0 - a
        p[0] = r * a + p[0] * k
        p[1] = g * a + p[1] * k
        p[2] = b * a + p[2] * k
        p[3] = a + p[3] * k

    def png(self):
        rows = []
        for py in reversed(range(self.height)):
            row = bytearray([0])  # filter: none
            for px in range(self.width):
                r, g, b, a = self.pixels[py * self.width + px]
                if a <= 1e-6:
                    r, g, b, a = (*self.bleed, 0.0)
                else:
                    r, g, b = r / a, g / a, b / a
                row += bytes(max(0, min(255, round(v * 255))) for v in (r, g, b, a))
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# ---- the sprites --------------------------------------------------------------------------------

INK = flat(0.16, 0.17, 0.24)  # outline of the hand, dark so it reads on a light track


def hand():
    """A hand pointing up with its index finger, the fingertip near the top centre."""
    c = Canvas(256, 256)
    index = capsule(116, 120, 116, 226, 21)
    knuckles = [capsule(x, top, x, 104, 18) for x, top in ((154, 132), (184, 126), (210, 116))]
    palm = rounded_box(160, 84, 54, 52, 32)
    thumb = capsule(106, 66, 140, 98, 19)
    cuff = rounded_box(162, 24, 46, 20, 10)
    whole = union(cuff, palm, thumb, index, *knuckles)
    c.shadow(shifted(whole, 8, -10), 0.35, 12)
    ring = 4.5
    for part, colour in [(cuff, flat(0.80, 0.83, 0.90)), (palm, WHITE)] + [(k, WHITE) for k in knuckles[::-1]] + [
            (index, WHITE), (thumb, WHITE)]:
        c.fill(offset(part, ring), INK)
        c.fill(part, colour)
    # the fingernail: a soft grey cap near the tip
    c.fill(rounded_box(116, 210, 10, 12, 9), flat(0.86, 0.88, 0.93))
    return c


def ring_sprite():
    c = Canvas(256, 256)
    c.fill(outline(circle(128, 128, 110), 9), WHITE)
    return c


def gear_sprite():
    c = Canvas(128, 128)
    c.fill(gear(64, 64, 38, 56, 8, 9, 16), WHITE)
    return c


SPEAKER = union(rounded_box(30, 64, 12, 16, 3), polygon([(36, 48), (62, 26), (66, 30), (66, 98), (62, 102), (36, 80)]))


def sound_on():
    c = Canvas(128, 128)
    c.fill(offset(SPEAKER, 2), WHITE)
    c.fill(arc(62, 64, 20, 5, -50, 50), WHITE)
    c.fill(arc(62, 64, 40, 5, -50, 50), WHITE)
    return c


def sound_off():
    c = Canvas(128, 128)
    c.fill(offset(SPEAKER, 2), WHITE)
    c.fill(union(capsule(80, 46, 110, 82, 5), capsule(80, 82, 110, 46, 5)), WHITE)
    return c


PHONE = subtract(rounded_box(64, 64, 22, 38, 8), rounded_box(64, 66, 15, 27, 3))
PHONE_BUTTON = circle(64, 33, 3)


def vibration_marks():
    marks = []
    for side in (-1, 1):
        for k, r in enumerate((34, 48)):
            x = 64 + side * r
            marks.append(capsule(x, 50 + 4 * k, x, 78 - 4 * k, 4))
    return union(*marks)


def vibration_on():
    c = Canvas(128, 128)
    c.fill(union(PHONE, PHONE_BUTTON, vibration_marks()), WHITE)
    return c


def vibration_off():
    c = Canvas(128, 128)
    slash = capsule(22, 20, 106, 108, 5)
    gap = capsule(22, 20, 106, 108, 12)
    c.fill(subtract(union(PHONE, PHONE_BUTTON, vibration_marks()), gap), WHITE)
    c.fill(slash, WHITE)
    return c


def restart():
    """A circular arrow turning clockwise, its head at the top."""
    c = Canvas(128, 128)
    body = arc(64, 62, 36, 7, 120, 60)
    # the head sits on the arc's end at 120 degrees and points along the clockwise turn
    a = math.radians(120)
    ex, ey = 64 + 36 * math.cos(a), 62 + 36 * math.sin(a)
    tx, ty = math.cos(a - math.pi / 2), math.sin(a - math.pi / 2)  # clockwise tangent
    nx, ny = math.cos(a), math.sin(a)
    tip = (ex + tx * 24, ey + ty * 24)
    head = polygon([tip, (ex + nx * 19, ey + ny * 19), (ex - nx * 19, ey - ny * 19)])
    c.fill(union(body, offset(head, 2)), WHITE)
    return c


def coin():
    c = Canvas(128, 128, bleed=(0.80, 0.52, 0.05))
    c.shadow(circle(64, 60, 56), 0.30, 4)
    c.fill(circle(64, 66, 58), vertical((0.72, 0.42, 0.04, 1), (0.95, 0.66, 0.10, 1), 8, 124))
    c.fill(circle(64, 66, 48), vertical((1.00, 0.72, 0.12, 1), (1.00, 0.87, 0.35, 1), 18, 114))
    c.fill(star(64, 64, 28, 12, 3), flat(0.86, 0.55, 0.06))
    c.fill(star(64, 67, 28, 12, 3), flat(1.00, 0.93, 0.55))
    # a glint on the rim
    c.fill(arc(64, 66, 53, 2.2, 100, 150), flat(1, 1, 1, 0.7))
    return c


def button():
    """A white key with a lip along its bottom edge; tinting keeps the lip darker."""
    c = Canvas(128, 128)
    c.fill(rounded_box(64, 64, 64, 64, 40), flat(0.74, 0.77, 0.83))
    c.fill(rounded_box(64, 68, 64, 60, 40), vertical((0.93, 0.94, 0.96, 1), (1, 1, 1, 1), 8, 48))
    return c


def panel():
    c = Canvas(128, 128)
    c.fill(rounded_box(64, 64, 64, 64, 32), flat(0.86, 0.88, 0.92))
    c.fill(rounded_box(64, 64, 60, 60, 28), WHITE)
    return c


def bar_frame():
    """The track of a progress bar: a bright rim around a see-through inside."""
    c = Canvas(96, 48)
    shape = rounded_box(48, 24, 48, 24, 24)
    c.fill(shape, flat(1, 1, 1, 0.35))
    c.fill(outline(offset(shape, -3), 3), WHITE)
    return c


def bar_fill():
    """The filled part of a progress bar, a shade darker along its lower half."""
    c = Canvas(96, 40)
    c.fill(rounded_box(48, 20, 48, 20, 20), vertical((0.80, 0.80, 0.80, 1), (1, 1, 1, 1), 6, 26))
    return c


def star_sprite():
    c = Canvas(128, 128)
    c.fill(star(64, 60, 60, 25, 5), WHITE)
    return c


def star_slot():
    """An empty star slot: the star's shape as a dark, see-through hollow inside a faint rim, so
    the image's colour tints the rim and the hollow stays dark on any background."""
    c = Canvas(128, 128)
    shape = star(64, 60, 60, 25, 5)
    c.fill(shape, flat(0.04, 0.05, 0.12, 0.45))
    c.fill(outline(offset(shape, -3.5), 3.5), flat(1, 1, 1, 0.6))
    return c


def shade():
    """A soft shade for the edge of the screen: opaque along the bottom, clear at the top, eased so
    it has no visible start."""
    c = Canvas(8, 128)
    for py in range(c.height):
        t = (py + 0.5) / c.height
        a = 1 - t * t * (3 - 2 * t)
        for px in range(c.width):
            c.pixels[py * c.width + px] = [a, a, a, a]
    return c


SPRITES = {
    "hand.png": hand,
    "circle.png": ring_sprite,
    "gear.png": gear_sprite,
    "sound_on.png": sound_on,
    "sound_off.png": sound_off,
    "vibration_on.png": vibration_on,
    "vibration_off.png": vibration_off,
    "restart.png": restart,
    "coin.png": coin,
    "button.png": button,
    "panel.png": panel,
    "bar_frame.png": bar_frame,
    "bar_fill.png": bar_fill,
    "star.png": star_sprite,
    "star_slot.png": star_slot,
    "shade.png": shade,
}


def check_nine_slice(name, canvas):
    """Fails when a pixel of the stretched middle rows or columns differs from its neighbours."""
    left, bottom, right, top = BORDERS[name]
    w, h = canvas.width, canvas.height

    def rgba(x, y):
        return tuple(round(v * 255) for v in canvas.pixels[y * w + x])

    for y in range(h):
        for x in range(left + 1, w - right):
            if rgba(x, y) != rgba(left, y):
                raise SystemExit(f"{name}: column {x} of row {y} differs inside the stretched middle")
    for x in range(w):
        for y in range(bottom + 1, h - top):
            if rgba(x, y) != rgba(x, bottom):
                raise SystemExit(f"{name}: row {y} of column {x} differs inside the stretched middle")


def main():
    root = output_root.parse(__doc__)
    for name, draw in SPRITES.items():
        canvas = draw()
        if name in BORDERS:
            check_nine_slice(name, canvas)
        output_root.target(root, f"content/sprites/{name}").write_bytes(canvas.png())
        print(name)


if __name__ == "__main__":
    main()
