#!/usr/bin/env bash
# The 32-bit Wine that runs the i686 programs, set up in a folder of its own
# without installing anything for i386 and without touching the system's
# Wine, dpkg architectures or apt sources:
#
#   scripts/wine32.sh [ROOT]
#
# prints the path of its `wine` loader. ROOT (default:
# ~/.cache/drumo-itunesdb/wine32) is a sysroot holding Debian's wine32:i386
# (the host wine64's version) and the i386 libraries it needs, unpacked with
# dpkg -x, and QEMU's user-mode emulator qemu-i386 (10.0 from
# bookworm-backports: older ones split Wine's address-space reservation into
# tens of thousands of mmap calls, a minute per program start). The host's
# 64-bit wineserver serves the 32-bit programs.
#
# A sysroot found in ROOT is checked (its files and their sizes, the loader's
# version against the host's wineserver) and set up again when broken. The
# downloaded packages stay in ROOT.apt: apt checks them against the archive's
# lists and fetches only what is missing or damaged.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
root=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/drumo-itunesdb/wine32}")
apt_dir="$root.apt"
stamp="$root/.drumo-wine32"
host_wine=$drumo_wine64
host_server=$drumo_wineserver
wine_version=$(dpkg-query -W -f='${Version}' wine64)
mirror=http://deb.debian.org/debian

# What the stamp records: the Wine version and this script's checksum (a
# changed recipe sets the sysroot up again), then every file of the sysroot
# with its size: a missing, added or cut file shows as a difference.
recipe=$(sha256sum <"${BASH_SOURCE[0]}" | cut -d' ' -f1)
inventory() {
    echo "wine $wine_version, recipe $recipe"
    (cd "$1" && find . -path ./.drumo-wine32 -prune -o \( -type f -o -type l \) -printf '%p %s\n' | LC_ALL=C sort)
}

valid() {
    [ -f "$stamp" ] && cmp -s "$stamp" <(inventory "$root") || return 1
    # The host's wineserver must speak the loader's protocol: the same release.
    [ "$("$root/usr/bin/qemu-i386" -L "$root" "$root/usr/lib/wine/wine.real" --version 2>/dev/null)" = \
        "$("$host_wine" --version)" ]
}

apt_private() {  # apt_private apt-get|apt-cache ARGS...: apt on ROOT.apt alone
    drumo_apt_private "$apt_dir" "$1" -o APT::Architecture=amd64 -o APT::Architectures::=amd64 \
        -o APT::Architectures::=i386 -o APT::Install-Recommends=false "${@:2}"
}

download() {  # the .deb files into ROOT.apt/archives
    mkdir -p "$apt_dir"/{lists/partial,archives/partial,cache,empty}
    # An empty status: apt fetches every i386 package wine32 needs, as for a
    # system that has none of them.
    : >"$apt_dir/status"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    cat >"$apt_dir/sources.list" <<EOF
deb [arch=amd64,i386 signed-by=$keyring] $mirror bookworm main
deb [arch=amd64,i386 signed-by=$keyring] $mirror bookworm-updates main
deb [arch=amd64,i386 signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
deb [arch=amd64 signed-by=$keyring] $mirror bookworm-backports main
EOF
    apt_private apt-get update >/dev/null
    apt_private apt-get install --download-only -y "wine32:i386=$wine_version" >/dev/null
    (cd "$apt_dir/archives" && apt_private apt-get download qemu-user/bookworm-backports >/dev/null)
}

unpack() {  # the sysroot in ROOT.new, moved to ROOT when complete
    local new="$root.new" deb qemu_deb
    rm -rf "$new"
    mkdir -p "$new"
    qemu_deb=$(ls "$apt_dir"/archives/qemu-user_*~bpo12*_amd64.deb | tail -n 1)
    for deb in "$apt_dir"/archives/*.deb; do
        case $deb in
        *_i386.deb | *_all.deb) dpkg -x "$deb" "$new" ;;
        esac
    done
    dpkg-deb --fsys-tarfile "$qemu_deb" | tar -x -C "$new" ./usr/bin/qemu-i386

    # What the packages' maintainer scripts would do. The linker's own cache,
    # or ld.so takes the host's /lib32 libc and FreeType fails to load.
    echo 'include /etc/ld.so.conf.d/*.conf' >"$new/etc/ld.so.conf"
    ldconfig -r "$new"
    # MinGW's zlib1.dll as a Wine builtin DLL (user32 imports it): the
    # "Wine builtin DLL" mark in its DOS stub.
    local zlib=/usr/i686-w64-mingw32/lib/zlib1.dll
    { head -c 64 "$zlib"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$zlib"; } \
        >"$new/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"

    # Wine starts every new process by exec'ing `wine` beside itself, which
    # the kernel cannot run here: that `wine` runs the real loader under
    # QEMU, through the sysroot's real paths (the host's wineserver opens the
    # DLLs itself and does not see QEMU's -L redirection).
    mv "$new/usr/lib/wine/wine" "$new/usr/lib/wine/wine.real"
    cat >"$new/usr/lib/wine/wine" <<EOF
#!/bin/sh
# The 32-bit Wine loader under QEMU (made by drumo-itunesdb's scripts/wine32.sh).
WINELOADERNOEXEC=1 exec "$root/usr/bin/qemu-i386" -L "$root" -0 "$root/usr/lib/wine/wine" "$root/usr/lib/wine/wine.real" "\$@"
EOF
    chmod +x "$new/usr/lib/wine/wine"
    # The server is the host's. One that a program starts stays (as
    # `wineserver -p` does) until `wineserver -k`: a server that ends with
    # its last program leaves the 32-bit services behind, never ending, and
    # the next program waits seconds for new ones.
    [ -x "$host_server" ] || { echo "wine32.sh: no $host_server (wine64)" >&2; exit 1; }
    cat >"$new/usr/lib/wine/wineserver" <<EOF
#!/bin/sh
# The host's wineserver for the 32-bit Wine (made by drumo-itunesdb's scripts/wine32.sh).
exec "$host_server" -p "\$@"
EOF

    rm -rf "$root"
    mv "$new" "$root"
    inventory "$root" >"$stamp"
}

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
if ! valid; then
    echo "Setting up the 32-bit Wine $wine_version in $root" >&2
    download
    unpack
    if ! valid; then
        echo "wine32.sh: the 32-bit Wine in $root does not run, or is not $("$host_wine" --version)" >&2
        exit 1
    fi
fi
echo "$root/usr/lib/wine/wine"
