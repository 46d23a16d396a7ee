#!/usr/bin/env bash
# scripts/wine-prefix.sh --list and --stop against stand-ins for Wine's
# processes (copies of sleep named as Wine's and QEMU's programs): the Wine
# processes of a prefix, or of every prefix beneath a folder, are listed and
# ended, one that ignores SIGTERM included; those of another prefix, and
# programs that are not Wine's, are left alone.
#
#   wine_prefix_stop_test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefixes="$here/../../scripts/wine-prefix.sh"
. "$here/../app/wait_for.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    kill -KILL "${pids[@]}" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

mkdir -p "$work/bin"
for name in wine64-preloader qemu-i386; do cp "$(command -v sleep)" "$work/bin/$name"; done
started() {  # started PREFIX PROGRAM: its id in $pid (SIGTERM ignored)
    (trap '' TERM; exec env WINEPREFIX="$1" "$2" 300) &
    pid=$!
    pids+=("$pid")
    wait_for runs "$pid" "$2"
}
runs() { [ "$(readlink "/proc/$1/exe")" = "$2" ]; }  # runs PID PROGRAM
running() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
ended() { ! running "$1"; }
listed() {  # listed FOLDER PID...: --list names exactly these ids
    local seen
    seen=$(bash "$prefixes" --list "$1" | cut -d' ' -f1 | sort | tr '\n' ' ')
    shift
    [ "$seen" = "$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')" ]
}

started "$work/p1" "$work/bin/wine64-preloader"
wine=$pid
started "$work/p1/" "$work/bin/qemu-i386"
qemu=$pid
started "$work/p10" "$work/bin/wine64-preloader"
other_prefix=$pid
started "$work/p1" "$(command -v sleep)"
not_wine=$pid
started "$work/builds/win64/tests/wine" "$work/bin/wine64-preloader"
beneath=$pid

check "--list names the prefix's Wine and QEMU processes, not those of p10 nor sleep" \
    listed "$work/p1" "$wine" "$qemu"
bash "$prefixes" --list "$work/p1" >/dev/null
check "--list ends with status 1 when processes are left" test $? = 1
check "--list of a folder names the processes of the prefixes beneath it" \
    listed "$work/builds" "$beneath"

bash "$prefixes" --stop "$work/p1"
check "--stop ends the prefix's processes, SIGTERM ignored or not" ended "$wine"
check "--stop ends the prefix's QEMU process" ended "$qemu"
check "--stop leaves another prefix alone" running "$other_prefix"
check "--stop leaves a program that is not Wine's alone" running "$not_wine"
check "--list names nothing after --stop" listed "$work/p1"
bash "$prefixes" --list "$work/p1" >/dev/null
check "--list ends with status 0 when none is left" test $? = 0

bash "$prefixes" --stop "$work/builds"
check "--stop of a folder ends the processes of the prefixes beneath it" ended "$beneath"
WINEPREFIX="$work/p10" bash "$prefixes" --stop
check "--stop without a folder ends those of WINEPREFIX" ended "$other_prefix"
check "... and still leaves a program that is not Wine's alone" running "$not_wine"
env -u WINEPREFIX bash "$prefixes" --stop
check "--stop without a folder nor WINEPREFIX ends nothing" running "$not_wine"
((failures == 0))
