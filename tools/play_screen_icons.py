#!/usr/bin/env python3
"""Writes the play screen's button icons: white shapes on clear ground, 64 x 64, tinted by the buttons (and the
round badge of the pad's button names); the
colour-blind HUD's marks (the suspicion meter handle's circle, triangle and cross) the same way; and the
hatch the health bar's damage indicator takes in the colour-blind HUD (HudHatch, as wide as the bar).

    python3 tools/play_screen_icons.py [OUTDIR]      (default content/sprites)

Each icon is a union of simple shapes (discs, rings, capsules, triangles) measured in icon units 0..1, y up,
sampled 4 x 4 per pixel for smooth edges.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64
SAMPLES = 4


def png(path, size, alpha, height=None):
    width, height = size, height or size
    rows = []
    for y in range(height - 1, -1, -1):  # PNG rows run top down; our shapes are y up
        rows.append(b"\x00" + b"".join(bytes((255, 255, 255, alpha(x, y))) for x in range(width)))
    data = b"".join(rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=0.0, a1=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def capsule(ax, ay, bx, by, r):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= r * r
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def car(dx=0.0):
    # A small car seen from the side: body, cabin, two wheels.
    return union(box(0.08 + dx, 0.28, 0.62 + dx, 0.44), box(0.2 + dx, 0.44, 0.5 + dx, 0.56),
                 disc(0.2 + dx, 0.27, 0.07), disc(0.5 + dx, 0.27, 0.07))


ICONS = {
    # A crosshair round a bullet hole.
    "IconFire": union(ring(0.5, 0.5, 0.26, 0.33), box(0.47, 0.05, 0.53, 0.3), box(0.47, 0.7, 0.53, 0.95),
                      box(0.05, 0.47, 0.3, 0.53), box(0.7, 0.47, 0.95, 0.53), disc(0.5, 0.5, 0.07)),
    # A circular arrow.
    "IconReload": union(ring(0.5, 0.5, 0.22, 0.31, 100, 20),
                        triangle((0.62, 0.62), (0.9, 0.62), (0.76, 0.42))),
    # An arrow up over a line of ground.
    "IconJump": union(triangle((0.5, 0.92), (0.22, 0.6), (0.78, 0.6)), box(0.42, 0.3, 0.58, 0.62),
                      box(0.15, 0.1, 0.85, 0.17)),
    # A scope: a ring with ticks and a dot.
    "IconAim": union(ring(0.5, 0.5, 0.3, 0.38), box(0.48, 0.12, 0.52, 0.34), box(0.48, 0.66, 0.52, 0.88),
                     box(0.12, 0.48, 0.34, 0.52), box(0.66, 0.48, 0.88, 0.52), disc(0.5, 0.5, 0.05)),
    # A car with an arrow going down into it.
    "IconGetIn": union(car(0.12), capsule(0.5, 0.95, 0.5, 0.78, 0.04),
                       triangle((0.5, 0.62), (0.38, 0.8), (0.62, 0.8))),
    # A car with an arrow leaving it to the side.
    "IconGetOut": union(car(-0.04), capsule(0.62, 0.72, 0.8, 0.72, 0.04),
                        triangle((0.97, 0.72), (0.8, 0.84), (0.8, 0.6))),
    # The colour-blind meter handle's marks: safe, close to an end, at an end.
    "MarkSafe": disc(0.5, 0.5, 0.36),
    "MarkWarning": triangle((0.5, 0.92), (0.06, 0.12), (0.94, 0.12)),
    "MarkDanger": union(capsule(0.16, 0.16, 0.84, 0.84, 0.12), capsule(0.16, 0.84, 0.84, 0.16, 0.12)),
    # The round badge a pad button's name sits on beside a prompt ("Y" on Get in), tinted as that button.
    "PadBadge": disc(0.5, 0.5, 0.47),
}

# Diagonal stripes 16 pixels apart, half of them clear, drawn at the bar's own proportions so they stay
# square on screen.
HATCH_WIDTH, HATCH_HEIGHT = 416, 32


def hatch(px, py):
    return 255 if (px + py) % 16 < 8 else 0


def render(shape):
    def alpha(px, py):
        hits = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                x = (px + (sx + 0.5) / SAMPLES) / SIZE
                y = (py + (sy + 0.5) / SAMPLES) / SIZE
                hits += shape(x, y)
        return round(255 * hits / (SAMPLES * SAMPLES))
    return alpha


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sprites")
    for name, shape in ICONS.items():
        png(os.path.join(out, name + ".png"), SIZE, render(shape))
    png(os.path.join(out, "HudHatch.png"), HATCH_WIDTH, hatch, HATCH_HEIGHT)
