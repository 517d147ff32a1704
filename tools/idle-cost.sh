#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the game costs while nobody plays: it is started on a private X server (Xvfb)
# with a private home, left to deal its first game, and then watched for a while
# without any input. Prints how often its threads woke up and how much CPU time
# the process itself used in that time (not wall-clock: other work on the machine
# does not count).
#
#   tools/idle-cost.sh [options] [program]
#     --insects on|off   the stored "insects" switch                (default off)
#     --sound on|off     the stored "sound" switch                  (default off)
#     --music on|off     click the music line to start a piece; needs and
#                        implies sound on                            (default off)
#     --pointer outside|inside|board
#                        where the pointer rests while watching: in the screen's
#                        corner, on the header's title, or on the empty board
#                        below the leaderboard
#                                                                    (default outside)
#     --seconds N        how long to watch                          (default 30)
#     --settle N         seconds after the start before watching    (default 8)
#     --runs N           fresh starts, each measured, then medians   (default 1)
#   program defaults to build/src/app/Tavo64.
#
# Per run: wakeups of the main thread per second (voluntary context switches:
# each is one sleep of the event loop that ended), those of all threads (and which
# other threads woke), the process's CPU in % of one core (from the threads'
# schedstat run times in ns, and from /proc/PID/stat in clock ticks as a
# cross-check), and the X server's CPU, which is what the program's round-trips
# cost on the other side.
# Sound or music on needs a sound device: a private PulseAudio server with a null
# sink is started for the run. Everything started here is ended by its id.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/xvfb.sh"
insects=off sound=off music=off pointer=outside seconds=30 settle=8 runs=1
program=$here/build/src/app/Tavo64
while (($#)); do
    case $1 in
    --insects) insects=$2; shift 2 ;;
    --sound) sound=$2; shift 2 ;;
    --music) music=$2; shift 2 ;;
    --pointer) pointer=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h | --help) sed -n '3,30p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) program=$1; shift ;;
    esac
done
for value in "$insects" "$sound" "$music"; do
    [[ $value == on || $value == off ]] || { echo "on or off, not: $value" >&2; exit 2; }
done
[[ $pointer =~ ^(outside|inside|board)$ ]] || { echo "unknown pointer place: $pointer" >&2; exit 2; }
[[ -x $program ]] || { echo "not built: $program" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[[ $music == on ]] && sound=on
if [[ $sound == on ]]; then
    command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 1; }
fi

work=$(mktemp -d)
xvfb_pid=
program_pid=
pulse_pid=
stop() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    stop "$program_pid"
    stop "$pulse_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start_xvfb "$work"

# Run time in ns of all threads of a process (threads that ended are not counted).
run_ns() {
    local sum=0 task ns
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$task" 2>/dev/null && sum=$((sum + ns))
    done
    echo "$sum"
}
# utime + stime of a process in clock ticks.
stat_ticks() {
    local stat fields
    stat=$(cat "/proc/$1/stat")
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}
# Voluntary context switches of each thread: "tid name count" lines.
thread_switches() {
    local task n name
    for task in /proc/"$1"/task/*; do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
        name=$(tr ' ' '_' <"$task/comm" 2>/dev/null) || continue
        echo "${task##*/} $name $n"
    done
}
# From two thread_switches snapshots: the main thread's switches, all threads' switches
# (a thread started in between counts from zero; one that ended is lost), and the other
# threads that woke, as name:count.
switch_deltas() {
    awk -v main="$3" 'NR == FNR { before[$1] = $3; next }
        { d = $3 - ($1 in before ? before[$1] : 0); all += d
          if ($1 == main) m = d; else if (d > 0) others = others " " $2 ":" d }
        END { printf "%d %d%s\n", m, all, others }' "$1" "$2"
}

ticks=$(getconf CLK_TCK)
rows=()
for ((run = 1; run <= runs; run++)); do
    home=$work/home-$run
    mkdir -p "$home/config/pemu" "$home/runtime"
    chmod 700 "$home" "$home/runtime"
    flag() { [[ $1 == on ]] && echo 1 || echo 0; }
    printf '[General]\ninsects=%s\nsound=%s\n' "$(flag "$insects")" "$(flag "$sound")" \
        >"$home/config/pemu/TAVO64.ini"
    export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
    if [[ $sound == on ]]; then
        pulseaudio -n --daemonize=no --exit-idle-time=-1 \
            -L "module-null-sink sink_name=nullsink" -L module-native-protocol-unix \
            >"$work/pulse-$run.log" 2>&1 &
        pulse_pid=$!
        for ((i = 0; i < 50; i++)); do
            [[ -S $home/runtime/pulse/native ]] && break
            sleep 0.1
        done
    fi
    # Away from where the window will be while it starts.
    xdotool mousemove 0 0
    "$program" >"$work/program-$run.log" 2>&1 &
    program_pid=$!
    sleep "$settle"
    # The main window (the start-up bird has its own, gone by now).
    window=$(xdotool search --onlyvisible --pid "$program_pid" --name 'freie Patience' 2>/dev/null |
        head -n1) || true
    [[ -n $window ]] || { echo "run $run: no window" >&2; tail -n 20 "$work/program-$run.log" >&2; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [[ $music == on ]]; then
        # The music line, at the foot of the board.
        xdotool mousemove $((X + 417)) $((Y + 610)) click 1
        sleep 3
        if command -v pactl >/dev/null && ! pactl list short sink-inputs 2>/dev/null | grep -q .; then
            echo "run $run: no music is playing" >&2
            exit 1
        fi
    fi
    case $pointer in
    outside) xdotool mousemove 0 0 ;;
    inside) xdotool mousemove $((X + 300)) $((Y + 20)) ;;
    board) xdotool mousemove $((X + 780)) $((Y + 430)) ;;
    esac
    sleep 1
    kill -0 "$program_pid" 2>/dev/null || { echo "run $run: the program ended" >&2; exit 1; }

    thread_switches "$program_pid" >"$work/threads0"
    ns0=$(run_ns "$program_pid")
    t0=$(stat_ticks "$program_pid")
    x0=$(stat_ticks "$xvfb_pid")
    sleep "$seconds"
    thread_switches "$program_pid" >"$work/threads1"
    read -r main_d all_d others < <(switch_deltas "$work/threads0" "$work/threads1" "$program_pid")
    ns1=$(run_ns "$program_pid")
    t1=$(stat_ticks "$program_pid")
    x1=$(stat_ticks "$xvfb_pid")

    row=$(awk -v s="$seconds" -v m="$main_d" -v a="$all_d" \
        -v ns=$((ns1 - ns0)) -v t=$((t1 - t0)) -v x=$((x1 - x0)) -v hz="$ticks" 'BEGIN {
        printf "%.2f %.2f %.3f %.3f %.3f", m / s, a / s, ns / 1e7 / s, t * 100 / hz / s, x * 100 / hz / s
    }')
    read -r w_main w_all cpu cpu_ticks cpu_x <<<"$row"
    echo "run $run: main thread ${w_main} wakeups/s, all threads ${w_all}/s," \
        "CPU ${cpu} % (stat ${cpu_ticks} %), X server ${cpu_x} %"
    [[ -z $others ]] || echo "  other threads that woke (switches):$others"
    rows+=("$row")
    stop "$program_pid"
    program_pid=
    stop "$pulse_pid"
    pulse_pid=
done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{ print $c }' | median; }
echo "insects=$insects sound=$sound music=$music pointer=$pointer, ${seconds} s x $runs:" \
    "median main thread $(column 1) wakeups/s, all threads $(column 2)/s," \
    "CPU $(column 3) % of a core, X server $(column 5) %"
