#!/usr/bin/env bash
# The benchmarks of the Windows programs under Wine:
#
#   bench/windows.sh [--i686] [--tags] [ARGS...]
#
# - The press: a whole press of drumo-itunesdb-cli.exe against the Win32
#   floor program (bench/win32/floor_press.c), ARGS going to the benchmark
#   (default: --sizes 2000, the 25 names beside 2,000 other files).
# - The press with --tags against the same press without, over 25 tagged
#   files (bench/tags_press.cpp). With --tags this one alone, ARGS going to
#   it (--rounds N, --in PARENT, --audio-mb M, --picture-kb K, --info).
# - x86_64 only: the window's start-up to its first frame drawn, against a
#   minimal Win32 program showing one button in a 289 by 96 window
#   (bench/win32/minimal_window.c), on an Xvfb screen, DRUMO_STARTUP_ROUNDS
#   rounds (default 40).
#
# The x86_64 programs (Release, in build-win64-bench) run under wine64; with
# --i686 the i686 ones (build-win32-bench) run under the 32-bit Wine that
# scripts/wine32.sh sets up, under QEMU. TagLib is the static one that
# scripts/taglib.sh builds for the target, as in scripts/windows.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
drumo_install_packages "${drumo_windows_packages[@]}"

arch=x86_64 build="$root/build-win64-bench" wine=$drumo_wine64
export WINEARCH=win64
if [ "${1:-}" = --i686 ]; then
    shift
    arch=i686 build="$root/build-win32-bench" wine=$("$root/scripts/wine32.sh")
    export WINEARCH=win32
fi
tags_only=false
if [ "${1:-}" = --tags ]; then
    shift
    tags_only=true
fi
taglib=$("$root/scripts/taglib.sh" "$arch")
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DDRUMO_BUILD_BENCH=ON -DDRUMO_WINE="$wine" \
    -DDRUMO_TAGLIB_PREFIX="$taglib" >/dev/null
cmake --build "$build" --parallel "$drumo_jobs" >/dev/null

export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's server and every Wine process of it end with the script.
work=
trap '"$root/scripts/wine-prefix.sh" --stop "$WINEPREFIX"; [ -z "$work" ] || rm -rf "$work"' EXIT
"$root/scripts/wine-prefix.sh" "$wine" "$WINEPREFIX"

echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1);" \
    "$("$drumo_wine64" --version), $arch"
if $tags_only; then
    "$wine" "$build/bench/drumo-bench-tags-press.exe" "$@"
    exit
fi
(($#)) || set -- --sizes 2000
"$wine" "$build/bench/drumo-bench-press-vs-floor.exe" "$@"
echo
"$wine" "$build/bench/drumo-bench-tags-press.exe"

[ "$arch" = x86_64 ] || exit 0
echo
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }  # Wine's Z: is /
# In an empty folder: no card there, the window just opens.
work=$(mktemp -d)
cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "$wine" "$build/bench/drumo-bench-startup.exe" "${DRUMO_STARTUP_ROUNDS:-40}" \
    "minimal Win32 program=$(windows_path "$build/bench/minimal_window.exe")" \
    "drumo-itunesdb=$(windows_path "$build/app/drumo-itunesdb.exe")"
