#!/usr/bin/env python3
"""Reads a window's picture as xwd writes it (ZPixmap, 24 or 32 bits a
pixel) and answers about it, for the window's tests.

  xwd_picture.py FILE size            -> "WIDTH HEIGHT"
  xwd_picture.py FILE box RRGGBB      -> "X1 Y1 X2 Y2" of the pixels of that
                                         colour (inclusive), or "none"
  xwd_picture.py FILE at X Y          -> "RRGGBB" of one pixel
  xwd_picture.py FILE differs OTHER   -> "X1 Y1 X2 Y2" of the pixels that
                                         differ between the two, or "none"
"""
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    header_size = struct.unpack(">I", data[0:4])[0]
    fields = struct.unpack(">25I", data[0:100])
    (_, version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _unit_order, _pad,
     bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb, _entries,
     colours, _ww, _wh, _wx, _wy, _border) = fields
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit("not a 24 or 32 bit ZPixmap xwd file")
    start = header_size + colours * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = (shift(red_mask), shift(green_mask), shift(blue_mask))

    def pixel(x, y):
        at = start + y * bytes_per_line + x * step
        value = int.from_bytes(data[at:at + step], order)
        return tuple((value >> s) & 0xFF for s in shifts)

    return width, height, pixel


def main():
    width, height, pixel = read(sys.argv[1])
    what = sys.argv[2]
    if what == "size":
        print(width, height)
    elif what == "at":
        print("%02X%02X%02X" % pixel(int(sys.argv[3]), int(sys.argv[4])))
    elif what == "differs":
        other_width, other_height, other = read(sys.argv[3])
        if (other_width, other_height) != (width, height):
            print("sizes %dx%d and %dx%d" % (width, height, other_width, other_height))
            return
        xs, ys = [], []
        for y in range(height):
            for x in range(width):
                if pixel(x, y) != other(x, y):
                    xs.append(x)
                    ys.append(y)
        print("none" if not xs else "%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))
    elif what == "box":
        wanted = tuple(int(sys.argv[3][i:i + 2], 16) for i in (0, 2, 4))
        xs, ys = [], []
        for y in range(height):
            for x in range(width):
                if pixel(x, y) == wanted:
                    xs.append(x)
                    ys.append(y)
        print("none" if not xs else "%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))


if __name__ == "__main__":
    main()
