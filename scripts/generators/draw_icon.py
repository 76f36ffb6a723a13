#!/usr/bin/env python3
"""Draws the game's icon into app/icons/ as element-run-64.png, -128.png and -256.png.

The emblem: a ball split by a wave into Fire (left, orange to yellow) and Water (right, blue to
cyan), ringed in white, with a white runner sprinting across it, on a deep blue rounded square.
It is drawn once on a 256-unit grid and scaled for each size, so every size is rendered from the
shapes (not resampled) and stays sharp. The shapes and the PNG writer are draw_sprites.py's.

Usage: python3 scripts/generators/draw_icon.py [ROOT]   (standard library only; ROOT: see output_root.py)
"""
import math

import output_root
from draw_sprites import Canvas, capsule, circle, flat, outline, rounded_box, shifted, subtract, union, vertical

GRID = 256
SIZES = (64, 128, 256)

FIRE_DEEP, FIRE_LIGHT = (1.0, 0x5A / 255, 0x1F / 255, 1.0), (1.0, 0xD2 / 255, 0x3F / 255, 1.0)
WATER_DEEP, WATER_LIGHT = (0x1F / 255, 0xA3 / 255, 1.0, 1.0), (0x7F / 255, 0xE7 / 255, 1.0, 1.0)
NIGHT_LOW, NIGHT_HIGH = (0.07, 0.09, 0.20, 1.0), (0.15, 0.19, 0.38, 1.0)

CENTRE = GRID / 2
BALL_RADIUS = 92
TILE = rounded_box(CENTRE, CENTRE, 120, 120, 46)
BALL = circle(CENTRE, CENTRE, BALL_RADIUS)


def wave_x(y):
    """Where Fire meets Water at height y: one S-shaped swing across the ball."""
    return CENTRE + 24 * math.sin((y - CENTRE) / BALL_RADIUS * math.pi)


def fire_side(x, y):
    """Negative left of the wave: the distance to the wave, corrected for its slope."""
    slope = 24 * math.pi / BALL_RADIUS * math.cos((y - CENTRE) / BALL_RADIUS * math.pi)
    return (x - wave_x(y)) / math.hypot(1.0, slope)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


# The runner, sprinting to the right: leaning torso, head ahead of the hips, one knee driven high.
HIP, SHOULDER = (118, 112), (140, 158)
RUNNER = union(
    circle(156, 188, 18),                                   # head
    capsule(*HIP, *SHOULDER, 15),                            # torso
    capsule(*SHOULDER, 166, 138, 9), capsule(166, 138, 184, 160, 8),   # front arm
    capsule(*SHOULDER, 112, 146, 9), capsule(112, 146, 94, 124, 8),    # back arm
    capsule(*HIP, 152, 96, 12), capsule(152, 96, 146, 62, 10),          # front leg, knee up
    capsule(*HIP, 98, 80, 12), capsule(98, 80, 66, 76, 10),             # back leg, pushing off
)


def scaled(shape, k):
    """The shape drawn k times larger (pixel distances scale with it)."""
    return lambda x, y: shape(x / k, y / k) * k


def scaled_colour(colour, k):
    return lambda x, y: colour(x / k, y / k)


def draw(size):
    k = size / GRID
    c = Canvas(size, size, bleed=NIGHT_HIGH[:3])
    layers = [
        (TILE, vertical(NIGHT_LOW, NIGHT_HIGH, 8, 248)),
        (intersect(BALL, fire_side), vertical(FIRE_DEEP, FIRE_LIGHT, 40, 216)),
        (subtract(BALL, fire_side), vertical(WATER_DEEP, WATER_LIGHT, 40, 216)),
        (outline(BALL, 5), flat(1, 1, 1)),
    ]
    for shape, colour in layers:
        c.fill(scaled(shape, k), scaled_colour(colour, k))
    c.shadow(scaled(shifted(RUNNER, 5, -6), k), 0.45, max(1.5, 6 * k), colour=NIGHT_LOW[:3])
    c.fill(scaled(RUNNER, k), flat(1, 1, 1))
    return c


def main():
    root = output_root.parse(__doc__)
    for size in SIZES:
        name = f"element-run-{size}.png"
        output_root.target(root, f"app/icons/{name}").write_bytes(draw(size).png())
        print(name)


if __name__ == "__main__":
    main()
