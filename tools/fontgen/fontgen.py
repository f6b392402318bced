#!/usr/bin/env python3
"""Writes the machine's two fixed-cell fonts as C++ source.

Reads a PSF console font (version 1 or 2, with its Unicode table), picks
for each of the 256 code page 437 characters the glyph the font gives its
Unicode code point, and places it in the cell. See README.md.
"""

import argparse
import gzip
import struct
import sys

# Code page 437's graphic characters for the control codes 00h..1Fh and 7Fh.
CP437_LOW = (
    "\u0000\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC"
)


def cp437_code_points():
    points = []
    for code in range(256):
        if code < 0x20:
            points.append(ord(CP437_LOW[code]))
        elif code == 0x7F:
            points.append(0x2302)
        else:
            points.append(ord(bytes([code]).decode("cp437")))
    return points


# Stand-ins tried when the font lacks a code point.
ALTERNATIVES = {
    0x25BA: [0x25B6, 0x25B8],  # right-pointing pointer / triangle
    0x25C4: [0x25C0, 0x25C2],
    0x25AC: [0x2584],
    0x00A0: [0x0020],
    0x2302: [0x25B3],
    0x03B2: [0x00DF],  # beta as the sharp s, as code page 437 draws E1h
    0x00DF: [0x03B2],
    0x03BC: [0x00B5],
    0x00B5: [0x03BC],
    0x03A9: [0x2126],
    0x2126: [0x03A9],
    0x2211: [0x03A3],
    0x03A3: [0x2211],
    0x2205: [0x03C6, 0x00F8],
    0x03C6: [0x2205, 0x00F8],
    0x03B5: [0x2208],
    0x2208: [0x03B5],
}

# Drawn for this project (8 x 8), used before the source fonts: characters
# they lack or draw wrongly.
HAND_DRAWN = {
    0x20A7: ["###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#..", "#....##.", "........"],
    0x2310: ["........", "........", "#######.", "##......", "##......", "........", "........", "........"],
    0x221E: ["........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........", "........"],
    0x2229: ["........", "..###...", ".##.##..", "##...##.", "##...##.", "##...##.", "##...##.", "........"],
    0x2261: ["........", "######..", "........", "######..", "........", "######..", "........", "........"],
    # The source fonts give these Greek letters other characters' glyphs.
    0x03B1: ["........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"],
    0x0393: ["#######.", "##...##.", "##......", "##......", "##......", "##......", "##......", "........"],
    0x03C0: ["........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"],
    0x03A3: ["#######.", "##...##.", ".##.....", "..##....", ".##.....", "##...##.", "#######.", "........"],
    0x03C3: ["........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"],
    0x03C4: ["........", ".###.##.", "##.###..", "...##...", "...##...", "...##...", "...##...", "........"],
    0x03A6: ["######..", "..##....", ".####...", "##..##..", "##..##..", ".####...", "..##....", "######.."],
    0x0398: ["..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"],
    0x03A9: ["..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"],
    0x03B4: ["..####..", ".##.....", "..##....", ".#####..", "##..##..", "##..##..", ".####...", "........"],
    0x03C6: ["........", "........", ".######.", "##.##.##", "##.##.##", ".######.", "##......", "........"],
    0x03B5: ["..###...", ".##.....", "##......", "#####...", "##......", ".##.....", "..###...", "........"],
}


def hand_drawn_font():
    glyphs = [[int(row.replace("#", "1").replace(".", "0"), 2) for row in rows]
              for rows in HAND_DRAWN.values()]
    return 8, 8, glyphs, {point: i for i, point in enumerate(HAND_DRAWN)}


def read_psf(path):
    with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, row_bytes, offset = 8, 1, 4
        glyph_size = height
        table = data[offset + count * glyph_size:] if mode & 2 else b""
        unicode_map = parse_psf1_table(table, count) if mode & 2 else {}
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, offset, flags, count, glyph_size, height, width = struct.unpack("<7I", data[4:32])
        row_bytes = (width + 7) // 8
        table = data[offset + count * glyph_size:]
        unicode_map = parse_psf2_table(table, count) if flags & 1 else {}
    else:
        raise SystemExit(f"{path}: not a PSF font")
    glyphs = []
    for index in range(count):
        start = offset + index * glyph_size
        rows = []
        for row in range(height):
            bits = int.from_bytes(data[start + row * row_bytes:start + (row + 1) * row_bytes], "big")
            rows.append(bits >> (row_bytes * 8 - width))
        glyphs.append(rows)
    return width, height, glyphs, unicode_map


