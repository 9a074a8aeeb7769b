#!/usr/bin/env python3
"""Writes the indicator pictures (rec.bmp, pause.bmp, cars.bmp) and the program icon
(kestrova.ico) beside this script. Run it after changing a glyph; the outputs are committed."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

RED = (255, 0, 0)
BACKGROUND = (8, 11, 16)
BLACK = (0, 0, 0)

# 5 x 7 capitals: '#' red, '.' background, 'k' pure black (edge pixels that read as background).
GLYPHS = {
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
}
# The rounded letters of PAUSE and CARS carry black corner pixels.
BLACK_CORNERS = {"A": [(0, 0), (4, 0)], "S": [(0, 0), (4, 6)], "C": [(0, 0), (4, 0), (0, 6), (4, 6)]}

PICTURES = [("rec.bmp", "REC", 20, False), ("pause.bmp", "PAUSE", 31, True),
            ("cars.bmp", "CARS", 31, True)]
HEIGHT = 10


def render(word, width, with_black):
    pixels = [[BACKGROUND] * width for _ in range(HEIGHT)]
    for index, letter in enumerate(word):
        left = 1 + 6 * index
        glyph = GLYPHS[letter]
        for row in range(7):
            for col in range(5):
                if glyph[row][col] == "#":
                    pixels[1 + row][left + col] = RED
        if with_black:
            for col, row in BLACK_CORNERS.get(letter, []):
                pixels[1 + row][left + col] = BLACK
    return pixels


def bmp_bytes(pixels):
    """A bottom-up 24-bit BMP with rows padded to 4 bytes."""
    height, width = len(pixels), len(pixels[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_bytes - len(line))
        data += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def icon_bytes():
    """A 32 x 32 icon: a red G-force trace over a dark panel, 32-bit with an opaque mask."""
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            colour = (90, 90, 90) if edge else BACKGROUND
            row.append(colour + (255,))
        rows.append(row)
    trace = [16, 15, 13, 10, 7, 5, 4, 5, 7, 10, 14, 18, 22, 25, 27, 28,
             27, 25, 22, 19, 16, 14, 12, 11, 11, 12, 14, 16, 17, 17]
    for x, y in enumerate(trace, start=1):
        for dy in (0, 1):
            rows[min(size - 2, y + dy)][x] = RED + (255,)
    for x in range(1, size - 1):
        rows[16][x] = (200, 200, 200, 255) if rows[16][x][:3] == BACKGROUND else rows[16][x]
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = b"\0" * (size * 4)  # 1 bit per pixel, rows of 4 bytes, all opaque
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0,
                       0, 0)
    image = info + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    for name, word, width, with_black in PICTURES:
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(bmp_bytes(render(word, width, with_black)))
    with open(os.path.join(HERE, "kestrova.ico"), "wb") as out:
        out.write(icon_bytes())


if __name__ == "__main__":
    main()
