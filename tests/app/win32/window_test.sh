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
# The Wine prefix is the test's own (made by scripts/wine-prefix.sh, and its
# Wine processes ended by it when the test ends): its windows are drawn by
# Wine, frame included, so that X sees the window's outer size. With
# --screenshots, the window and the error box are saved there as PNG files
# (docs/windows-window.png and docs/windows-error-box.png come from a run with
# --screenshots docs).
#
# Whatever the program does in answer to the test (focus, activation, a box
# appearing or going, a window painted, the program ending) is waited for, up
# to a deadline (tests/app/wait_for.sh: DRUMO_TEST_PATIENCE scales them all),
# and a failure tells what was last seen. That something does not happen
# (no second press, no box) is counted only after a later event that must
# happen: input is handled in the order it was sent, so once the program has
# handled a key sent after, it has handled everything before it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_prefix=$here/../../../scripts/wine-prefix.sh
. "$here/../wait_for.sh"
. "$here/window_checks.sh"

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
for tool in Xvfb xdotool xwininfo xdpyinfo import convert; do
    command -v "$tool" >/dev/null || { echo "window test needs $tool" >&2; exit 1; }
done


work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    # The program's Wine and the services it started, every one.
    bash "$wine_prefix" --stop "$prefix"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# --- The screen and the prefix ---------------------------------------------
# -noreset: an X server resets when its last client leaves, and refuses the
# clients that come meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
# The server answers before the first of the test's clients starts.
wait_for xdpyinfo || { echo "Xvfb on $DISPLAY does not answer: $seen" >&2; exit 1; }
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One persistent server for the whole test, started on this screen before any
# program (one left from an earlier run, serving an X screen that is gone,
# is stopped first): one started on demand ends with the last program and is
# started again with the next, its services with it (seconds each under
# QEMU); the services of the 32-bit Wine would outlive it.
bash "$wine_prefix" "$wine" "$prefix"
# Wine draws the whole window itself, frame and title bar included.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Wine's own fonts (fonts-wine): the title bar's buttons and MS Sans Serif.
if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi

# --- A card folder with two music files -------------------------------------
card="$work/card"
database="$card/iTunes/iTunes_Control/iTunes/iTunesdb"
mkdir -p "$card/iTunes/iTunes_Control/iTunes"
: >"$card/track one.mp3"
: >"$card/track two.m4a"
(cd "$work" && "$wine" "$expected" expected.db "track one.mp3" "track two.m4a") 2>/dev/null
[ -s "$work/expected.db" ] || { echo "no expected database" >&2; exit 1; }

