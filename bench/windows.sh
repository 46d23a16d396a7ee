#!/usr/bin/env bash
# The press benchmark of the Windows program under wine64: cross-builds the
# x86_64 benchmark (Release) in build-win64-bench and runs it there, a whole
# press of drumo-itunesdb-cli.exe against the Win32 floor program. Arguments
# go to the benchmark (default: --sizes 2000, the 25 names beside 2,000
# other files).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
drumo_install_packages "${drumo_windows_packages[@]}"

build="$root/build-win64-bench"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DDRUMO_BUILD_BENCH=ON >/dev/null
jobs=$(nproc)
((jobs > 2)) && jobs=2
cmake --build "$build" --parallel "$jobs" >/dev/null

export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
mkdir -p "$WINEPREFIX"
"$wineserver" -p 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine64" wineboot --init >/dev/null 2>&1

echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1); $("$wine64" --version)"
(($#)) || set -- --sizes 2000
"$wine64" "$build/bench/drumo-bench-press-vs-floor.exe" "$@"
