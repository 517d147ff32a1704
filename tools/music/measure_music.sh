#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every piece with FluidSynth and TimGM6mb at FluidSynth's default gain
# (0.2) and prints its length, RMS and peak level, so that a regenerated set can
# be checked for even loudness.
#   apt-get install fluidsynth timgm6mb-soundfont sox
set -eu
here=$(cd "$(dirname "$0")" && pwd)
sf2=/usr/share/sounds/sf2/TimGM6mb.sf2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in "$here"/../../resources/music/DATA_*.mid; do
    name=$(basename "$f" .mid)
    fluidsynth -ni -q -F "$tmp/$name.wav" -r 22050 "$sf2" "$f" >/dev/null 2>&1
    sox "$tmp/$name.wav" -n stats 2>&1 | awk -v n="$name" -v b="$(wc -c <"$f")" '
        /^Length s/ {l = $3} /^RMS lev dB/ {r = $4} /^Pk lev dB/ {p = $4}
        END {printf "%s  %6d bytes  %6.1f s  RMS %6.1f dB  peak %6.1f dB\n", n, b, l, r, p}'
done
