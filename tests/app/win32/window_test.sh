#!/usr/bin/env bash
# The Windows program's window, run under Wine on a virtual X screen (Xvfb):
# what the screen shows (xwininfo, a screenshot) and what Windows reports
# (window_probe.exe), driven by the mouse and the keyboard through X
# (xdotool) as a user would.
#
#   window_test.sh --wine WINE --program drumo-itunesdb.exe --probe window_probe.exe
#                  --expected expected_database.exe --prefix WINEPREFIX --locales LOCPATH
#                  [--screenshots DIR]
#
# LOCPATH holds the compiled locales ru_RU.UTF-8 and en_US.UTF-8: Wine takes
# the user's UI language from LANG, so the boxes are read in Russian and in
# English.
# The Wine prefix is the test's own (created on first use): its windows are
# drawn by Wine, frame included, so that X sees the window's outer size. With
# --screenshots, the window and the error box are saved there as PNG files
# (docs/windows-window.png and docs/windows-error-box.png come from a run with
# --screenshots docs).
set -euo pipefail

wine= program= probe= expected= prefix= locales= screenshots=
while (($#)); do
    case $1 in
    --wine) wine=$2 ;;
    --program) program=$2 ;;
    --probe) probe=$2 ;;
    --expected) expected=$2 ;;
    --prefix) prefix=$2 ;;
    --locales) locales=$2 ;;
    --screenshots) screenshots=$2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done
for tool in Xvfb xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "window test needs $tool" >&2; exit 1; }
done

passes=0 failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

work=$(mktemp -d)
xvfb_pid=
program_pid=
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# --- The screen and the prefix ---------------------------------------------
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A wineserver left from an earlier run serves an X screen that is gone. One
# persistent server for the whole test, started before any program: one
# started on demand ends with the last program and is started again with the
# next, its services with it (seconds each under QEMU); the services of the
# 32-bit Wine would outlive it.
"$wineserver" -k 2>/dev/null || true
mkdir -p "$prefix"
"$wineserver" -p
if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    # wine64's server may end while wineboot makes the prefix.
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -p
fi
# Wine draws the whole window itself, frame and title bar included.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Wine's own fonts (fonts-wine): the title bar's buttons and MS Sans Serif.
if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi

run_probe() {  # run_probe ARGS...: the probe's report in $work/probe
    "$wine" "$probe" "$@" >"$work/probe" 2>/dev/null || true
}
fact() { sed -n "s/^$1=//p" "$work/probe" | head -n 1; }
expect() {  # expect KEY VALUE WHAT
    local seen
    seen=$(fact "$1")
    if [ "$seen" = "$2" ]; then pass "$3 ($1=$2)"; else fail "$3: $1 is '$seen', expected '$2'"; fi
}

# --- A card folder with two music files -------------------------------------
card="$work/card"
database="$card/iTunes/iTunes_Control/iTunes/iTunesdb"
mkdir -p "$card/iTunes/iTunes_Control/iTunes"
: >"$card/track one.mp3"
: >"$card/track two.m4a"
(cd "$work" && "$wine" "$expected" expected.db "track one.mp3" "track two.m4a") 2>/dev/null
[ -s "$work/expected.db" ] || { echo "no expected database" >&2; exit 1; }

database_written() {  # database_written WHAT [FILE]: the press wrote the expected bytes
    local file=${2:-$database}
    for _ in $(seq 100); do
        if [ -f "$file" ] && cmp -s "$file" "$work/expected.db"; then
            pass "$1 writes the database byte for byte"
            return
        fi
        sleep 0.1
    done
    fail "$1 did not write the expected database"
}

