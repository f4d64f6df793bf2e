#!/usr/bin/env python3
"""Counts the samples of a raw sound file that reach full scale.

The file is what SDL's disk audio driver writes for the game's mixer:
signed 16-bit little-endian stereo at 44100 Hz, no header. A sample at
32767 or -32768 has reached full scale (the mixer clamps there, so it is a
clipped one). Prints one line per file: the samples, those at full scale,
the most in any one second and the second it was, those in the first
second, and the peak in dBFS.

usage: clipping.py FILE [FILE...]   (exits 1 when any sample reaches full scale)
"""
import math
import sys
from array import array

RATE = 44100
CHANNELS = 2


def measure(path):
    data = array("h")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder != "little":
        data.byteswap()
    per_second = RATE * CHANNELS
    full = 0
    seconds = {}
    peak = 0
    for i, s in enumerate(data):
        a = -s if s < 0 else s
        if a > peak:
            peak = a
        if s >= 32767 or s <= -32768:
            full += 1
            sec = i // per_second
            seconds[sec] = seconds.get(sec, 0) + 1
    worst_second, worst = max(seconds.items(), key=lambda kv: kv[1]) if seconds else (0, 0)
    first = seconds.get(0, 0)
    peak_db = 20 * math.log10(peak / 32768) if peak else float("-inf")
    return len(data), full, worst, worst_second, first, peak_db


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    clipped = False
    for path in argv[1:]:
        n, full, worst, worst_second, first, peak_db = measure(path)
        clipped = clipped or full > 0
        print(f"{path}: {n} samples ({n / RATE / CHANNELS:.1f} s), {full} at full scale "
              f"({100.0 * full / max(1, n):.3f} %), at most {worst} in one second "
              f"(second {worst_second}), {first} in the first second, peak {peak_db:.2f} dBFS")
    return 1 if clipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
