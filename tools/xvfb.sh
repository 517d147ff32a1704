# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the measuring scripts: a private X server for the game.
#   start_xvfb DIR   starts Xvfb (1280 x 1024), which picks a free display number itself;
#                    its log goes to DIR/xvfb.log. Sets xvfb_pid (the caller ends it) and
#                    exports DISPLAY for an xcb program without a session bus.
start_xvfb() {
    local dir=$1 i
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -s $dir/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    [[ -s $dir/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$dir/display")
    export QT_QPA_PLATFORM=xcb
    unset DBUS_SESSION_BUS_ADDRESS
}
