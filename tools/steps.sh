# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./run, ./test and tools/setup.sh: one line per step on the terminal,
# everything the tools print in a log, and the end of that log when a step fails.

# run_logged <log> <command...>: runs the command with its output appended to <log>
# and nothing read from the terminal; returns the command's exit status.
run_logged() {
  local log=$1
  shift
  "$@" >>"$log" 2>&1 </dev/null
}

# report_failure <log>: the last lines of <log> and where the whole of it is.
report_failure() {
  local log=$1
  {
    echo "Failed. The last lines of the log:"
    tail -n 30 "$log" | sed 's/^/    /'
    echo "The whole log: $log"
  } >&2
}

# quietly <log> <command...>: run_logged, and report_failure when the command fails.
quietly() {
  local log=$1 rc=0
  run_logged "$@" || rc=$?
  ((rc == 0)) || report_failure "$log"
  return "$rc"
}

# configure_and_build <dir> <log> <cmake arguments...>
# Every layer is built, whatever subset a developer configured the tree for before.
configure_and_build() {
  local dir=$1 log=$2
  shift 2
  run_logged "$log" cmake -S . -B "$dir" -G Ninja -U TAVO_LAYERS "$@" &&
    run_logged "$log" cmake --build "$dir"
}

# build_tree <dir> <cmake arguments...>: configures and builds <dir> (a folder of the
# checkout, such as build), its output in <dir>/build.log. A tree that is there is
# reused, so only what changed is built again; one that no longer configures or builds
# (a moved checkout, another generator, a stale cache) is built once more from scratch.
build_tree() {
  local dir=$1
  shift
  local log=$PWD/$dir/build.log
  echo "Building …"
  if [[ -f $dir/CMakeCache.txt ]]; then
    : >"$log"
    configure_and_build "$dir" "$log" "$@" && return 0
    echo "Building from scratch: the existing $dir/ did not build …"
    rm -rf "${dir:?}"
  fi
  mkdir -p "$dir"
  : >"$log"
  configure_and_build "$dir" "$log" "$@" || {
    report_failure "$log"
    return 1
  }
}
