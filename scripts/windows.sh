#!/usr/bin/env bash
# The Windows programs: installs what is missing, cross-builds both targets
# with MinGW-w64 (x86_64 in build-win64, i686 in build-win32; TagLib linked in
# statically, built once per target by scripts/taglib.sh), runs each test
# suite through CTest, the 64-bit one under wine64 and the 32-bit one under
# Debian's 32-bit Wine run by QEMU's qemu-i386 (scripts/wine32.sh sets it up
# in ~/.cache/drumo-itunesdb/wine32), checks that the two command lines write
# the same databases (once more with both Wines reporting Windows XP), and
# writes the two portable zips.
#
#   scripts/windows.sh OUTDIR [--no-tests]
#
# --no-tests builds the programs alone and runs no test (a second build of a
# release, to compare its bytes with the first).
# OUTDIR/drumo-itunesdb-<version>-win64.zip and -win32.zip each hold the
# programs and a README.txt for Windows users.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tests=ON
[ "${2:-}" = --no-tests ] && tests=OFF
if (($# < 1 || $# > 2)) || [[ $1 == -* ]] || { (($# == 2)) && [ "$tests" = ON ]; }; then
    echo "usage: scripts/windows.sh OUTDIR [--no-tests]" >&2
    exit 2
fi
out=$(realpath -m "$1")
. "$root/scripts/deps.sh"
drumo_install_packages "${drumo_windows_packages[@]}"

# Wine in prefixes of its own, all inside the two build folders
# (build-win64/wine and build-win32/wine for the suites and the cross-check,
# wine-xp beside them, the window tests' own under tests/), silent, without
# Mono or Gecko (nothing to download). One persistent wineserver per prefix
# serves every test program, so each starts in a fraction of a second. The
# host's wineserver serves the 32-bit Wine too (wine32.sh checks that the two
# are the same release).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=$drumo_wine64
builds=("$root/build-win64" "$root/build-win32")

# However the script ends (passed, failed or interrupted), every Wine process
# of those prefixes ends with it: servers, programs and the services they
# started, which outlive them (and under QEMU, their server too). One left
# after that is an error.
finish() {
    local status=$? left
    "$root/scripts/wine-prefix.sh" --stop "${builds[@]}"
    echo "reruns: $(wc -l <"$DRUMO_WINE_RERUNS")"
    sed 's/^/  rerun: /' "$DRUMO_WINE_RERUNS"
    if ! left=$("$root/scripts/wine-prefix.sh" --list "${builds[@]}"); then
        echo "scripts/windows.sh: Wine processes of its prefixes still running:" >&2
        echo "$left" >&2
        ((status)) || status=1
    fi
    exit "$status"
}

use_wine() {  # use_wine WINE ARCH PREFIX: the prefix made, its server started
    export WINEPREFIX=$3 WINEARCH=$2
    "$root/scripts/wine-prefix.sh" "$1" "$3"
}

# TagLib, static, built for the target by scripts/taglib.sh (once, in
# ~/.cache/drumo-itunesdb/taglib); its prefix goes to CMake as
# DRUMO_TAGLIB_PREFIX. (CMAKE_PREFIX_PATH would not do: the toolchain files
# search for libraries under the MinGW root alone.)
build_target() {  # build_target ARCH BUILD_DIR [CMAKE ARGS...]
    local taglib
    taglib=$("$root/scripts/taglib.sh" "$1")
    cmake -S "$root" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-$1.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$tests" -DDRUMO_WERROR="$drumo_werror" \
        -DDRUMO_TAGLIB_PREFIX="$taglib" "${@:3}"
    cmake --build "$2" --parallel "$drumo_jobs"
}

# Wine on a busy machine now and then fails to start a program at all;
# scripts/wine-run.sh runs such a program again and notes it here, and their
# number closes the run, failed or not. A test that failed is not run again.
export DRUMO_WINE_RERUNS="$root/build-win64/wine-reruns"
mkdir -p "$root/build-win64"
: >"$DRUMO_WINE_RERUNS"
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

suite() {  # suite BUILD_DIR
    ctest --test-dir "$1" --output-on-failure --parallel "$drumo_jobs" --timeout 300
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

if [ "$tests" = OFF ]; then
    build_target x86_64 "$root/build-win64"
    build_target i686 "$root/build-win32"
else
    use_wine "$wine64" win64 "$root/build-win64/wine"
    build_target x86_64 "$root/build-win64" -DDRUMO_WINE="$wine64"
    suite "$root/build-win64"

    wine32=$("$root/scripts/wine32.sh")
    echo "32-bit Wine: $wine32"
    use_wine "$wine32" win32 "$root/build-win32/wine"
    build_target i686 "$root/build-win32" -DDRUMO_WINE="$wine32"
    suite "$root/build-win32"

    cross_check() {  # cross_check PREFIX_NAME: the two command lines in build-win*/PREFIX_NAME
        bash "$root/tests/app/win32/cli_cross_check.sh" \
            --wine64 "$wine64" --prefix64 "$root/build-win64/$1" --cli64 "$root/build-win64/app/drumo-itunesdb-cli.exe" \
            --wine32 "$wine32" --prefix32 "$root/build-win32/$1" --cli32 "$root/build-win32/app/drumo-itunesdb-cli.exe"
    }
    cross_check wine

    # Once more where both Wines report the oldest Windows of their
    # architecture (Windows XP and XP x64), each in a prefix of its own:
    # nothing of ours asks the version, but the run-time and the system's
    # libraries may.
    for xp in "$wine64 win64 winxp64" "$wine32 win32 winxp"; do
        read -r wine arch version <<<"$xp"
        use_wine "$wine" "$arch" "$root/build-${arch}/wine-xp"
        "$wine" winecfg -v "$version"
        echo "$arch prefix for $version: $("$wine" cmd /c ver | tr -d '\r' | grep .)"
    done
    cross_check wine-xp
fi

mkdir -p "$out"
pack "$root/build-win64" win64
pack "$root/build-win32" win32
