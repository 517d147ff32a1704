#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end run of the game: a private X server (Xvfb), session bus and
# accessibility bus, the program itself, and the player in e2e_play.py who drags
# a card with real mouse events, hovers the bird's balloon, catches the fly, steps through the skins and saves screenshots.
#
#   run_e2e.sh <program> <work folder> [options of e2e_play.py]
#
# Exit status: 0 passed, 1 failed, 77 skipped (no X server or bus could start
# here, or the program is not built). Every process started here, directly or
# through the buses, is ended by its id on the way out, also on failure.
set -uo pipefail

SKIP=77
program=${1:?program}
work=${2:?work folder}
player_options=("${@:3}")
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "SKIPPED: $*"
    exit "$SKIP"
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed; gives up at
# once when it answers 2 (what it waits for cannot come any more).
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    local rc
    until "$@" >/dev/null 2>&1; do
        rc=$?
        ((rc == 2 || SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# --- what this machine must have -----------------------------------------------
[[ -x "$program" ]] || skip "the program is not built: $program"
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || skip "the accessibility bus launcher is not installed ($launcher)"
for tool in xdpyinfo xdotool import identify dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is missing; install tools/debian-packages.txt"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    fail "/usr/bin/python3 cannot import pyatspi; install tools/debian-packages.txt"

# --- private folders: a fresh home, so the program starts from no settings -----
rm -rf "$work/home" "$work/logs"
mkdir -p "$work/home/config" "$work/home/runtime" "$work/logs" "$work/screens"
chmod 700 "$work/home/runtime"
rm -f "$work/screens"/skin-*.png "$work/screens"/bird-speaking.png "$work/screens"/insect.png
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/config
export XDG_RUNTIME_DIR=$HOME/runtime
logs=$work/logs

# Every process started from here on inherits this mark; the clean-up finds
# them by it (the bus daemons start some on their own) and ends them by id.
mark=$$-$RANDOM$RANDOM
export TAVO_E2E_RUN=$mark

marked_pids() {
    local p
    for p in /proc/[0-9]*; do
        p=${p#/proc/}
        [[ $p == "$$" || $p == "$BASHPID" ]] && continue
        { tr "\0" "\n" <"/proc/$p/environ"; } 2>/dev/null | grep -qx "TAVO_E2E_RUN=$mark" && echo "$p"
    done
}

cleanup() {
    local rc=$? pids left i
    trap - EXIT INT TERM
    pids=$(marked_pids)
    if [[ -n $pids ]]; then
        kill $pids 2>/dev/null
        for ((i = 0; i < 30; i++)); do
            left=$(for p in $pids; do kill -0 "$p" 2>/dev/null && echo "$p"; done)
            [[ -z $left ]] && break
            sleep 0.1
        done
        [[ -n $left ]] && kill -KILL $left 2>/dev/null
    fi
    left=$(marked_pids)
    if [[ -n $left ]]; then
        echo "FAILED: processes left behind: $left" >&2
        ((rc == 0)) && rc=1
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# --- 1. X server ------------------------------------------------------------------
# Xvfb picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$logs/display" 2>"$logs/xvfb.log" &
xvfb_pid=$!
xvfb_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || return 2
    [[ -s "$logs/display" ]]
}
wait_for 10 xvfb_ready || {
    cat "$logs/xvfb.log"
    skip "Xvfb could not start"
}
export DISPLAY=:$(head -n1 "$logs/display")
wait_for 10 xdpyinfo || skip "Xvfb on $DISPLAY does not answer"
echo "X server: $DISPLAY (Xvfb $xvfb_pid)"

# --- private session bus and accessibility bus -------------------------------------
# Kept in the foreground of its own (no fork), so that it stays a child of this
# script even if the script is killed outright.
dbus-daemon --session --nofork --print-address=3 3>"$logs/bus" 2>"$logs/dbus.log" &
bus_pid=$!
bus_ready() {
    kill -0 "$bus_pid" 2>/dev/null || return 2
    [[ -s "$logs/bus" ]]
}
wait_for 10 bus_ready || skip "the session bus could not start: $(cat "$logs/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$logs/bus")

$launcher --launch-immediately --a11y=1 >"$logs/atspi.log" 2>&1 &
has_a11y_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
wait_for 10 has_a11y_bus || skip "the accessibility bus could not start: $(cat "$logs/atspi.log")"
a11y=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    sed -n 's/^ *string "\(.*\)"$/\1/p')
[[ -n $a11y ]] || skip "the accessibility bus gave no address"
# The registry starts on the first call to it.
wait_for 10 dbus-send --bus="$a11y" --print-reply --dest=org.a11y.atspi.Registry \
    /org/a11y/atspi/accessible/root org.freedesktop.DBus.Peer.Ping ||
    skip "the accessibility registry does not answer"
echo "accessibility bus: $a11y"

# --- 2.-4. the program and the player ------------------------------------------------
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$logs/program.log" 2>&1 &
program_pid=$!
echo "program: $program (pid $program_pid)"

# The player bounds each of its waits; this bounds the whole run.
timeout 150 /usr/bin/python3 "$here/e2e_play.py" --pid "$program_pid" --program "$program" --screens "$work/screens" \
    --settings "$XDG_CONFIG_HOME/pemu/TAVO64.ini" "${player_options[@]}"
rc=$?
if ((rc != 0)); then
    echo "--- program output ---"
    tail -n 40 "$logs/program.log"
    fail "the player found a fault (exit $rc)"
fi
kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the run"
echo "PASSED"