start_program() {  # start_program [start.exe options]: runs the program in the card folder
    if (($#)); then
        (cd "$card" && exec "$wine" start /wait "$@" /unix "$program") &
    else
        # Wine's trace of file calls tells how many presses ran: each asks
        # once for the attributes of what is at the database's name.
        (cd "$card" && WINEDEBUG=trace+file exec "$wine" "$program" 2>"$work/calls") &
    fi
    program_pid=$!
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

check_soon "the screen shows the window at 469,344, 289 by 96" shown_at "469,344,289,96,IsViewable"

IFS=, read -r cx cy _ _ <<<"$(fact form.client)"
caption_colour=$(fact color.activecaption)
check_soon "the client area is painted in COLOR_ACTIVECAPTION ($caption_colour)" \
    painted_in $((cx + 2)) $((cy + 2)) "$caption_colour"
IFS=, read -r bx by bw bh <<<"$(fact button.screen)"
check_soon "Button1's caption is red (20 red pixels at least)" red_pixels "$bx" "$by" "$bw" "$bh" 20 200 60 60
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
settled
made=$(($(presses) - before))
check "three quick clicks make three presses ($made made)" test "$made" = 3

# --- A press that fails: the error box ------------------------------------------
rm -rf "$card/iTunes"
click_button
run_probe --wait box
expect box.caption "Borvek iTunes ver 1.1" "the box is captioned with the application's title"
expect box.text "Invalid filename." "the box shows the message with the \".\" rule"
# Under it, after a blank line, what it means on this card.
check "the box names the missing folder under the message" \
    grep -q 'The folder "iTunes" is missing in "' "$work/probe"
expect box.buttons OK "the box has one OK button"
expect box.icon shown "the box shows an icon"
expect box.owner application "the box is owned by the application's window"
expect form.enabled 0 "Form1 is disabled while the box is up"
expect active box "the box is active"
expect program.comctl32 loaded "the box is drawn with Common Controls 6, the current look"
IFS=, read -r x y w h <<<"$(fact box.rect)"
check_soon "the box shows the stop sign (30 red pixels at least)" red_pixels "$x" "$y" "$w" "$h" 30 180 80 80
if [ -n "$screenshots" ]; then
    convert "$work/screen.png" -crop 400x190+410+310 +repage "$screenshots/windows-error-box.png"
fi

# While the box is up the window takes no click: no second press, and the
# box stays. Counted once Return, sent after the click, has closed the box
# (had the click closed it, Return would have pressed the button).
before=$(presses)
IFS=, read -r bx by bw bh <<<"$(sed -n 's/^button.screen=//p' "$work/probe")"
xdotool mousemove $((bx + bw - 30)) $((by + bh / 2)) click 1
run_probe
found=$(fact box.found)
xdotool key Return
run_probe --wait nobox
made=$(($(presses) - before))
check "a click on the disabled window starts no press ($made made; box.found=$found)" \
    test "$made/$found" = 0/1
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
expect_now box.found 0 "a successful press shows nothing"

# --- Tab and keys held down --------------------------------------------------------
# Tab and Shift+Tab move the focus in tab order, here from the one control to
# itself: it stays on Button1, and nothing is pressed.
before=$(presses)
xdotool key Tab shift+Tab
run_probe --wait form
expect focus button "after Tab and Shift+Tab, Button1 keeps the focus (the one control)"
rm -f "$database"
xdotool key Return
database_written "Return after Tab and Shift+Tab"
settled
made=$(($(presses) - before))
check "Tab and Shift+Tab press nothing, Return presses once ($made made)" test "$made" = 1

# A key held down presses once: the repeats of the X server's auto-repeat
# (from 660 ms on, 25 a second), which Windows marks as repeats, press
# nothing more.
for key in Return space; do
    rm -f "$database"
    before=$(presses)
    xdotool keydown "$key"
    sleep 1.5
    xdotool keyup "$key"
    database_written "$key held down"
    settled
    made=$(($(presses) - before))
    check "$key held down makes one press ($made made)" test "$made" = 1
done

# --- Closing -------------------------------------------------------------------------
xdotool key alt+F4
ended_with 0 "Alt+F4"

# --- The show state asked for at start-up ---------------------------------------------
start_program /max
run_probe --wait form
expect form.zoomed 1 "started maximised, Form1 is maximised"
expect button.rect "0,8,281,49" "maximised, Button1 keeps its place and size"
expect application.iconic 0 "started maximised, the application is not minimised"
run_probe --close
ended_with 0 "closing from the taskbar entry"

start_program /min
run_probe --wait minimized
expect application.iconic 1 "started minimised, the taskbar entry is minimised"
expect form.visible 0 "started minimised, Form1 waits for the entry to be restored"
run_probe --restore --wait form
expect form.visible 1 "restoring the taskbar entry shows Form1"
expect form.rect "469,344,289,96" "restored Form1 at its place and size"
expect active form "restored Form1 is active"
xdotool key alt+F4
ended_with 0 "Alt+F4 after a minimised start"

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
check "nothing written in the folder the program was started in" \
    test ! -e "$elsewhere/iTunes/iTunes_Control/iTunes/iTunesdb"
xdotool key alt+F4
ended_with 0 "Alt+F4, the card's folder given"

# A folder that cannot be entered: the error box with the system's message,
# before any window, and exit code 1 after OK.
(cd "$elsewhere" && exec "$wine" "$program" 'Z:\no such card') &
program_pid=$!
run_probe --wait box
expect box.caption "Borvek iTunes ver 1.1" "a folder that cannot be entered: the box's caption"
text=$(fact box.text)
check "the box names the folder and the system's message ($text)" matches "$text" 'Z:\\no such card: ?*'
expect_now form.found 0 "no window before the folder is entered"
xdotool key Return
ended_with 1 "OK on a folder that cannot be entered"

# --- In the user's language, and the command line's answers in boxes -------
# Started under a locale (LANG, with the compiled locales), the program reads
# the user's UI language from Windows: the folder that cannot be entered is
# told in the system's words of that language. --help (-h, /?), --version
# (-V) and a wrong command line are answered in a box captioned with the
# application's title, before any window: exit code 0 after help and the
# version, 2 after a wrong command line.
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
check "in Russian, the box tells the system's reason in Russian ($text)" \
    says "$text" 'RU~Z:\\no such card: ?*' "${text#Z:\\no such card: }"
xdotool key Return
ended_with 1 "in Russian, OK on a folder that cannot be entered"

# LOCALE, arguments, the box's icon, its first line, the exit code. The
# first line is "=TEXT" exactly, "~GLOB", or "RU~GLOB": Cyrillic letters
# around what the glob matches.
while IFS='|' read -r locale arguments icon line code; do
    [ -n "$locale" ] || continue
    what="$locale $arguments"
    read -r -a words <<<"$arguments"
    start_in "$locale" "${words[@]}"
    run_probe --wait box
    if [ "$(fact box.found)" != 1 ]; then
        fail "$what: no box (form.found=$(fact form.found), active is '$(fact active)')"
    else
        expect box.caption "Borvek iTunes ver 1.1" "$what: the box's caption"
        expect box.icon "$icon" "$what: the box's icon"
        expect_now form.found 0 "$what: no window before the box"
        text=$(first_line)
        check "$what: the box says '$text' (expected '$line')" says "$text" "$line"
        # OK, pressed by Windows: the box of a program without a window is
        # not always the one that takes the keys at once.
        run_probe --ok
    fi
    ended_with "$code" "$what: OK"
done <<'CASES'
ru_RU.UTF-8|--help|shown|=Использование: drumo-itunesdb [ПАРАМЕТРЫ] [ПАПКА]|0
en_US.UTF-8|--help|shown|=Usage: drumo-itunesdb [OPTIONS] [FOLDER]|0
en_US.UTF-8|-h|shown|=Usage: drumo-itunesdb [OPTIONS] [FOLDER]|0
en_US.UTF-8|/?|shown|=Usage: drumo-itunesdb [OPTIONS] [FOLDER]|0
en_US.UTF-8|-V|shown|~drumo-itunesdb [0-9]*.[0-9]*.[0-9]*|0
ru_RU.UTF-8|--version|shown|~drumo-itunesdb [0-9]*.[0-9]*.[0-9]*|0
ru_RU.UTF-8|--frob|shown|RU~*--frob*|2
en_US.UTF-8|--frob|shown|=unknown option '--frob'|2
en_US.UTF-8|one two|shown|=unexpected argument 'two'|2
en_US.UTF-8|--tag-charset=koi8|shown|=invalid value 'koi8' for '--tag-charset': auto, latin1 or cp1251|2
en_US.UTF-8|--frob --help|shown|=unknown option '--frob'|2
CASES

echo "window: $passes passed, $failures failed"
((failures == 0))
