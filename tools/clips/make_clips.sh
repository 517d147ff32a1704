#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every clip in resources/clips/ and its clips.qrc:
#   - the 52 spoken card names, "Mischen", "Menü" and the bird's "Hallo",
#     synthesised in German (SVOX Pico by default, eSpeak NG with CLIPS_VOICE=espeak),
#     silence trimmed, brought to one loudness, 16-bit mono 11025 Hz PCM;
#   - the applause, LibreOffice's applause.wav copied unchanged (already 16-bit
#     mono 11025 Hz PCM; kept byte-identical so its licence terms stay simple).
# Usage: tools/clips/make_clips.sh
# Needs: sox, and pico2wave (Debian libttspico-utils, in the non-free component)
# or espeak-ng. The applause comes from the installed libreoffice-common, or from
# that package fetched with `apt-get download` when it is not installed.
set -euo pipefail
export LC_COLLATE=C # a stable order in clips.qrc

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/resources/clips"
licenses="$root/resources/licenses"
voice=${CLIPS_VOICE:-pico}
rate=11025

need() { command -v "$1" >/dev/null || { echo "make_clips: '$1' is missing ($2)" >&2; exit 1; }; }
need sox "apt-get install sox"
need python3 "apt-get install python3"
case "$voice" in
pico) need pico2wave "libttspico-utils, Debian non-free" ;;
espeak) need espeak-ng "apt-get install espeak-ng" ;;
*) echo "make_clips: CLIPS_VOICE must be pico or espeak" >&2; exit 1 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# The text to speak for each clip. "Pik" is written "Piek": both engines read
# "Pik" with a short i (like "Pick"), the card suit has a long one.
suits=(KREUZ:Kreuz CARO:Karo HERZ:Herz PIK:Piek)
ranks=(A:Ass 2:Zwei 3:Drei 4:Vier 5:Fünf 6:Sechs 7:Sieben 8:Acht 9:Neun 10:Zehn
  B:Bube D:Dame K:König)

synth() { # name text [pico markup around the text]
  local name=$1 text=$2 raw="$work/$1.raw.wav"
  case "$voice" in
  pico) pico2wave -l de-DE -w "$raw" "${3:-}$text${4:-}" ;;
  espeak) espeak-ng -v de -s "${ESPEAK_SPEED:-150}" -w "$raw" "$text" ;;
  esac
  # Both engines pad with (near) digital silence; -60 dB keeps the soft start
  # of an "h" and the decay of the last vowel, which -45 dB would cut.
  sox "$raw" "$work/$name.trim.wav" \
    silence 1 0.005 -60d reverse silence 1 0.005 -60d reverse
  # Short fades so a cut edge never clicks; then one common loudness (gain.py).
  # Repeatable dither (-R) keeps the output byte-identical from run to run.
  sox "$work/$name.trim.wav" -e floating-point -b 32 -c 1 "$work/$name.f32.wav" \
    fade t 0.005 0 0.010 rate -v "$rate"
  local gain
  gain=$(sox "$work/$name.f32.wav" -t raw - | python3 "$here/gain.py" "$rate" | cut -d' ' -f1)
  sox -R "$work/$name.f32.wav" -b 16 -e signed-integer "$out/$name.wav" gain "$gain"
}

for s in "${suits[@]}"; do
  for r in "${ranks[@]}"; do
    synth "${s%%:*}_${r%%:*}" "${s#*:} ${r#*:}"
  done
done
synth MISCHEN "Mischen"
synth MENUE "Menü"
# The bird: a little higher and quicker than the card announcer, about 0.3 s,
# since the bird's greeting blocks while it plays.
synth VOGELHALLO "Hallo!" "<pitch level='140'><speed level='120'>" "</speed></pitch>"

# Applause: a real recording from LibreOffice's gallery (MPL-2.0).
lo_applause=/usr/lib/libreoffice/share/gallery/sounds/applause.wav
if [[ ! -f $lo_applause ]]; then
  (cd "$work" && apt-get -o APT::Sandbox::User=root download libreoffice-common >/dev/null)
  dpkg-deb -x "$work"/libreoffice-common_*.deb "$work/lo"
  lo_applause="$work/lo$lo_applause"
fi
[[ $(soxi -r "$lo_applause")/$(soxi -c "$lo_applause")/$(soxi -b "$lo_applause") == "$rate/1/16" ]] ||
  { echo "make_clips: applause.wav is no longer 16-bit mono $rate Hz" >&2; exit 1; }
cp "$lo_applause" "$out/APPLAUS.wav"
mkdir -p "$licenses"
# LibreOffice's files are MPL-2.0, some with Apache-2.0 material from OpenOffice.org.
cp /usr/share/common-licenses/MPL-2.0 "$licenses/MPL-2.0.txt"
cp /usr/share/common-licenses/Apache-2.0 "$licenses/Apache-2.0.txt"

# Resource list: every clip under its bare upper-case name, as the program asks for it.
{
  echo '<!DOCTYPE RCC>'
  echo '<RCC version="1.0">'
  echo '  <qresource prefix="/clips">'
  for f in "$out"/*.wav; do
    b=$(basename "$f" .wav)
    echo "    <file alias=\"$b\">$b.wav</file>"
  done
  echo '  </qresource>'
  echo '</RCC>'
} >"$out/clips.qrc"

echo "make_clips: $(ls "$out"/*.wav | wc -l) clips written to $out ($voice voice)"
