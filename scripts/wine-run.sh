#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest (the cross-build's emulator):
#
#   wine-run.sh WINE PROGRAM [ARGS...]
#
# Wine now and then fails to start a program at all: it ends at once, or
# waits for ever, without writing a byte. Such a run, and only such a run, is
# made again (at most twice): a program that wrote anything has run, and its
# result stands, a failure included. Each rerun is told on stderr and, when
# DRUMO_WINE_RERUNS names a file, noted there as one line; scripts/windows.sh
# counts them at the end.
set -uo pipefail
wine=$1
shift
silence=${DRUMO_WINE_SILENCE:-60}  # seconds without output that count as a hang
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

for attempt in 1 2 3; do
    : >"$out"
    : >"$err"
    "$wine" "$@" >"$out" 2>"$err" &
    pid=$!
    (
        trap 'kill "$sleeper"; exit' TERM
        sleep "$silence" &
        sleeper=$!
        wait "$sleeper"
        [ ! -s "$out" ] && [ ! -s "$err" ] && kill -KILL "$pid"
    ) >/dev/null 2>&1 &
    watchdog=$!
    wait "$pid" 2>/dev/null
    status=$?
    kill "$watchdog" 2>/dev/null
    wait "$watchdog" 2>/dev/null
    if ((status == 0)) || [ -s "$out" ] || [ -s "$err" ] || ((attempt == 3)); then
        break
    fi
    echo "wine-run: $1 did not start (exit code $status, no output); run again" >&2
    [ -n "${DRUMO_WINE_RERUNS:-}" ] && echo "$*" >>"$DRUMO_WINE_RERUNS"
done
cat "$out"
cat "$err" >&2
exit "$status"
