#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gain in dB that brings one clip to the common speech loudness.

Reads the clip as raw 32-bit float mono samples on stdin (rate in argv[1]).
Loudness is the mean power of the 20 ms frames that lie within 30 dB of the
loudest frame, so pauses between two words do not make a clip count as quiet.
The gain reaches TARGET_DB of that loudness unless the peak would then pass
PEAK_CAP_DB; such a clip stays a little quieter rather than being limited.
Prints: gain loudness peak (all dB).
"""
import array
import math
import sys

TARGET_DB = -18.0
PEAK_CAP_DB = -1.0


def main():
    rate = int(sys.argv[1])
    x = array.array("f")
    x.frombytes(sys.stdin.buffer.read())
    if not x:
        sys.exit("gain.py: empty clip")
    n, hop = rate // 50, rate // 100
    powers = [sum(v * v for v in x[i:i + n]) / n
              for i in range(0, max(1, len(x) - n + 1), hop)]
    loudest = max(powers)
    if loudest <= 0:
        sys.exit("gain.py: silent clip")
    active = [p for p in powers if p >= loudest * 1e-3]
    loudness = 10 * math.log10(sum(active) / len(active))
    peak = 20 * math.log10(max(abs(v) for v in x))
    gain = min(TARGET_DB - loudness, PEAK_CAP_DB - peak)
    print(f"{gain:.2f} {loudness:.2f} {peak:.2f}")


main()
