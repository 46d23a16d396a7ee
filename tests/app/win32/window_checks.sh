# The checks of tests/app/win32/window_test.sh and what they read: its
# report lines, the probe's facts, the database, the presses counted in
# Wine's trace of file calls, the screen. Sourced by it, after
# tests/app/wait_for.sh; they use its $work, $wine, $probe, $database and
# $program_pid.

passes=0 failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }
check() {  # check WHAT COMMAND...: passes when COMMAND succeeds
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
check_soon() {  # check_soon WHAT COMMAND...: passes when COMMAND succeeds within the deadline
    local what=$1
    shift
    if wait_for "$@"; then pass "$what${seen:+ ($seen)}"; else fail "$what (last seen: ${seen:-nothing})"; fi
}

run_probe() {  # run_probe ARGS...: the probe's report in $work/probe
    local within=()
    [[ " $* " != *" --wait "* ]] || within=(--within "$(patient 20)")
    "$wine" "$probe" "$@" "${within[@]}" >"$work/probe" 2>/dev/null || true
}
fact() { sed -n "s/^$1=//p" "$work/probe" | head -n 1; }
reports() { run_probe && [ "$(fact "$1")" = "$2" ]; }  # reports KEY VALUE: a new report says so
expect() {  # expect KEY VALUE WHAT: the report says KEY=VALUE, or a new one does within the deadline
    local seen
    [ "$(fact "$1")" = "$2" ] || wait_for reports "$1" "$2" || true
    seen=$(fact "$1")
    check "$3 ($1 is '$seen', expected '$2')" test "$seen" = "$2"
}
expect_now() {  # expect_now KEY VALUE WHAT: the report at hand says KEY=VALUE (what did not happen)
    local seen
    seen=$(fact "$1")
    check "$3 ($1 is '$seen', expected '$2')" test "$seen" = "$2"
}

written() {  # written FILE: FILE holds the expected bytes, or what it holds is told
    cmp -s "$1" "$work/expected.db" && return 0
    if [ -e "$1" ]; then echo "$(stat -c %s "$1") bytes, not the expected ones"; else echo "no database"; fi
    return 1
}
database_written() {  # database_written WHAT [FILE]: the press wrote the expected bytes
    check_soon "$1 writes the database byte for byte" written "${2:-$database}"
}

presses() { grep -c 'GetFileAttributesW L".*iTunesdb"$' "$work/calls" || true; }
presses_since() { (($(presses) - $1 >= $2)); }  # presses_since BEFORE N: N more presses
running() { kill -0 "$program_pid" 2>/dev/null; }
# settled: the program has handled every key and click sent so far. Alt+Space,
# sent after them, opens Form1's system menu; Escape closes the menu, a
# second Escape leaves the menu mode it leaves behind.
settled() {
    xdotool key alt+space
    run_probe --wait menu
    [ "$(fact menu)" = 1 ] || fail "Alt+Space opens no menu (active is '$(fact active)')"
    xdotool key Escape Escape
    run_probe --wait form
    [ "$(fact menu)" = 0 ] || fail "Escape, Escape leaves the menu open"
}
ended() { ! running; }

ended_with() {  # ended_with CODE WHAT: the program has ended, with exit code CODE
    local code=0
    if ! wait_for ended; then
        fail "$2: the program is still running"
        return
    fi
    wait "$program_pid" || code=$?
    program_pid=
    check "$2 ends the program with exit code $1 (exit code $code)" test "$code" = "$1"
}

click_button() {
    local x y w h
    IFS=, read -r x y w h <<<"$(fact button.screen)"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

matches() { [[ $1 == $2 ]]; }  # matches TEXT GLOB

pixels() {  # pixels X Y W H: "r g b" per pixel of the last screenshot
    convert "$work/screen.png" -crop "${3}x${4}+${1}+${2}" -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

shown_at() {  # shown_at X,Y,W,H,MAP_STATE: the screen shows the window so
    local geometry
    geometry=$(xwininfo -name "Drumo iTunesdb ver 1.1" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
             /Width:/{w=$NF} /Height:/{h=$NF} /Map State/{m=$NF}
             END{print x "," y "," w "," h "," m}')
    echo "$geometry"
    [ "$geometry" = "$1" ]
}

# The screen as painted: a new screenshot until it shows what is asked.
painted_in() {  # painted_in X Y COLOUR: the pixel at X, Y is COLOUR (rrggbb)
    import -window root "$work/screen.png"
    local pixel
    pixel=$(printf '%02x%02x%02x' $(pixels "$1" "$2" 1 1))
    echo "$pixel"
    [ "$pixel" = "$3" ]
}
red_pixels() {  # red_pixels X Y W H MIN R G B: at least MIN pixels with red >= R, green <= G, blue <= B
    import -window root "$work/screen.png"
    local red
    red=$(pixels "$1" "$2" "$3" "$4" | awk -v r="$6" -v g="$7" -v b="$8" '$1 >= r && $2 <= g && $3 <= b' | wc -l)
    echo "$red red pixels"
    ((red >= $5))
}

first_line() { fact box.text; }
cyrillic() { LC_ALL=C grep -q $'\xd0\|\xd1' <<<"$1"; }
says() {  # says TEXT LINE [CYRILLIC]: LINE is "=TEXT", "~GLOB" or "RU~GLOB" (CYRILLIC, or else TEXT, has Cyrillic letters)
    case $2 in
    =*) [[ $1 == "${2#=}" ]] ;;
    ~*) matches "$1" "${2#\~}" ;;
    RU~*) matches "$1" "${2#RU\~}" && cyrillic "${3-$1}" ;;
    *) false ;;
    esac
}
