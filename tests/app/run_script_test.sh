#!/usr/bin/env bash
# ./run.sh starts the window it built as the desktop menu's entry does, with
# --choose before the caller's words: without a FOLDER the window asks for
# the card's folder, with one it opens there (--choose then asks nothing).
# The caller's words reach the window unchanged, and the window's exit code
# is run.sh's. A copy of run.sh runs beside stand-ins for the package check
# and for CMake, whose build makes a window that notes how it was started.
#
#   run_script_test.sh SOURCE_DIR
set -uo pipefail
source=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

root=$tmp/'source tree'
mkdir -p "$root/scripts" "$tmp/bin"
cp "$source/run.sh" "$root/run.sh"
cat > "$root/scripts/deps.sh" <<'DEPS'
drumo_install_missing() { echo "checked packages" >> "$NOTES/steps"; }
DEPS
cat > "$tmp/bin/cmake" <<'CMAKE'
#!/usr/bin/env bash
# -S SOURCE -B BUILD ... configures; --build BUILD ... makes the window.
if [ "$1" = --build ]; then
    mkdir -p "$2/app"
    cat > "$2/app/drumo-itunesdb" <<'WINDOW'
#!/usr/bin/env bash
printf '%s\n' "$@" > "$NOTES/arguments"
pwd > "$NOTES/folder"
exit "$WINDOW_EXIT"
WINDOW
    chmod +x "$2/app/drumo-itunesdb"
    echo "built $2" >> "$NOTES/steps"
else
    echo "configured $*" >> "$NOTES/steps"
fi
CMAKE
chmod +x "$tmp/bin/cmake"
export NOTES=$tmp/notes

# The caller's words, split at ";" (a folder's name may hold spaces) | the
# window's exit code. The window must be started with --choose and then
# exactly those words.
cases=(
    "|0"
    "/media/alice/CARD|0"
    "--tags|0"
    "--tags;/media/alice/CARD|1"
    "--tag-charset;cp1251;--tags;/media/alice/Карта памяти|0"
    "--;--odd folder|2"
)
for row in "${cases[@]}"; do
    IFS='|' read -r words code <<< "$row"
    IFS=';' read -r -a args <<< "$words"
    rm -rf "$NOTES" && mkdir "$NOTES"
    (cd "$tmp" && PATH="$tmp/bin:$PATH" WINDOW_EXIT=$code "$root/run.sh" "${args[@]}") \
        > "$tmp/run.log" 2>&1
    status=$?
    [ "$status" = "$code" ] || fail "./run.sh ${args[*]}: exit $status, the window's was $code"
    expected=$(printf '%s\n' --choose "${args[@]}")
    [ "$(cat "$NOTES/arguments" 2>/dev/null)" = "$expected" ] ||
        fail "./run.sh ${args[*]}: the window was started with"$'\n'"$(cat "$NOTES/arguments" 2>/dev/null)"$'\n'"not"$'\n'"$expected"
    # The window starts in the caller's folder, as the menu's entry starts
    # it in the user's; only the build happens in build-run/.
    [ "$(cat "$NOTES/folder" 2>/dev/null)" = "$tmp" ] ||
        fail "./run.sh ${args[*]}: the window started in $(cat "$NOTES/folder" 2>/dev/null)"
    grep -qxF "built $root/build-run" "$NOTES/steps" ||
        fail "./run.sh ${args[*]}: no build in build-run/:"$'\n'"$(cat "$NOTES/steps")"
done

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "run.sh starts the window with --choose and the caller's words"
