#!/usr/bin/python3
"""Writes pictorel.ico: one 32x32 image, 24-bit colour plus a 1-bit mask.

A green disc with a white tick sits on a dark grey rounded square; the
mask makes everything outside the rounded square transparent.  The image is
stored the classic way (a BITMAPINFOHEADER, not PNG) so every Windows
version can load it.  Standard library only; the output depends on nothing
but this file, so it is the same byte for byte on every run.

usage: make_icon.py OUTPUT.ico
"""

import math
import struct
import sys

SIZE = 32
CORNER = 7.0                 # radius of the rounded square's corners
DISC_RADIUS = 12.5
TICK = ((9.0, 16.5), (14.0, 21.5), (23.0, 11.0))  # the tick's three points
TICK_HALF_WIDTH = 1.6

BACKGROUND = (56, 56, 56)    # the rounded square
RIM = (32, 32, 32)           # its one-pixel outer edge
DISC = (40, 168, 64)
DISC_EDGE = (24, 112, 40)
TICK_COLOUR = (255, 255, 255)


def inside_rounded_square(x, y):
    """Is the point (x, y) inside the rounded square filling the icon?"""
    cx = min(max(x, CORNER), SIZE - CORNER)
    cy = min(max(y, CORNER), SIZE - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def distance_to_segment(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def pixel(x, y):
    """(colour, transparent) of pixel (x, y), y counted from the top."""
    px, py = x + 0.5, y + 0.5
    if not inside_rounded_square(px, py):
        return (0, 0, 0), True   # black under a set mask bit: see-through
    if not all(inside_rounded_square(px + dx, py + dy)
               for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1))):
        return RIM, False
    tick = min(distance_to_segment(px, py, TICK[i], TICK[i + 1])
               for i in range(len(TICK) - 1))
    if tick <= TICK_HALF_WIDTH:
        return TICK_COLOUR, False
    r = math.hypot(px - SIZE / 2, py - SIZE / 2)
    if r <= DISC_RADIUS - 1.0:
        return DISC, False
    if r <= DISC_RADIUS:
        return DISC_EDGE, False
    return BACKGROUND, False


def build():
    grid = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]

    colour = bytearray()
    for row in reversed(grid):                   # bottom-up
        for (r, g, b), _ in row:
            colour += bytes((b, g, r))           # BGR order
        colour += bytes(-len(colour) % 4)        # rows end on 4-byte bounds

    mask = bytearray()
    mask_stride = (SIZE + 31) // 32 * 4
    for row in reversed(grid):
        bits = bytearray(mask_stride)
        for x, (_, clear) in enumerate(row):
            if clear:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits

    header = struct.pack(
        "<IiiHHIIiiII",
        40,                 # biSize
        SIZE, SIZE * 2,     # colour image and mask stacked: double height
        1, 24,              # planes, bit count
        0,                  # BI_RGB
        len(colour) + len(mask),
        0, 0, 0, 0)
    image = header + colour + mask

    directory = struct.pack("<HHH", 0, 1, 1)     # reserved, icon, one image
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 24,
                        len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()
