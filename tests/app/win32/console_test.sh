#!/usr/bin/env bash
# The command line's listing on a Windows console: run under Wine on a
# pseudo-terminal (script), where Wine's console passes what the program
# writes on to the terminal as UTF-8. Names beyond the ANSI code page must
# arrive as their letters, not as bytes of a code page.
#
#   console_test.sh --wine WINE --program drumo-itunesdb-cli.exe
set -euo pipefail

wine= program=
while (($#)); do
    case $1 in
    --wine) wine=$2 ;;
    --program) program=$2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done
command -v script >/dev/null || { echo "console test needs script (util-linux)" >&2; exit 1; }

card=$(mktemp -d)
trap 'rm -rf "$card"' EXIT
mkdir -p "$card/iTunes/iTunes_Control/iTunes"
names=("Песня.mp3" "Café_Ветер.mp3" "歌.m4a")
for name in "${names[@]}"; do
    : >"$card/$name"
done

# The terminal's own text is UTF-8; the console's code pages are those of
# en_US (1252 and 437), which hold none of the Cyrillic or CJK letters.
shown=$(cd "$card" && LANG=C.UTF-8 LC_ALL= timeout 60 \
    script -qec "$(printf '%q ' "$wine" "$program" -v)" /dev/null </dev/null)
# Wine draws the console with the terminal's control sequences; the text
# without them.
text=$(printf '%s' "$shown" | sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b\][^\x07]*\x07//g' \
    -e 's/\r//g')

status=0
for name in "${names[@]}"; do
    if [[ $text == *"$name"* ]]; then
        echo "ok: $name"
    else
        echo "FAIL: $name is not shown as itself" >&2
        status=1
    fi
done
((status == 0)) || printf 'The console showed:\n%s\n' "$text" >&2
exit $status
