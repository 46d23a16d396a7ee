#!/usr/bin/env bash
# The command line on a FAT file system (an image made by mkfs.fat, mounted
# with fusefat, since the kernels here have no vfat): the database replaced
# by a rename over it, whole at every read while presses run, and on a full
# card refused with the old database kept. The image passes
# fsck.fat afterwards.
#
#   fat_test.sh CLI
#
# Skipped (exit 77), saying why, without /dev/fuse, fusefat or mkfs.fat, or
# the right to mount.
set -uo pipefail
cli=$1

for tool in fusefat mkfs.fat fsck.fat fusermount3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -c /dev/fuse ] || { echo "SKIP: no /dev/fuse here: FUSE file systems cannot be mounted"; exit 77; }

work=$(mktemp -d)
mnt=$work/mnt
cleanup() {
    mountpoint -q "$mnt" 2>/dev/null && fusermount3 -u -z "$mnt"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$mnt"

failures=0
fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

# Makes a FAT image of KB kilobytes and mounts it writable.
mount_image() {
    rm -f "$work/card.img"
    mkfs.fat -C "$work/card.img" "$1" >/dev/null || return 1
    fusefat -o rw+ "$work/card.img" "$mnt" 2>/dev/null
    for _ in $(seq 100); do
        mountpoint -q "$mnt" && return 0
        sleep 0.05
    done
    return 1
}

unmount_image() {
    fusermount3 -u "$mnt"
    for _ in $(seq 100); do
        mountpoint -q "$mnt" || break
        sleep 0.05
    done
    fsck.fat -n "$work/card.img" >"$work/fsck" 2>&1 || fail "fsck.fat: $(cat "$work/fsck")"
}

database=$mnt/iTunes/iTunes_Control/iTunes/iTunesdb

# Whether the database is whole: its header's total length (BE32 at offset
# 8) is its size, and it has one.
whole() {
    local size total
    size=$(stat -c %s "$1" 2>/dev/null) || return 1
    total=$(od -An -tu1 -j8 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ -n "$total" ] && [ "$total" = "$size" ]
}

left_beside() {
    find "$mnt/iTunes/iTunes_Control/iTunes" -name 'iTunesdb.new-*' | wc -l
}

new_card() {
    mkdir -p "$mnt/iTunes/iTunes_Control/iTunes"
    : >"$mnt/song.mp3"
    : >"$mnt/tune.m4a"
}

case_name=Mount
if ! mount_image 8192; then
    echo "SKIP: a fusefat image cannot be mounted here (/dev/fuse not usable: no right to mount)"
    exit 77
fi

case_name=ReplacedWholeWhileRead
new_card
"$cli" "$mnt" || fail "the first press failed"
whole "$database" || fail "the first database is not whole"
# Presses one after the other while a reader opens the database in a loop.
(
    for _ in $(seq 20); do
        "$cli" "$mnt" || exit 1
    done
) &
presses=$!
reads=0 torn=0
while kill -0 "$presses" 2>/dev/null; do
    cp "$database" "$work/read" 2>/dev/null || continue
    reads=$((reads + 1))
    whole "$work/read" || torn=$((torn + 1))
done
wait "$presses" || fail "a press failed"
[ "$torn" = 0 ] || fail "$torn torn databases in $reads reads"
[ "$(left_beside)" = 0 ] || fail "new files left beside the database"
whole "$database" || fail "the last database is not whole"
[ "$(stat -c %s "$database")" = 4641 ] || fail "the database is $(stat -c %s "$database") bytes"
unmount_image
echo "ok: $case_name ($reads reads)"

# A card with no room beside the old database: refused, and the old one kept.
case_name=NoRoomBesideTheOldDatabase
mount_image 1024 || { fail "not mounted"; exit 1; }
new_card
"$cli" "$mnt" || fail "the first press failed"
cp "$database" "$work/old"
dd if=/dev/zero of="$mnt/filler" bs=4096 2>/dev/null
err=$("$cli" "$mnt" 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || fail "exit code $status, 1 expected"
# fusefat refuses a write to a full image with EPERM where the kernel's vfat
# gives ENOSPC (112): either is the refused write's own code.
# Each with what it means under it.
case $err in
"drumo-itunesdb-cli: I/O error 112."$'\n'"The card is full: the new database, "*) ;;
"drumo-itunesdb-cli: File access denied."$'\n'*) ;;
*) fail "said '$err'" ;;
esac
cmp -s "$database" "$work/old" || fail "the old database was not kept"
[ "$(left_beside)" = 0 ] || fail "a new file left beside the database"
rm "$mnt/filler"
"$cli" "$mnt" || fail "the press after freeing room failed"
whole "$database" || fail "the database is not whole"
unmount_image
echo "ok: $case_name"

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
