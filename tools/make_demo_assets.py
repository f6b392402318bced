#!/usr/bin/env python3
"""Writes the binary files of the demo drive and of the starter drive that
`quolex --new-drive` copies: the settings file _DAT/SETUP.ENV and its start
picture _DAT/START.PCX (monochrome PCX, a framed QUOLEX logo). They differ
only in the second text line under the logo.

Run from anywhere: python3 tools/make_demo_assets.py [DEMO_DIR [STARTER_DIR]]
A set bit in the picture is a dark pixel, as the program loads it as stored.
"""
import os
import struct
import sys

WIDTH, HEIGHT = 640, 200
ROW_BYTES = WIDTH // 8

# 5 x 7 letter shapes, '#' dark.
LETTERS = {
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
}


def blank():
    return [[0] * WIDTH for _ in range(HEIGHT)]


def fill(pixels, x1, y1, x2, y2, value=1):
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            pixels[y][x] = value


def frame(pixels, x1, y1, x2, y2, thickness):
    fill(pixels, x1, y1, x2, y1 + thickness - 1)
    fill(pixels, x1, y2 - thickness + 1, x2, y2)
    fill(pixels, x1, y1, x1 + thickness - 1, y2)
    fill(pixels, x2 - thickness + 1, y1, x2, y2)


def draw_word(pixels, word, left, top, scale, gap):
    x = left
    for letter in word:
        for row, line in enumerate(LETTERS[letter]):
            for column, cell in enumerate(line):
                if cell == "#":
                    fill(pixels, x + column * scale, top + row * scale,
                         x + column * scale + scale - 1, top + row * scale + scale - 1)
        x += 5 * scale + gap


def picture():
    pixels = blank()
    frame(pixels, 0, 0, WIDTH - 1, HEIGHT - 1, 2)
    frame(pixels, 5, 4, WIDTH - 6, HEIGHT - 5, 1)
    # The logo's letter pixels are whole 8 x 8 cells on the cell grid, so a
    # terminal shows them as solid cells; it stands clear of the top menu
    # (which reaches x = 199), under the title bar and above the three text
    # lines (from y = 73).
    scale, gap = 8, 8
    draw_word(pixels, "QUOLEX", 208, 16, scale, gap)
    # A rule under the text lines, and a small chequer band at the foot.
    fill(pixels, 120, 140, WIDTH - 121, 141)
    for y in range(176, 188):
        for x in range(40, WIDTH - 40):
            if ((x // 4) + (y // 4)) % 2 == 0:
                pixels[y][x] = 1
    return pixels


def pack_row(row):
    out = bytearray()
    for i in range(0, WIDTH, 8):
        byte = 0
        for bit in range(8):
            if row[i + bit]:
                byte |= 0x80 >> bit
        out.append(byte)
    return bytes(out)


def rle_row(data):
    out = bytearray()
    i = 0
    while i < len(data):
        value = data[i]
        run = 1
        while i + run < len(data) and data[i + run] == value and run < 63:
            run += 1
        if run > 1 or value >= 0xC0:
            out += bytes([0xC0 | run, value])
        else:
            out.append(value)
        i += run
    return bytes(out)


def pcx(pixels):
    header = bytearray(128)
    header[0] = 0x0A  # maker
    header[1] = 5     # version
    header[2] = 1     # run-length encoding
    header[3] = 1     # bits per pixel
    struct.pack_into("<HHHH", header, 4, 0, 0, WIDTH - 1, HEIGHT - 1)
    struct.pack_into("<HH", header, 12, 72, 72)
    header[16:19] = b"\x00\x00\x00"
    header[19:22] = b"\xff\xff\xff"
    header[65] = 1    # planes
    struct.pack_into("<H", header, 66, ROW_BYTES)
    struct.pack_into("<H", header, 68, 1)
    body = b"".join(rle_row(pack_row(row)) for row in pixels)
    return bytes(header) + body


def setup_env(second_line):
    data = bytearray(256)
    data[0:8] = b"QUOLEXST"
    struct.pack_into("<H", data, 12, 0)  # date format 0: 23-Jun-04
    struct.pack_into("<H", data, 14, 6)  # time format 6: 13:05
    path = b"C:\\_DAT\\START.PCX"
    data[18:18 + len(path)] = path
    # Each centred on x = 320: the longest clear of the top menu's shadow.
    lines = [b"Quolex menu shell", second_line, b"Enter picks, Esc leaves"]
    for index, line in enumerate(lines):
        assert len(line) < 30
        at = 98 + 30 * index
        data[at:at + len(line)] = line
    return bytes(data)


def write_assets(drive, second_line):
    folder = os.path.join(drive, "_DAT")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "START.PCX"), "wb") as f:
        f.write(pcx(picture()))
    with open(os.path.join(folder, "SETUP.ENV"), "wb") as f:
        f.write(setup_env(second_line))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    demo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "demo")
    starter = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "starter")
    write_assets(demo, b"demo drive C:")
    write_assets(starter, b"your own drive C:")


if __name__ == "__main__":
    main()
