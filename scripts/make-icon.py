#!/usr/bin/env python3
"""Draws the suite's window icon (a figure in a ring) and writes it as an ICO
file holding PNG images at 16, 32, 48 and 256 pixels. Standard library only."""
import math
import struct
import sys
import zlib


def pixel(x, y, n):
    cx = cy = (n - 1) / 2.0
    r = math.hypot(x - cx, y - cy) / (n / 2.0)
    teal = (0, 128, 128, 255)
    white = (255, 255, 255, 255)
    if 0.80 <= r <= 0.97:
        return teal
    if r > 0.97:
        return (0, 0, 0, 0)
    u, v = (x - cx) / (n / 2.0), (y - cy) / (n / 2.0)
    if math.hypot(u, v + 0.38) < 0.14:          # head
        return teal
    if abs(u) < 0.09 and -0.22 < v < 0.22:      # body
        return teal
    if abs(v + 0.08) < 0.06 and abs(u) < 0.42:  # arms
        return teal
    for s in (-1, 1):                           # legs
        t = (v - 0.2) / 0.38
        if 0 <= t <= 1 and abs(u - s * 0.25 * t) < 0.08:
            return teal
    return white


def png(n):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y, n)) for x in range(n)) for y in range(n))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(path):
    sizes = [16, 32, 48, 256]
    images = [png(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "images/orvane-logo.ico")
