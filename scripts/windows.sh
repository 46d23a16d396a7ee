#!/usr/bin/env bash
# The Windows programs: installs what is missing, cross-builds both targets
# with MinGW-w64 (x86_64 in build-win64, i686 in build-win32), runs the Win64
# test suite under wine64 through CTest, and writes the two portable zips.
#
#   scripts/windows.sh OUTDIR [--no-tests]
#
# --no-tests builds the programs alone and runs no test (a second build of a
# release, to compare its bytes with the first).
# OUTDIR/drumo-itunesdb-<version>-win64.zip and -win32.zip each hold the
# programs and a README.txt for Windows users. The 32-bit programs are built
# and checked (they import only DLLs that ship with Windows) but not run: a
# kernel without 32-bit emulation cannot run them, even under Wine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tests=ON
[ "${2:-}" = --no-tests ] && tests=OFF
if (($# < 1 || $# > 2)) || { (($# == 2)) && [ "$tests" = ON ]; }; then
    echo "usage: scripts/windows.sh OUTDIR [--no-tests]" >&2
    exit 2
fi
out=$(realpath -m "$1")
. "$root/scripts/deps.sh"
drumo_install_packages "${drumo_windows_packages[@]}"

jobs=$(nproc)
((jobs > 2)) && jobs=2
werror=OFF
[ -n "${CI:-}" ] && werror=ON

# Wine in a prefix of its own, silent, without Mono or Gecko (nothing to
# download). One persistent wineserver serves every test program, so each
# starts in a fraction of a second; it is stopped when the script ends.
export WINEPREFIX="$root/build-win64/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine64" wineboot --init >/dev/null 2>&1
# After wineboot: the server that made a new prefix ends with it. Wine's
# services start here too, their output to /dev/null rather than to a test's.
"$wineserver" -p 2>/dev/null || true  # one may run already for this prefix

build_target() {  # build_target ARCH BUILD_DIR
    cmake -S "$root" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-$1.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$tests" -DDRUMO_WERROR="$werror"
    cmake --build "$2" --parallel "$jobs"
}

pack() {  # pack BUILD_DIR SUFFIX
    local build=$1 stage="$1/zip" version
    version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    rm -rf "$stage"
    cmake --install "$build" --prefix "$stage" --strip >/dev/null
    local zip="$out/drumo-itunesdb-$version-$2.zip"
    rm -f "$zip"
    # A release dates every entry from SOURCE_DATE_EPOCH. The entries go in
    # in name order, their times in UTC, without the extra fields that
    # would keep owners and exact times.
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    fi
    (cd "$stage" && find . -mindepth 1 | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
    echo "$zip:"
    (cd "$stage" && ls -l)
}

build_target x86_64 "$root/build-win64"
# Wine on a busy machine now and then fails to start a program at all (no
# output, 0.01 s) or leaves one waiting for ever; such a test is stopped
# after two minutes and run once more, a failing one fails twice.
ctest --test-dir "$root/build-win64" --output-on-failure --parallel "$jobs" --timeout 120 \
    --repeat until-pass:2

build_target i686 "$root/build-win32"
ctest --test-dir "$root/build-win32" --output-on-failure

mkdir -p "$out"
pack "$root/build-win64" win64
pack "$root/build-win32" win32
