#!/usr/bin/env bash
# The command that the installed menu entry and file managers' actions start,
# by install prefix: the bare program name where every session's PATH finds
# it, the absolute path under any other prefix (the rule is told in
# app/desktop/install_launchers.cmake). Then the entry installed with a
# prefix that is not on PATH, launched by `gio launch` in a clean
# environment whose PATH lacks that prefix, must start the installed
# program in the folder it is given; the entry as the source has it, in the
# same environment, must not find the program (or the environment proves
# nothing).
#
#   launcher_install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3
program=drumo-itunesdb
tmp=$(mktemp -d)
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The installed files and the Exec lines each must hold, with P standing for
# the program as written there.
launchers=(
    "applications/drumo-itunesdb.desktop|app/desktop/drumo-itunesdb.desktop|Exec=P --choose %f|Exec=P --choose --tags %f"
    "file-manager/actions/drumo-itunesdb.desktop|app/desktop/actions/file-manager.desktop|Exec=P %f"
    "kio/servicemenus/drumo-itunesdb.desktop|app/desktop/actions/kio-servicemenu.desktop|Exec=P %f"
    "nemo/actions/drumo-itunesdb.nemo_action|app/desktop/actions/drumo-itunesdb.nemo_action|Exec=P %F"
)

# Checks the launchers installed under SHARE against the sources: the same
# lines but for the program in the Exec lines, which must be EXEC.
check_launchers() {
    local case=$1 share=$2 exec=$3 row installed original line back
    local -a fields
    for row in "${launchers[@]}"; do
        IFS='|' read -r -a fields <<< "$row"
        installed=$share/${fields[0]} original=$source/${fields[1]}
        if [ ! -f "$installed" ]; then
            fail "$case: not installed: $installed"
            continue
        fi
        for line in "${fields[@]:2}"; do
            line=${line/P/"$exec"}
            grep -qxF -- "$line" "$installed" || fail "$case: $installed has no line '$line':"$'\n'"$(grep '^Exec=' "$installed")"
        done
        # Everything else as the source has it.
        back=$(while IFS= read -r line; do
            printf '%s\n' "${line/#"Exec=$exec "/Exec=$program }"
        done < "$installed")
        [ "$back" = "$(cat "$original")" ] ||
            fail "$case: $installed differs from $original beyond its Exec lines:"$'\n'"$(diff <(printf '%s\n' "$back") "$original")"
    done
    if ! desktop-file-validate "$share/applications/$program.desktop" > "$tmp/validate.log" 2>&1 ||
        grep -q 'error:\|warning:' "$tmp/validate.log"; then
        fail "$case: desktop-file-validate: $(cat "$tmp/validate.log")"
    fi
}

# Installs with PREFIX, staged under DESTDIR when one is given.
install_as() {
    local destdir=$1 prefix=$2
    if [ -n "$destdir" ]; then
        DESTDIR=$destdir "$cmake" --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1
    else
        env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1
    fi || fail "install into '$destdir' '$prefix' failed: $(cat "$tmp/install.log")"
}

# The rule, case by case: DESTDIR, prefix, the program as Exec must write it.
# A path with reserved characters is quoted; inside the quotes " and $ take
# a backslash, and then every backslash is doubled as in a string value.
home=$tmp/home
# shellcheck disable=SC2016 # a literal $ in the folder's name
odd=$tmp/'Мой дом "$HOME"'
# shellcheck disable=SC2016
odd_exec='"'$tmp'/Мой дом \\"\\$HOME\\"/.local/bin/'$program'"'
cases=(
    "|$home/.local|$home/.local/bin/$program"
    "|$odd/.local|$odd_exec"
    "$tmp/stage-usr|/usr|$program"
    "$tmp/stage-usr-slash|/usr/|$program"
    "$tmp/stage-usr-local|/usr/local|$program"
    "$tmp/stage-opt|/opt/drumo|/opt/drumo/bin/$program"
)
for row in "${cases[@]}"; do
    IFS='|' read -r destdir prefix exec <<< "$row"
    install_as "$destdir" "$prefix"
    check_launchers "DESTDIR='$destdir' prefix '$prefix'" "$destdir$prefix/share" "$exec"
