#!/usr/bin/env python3
"""Writes small PNG files of the kinds a PNG loader must tell apart into a
folder: the kinds the handheld's SDL_image loads as Debian's does
(match-*.png) and the kinds it refuses (refuse-*.png).

  png-fixtures.py FOLDER
"""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 13, 7  # odd sizes: rows that need padding to SDL's pitch

# Adam7: the passes' first column, first row, column step and row step.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def sample(x, y, channel, depth):
    """A value that differs in every pixel and channel."""
    value = (x * 37 + y * 91 + channel * 53 + x * y * 7) % 256
    return value * 257 - (x + channel) % 200 if depth == 16 else value


def raw_rows(columns, rows, channels, depth):
    """The filtered scanlines (filter 0) of the pixels at columns x rows."""
    out = b""
    for y in rows:
        line = b"\x00"
        for x in columns:
            for c in range(channels):
                v = sample(x, y, c, depth)
                line += struct.pack(">H", v) if depth == 16 else bytes([v % 256])
        out += line
    return out


def png(colour_type, channels, depth=8, interlaced=False, extra=b""):
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, colour_type, 0, 0, 1 if interlaced else 0)
    if interlaced:
        data = b""
        for x0, y0, dx, dy in ADAM7:
            columns, rows = range(x0, WIDTH, dx), range(y0, HEIGHT, dy)
            if len(columns) and len(rows):
                data += raw_rows(columns, rows, channels, depth)
    else:
        data = raw_rows(range(WIDTH), range(HEIGHT), channels, depth)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(data))
            + chunk(b"IEND", b""))


FIXTURES = {
    "match-rgba.png": png(6, 4),
    "match-rgb16.png": png(2, 3, depth=16),
    "match-rgb-interlaced.png": png(2, 3, interlaced=True),
    "refuse-palette.png": png(3, 1, extra=chunk(b"PLTE", bytes(range(256)) * 3)),
    "refuse-grey.png": png(0, 1),
    "refuse-rgb-transparent.png": png(2, 3, extra=chunk(b"tRNS", struct.pack(">HHH", 37, 91, 53))),
}


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print("usage: png-fixtures.py FOLDER")
        return 0
    if len(argv) != 2 or argv[1].startswith("-"):
        print("usage: png-fixtures.py FOLDER", file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, data in FIXTURES.items():
        with open(os.path.join(argv[1], name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
