#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the nine background pieces resources/music/DATA_1.mid .. DATA_9.mid.
#
# Our own arrangements are ABC files beside this script (abc2midi from Debian's
# abcmidi); four pieces come from Debian's freedink-data (licences in
# resources/README.md). smf.py rewrites every file with explicit status bytes,
# sets the General MIDI programs and scales the velocities so that the nine
# pieces play at about the same loudness (about -38 dBFS RMS through FluidSynth
# with TimGM6mb at its default gain).
#
#   apt-get install abcmidi freedink-data python3
#   tools/music/make_music.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../resources/music"
dink=/usr/share/games/dink/dink/Sound
ours="Arrangement (C) 2026 Tavo64 project, GPL-3.0-or-later"

command -v abc2midi >/dev/null || { echo "abc2midi missing: apt-get install abcmidi" >&2; exit 1; }
[ -f "$dink/13.mid" ] || { echo "freedink-data missing: apt-get install freedink-data" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# abc NAME DATA_N VELOCITY [smf.py options...]
abc() {
    name=$1 target=$2 vel=$3
    shift 3
    abc2midi "$here/$name.abc" -o "$tmp/$name.mid" -NCOM -silent >/dev/null
    python3 "$here/smf.py" "$tmp/$name.mid" "$out/$target.mid" --velocity "$vel" \
        --copyright "$ours" "$@"
}

# dink FILE DATA_N VELOCITY [smf.py options...]
dink() {
    file=$1 target=$2 vel=$3
    shift 3
    python3 "$here/smf.py" "$dink/$file" "$out/$target.mid" --velocity "$vel" "$@"
}

abc  menuett        DATA_1 1.12
dink 104.mid        DATA_2 0.74
# The player must cope with format 0 too: piece 3 is a single-track file.
abc  greensleeves   DATA_3 1.36 --format0
dink 105.mid        DATA_4 1.05
abc  praeludium     DATA_5 1.39
# Pachelbel's canon on strings instead of organs; the bass gets its own
# channel so that a cello can play it.
dink 13.mid         DATA_6 0.47 --program 1:48 --program 2:49 --program 3:48 \
                                --track-channel 4:4 --program 4:42
abc  morgenstimmung DATA_7 0.94
abc  largo          DATA_8 1.00
abc  freude         DATA_9 1.00

ls -l "$out"/DATA_*.mid
