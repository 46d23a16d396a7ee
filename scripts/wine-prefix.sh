#!/usr/bin/env bash
# A Wine prefix made and served by one persistent wineserver, for the test
# programs and benchmarks run in it afterwards (each then starts in a
# fraction of a second):
#
#   WINEARCH=win64|win32 scripts/wine-prefix.sh WINE PREFIX
#
# `wineserver -k` with WINEPREFIX=PREFIX stops the server and its programs.
set -euo pipefail
wine=$1
export WINEPREFIX=$2
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
mkdir -p "$WINEPREFIX"
# The persistent server first, so that wineboot's services are its own and
# end with it: under QEMU the 32-bit services of a server that ended stay.
"$wineserver" -k 2>/dev/null || true  # one left from an earlier run
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1
# wine64's server may end while wineboot makes a new prefix; the next program
# would start one that ends with it. A persistent one again.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -p
