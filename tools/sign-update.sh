#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs a program file for the internet update and writes its version file.
#
#   tools/sign-update.sh --key <private-key.pem> --version 1.6.0.0 <program file> [<version file>]
#   tools/sign-update.sh --new-key <private-key.pem>
#
# The first form writes the version file (default: the program's name in lower case, without
# extension, + ".ini", next to the program) with the section "PEMU" and the keys "Version"
# (the four numbers without dots), "NewVersion" and "Signature" (Ed25519, base64). Upload
# both files to <site>/downloads/spiele/.
# The second form makes a new key pair: the private key goes to the given file (mode 0600;
# keep it off every repository), and the public key is printed in the form that
# -DTAVO_UPDATE_KEY=... and the setting "UpdateKey" take.
set -euo pipefail

die() { echo "sign-update: $*" >&2; exit 1; }
command -v openssl >/dev/null || die "openssl is needed"

key="" version="" new_key=""
while (($#)); do
  case $1 in
    --key) key=${2:?}; shift 2 ;;
    --version) version=${2:?}; shift 2 ;;
    --new-key) new_key=${2:?}; shift 2 ;;
    -h|--help) sed -n '3,14p' "$0"; exit 0 ;;
    --) shift; break ;;
    -*) die "unknown option $1" ;;
    *) break ;;
  esac
done

public_key() { openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0; echo; }

if [[ -n $new_key ]]; then
  [[ -e $new_key ]] && die "$new_key exists; not overwritten"
  (umask 077 && openssl genpkey -algorithm ed25519 -out "$new_key")
  echo "Public key (TAVO_UPDATE_KEY / UpdateKey):"
  public_key "$new_key"
  exit 0
fi

program=${1:-}
[[ -n $key && -n $version && -n $program ]] || die "usage: see --help"
[[ -f $program ]] || die "no program file $program"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "version must be four numbers: 1.6.0.0"
name=$(basename "$program")
ini=${2:-$(dirname "$program")/$(echo "${name%.*}" | tr '[:upper:]' '[:lower:]').ini}

signature=$(openssl pkeyutl -sign -rawin -inkey "$key" -in "$program" | base64 -w0)
# The program must verify with the public key before anything is published.
pub=$(mktemp)
trap 'rm -f "$pub"' EXIT
openssl pkey -in "$key" -pubout -out "$pub"
openssl pkeyutl -verify -rawin -pubin -inkey "$pub" -in "$program" \
  -sigfile <(echo "$signature" | base64 -d) >/dev/null || die "signature does not verify"

printf '[PEMU]\r\nVersion=%s\r\nNewVersion=%s\r\nSignature=%s\r\n' \
  "${version//./}" "$version" "$signature" >"$ini"
echo "Wrote $ini for $name, version $version, signed by key $(public_key "$key")"
