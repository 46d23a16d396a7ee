#!/usr/bin/env bash
# The window in the sessions of Linux desktops, on displays of its own: an X
# server (Xvfb) with a window manager (openbox), and a Wayland compositor
# (headless Weston) beside it, as in a Wayland session with XWayland.
#
#   session_test.sh WINDOW_PROGRAM SESSION_TEST
#
# 1. Both displays, no platform chosen: the window is an X window at 469, 344
#    measuring 289 by 96 with its frame; a click writes the database; Alt+F4
#    ends the program with 0.
# 2. Both displays, QT_QPA_PLATFORM=wayland: the user's choice holds.
# 3. Only the Wayland display: SESSION_TEST checks the window on Wayland.
#
# What the program does in answer (a window mapped and framed, the database
# written, the program ended) is waited for up to a deadline
# (tests/app/wait_for.sh, scaled by DRUMO_TEST_PATIENCE), and a failure tells
# what was last seen.
set -euo pipefail
program=$(realpath "$1")
session_test=$(realpath "$2")

work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "---- $log" >&2; cat "$log" >&2; done
    exit 1
}
. "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY

# -noreset: an X server resets when its last client leaves, and refuses the
# clients that come meanwhile: one of the polls below, leaving before the
# window manager has connected, would have it refused.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for test -s "$work/display" || fail "Xvfb did not start"
x_display=:$(head -n1 "$work/display")
# The server answers before the first of the test's clients starts.
wait_for xdpyinfo -display "$x_display" || fail "Xvfb on $x_display does not answer: $seen"

DISPLAY=$x_display openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for sh -c "DISPLAY=$x_display xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    fail "the window manager did not start"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-drumo --idle-time=0 \
    >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/wayland-drumo" || fail "Weston did not start"

card=$work/card
mkdir -p "$card/iTunes/iTunes_Control/iTunes"
touch "$card/song.mp3"
database=$card/iTunes/iTunes_Control/iTunes/iTunesdb

# The platform plugin a running program loaded.
platform_of() {
    grep -o 'platforms/libq[a-z-]*\.so' "/proc/$1/maps" | sort -u | tr '\n' ' '
}

echo "1. X display and Wayland display, no platform chosen"
(cd "$card" && DISPLAY=$x_display WAYLAND_DISPLAY=wayland-drumo exec "$program") \
    >"$work/program1.log" 2>&1 &
app=$!
pids+=($app)
export DISPLAY=$x_display
wait_for xdotool search --name '^Drumo iTunesdb ver 1\.1$' || fail "no X window with the caption ($seen)"
window=$(xdotool search --name '^Drumo iTunesdb ver 1\.1$' | head -n1)
[[ $(platform_of $app) == *libqxcb.so* ]] || fail "platform plugin: $(platform_of $app)"
# The outer frame: the client area's place and size plus the frame the window
# manager reports (left, right, top, bottom); the program fits its client area
# once the frame is known.
outer() {
    local info extents
    info=$(xwininfo -id "$window")
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"$extents"
    local x y w h
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
wait_for sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep '='" || fail "no frame extents ($seen)"
outer_is() { local o; o=$(outer); echo "$o"; [ "$o" = "$1" ]; }
wait_for outer_is "469 344 289 96" || fail "outer frame $seen, not 469 344 289 96"
echo "   X window at 469, 344, outer size 289 by 96"
eval "$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left \([XY\]\): *\([0-9]*\)/\1=\2/p')"
xdotool mousemove $((X + 140)) $((Y + 32)) click 1
# Its whole size, not the first bytes of a write under way.
size_is() { stat -c %s "$database" && [ "$(stat -c %s "$database")" = "$1" ]; }
wait_for size_is 3862 || fail "the click wrote no database of 3862 bytes (${seen:-none})"
[ "$(head -c 4 "$database")" = dbhm ] || fail "the database does not start with its header"
echo "   a click wrote the database"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_for ended "$app" || fail "Alt+F4 did not end the program"
status=0
wait "$app" || status=$?
[ "$status" = 0 ] || fail "closed with exit code $status"
echo "   Alt+F4 ended it with 0"
unset DISPLAY

echo "2. X display and Wayland display, QT_QPA_PLATFORM=wayland"
(cd "$card" && DISPLAY=$x_display WAYLAND_DISPLAY=wayland-drumo QT_QPA_PLATFORM=wayland \
    exec "$program") >"$work/program2.log" 2>&1 &
app=$!
pids+=($app)
wait_for sh -c "grep -q 'platforms/libqwayland' /proc/$app/maps" ||
    fail "platform plugin: $(platform_of $app)"
# That the X platform is not loaded as well is read once the window is up
# (its decorations' plugin loaded), when the platform has long been chosen.
wait_for sh -c "grep -q 'wayland-decoration-client/' /proc/$app/maps" ||
    fail "no window's decorations loaded: $(platform_of $app)"
[[ $(platform_of $app) != *libqxcb.so* ]] || fail "the X platform was loaded as well"
kill $app
echo "   runs on Wayland"

echo "3. Only the Wayland display"
# DRUMO_WAYLAND_PRELOAD, set by the sanitized build: the libraries kept
# loaded for the leak checker (tests/app/CMakeLists.txt tells why).
preload=()
[ -z "${DRUMO_WAYLAND_PRELOAD:-}" ] || preload=("LD_PRELOAD=$DRUMO_WAYLAND_PRELOAD")
env "${preload[@]}" WAYLAND_DISPLAY=wayland-drumo DRUMO_EXPECT_PLATFORM=wayland "$session_test" ||
    fail "the window on Wayland"
echo "PASS"
