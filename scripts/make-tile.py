#!/usr/bin/env python3
"""Writes assets/Tile.bmp: one 40 x 40 board field as a plain 24-bit bitmap.

A light grey field with a raised bevel, so neighbouring fields read as separate squares.
"""
import struct
import sys

SIZE = 40


def colour(x, y):
    if x == 0 or y == 0:
        return (250, 250, 250)          # light edge, top and left
    if x == SIZE - 1 or y == SIZE - 1:
        return (96, 96, 104)            # shadow edge, bottom and right
    if x == 1 or y == 1:
        return (230, 230, 234)
    if x == SIZE - 2 or y == SIZE - 2:
        return (150, 150, 158)
    return (200, 202, 208)


def main(path):
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(SIZE)):     # bitmap rows are stored bottom-up
        row = bytearray()
        for x in range(SIZE):
            r, g, b = colour(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/Tile.bmp")
