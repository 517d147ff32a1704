#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages listed in tools/debian-packages.txt that are
# missing. Skips apt entirely when everything is present, so reruns are fast.
#   tools/setup.sh         apt's output on the terminal
#   tools/setup.sh <log>   one line on the terminal, apt's output in <log>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/steps.sh"
log=${1:-}
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/debian-packages.txt" | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]})) || exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install packages." >&2; exit 1; }
  sudo="sudo"
fi
install=($sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends)
if [[ -z $log ]]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  "${install[@]}" "${missing[@]}"
  exit 0
fi

: >"$log"
# A password prompt of sudo still reaches the terminal: sudo asks there itself.
echo "Updating the package lists …"
quietly "$log" $sudo apt-get update -qq
# What will be installed, the packages they need included.
count=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
((count > 0)) || count=${#missing[@]}
((count == 1)) && noun=package || noun=packages
echo "Installing $count $noun …"
quietly "$log" "${install[@]}" "${missing[@]}"
