#!/usr/bin/env bash
# The command line on a real (FUSE) file system that fails as cards fail:
# full, pulled out part-way or at the flush, refusing the flush or the
# rename, and slow enough for a press to be ended by a signal. Whatever
# happens, the card keeps its old database byte for byte or holds the new
# one whole; a new file that a pulled card kept goes at the next press.
#
#   faultfs_test.sh CLI FAULTFS
#
# Needs /dev/fuse and the right to mount with it (as root, or with
# fusermount3); without them it is skipped (exit 77) and says why.
set -uo pipefail
cli=$1
faultfs=$2

work=$(mktemp -d)
mnt=$work/mnt
pid=
cleanup() {
    if mountpoint -q "$mnt" 2>/dev/null; then fusermount3 -u -z "$mnt" 2>/dev/null || umount -l "$mnt"; fi
    [ -n "$pid" ] && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$mnt"

failures=0
fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

# Mounts BACKING at $mnt with the faults given; logs into $work/log.
mount_card() {
    local backing=$1
    shift
    : >"$work/log"
    "$faultfs" "$backing" "$work/log" "$@" -- "$mnt" -f -s &
    pid=$!
    for _ in $(seq 200); do
        mountpoint -q "$mnt" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    return 1
}

unmount_card() {
    fusermount3 -u "$mnt" 2>/dev/null || umount "$mnt" 2>/dev/null || fusermount3 -u -z "$mnt"
    wait "$pid" 2>/dev/null
    pid=
}

if [ ! -c /dev/fuse ]; then
    echo "SKIP: no /dev/fuse here: FUSE file systems cannot be mounted"
    exit 77
fi
mkdir "$work/probe"
if ! mount_card "$work/probe"; then
    echo "SKIP: a FUSE file system cannot be mounted here (/dev/fuse not usable: no right to mount)"
    exit 77
fi
unmount_card

old=$(printf 'o%.0s' $(seq 5000))

# A card with song.mp3 and an old database of 5000 bytes.
new_card() {
    rm -rf "$work/card"
    mkdir -p "$work/card/iTunes/iTunes_Control/iTunes"
    : >"$work/card/song.mp3"
    printf '%s' "$old" >"$work/card/iTunes/iTunes_Control/iTunes/iTunesdb"
}

database=$work/card/iTunes/iTunes_Control/iTunes/iTunesdb

# The new files left beside the database on the card.
left_beside() {
    find "$work/card/iTunes/iTunes_Control/iTunes" -name 'iTunesdb.new-*' | wc -l
}

# Whether the database on the card is whole: its header's total length
# (BE32 at offset 8) is its size.
whole() {
    local size total
    size=$(stat -c %s "$database")
    total=$(od -An -tu1 -j8 -N4 "$database" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "$size" = 3862 ] && [ "$total" = "$size" ]
}

check_left() {
    local left=$1 beside=$2
    case $left in
    old) [ "$(cat "$database")" = "$old" ] || fail "the old database was not kept" ;;
    new) whole || fail "the new database is not whole" ;;
    esac
    [ "$(left_beside)" = "$beside" ] || fail "$(left_beside) new files beside the database, $beside expected"
}

# name | faults | exit code | standard error's first line | what it says under it
# (a glob) | left at the name | new files beside
full='The card is full: the new database, 3862 bytes, is written beside the old one*'
gone='The card was removed or stopped answering during the press; the old database is kept.*'
cases=(
    "Success||0|||new|0"
    "CardFull|writes=1000 write_errno=28|1|I/O error 112.|$full|old|0"
    "WriteFails|writes=2000 write_errno=5|1|I/O error 1117.|$gone|old|0"
    "CardPulledPartWay|vanish=1000|1|I/O error 1117.|$gone|old|1"
    "CardPulledAtTheLastByte|vanish=3861|1|I/O error 1117.|$gone|old|1"
    "FlushRefused|fsync_errno=5|1|I/O error 1117.|$gone|old|0"
    "CardFullAtTheFlush|fsync_errno=28|1|I/O error 112.|$full|old|0"
    "CardPulledAtTheFlush|vanish_at_fsync|1|I/O error 1117.|$gone|old|1"
    "RenameRefused|rename_errno=5|1|I/O error 1117.|$gone|old|0"
    "RenameOnAFullCard|rename_errno=28|1|I/O error 112.|$full|old|0"
)

for row in "${cases[@]}"; do
    IFS='|' read -r case_name faults code message explained left beside <<<"$row"
    new_card
    # shellcheck disable=SC2086
    if ! mount_card "$work/card" $faults; then
        fail "not mounted"
        continue
    fi
    err=$("$cli" "$mnt" 2>&1 >/dev/null)
    status=$?
    unmount_card
    [ "$status" = "$code" ] || fail "exit code $status, $code expected ($err)"
    expected_err=
    [ -n "$message" ] && expected_err="drumo-itunesdb-cli: $message"
    [ "${err%%$'\n'*}" = "$expected_err" ] || fail "said '$err', '$expected_err' first"
    if [ -n "$explained" ]; then
        # shellcheck disable=SC2053
        [[ ${err#*$'\n'} == $explained ]] || fail "explained '$err', '$explained' expected"
    fi
    check_left "$left" "$beside"
    if [ "$case_name" = Success ]; then
        # Flushed before the rename, and the folder after it.
        order=$(grep -E '^(fsync|rename|fsyncdir) ' "$work/log" | cut -d' ' -f1 | tr '\n' ' ')
        [ "$order" = "fsync rename fsyncdir " ] || fail "the card saw '$order'"
    fi
    # The card back in: the next press replaces the old database and takes
    # away whatever new file the failed one left.
    mount_card "$work/card" || { fail "not mounted again"; continue; }
    "$cli" "$mnt" 2>/dev/null
    status=$?
    unmount_card
    [ "$status" = 0 ] || fail "the next press ended with $status"
    check_left new 0
    echo "ok: $case_name"
done

# Ended by a signal on a slow card (0.5 ms a write): the old database and
# nothing beside it; the program ends as the signal ends it.
for signal in TERM INT HUP; do
    case_name="Signal$signal"
    new_card
    mount_card "$work/card" write_delay=500 || { fail "not mounted"; continue; }
    # A command started with & has SIGINT ignored: given back its default.
    env --default-signal=INT,HUP,TERM "$cli" "$mnt" 2>/dev/null &
    press=$!
    for _ in $(seq 400); do
        [ "$(left_beside)" != 0 ] && grep -q '^write ' "$work/log" && break
        sleep 0.01
    done
    sleep 0.1
    kill -s "$signal" "$press"
    wait "$press"
    status=$?
    unmount_card
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" = "$expected" ] || fail "exit status $status, $expected expected"
    check_left old 0
    echo "ok: $case_name"
done

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
