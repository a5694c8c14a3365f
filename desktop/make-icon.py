#!/usr/bin/env python3
"""Draws the program's icon: assets/icons/raybench2.svg and its 48 and 128 pixel PNGs.

A laser on a board of fields shoots a beam that a mirror turns upwards. The SVG and the PNGs
come from one list of shapes, so they show the same picture; the PNGs are rendered here with
4 x 4 samples a pixel, needing nothing beyond the standard library.

    desktop/make-icon.py [folder]     (default: assets/icons)
"""
import math
import os
import struct
import sys
import zlib

VIEW = 128  # the drawing's own units; the SVG's view box and the largest PNG

# Each shape: (kind, colour, geometry...). Painted in this order, later over earlier.
SHAPES = [
    ("rrect", "#1d2533", 4, 4, 120, 120, 22),        # dark rounded backdrop
    ("rect", "#c8cad0", 20, 20, 42, 42),              # four board fields, the tile's grey
    ("rect", "#b4b7bf", 66, 20, 42, 42),
    ("rect", "#b4b7bf", 20, 66, 42, 42),
    ("rect", "#c8cad0", 66, 66, 42, 42),
    ("line", "#ff3b30", 30, 87, 87, 87, 7),           # beam along the lower row ...
    ("line", "#ff3b30", 87, 87, 87, 12, 7),           # ... turned upwards by the mirror
    ("line", "#ffd0cc", 30, 87, 87, 87, 2.5),         # the beam's bright core
    ("line", "#ffd0cc", 87, 87, 87, 12, 2.5),
    ("line", "#e9f1ff", 72, 102, 102, 72, 6),         # the mirror, a "/" across its field
    ("line", "#5b7396", 75, 105, 105, 75, 2),         # its dark back
    ("rect", "#39404d", 10, 78, 22, 18),              # the laser ...
    ("circle", "#ff3b30", 30, 87, 4.5),               # ... and its lit lens
]


def hex_rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(shape, x, y):
    kind = shape[0]
    if kind == "rect":
        _, _, left, top, w, h = shape
        return left <= x < left + w and top <= y < top + h
    if kind == "rrect":
        _, _, left, top, w, h, r = shape
        if not (left <= x < left + w and top <= y < top + h):
            return False
        cx = min(max(x, left + r), left + w - r)
        cy = min(max(y, top + r), top + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "circle":
        _, _, cx, cy, r = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "line":  # a segment with square ends, as SVG's stroke-linecap="square" draws it
        _, _, x1, y1, x2, y2, width = shape
        length = math.hypot(x2 - x1, y2 - y1)
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        along = (x - x1) * ux + (y - y1) * uy
        across = -(x - x1) * uy + (y - y1) * ux
        return -width / 2 <= along <= length + width / 2 and abs(across) <= width / 2
    raise ValueError(kind)


def render(size):
    """RGBA rows of the icon at size x size pixels."""
    samples = 4
    scale = VIEW / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = None
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[1]
                    if colour:
                        r, g, b = hex_rgb(colour)
                        total[0] += r
                        total[1] += g
                        total[2] += b
                        total[3] += 1
            n = samples * samples
            covered = total[3]
            if covered:
                row += bytes((round(total[0] / covered), round(total[1] / covered),
                              round(total[2] / covered), round(255 * covered / n)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in render(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (VIEW, VIEW, VIEW, VIEW)]
    for shape in SHAPES:
        kind, colour = shape[0], shape[1]
        if kind == "rect":
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (*shape[2:], colour))
        elif kind == "rrect":
            x, y, w, h, r = shape[2:]
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (x, y, w, h, r, colour))
        elif kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (*shape[2:], colour))
        elif kind == "line":
            x1, y1, x2, y2, width = shape[2:]
            out.append('  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" '
                       'stroke-linecap="square"/>' % (x1, y1, x2, y2, colour, width))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "raybench2.svg"), "w") as f:
        f.write(svg())
    for size in (48, 128):
        with open(os.path.join(folder, "raybench2-%d.png" % size), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/icons")
