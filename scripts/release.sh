#!/usr/bin/env bash
# Makes every download of the checked-out commit in OUTDIR:
#
#   drumo-itunesdb_<version>_amd64.deb       the Debian package
#   drumo-itunesdb-<version>-win64.zip       the Windows programs, built and
#   drumo-itunesdb-<version>-win32.zip       tested by scripts/windows.sh
#   drumo-itunesdb-<version>.tar.gz          the commit's source tree
#   SHA256SUMS                               their checksums (sha256sum -c)
#
#   scripts/release.sh OUTDIR [--dirty] [--no-tests]
#
# The programs are built from the source tarball itself, unpacked in a
# temporary folder, with SOURCE_DATE_EPOCH set to the commit's time: two
# runs on one commit give the same bytes, wherever and whenever they run.
# --dirty makes a trial of the working tree as it is, changes not yet
# committed included; --no-tests runs no test of the Windows programs (a
# second build, to compare its bytes with the first).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() {
    echo "usage: scripts/release.sh OUTDIR [--dirty] [--no-tests]" >&2
    exit 2
}
(($# >= 1)) || usage
out=$(realpath -m "$1")
shift
dirty=no
windows_options=()
for option in "$@"; do
    case $option in
    --dirty) dirty=yes ;;
    --no-tests) windows_options=(--no-tests) ;;
    *) usage ;;
    esac
done
. "$root/scripts/deps.sh"
drumo_install_missing

cd "$root"
# Everything temporary lies in one folder, which the trap removes however the
# script ends; first it ends the Wine processes of the prefixes that
# scripts/windows.sh made in it, should that script have been stopped before
# its own trap could.
work=$(mktemp -d "${TMPDIR:-/tmp}/drumo-itunesdb-release.XXXXXX")
trap '"$root/scripts/wine-prefix.sh" --stop "$work"; rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
tree=HEAD
if [ -n "$(git status --porcelain)" ]; then
    if [ "$dirty" = no ]; then
        echo "scripts/release.sh: the working tree has changes that are not committed:" >&2
        git status --short >&2
        echo "Commit them first, or give --dirty for a trial release." >&2
        exit 1
    fi
    # The working tree as a tree object, through an index of its own: new
    # files are taken as well, ignored ones are not.
    index=$work/index
    cp "$(git rev-parse --git-path index)" "$index"
    GIT_INDEX_FILE=$index git add -A
    tree=$(GIT_INDEX_FILE=$index git write-tree)
fi

# Every date in the downloads is the commit's; times in UTC; files made
# readable by all, as a clean checkout has them.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH TZ=UTC
umask 022
version=$(git show "$tree:CMakeLists.txt" |
    sed -n '/^project(/,/)/s/^ *VERSION \([0-9][0-9.]*\)$/\1/p')
if [ -z "$version" ]; then
    echo "scripts/release.sh: no VERSION in CMakeLists.txt's project()" >&2
    exit 1
fi
name=drumo-itunesdb-$version

downloads=("$name.tar.gz" "drumo-itunesdb_${version}_amd64.deb" "$name-win64.zip" "$name-win32.zip")
mkdir -p "$out"
(cd "$out" && rm -f "${downloads[@]}" SHA256SUMS)

source_of=$(git rev-parse --short HEAD)
[ "$tree" = HEAD ] || source_of+=" and the changes not committed"
echo "==> $name.tar.gz: the source of $source_of"
git archive --format=tar --prefix="$name/" "$tree" | gzip -9n >"$out/$name.tar.gz"
tar -xzf "$out/$name.tar.gz" -C "$work"
src=$work/$name

echo "==> The Debian package"
cmake -S "$src" -B "$work/build-deb" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DDRUMO_WERROR="$drumo_werror"
cmake --build "$work/build-deb" --parallel "$drumo_jobs"
(cd "$work/build-deb" && cpack -G DEB -B "$work/deb")
cp "$work/deb/drumo-itunesdb_${version}_amd64.deb" "$out/"

echo "==> The Windows zips"
"$src/scripts/windows.sh" "$out" "${windows_options[@]}"

(cd "$out" && sha256sum -- "${downloads[@]}" >SHA256SUMS)
echo "==> $out:"
(cd "$out" && ls -l && cat SHA256SUMS)