def parse_psf1_table(table, count):
    result = {}
    entries = [struct.unpack("<H", table[i:i + 2])[0] for i in range(0, len(table) - 1, 2)]
    glyph, in_sequence = 0, False
    for value in entries:
        if glyph >= count:
            break
        if value == 0xFFFF:
            glyph, in_sequence = glyph + 1, False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            result.setdefault(value, glyph)
    return result


def parse_psf2_table(table, count):
    result = {}
    glyph, pos = 0, 0
    while glyph < count and pos < len(table):
        end = table.index(b"\xff", pos)
        entry = table[pos:end]
        for i, part in enumerate(entry.split(b"\xfe")):
            if i == 0:  # single code points; sequences (after FEh) are skipped
                for ch in part.decode("utf-8", errors="ignore"):
                    result.setdefault(ord(ch), glyph)
        pos, glyph = end + 1, glyph + 1
    return result


def find_glyph(fonts, point):
    for candidate in [point] + ALTERNATIVES.get(point, []):
        for width, height, glyphs, unicode_map in fonts:
            if candidate in unicode_map:
                return glyphs[unicode_map[candidate]], width, height
    return None


def place(rows, width, height, cell_w, cell_h, x0, y0, extend):
    """The glyph's rows in the cell, bit (cell_w - 1 - x) for column x.

    With `extend`, the glyph's outer columns and rows are carried out to the
    cell's edges, so that box-drawing and block characters join up."""
    def glyph_bit(gx, gy):
        return (rows[gy] >> (width - 1 - gx)) & 1

    cell = []
    for y in range(cell_h):
        gy = y - y0
        if extend:
            gy = min(max(gy, 0), height - 1)
        bits = 0
        for x in range(cell_w):
            gx = x - x0
            if extend:
                gx = min(max(gx, 0), width - 1)
            if 0 <= gx < width and 0 <= gy < height and glyph_bit(gx, gy):
                bits |= 1 << (cell_w - 1 - x)
        cell.append(bits)
    return cell


def is_joining(code):
    # Shades, box drawing and blocks of code page 437.
    return 0xB0 <= code <= 0xDF


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", action="append", required=True,
                        help="PSF font file; later ones fill gaps in earlier ones")
    parser.add_argument("--cell", required=True, help="WIDTHxHEIGHT of the cell")
    parser.add_argument("--offset", default="0,0", help="X,Y of the glyph in the cell")
    parser.add_argument("--name", required=True, help="C++ name of the font object")
    parser.add_argument("--source", required=True, help="source note for the header comment")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    cell_w, cell_h = (int(v) for v in args.cell.split("x"))
    x0, y0 = (int(v) for v in args.offset.split(","))
    fonts = [hand_drawn_font()] + [read_psf(path) for path in args.font]

    cells, missing = [], []
    for code, point in enumerate(cp437_code_points()):
        found = find_glyph(fonts, point)
        if found is None:
            if point not in (0x0000, 0x0020, 0x00A0):
                missing.append(f"{code:02X}h (U+{point:04X})")
            cells.append([0] * cell_h)
            continue
        rows, width, height = found
        cells.append(place(rows, width, height, cell_w, cell_h, x0, y0, is_joining(code)))
    if missing:
        sys.exit("no glyph for " + ", ".join(missing))

    out = []
    out.append("// Generated by tools/fontgen/fontgen.py; do not edit.")
    for line in args.source.split("\\n"):
        out.append("// " + line)
    out.append(f"// Code page 437, {cell_w} x {cell_h} cells; each row's bit {cell_w - 1} is the leftmost pixel.")
    out.append("")
    out.append('#include "machine/bitmap_font.h"')
    out.append("")
    out.append("namespace machine {")
    out.append("namespace {")
    out.append("")
    out.append(f"constexpr std::uint16_t ROWS[256 * {cell_h}] = {{")
    for code, cell in enumerate(cells):
        values = ", ".join(f"0x{bits:03X}" for bits in cell)
        out.append(f"    {values},  // {code:02X}h")
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append(f"const BitmapFont {args.name}{{{cell_w}, {cell_h}, ROWS}};")
    out.append("")
    out.append("}  // namespace machine")
    with open(args.output, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
