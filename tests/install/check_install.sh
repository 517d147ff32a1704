#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix, as a player installs it for one user, and checks what
# lands there: the program, the menu entry, the AppStream description and the icon, each valid.
#   check_install.sh <build dir> <application id>
set -euo pipefail
build=$1
app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

program="$prefix/bin/Tavo64"
desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
icon="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x "$program" ]] || fail "no program at $program"
for f in "$desktop" "$metainfo" "$icon"; do
  [[ -s "$f" ]] || fail "missing $f"
done

# Warnings count as failures too: the files are ours to keep clean.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"

grep -qx "Exec=$program" "$desktop" || fail "Exec does not name the installed program"
grep -qx "Categories=Game;CardGame;" "$desktop" || fail "categories"
grep -q "^Name\[de\]=" "$desktop" && grep -q "^Comment\[de\]=" "$desktop" &&
  grep -q "^Comment=" "$desktop" || fail "German and English name and comment"
grep -q "<screenshot" "$metainfo" || fail "no screenshot in the metainfo"
grep -q "<svg" "$icon" || fail "the icon is no SVG picture"
echo "installed and valid: $desktop, $metainfo, $icon"
