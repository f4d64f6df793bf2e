#!/usr/bin/env python3
"""Compares two PNG pictures of the game pixel by pixel.

usage: compare-pictures.py BEFORE.png AFTER.png [--tolerance N] [--share F]
       compare-pictures.py BEFORE_DIR AFTER_DIR [...]   (each picture in both)

A pixel differs when a channel differs by more than the tolerance (default
8 of 255) from the same pixel of the other picture and from each of its
eight neighbours there, so a speck resampled one pixel over is not a
difference; the pictures match when at most the given share of pixels
(default 0.003) differ. Prints the figures per picture; exits 1 on a
mismatch. Reads the 8-bit RGB/RGBA, non-interlaced PNGs the game writes,
with nothing but the standard library.
"""
import argparse
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, [], 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, non-interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    out = bytearray(stride * height)
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, channels, bytes(out)


def compare(before, after, tolerance):
    wa, ha, ca, pa = read_png(before)
    wb, hb, cb, pb = read_png(after)
    if (wa, ha) != (wb, hb):
        return None, f"sizes differ: {wa}x{ha} against {wb}x{hb}"
    def diff(i, j):
        return max(abs(pa[i * ca + k] - pb[j * cb + k]) for k in range(3))

    differing, worst = 0, 0
    for i in range(wa * ha):
        d = diff(i, i)
        if d <= tolerance:
            continue
        x, y = i % wa, i // wa
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                if 0 <= x + dx < wa and 0 <= y + dy < ha:
                    d = min(d, diff(i, i + dy * wa + dx))
        worst = max(worst, d)
        differing += d > tolerance
    return differing / (wa * ha), f"{differing} of {wa * ha} pixels differ, worst by {worst}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--tolerance", type=int, default=8)
    ap.add_argument("--share", type=float, default=0.003)
    a = ap.parse_args()
    if os.path.isdir(a.before):
        names = sorted(n for n in os.listdir(a.before) if n.endswith(".png"))
        pairs = [(os.path.join(a.before, n), os.path.join(a.after, n)) for n in names]
    else:
        pairs = [(a.before, a.after)]
    bad = 0
    for before, after in pairs:
        share, text = compare(before, after, a.tolerance)
        ok = share is not None and share <= a.share
        bad += not ok
        print(f"{'same' if ok else 'DIFFERENT'}  {os.path.basename(before)}: {text}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
