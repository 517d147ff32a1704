#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CPU time the game has used 3 s after it was started (user + system, from
# /proc/PID/stat), for a number of fresh starts, and their median. Each start gets
# a private home (no settings: the first start of a new player) on a private X
# server (Xvfb).
#
#   tools/startup-cpu.sh [program] [runs] [seconds]
#   defaults: build/src/app/Tavo64, 5 runs, 3 s
#
# Prints one line per run and then "median: N ms". /proc/PID/stat counts in clock
# ticks (usually 10 ms); each line also gives the finer sum over the program's
# threads from /proc/PID/task/*/schedstat (run time in ns), with its own median.
# Everything started here is ended by its id on the way out.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/xvfb.sh"
program=${1:-$here/build/src/app/Tavo64}
runs=${2:-5}
seconds=${3:-3}

[[ -x $program ]] || { echo "not built: $program" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start_xvfb "$work"

ticks=$(getconf CLK_TCK)
results=()
fines=()
for ((run = 1; run <= runs; run++)); do
    home=$work/home-$run
    mkdir -p "$home/config" "$home/runtime"
    chmod 700 "$home" "$home/runtime"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime \
        "$program" >"$work/program-$run.log" 2>&1 &
    program_pid=$!
    sleep "$seconds"
    # Fields after the command name in parentheses: utime and stime are the 12th and 13th.
    stat=$(cat "/proc/$program_pid/stat" 2>/dev/null) || {
        echo "run $run: the program ended early" >&2
        tail -n 20 "$work/program-$run.log" >&2
        exit 1
    }
    read -r -a fields <<<"${stat##*) }"
    ms=$(((fields[11] + fields[12]) * 1000 / ticks))
    ns=0
    for task in /proc/$program_pid/task/*/schedstat; do
        read -r run_ns _ <"$task" 2>/dev/null && ns=$((ns + run_ns))
    done
    fine=$(awk -v ns="$ns" 'BEGIN { printf "%.1f", ns / 1e6 }')
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    echo "run $run: ${ms} ms (schedstat ${fine} ms)"
    results+=("$ms")
    fines+=("$fine")
done

mapfile -t sorted < <(printf '%s\n' "${results[@]}" | sort -n)
mapfile -t fine_sorted < <(printf '%s\n' "${fines[@]}" | sort -g)
echo "median: ${sorted[$((runs / 2))]} ms (schedstat ${fine_sorted[$((runs / 2))]} ms)"
