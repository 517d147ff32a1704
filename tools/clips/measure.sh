#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints duration, peak and RMS level of every clip, and min/max/mean over the
# spoken ones: the figures to look at after regenerating.
set -euo pipefail
dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)/resources/clips}
printf '%-12s %6s %7s %7s\n' clip dur_s peak_dB rms_dB
for f in "$dir"/*.wav; do
  stats=$(sox "$f" -n stats 2>&1)
  printf '%-12s %6.3f %7s %7s\n' "$(basename "$f" .wav)" "$(soxi -D "$f")" \
    "$(awk '/^Pk lev dB/{print $4}' <<<"$stats")" "$(awk '/^RMS lev dB/{print $4}' <<<"$stats")"
done | tee /dev/stderr | awk '$1 != "APPLAUS" {
    n++; d += $2; r += $4
    if (n == 1 || $2 < dmin) dmin = $2; if ($2 > dmax) dmax = $2
    if (n == 1 || $4 < rmin) rmin = $4; if (n == 1 || $4 > rmax) rmax = $4 }
  END { printf "spoken clips: %d, duration %.3f..%.3f s (mean %.3f), RMS %.1f..%.1f dB (mean %.1f)\n",
    n, dmin, dmax, d / n, rmin, rmax, r / n }'
