#!/usr/bin/env bash
# TagLib for the Windows programs: Debian's own TagLib source (with Debian's
# patches), built once as a static library for one Windows target with the
# project's toolchain file, so that the programs link it in and stay free of
# DLLs:
#
#   scripts/taglib.sh x86_64|i686
#
# prints (last line on stdout) the install prefix: include/taglib/*.h,
# lib/libtag.a, lib/pkgconfig/taglib.pc, share/doc/taglib/COPYING.MPL. It is
# built without zlib (MinGW's zlib is a DLL), without bindings, examples or
# tests. Its users compile with -DTAGLIB_STATIC: without it TagLib's headers
# declare everything __declspec(dllimport) on Windows.
#
# The prefix is ~/.cache/drumo-itunesdb/taglib/KEY, KEY a hash of all that
# makes the library's bytes (the version, the target, the compilers and
# cmake, the toolchain files, this script): a change builds a new one. A
# prefix whose stamp lists its files as they are is used as it is, without
# the network; any other is built again. The source is fetched through an
# apt configuration of its own (the system's archive, as deb-src) and kept
# in taglib.apt beside.
set -euo pipefail
arch=${1:-}
if (($# != 1)) || [[ $arch != x86_64 && $arch != i686 ]]; then
    echo "usage: scripts/taglib.sh x86_64|i686" >&2
    exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
version=1.13-2+deb12u1
toolchain_dir="$root/cmake/toolchains"
toolchain="$toolchain_dir/mingw-w64-$arch.cmake"
cc=$(command -v "$arch-w64-mingw32-gcc-win32") && cxx=$(command -v "$arch-w64-mingw32-g++-win32") ||
    { echo "taglib.sh: no $arch-w64-mingw32-g++-win32 (scripts/deps.sh lists what to install)" >&2; exit 1; }
utfcpp=$(dpkg-query -W -f='${Version}' libutfcpp-dev)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/drumo-itunesdb/taglib"
apt_dir="$cache.apt"

key=$({
    echo "taglib $version $arch, utfcpp $utfcpp"
    for tool in "$cc" "$cxx" "$(command -v cmake)"; do
        echo "$tool"
        "$tool" --version
    done
    cat "$toolchain_dir/mingw-w64.cmake" "$toolchain" "${BASH_SOURCE[0]}"
} | sha256sum | cut -c1-16)
prefix="$cache/$key"
stamp="$prefix/.drumo-taglib"
work="$cache/$key.build"

# The stamp: every file of the prefix with its checksum, written last.
inventory() {
    (cd "$prefix" && find . -path ./.drumo-taglib -prune -o \( -type f -o -type l \) -print0 |
        LC_ALL=C sort -z | xargs -0r sha256sum)
}
valid() {
    [ -f "$stamp" ] && [ -f "$prefix/lib/libtag.a" ] && [ "$(inventory)" = "$(cat "$stamp")" ]
}

apt_private() {  # apt_private apt-get ARGS...: apt on taglib.apt alone
    drumo_apt_private "$apt_dir" "$@"
}

# deb-src lines for the archive the system's apt uses: its deb entries, from
# the deb822 debian.sources or else the one-line sources.list.
sources() {
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        awk -v key="$keyring" '
            function flush(  i, j, nu, ns) {
                nu = split(uris, u, " ")
                ns = split(suites, s, " ")
                if (types ~ /(^| )deb( |$)/ && enabled != "no")
                    for (i = 1; i <= nu; i++)
                        for (j = 1; j <= ns; j++)
                            print "deb-src [signed-by=" key "] " u[i] " " s[j] " " comps
                types = uris = suites = comps = enabled = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            { v = $0; sub(/^[^:]*:[ \t]*/, "", v); f = tolower($1) }
            f == "types:" { types = v } f == "uris:" { uris = v } f == "suites:" { suites = v }
            f == "components:" { comps = v } f == "enabled:" { enabled = tolower(v) }
            END { flush() }' /etc/apt/sources.list.d/debian.sources
    else
        sed -n -e 's/^[ \t]*deb[ \t]\+\(\[[^]]*\][ \t]*\)\?/deb-src [signed-by='"${keyring//\//\\/}"'] /p' \
            /etc/apt/sources.list
    fi
}

fetch() {  # the source, unpacked with Debian's patches into WORK/src
    mkdir -p "$apt_dir"/{lists/partial,archives/partial,cache,empty,source}
    : >"$apt_dir/status"
    sources >"$apt_dir/sources.list"
    grep -q . "$apt_dir/sources.list" || { echo "taglib.sh: no deb entry in the system's apt sources" >&2; exit 1; }
    apt_private apt-get update --error-on=any >&2
    # apt leaves the files it already holds (and checked) as they are.
    (cd "$apt_dir/source" && apt_private apt-get source --download-only "taglib=$version" >&2)
    local dsc="$apt_dir/source/taglib_$version.dsc"
    [ "$(sed -n 's/^Version: //p' "$dsc")" = "$version" ] || { echo "taglib.sh: $dsc is not $version" >&2; exit 1; }
    mkdir -p "$work"
    dpkg-source --no-check --no-copy -x "$dsc" "$work/src" >&2
    local got
    got=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Version)
    [ "$got" = "$version" ] || { echo "taglib.sh: unpacked taglib $got, not $version" >&2; exit 1; }
}

build() {
    # The toolchain file's flags (CMAKE_<LANG>_FLAGS_INIT) come after these.
    # Debian's patches take UTF8-CPP from libutfcpp-dev (<utf8/checked.h>),
    # header-only: its folder alone, not the host's /usr/include. The file
    # prefix maps keep the cache's paths out of the objects, so that two
    # builds give the same bytes; ar and ranlib in deterministic mode (no
    # dates, owners or modes in the archive).
    local maps="-ffile-prefix-map=$work/src=taglib-1.13 -ffile-prefix-map=$work/build=build"
    unset LDFLAGS CPPFLAGS
    CFLAGS=$maps CXXFLAGS="$maps -isystem /usr/include/utf8cpp" cmake -S "$work/src" -B "$work/build" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DWITH_ZLIB=OFF \
        -DBUILD_BINDINGS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
        -DENABLE_CCACHE=OFF \
        '-DCMAKE_CXX_ARCHIVE_CREATE=<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>' \
        '-DCMAKE_CXX_ARCHIVE_APPEND=<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>' \
        '-DCMAKE_CXX_ARCHIVE_FINISH=<CMAKE_RANLIB> -D <TARGET>' >&2
    # The toolchain's Windows version reaches TagLib's compile lines, and
    # zlib is not used.
    local flags="$work/build/taglib/CMakeFiles/tag.dir/flags.make"
    grep -q -- '-D_WIN32_WINNT=0x' "$flags" && grep -q -- '-DTAGLIB_STATIC' "$flags" ||
        { echo "taglib.sh: $flags lacks the toolchain's or TagLib's static flags" >&2; exit 1; }
    grep -q '^/\* #undef HAVE_ZLIB \*/$' "$work/build/config.h" ||
        { echo "taglib.sh: TagLib found zlib" >&2; exit 1; }
    cmake --build "$work/build" --parallel "$(nproc)" >&2
    cmake --install "$work/build" >&2
    # The licence under which the programs link it (MPL 1.1), for their
    # notices.
    install -D -m 644 "$work/src/COPYING.MPL" "$prefix/share/doc/taglib/COPYING.MPL"
    # TagLib 1.13 keeps TAGLIB_STATIC to its own build: pkg-config's users
    # get it too.
    sed -i 's/^Cflags: .*/& -DTAGLIB_STATIC/' "$prefix/lib/pkgconfig/taglib.pc"
}

mkdir -p "$cache"
exec 9>"$cache.lock"
flock 9
if ! valid; then
    echo "Building TagLib $version for $arch Windows in $prefix" >&2
    rm -rf "$prefix" "$work"
    fetch
    build
    inventory >"$work/stamp"
    mv "$work/stamp" "$stamp"
    rm -rf "$work"
fi
echo "TagLib for $arch Windows: compile with -DTAGLIB_STATIC -I$prefix/include -I$prefix/include/taglib," \
    "link $prefix/lib/libtag.a" >&2
echo "$prefix"
