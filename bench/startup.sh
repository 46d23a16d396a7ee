#!/usr/bin/env bash
# The window's start-up, to its window being mapped, against a minimal Qt
# Widgets program with one push button in a 289 by 96 window, built with the
# same Qt: CPU time and peak memory over ROUNDS starts each (default 40),
# on a fresh Xvfb display. Also ours with the single 256-pixel icon picture
# in place of the 16 to 64 pixel ones.
#
#   bench/startup.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-40}
. "$root/scripts/deps.sh"
drumo_install_missing "${drumo_bench_packages[@]}"

build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DDRUMO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" \
    --target drumo-itunesdb drumo-itunesdb-icon256 minimal_window drumo-bench-startup >/dev/null

echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
# The programs start in an empty folder, with no desktop settings of the
# caller's, on the X platform.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
export XDG_RUNTIME_DIR=$work
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$build/bench/drumo-bench-startup" "$rounds" \
    "minimal Qt Widgets program=$build/bench/minimal_window" \
    "drumo-itunesdb=$build/app/drumo-itunesdb" \
    "drumo-itunesdb, 256 px icon=$build/bench/drumo-itunesdb-icon256"