start_program() {  # start_program [start.exe options]: runs the program in the card folder
    if (($#)); then
        (cd "$card" && exec "$wine" start /wait "$@" /unix "$program") &
    else
        # Wine's trace of file calls tells how many presses ran.
        (cd "$card" && WINEDEBUG=trace+file exec "$wine" "$program" 2>"$work/calls") &
    fi
    program_pid=$!
}

presses() { grep -c 'CreateFileW.*iTunesdb' "$work/calls" || true; }

ended_with_zero() {  # ended_with_zero WHAT [EXPECTED_CODE]
    local code=0 waited=0 expected=${2:-0}
    while kill -0 "$program_pid" 2>/dev/null && ((waited < 100)); do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        fail "$1: the program is still running"
        return
    fi
    wait "$program_pid" || code=$?
    program_pid=
    if ((code == expected)); then
        pass "$1 ends the program with exit code $expected"
    else
        fail "$1: exit code $code, expected $expected"
    fi
}

click_button() {
    local x y w h
    IFS=, read -r x y w h <<<"$(fact button.screen)"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

pixels() {  # pixels X Y W H: "r g b" per pixel of the last screenshot
    convert "$work/screen.png" -crop "${3}x${4}+${1}+${2}" -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# --- The window as it opens ----------------------------------------------------
start_program
run_probe --wait form
expect application.caption "Borvek iTunes ver 1.1" "the application's window carries the title"
expect application.visible 1 "the application's window (the taskbar entry) is shown"
expect application.owner none "the application's window is the one in the taskbar"
expect form.caption "Drumo iTunesdb ver 1.1" "Form1's caption"
expect form.rect "469,344,289,96" "Form1's place and outer size"
expect form.frame "caption,sizeable,sysmenu,minimize,maximize" "Form1's frame"
expect form.owner application "Form1 is owned by the application's window"
expect button.caption "СОЗДАТЬ iTunesDB" "Button1's caption"
expect button.rect "0,8,281,49" "Button1's place and size"
expect button.ownerdrawn 1 "Button1 is drawn by the layer"
expect active form "Form1 is active"
expect focus button "Button1 has the focus (TabOrder 0)"
expect program.comctl32 absent "the window starts without Common Controls"

geometry=$(xwininfo -name "Drumo iTunesdb ver 1.1" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
         /Width:/{w=$NF} /Height:/{h=$NF} /Map State/{m=$NF}
         END{print x "," y "," w "," h "," m}')
if [ "$geometry" = "469,344,289,96,IsViewable" ]; then
    pass "the screen shows the window at 469,344, 289 by 96"
else
    fail "the screen shows the window as $geometry"
fi

import -window root "$work/screen.png"
IFS=, read -r cx cy _ _ <<<"$(fact form.client)"
background=$(pixels $((cx + 2)) $((cy + 2)) 1 1)
caption_colour=$(fact color.activecaption)
if [ "$(printf '%02x%02x%02x' $background)" = "$caption_colour" ]; then
    pass "the client area is painted in COLOR_ACTIVECAPTION ($caption_colour)"
else
    fail "the client area is $background, COLOR_ACTIVECAPTION is $caption_colour"
fi
IFS=, read -r bx by bw bh <<<"$(fact button.screen)"
red=$(pixels "$bx" "$by" "$bw" "$bh" | awk '$1 >= 200 && $2 <= 60 && $3 <= 60' | wc -l)
if ((red >= 20)); then pass "Button1's caption is red ($red red pixels)"; else fail "Button1's caption has $red red pixels"; fi
if [ -n "$screenshots" ]; then
    mkdir -p "$screenshots"
    convert "$work/screen.png" -crop 329x136+449+324 +repage "$screenshots/windows-window.png"
fi

# --- Presses ----------------------------------------------------------------------
click_button
database_written "a click"
rm -f "$database"
xdotool key space
database_written "Space on the focused button"

# Each click of a quick series is a press, the second of a double click too.
before=$(presses)
xdotool click --repeat 3 --delay 60 1
for _ in $(seq 100); do (($(presses) - before >= 3)) && break; sleep 0.1; done
sleep 0.5
if (($(presses) - before == 3)); then
    pass "three quick clicks make three presses"
else
    fail "three quick clicks made $(($(presses) - before)) presses"
fi

# --- A press that fails: the error box ------------------------------------------
rm -rf "$card/iTunes"
click_button
run_probe --wait box
expect box.caption "Borvek iTunes ver 1.1" "the box is captioned with the application's title"
expect box.text "Invalid filename." "the box shows the message with the \".\" rule"
expect box.buttons OK "the box has one OK button"
expect box.icon shown "the box shows an icon"
expect box.owner application "the box is owned by the application's window"
expect form.enabled 0 "Form1 is disabled while the box is up"
expect active box "the box is active"
expect program.comctl32 loaded "the box is drawn with Common Controls 6, the current look"
import -window root "$work/screen.png"
IFS=, read -r x y w h <<<"$(fact box.rect)"
red=$(pixels "$x" "$y" "$w" "$h" | awk '$1 >= 180 && $2 <= 80 && $3 <= 80' | wc -l)
if ((red >= 30)); then pass "the box shows the stop sign ($red red pixels)"; else fail "no stop sign in the box ($red red pixels)"; fi
if [ -n "$screenshots" ]; then
    convert "$work/screen.png" -crop 400x190+410+310 +repage "$screenshots/windows-error-box.png"
fi

# While the box is up the window takes no click: no second press.
before=$(presses)
IFS=, read -r bx by bw bh <<<"$(sed -n 's/^button.screen=//p' "$work/probe")"
xdotool mousemove $((bx + bw - 30)) $((by + bh / 2)) click 1
sleep 1
run_probe
if (($(presses) == before)) && [ "$(fact box.found)" = 1 ]; then
    pass "a click on the disabled window starts no press"
else
    fail "a click on the disabled window: $(($(presses) - before)) presses, box.found=$(fact box.found)"
fi

xdotool key Return
run_probe --wait nobox
expect box.found 0 "Return dismisses the box"
expect form.enabled 1 "Form1 is enabled again"
expect active form "Form1 is active again"
expect focus button "Button1 has the focus again"

mkdir -p "$card/iTunes/iTunes_Control/iTunes"
click_button
database_written "the next click"
rm -f "$database"
xdotool key Return
database_written "Return on the focused button"
run_probe --wait form
expect box.found 0 "a successful press shows nothing"

# --- Closing -------------------------------------------------------------------------
xdotool key alt+F4
ended_with_zero "Alt+F4"

# --- The show state asked for at start-up ---------------------------------------------
start_program /max
run_probe --wait form
expect form.zoomed 1 "started maximised, Form1 is maximised"
expect button.rect "0,8,281,49" "maximised, Button1 keeps its place and size"
expect application.iconic 0 "started maximised, the application is not minimised"
run_probe --close
ended_with_zero "closing from the taskbar entry"

start_program /min
run_probe --wait minimized
expect application.iconic 1 "started minimised, the taskbar entry is minimised"
expect form.visible 0 "started minimised, Form1 waits for the entry to be restored"
run_probe --restore --wait form
expect form.visible 1 "restoring the taskbar entry shows Form1"
expect form.rect "469,344,289,96" "restored Form1 at its place and size"
expect active form "restored Form1 is active"
xdotool key alt+F4
ended_with_zero "Alt+F4 after a minimised start"

# --- Started elsewhere with a card's folder as its argument -----------------------
# As a folder dropped on the program, or named in its shortcut: entered before
# the window shows, whatever letters it is named in, and every press writes
# there, not in the folder the program was started in.
other="$work/другая карта"
elsewhere="$work/elsewhere"
mkdir -p "$other/iTunes/iTunes_Control/iTunes" "$elsewhere/iTunes/iTunes_Control/iTunes"
cp "$card/track one.mp3" "$card/track two.m4a" "$other/"
other_path=$("$wine" winepath -w "$other" 2>/dev/null | tr -d '\r')
(cd "$elsewhere" && exec "$wine" "$program" "$other_path") &
program_pid=$!
run_probe --wait form
expect form.caption "Drumo iTunesdb ver 1.1" "started with a folder, Form1 shows"
click_button
database_written "a click, the card's folder given" "$other/iTunes/iTunes_Control/iTunes/iTunesdb"
if [ -e "$elsewhere/iTunes/iTunes_Control/iTunes/iTunesdb" ]; then
    fail "the press wrote in the folder the program was started in"
else
    pass "nothing written in the folder the program was started in"
fi
xdotool key alt+F4
ended_with_zero "Alt+F4, the card's folder given"

# A folder that cannot be entered: the error box with the system's message,
# before any window, and exit code 1 after OK.
(cd "$elsewhere" && exec "$wine" "$program" 'Z:\no such card') &
program_pid=$!
run_probe --wait box
expect box.caption "Borvek iTunes ver 1.1" "a folder that cannot be entered: the box's caption"
case $(fact box.text) in
'Z:\no such card: '?*) pass "the box names the folder and the system's message ($(fact box.text))" ;;
*) fail "the box shows '$(fact box.text)'" ;;
esac
expect form.found 0 "no window before the folder is entered"
xdotool key Return
ended_with_zero "OK on a folder that cannot be entered" 1

# --- In the user's language, and the command line's answers in boxes -------
# Started under a locale (LANG, with the compiled locales), the program reads
# the user's UI language from Windows: the folder that cannot be entered is
# told in the system's words of that language. --help (-h, /?), --version
# (-V) and a wrong command line are answered in a box captioned with the
# application's title, before any window: exit code 0 after help and the
# version, 2 after a wrong command line.
first_line() { fact box.text; }
cyrillic() { LC_ALL=C grep -q $'\xd0\|\xd1' <<<"$1"; }
start_in() {  # start_in LOCALE ARGS...: the program started in that locale
    local locale=$1
    shift
    (cd "$elsewhere" && LANG=$locale LC_ALL= LC_MESSAGES= LOCPATH=$locales exec "$wine" "$program" "$@") &
    program_pid=$!
}

start_in ru_RU.UTF-8 'Z:\no such card'
run_probe --wait box
expect box.caption "Borvek iTunes ver 1.1" "in Russian, a folder that cannot be entered: the box's caption"
text=$(first_line)
if [[ $text == 'Z:\no such card: '?* ]] && cyrillic "${text#Z:\\no such card: }"; then
    pass "in Russian, the box tells the system's reason in Russian ($text)"
else
    fail "in Russian, the box shows '$text'"
fi
xdotool key Return
ended_with_zero "in Russian, OK on a folder that cannot be entered" 1

# LOCALE, arguments, the box's icon, its first line, the exit code. The
# first line is "=TEXT" exactly, "~GLOB", or "RU~GLOB": Cyrillic letters
# around what the glob matches.
while IFS='|' read -r locale arguments icon line code; do
    [ -n "$locale" ] || continue
    what="$locale $arguments"
    read -r -a words <<<"$arguments"
    start_in "$locale" "${words[@]}"
    if ! run_probe --wait box; then
        fail "$what: no box"
    else
        expect box.caption "Borvek iTunes ver 1.1" "$what: the box's caption"
        expect box.icon "$icon" "$what: the box's icon"
        expect form.found 0 "$what: no window before the box"
        text=$(first_line)
        case $line in
        =*) [[ $text == "${line#=}" ]] ;;
        ~*) [[ $text == ${line#\~} ]] ;;
        RU~*) [[ $text == ${line#RU\~} ]] && cyrillic "$text" ;;
        esac && pass "$what: the box says '$text'" ||
            fail "$what: the box says '$text', expected '$line'"
        # OK, pressed by Windows: the box of a program without a window is
        # not always the one that takes the keys at once.
        run_probe --ok
    fi
    ended_with_zero "$what: OK" "$code"
done <<'CASES'
ru_RU.UTF-8|--help|shown|=Использование: drumo-itunesdb [параметры] [FOLDER]|0
en_US.UTF-8|--help|shown|=Usage: drumo-itunesdb [options] [FOLDER]|0
en_US.UTF-8|-h|shown|=Usage: drumo-itunesdb [options] [FOLDER]|0
en_US.UTF-8|/?|shown|=Usage: drumo-itunesdb [options] [FOLDER]|0
en_US.UTF-8|-V|shown|~drumo-itunesdb [0-9]*.[0-9]*.[0-9]*|0
ru_RU.UTF-8|--version|shown|~drumo-itunesdb [0-9]*.[0-9]*.[0-9]*|0
ru_RU.UTF-8|--frob|shown|RU~*--frob*|2
en_US.UTF-8|--frob|shown|=unknown option '--frob'|2
en_US.UTF-8|one two|shown|=unexpected argument 'two'|2
en_US.UTF-8|--tag-charset=koi8|shown|=invalid value 'koi8' for '--tag-charset': auto, latin1 or cp1251|2
en_US.UTF-8|--frob --help|shown|=unknown option '--frob'|2
CASES

echo "window: $passes passed, $failures failed\"
((failures == 0))