done

# Installed again into the same prefix, the files are found up to date and
# keep their text.
install_as "" "$home/.local"
grep -q "Up-to-date: $home/.local/share/applications/drumo-itunesdb.desktop" "$tmp/install.log" ||
    fail "a second install rewrote the entry: $(cat "$tmp/install.log")"
check_launchers "second install" "$home/.local/share" "$home/.local/bin/$program"

# The clean environment of a desktop's launcher: no session, a PATH of the
# system's folders only.
runtime=$tmp/runtime
mkdir -m 700 "$runtime"
clean() {
    local prefix=$1
    shift
    env -i HOME="$home" USER="${USER:-tester}" LANG=C.UTF-8 PATH=/usr/bin:/bin \
        XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share \
        XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$runtime" \
        QT_QPA_PLATFORM=offscreen "$@"
}

. "$source/tests/app/wait_for.sh"

# The process of EXECUTABLE whose current folder is FOLDER, waited for (up
# to 30 s, for a loaded machine, scaled by DRUMO_TEST_PATIENCE).
process_in() {  # process_in EXECUTABLE FOLDER: prints its process id
    local pid
    for pid in /proc/[0-9]*; do
        if [ "$pid/exe" -ef "$1" ] && [ "$pid/cwd" -ef "$2" ]; then
            echo "${pid#/proc/}"
            return 0
        fi
    done 2>/dev/null
    return 1
}
find_started() {
    wait_for --within 30 process_in "$1" "$2" || return 1
    echo "$seen"
}

# gio launch of the installed entry with a card folder: the installed program
# must run, in that folder.
launch_installed() {
    local prefix=$1 card=$2 pid
    mkdir -p "$card/iTunes/iTunes_Control/iTunes"
    clean "$prefix" gio launch "$prefix/share/applications/$program.desktop" "$card" \
        > "$tmp/launch.log" 2>&1 || fail "gio launch of the entry under '$prefix' failed: $(cat "$tmp/launch.log")"
    if pid=$(find_started "$prefix/bin/$program" "$card"); then
        started+=("$pid")
        tr '\0' ' ' < "/proc/$pid/cmdline" > "$tmp/cmdline" || true
        grep -qF -- "--choose $card" "$tmp/cmdline" ||
            fail "started as '$(cat "$tmp/cmdline")', not with --choose and the card's folder"
        kill "$pid"
        echo "gio launch started $prefix/bin/$program in $card"
    else
        fail "gio launch of the entry under '$prefix' started no $prefix/bin/$program in $card:"$'\n'"$(cat "$tmp/launch.log")"
    fi
}
launch_installed "$home/.local" "$tmp/card"
launch_installed "$odd/.local" "$tmp/Карта памяти"

# The control: the entry as the source has it names the bare program, which
# the clean PATH lacks, unless some other install put one on it.
if clean "$home/.local" sh -c "command -v $program" > /dev/null; then
    echo "note: the control is skipped: $program is on the system's PATH"
else
    mkdir -p "$tmp/bare-card/iTunes/iTunes_Control/iTunes"
    if clean "$home/.local" gio launch "$source/app/desktop/$program.desktop" "$tmp/bare-card" \
        > "$tmp/launch.log" 2>&1; then
        fail "the entry with the bare name started in the clean environment: $(cat "$tmp/launch.log")"
        pid=$(find_started "$home/.local/bin/$program" "$tmp/bare-card") && started+=("$pid")
    else
        echo "the entry with the bare name, as a control: $(cat "$tmp/launch.log")"
    fi
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the installed launchers start the installed program under every prefix"
