#!/usr/bin/env bash
# The 32-bit and the 64-bit command line press the same card folders: each
# must end the same way, print the same, and leave the same database byte for
# byte. Each folder of the table is pressed by one, then by the other.
#
#   cli_cross_check.sh --wine64 WINE --prefix64 PREFIX --cli64 CLI.exe
#                      --wine32 WINE --prefix32 PREFIX --cli32 CLI.exe
#
# The programs run through scripts/wine-run.sh, as the test suites' do.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run="$here/../../../scripts/wine-run.sh"

declare -A arg
while (($#)); do
    case $1 in
    --wine64 | --prefix64 | --cli64 | --wine32 | --prefix32 | --cli32) arg[${1#--}]=$2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done
for key in wine64 prefix64 cli64 wine32 prefix32 cli32; do
    [ -n "${arg[$key]:-}" ] || { echo "cli_cross_check.sh: --$key is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passes=0 failures=0

name_of() {  # name_of LENGTH STEM EXTENSION: STEM padded with x to LENGTH bytes
    local name=$2
    while ((${#name} + ${#3} < $1)); do name+=x; done
    echo "$name$3"
}

# --- The table: each row names a card folder and fills it -------------------
# Without music the press leaves an empty database; with music, an image.
row_no_music() { touch notes.txt cover.jpg song.mp3.txt; }
row_mpeg_only() { touch "one.mp3" "two.MP3" "three.mp3"; }
row_aac_only() { touch "one.m4a" "two.M4A" "three.m4a"; }
row_both() { touch "one.mp3" "two.m4a" "three.mp3" "four.m4a" readme.txt; }
row_more_than_25() {
    local i
    for i in $(seq -w 1 20); do touch "song $i.mp3" "tune $i.m4a"; done
}
row_longest_names() {  # the longest a Linux folder holds: 255 bytes
    local i
    for i in $(seq -w 1 25); do touch "$(name_of 255 "song $i " .mp3)"; done
    touch "$(name_of 255 "tune " .m4a)"
}
row_accented_names() { touch "Café.mp3" "Ünïcödé.m4a" "naïve — song.mp3"; }
rows=(no_music mpeg_only aac_only both more_than_25 longest_names accented_names)

press() {  # press BITS FOLDER: the result in $work/result.BITS.{code,out,err,db}
    local bits=$1 folder=$2 code=0
    (cd "$folder" && WINEPREFIX=${arg[prefix$bits]} WINEARCH=win$bits "$run" "${arg[wine$bits]}" "${arg[cli$bits]}" -v \
        >"$work/result.$bits.out" 2>"$work/result.$bits.err") || code=$?
    echo "$code" >"$work/result.$bits.code"
    local database="$folder/iTunes/iTunes_Control/iTunes/iTunesdb"
    rm -f "$work/result.$bits.db"
    [ -f "$database" ] && mv "$database" "$work/result.$bits.db"
    return 0
}

for row in "${rows[@]}"; do
    folder="$work/$row"
    mkdir -p "$folder/iTunes/iTunes_Control/iTunes"
    (cd "$folder" && "row_$row")
    press 64 "$folder"
    press 32 "$folder"
    differ=()
    for part in code out err db; do
        cmp -s "$work/result.64.$part" "$work/result.32.$part" || differ+=("$part")
    done
    code=$(cat "$work/result.64.code")
    size=$(stat -c %s "$work/result.64.db" 2>/dev/null || echo none)
    expected_size="> 0"
    [ "$row" = no_music ] && expected_size="== 0"
    if ((${#differ[@]})); then
        echo "FAIL: $row: the 32-bit and the 64-bit press differ in: ${differ[*]}" >&2
        diff "$work/result.64.out" "$work/result.32.out" >&2 || true
        diff "$work/result.64.err" "$work/result.32.err" >&2 || true
        failures=$((failures + 1))
    elif ((code != 0)) || [ "$size" = none ] || ! (("$size" $expected_size)); then
        echo "FAIL: $row: both end with exit code $code and a database of $size bytes" \
            "(expected: 0 and $expected_size)" >&2
        cat "$work/result.64.err" >&2
        failures=$((failures + 1))
    else
        echo "ok: $row: the same $size bytes, the same output"
        passes=$((passes + 1))
    fi
done

echo "32-bit and 64-bit press: $passes folders agree, $failures differ"
((failures == 0))
