#!/usr/bin/env bash
# An install just for the user leaves as it came: installed and removed by
# the very commands the README gives (its "just for you" install and its
# removal, without sudo as it says for ~/.local, run from a folder whose
# build-run is this build), every file the install writes is listed in
# install_manifest.txt but the shared caches, and after the removal nothing
# of ours is left: no file or folder of our name, no file that names us,
# the other programs' files untouched, and the caches shared with them
# (mimeinfo.cache, the icon theme's cache) still there, refreshed so that
# they no longer name our entry or icons. The README.ru.md's commands are
# the README's. A second removal finds everything gone and still succeeds;
# one after a staged install removes nothing.
#
#   uninstall_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -uo pipefail
export LC_ALL=C
cmake=$1 build=$2 source=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The README's commands of the "Installing" block: its indented lines that
# work on build-run/, without their comments.
readme_commands() {
    grep -E '^    [^ ].*build-run' "$1" | sed -E 's/^    //; s/[[:space:]]+#.*$//'
}
readme_commands "$source/README.md" > "$tmp/commands"
readme_commands "$source/README.ru.md" > "$tmp/commands.ru"
cmp -s "$tmp/commands" "$tmp/commands.ru" ||
    fail "README.ru.md's commands are not the README's:"$'\n'"$(diff "$tmp/commands" "$tmp/commands.ru")"
install_command=$(grep -e '--install build-run --prefix ~/.local$' "$tmp/commands")
remove_command=$(grep -v -e '--install' "$tmp/commands")
if [ "$(grep -c . <<< "$install_command")" != 1 ] || [ "$(grep -c . <<< "$remove_command")" != 1 ]; then
    echo "FAIL: the README gives no single install for ~/.local and no single removal:"
    cat "$tmp/commands"
    exit 1
fi
remove_command=${remove_command#sudo }
echo "install: $install_command"
echo "removal: $remove_command"

# The folder the commands run in: the source tree as the README has it,
# with this build as its build-run.
mkdir "$tmp/tree"
ln -s "$build" "$tmp/tree/build-run"
PATH=$(dirname "$cmake"):$PATH
has_icon_cache=$(command -v gtk-update-icon-cache || command -v gtk4-update-icon-cache || true)

# Our name, as files and folders are named and as files name us.
ours=drumo

# Runs the README's COMMAND with HOME, in the tree.
readme() {
    local home=$1 command=$2
    (cd "$tmp/tree" && HOME=$home bash -c "$command") > "$tmp/run.log" 2>&1 ||
        fail "HOME='$home' $command: $(cat "$tmp/run.log")"
}

# Every file under the PREFIX with its checksum, but the caches.
snapshot() {
    (cd "$1" && find . -type f ! -name mimeinfo.cache ! -name icon-theme.cache -print0 |
        sort -z | xargs -0r sha256sum)
}

# One user's ~/.local, HOME given; other programs have put their own files
# there first: an entry that claims a file type, so that mimeinfo.cache
# names it, an icon and a program.
check_home() {
    local home=$1 prefix=$1/.local line
    mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps"
    printf '#!/bin/sh\n' > "$prefix/bin/other"
    cat > "$prefix/share/applications/other.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Other
Exec=other %f
MimeType=text/x-other;
ENTRY
    update-desktop-database -q "$prefix/share/applications"
    cp "$source/app/desktop/icons/48x48/drumo-itunesdb.png" "$prefix/share/icons/hicolor/48x48/apps/other.png"
    if [ -n "$has_icon_cache" ]; then
        "$has_icon_cache" -q -t -f "$prefix/share/icons/hicolor"
    fi
    snapshot "$prefix" > "$tmp/before"

    readme "$home" "$install_command"
    # Everything the install wrote is in the manifest, and all of it is ours.
    snapshot "$prefix" | sed 's/^[0-9a-f]*  \.//' | sort > "$tmp/after-install"
    sed 's/^[0-9a-f]*  \.//' "$tmp/before" | sort > "$tmp/theirs"
    comm -23 "$tmp/after-install" "$tmp/theirs" | while IFS= read -r line; do
        printf '%s%s\n' "$prefix" "$line"
    done > "$tmp/written"
    sort "$build/install_manifest.txt" > "$tmp/manifest"
    [ -s "$tmp/written" ] || fail "HOME='$home': the install wrote nothing under $prefix"
    comm -23 "$tmp/written" "$tmp/manifest" > "$tmp/unlisted"
    [ -s "$tmp/unlisted" ] && fail "HOME='$home': installed but not in install_manifest.txt:"$'\n'"$(cat "$tmp/unlisted")"
    comm -13 "$tmp/written" "$tmp/manifest" > "$tmp/unwritten"
    [ -s "$tmp/unwritten" ] && fail "HOME='$home': in install_manifest.txt but not installed:"$'\n'"$(cat "$tmp/unwritten")"
    for line in applications/drumo-itunesdb.desktop file-manager/actions/drumo-itunesdb.desktop \
        kio/servicemenus/drumo-itunesdb.desktop nemo/actions/drumo-itunesdb.nemo_action; do
        grep -qxF "$prefix/share/$line" "$tmp/manifest" || fail "HOME='$home': $line is not in the manifest"
    done
    if [ -n "$has_icon_cache" ]; then
        grep -q drumo-itunesdb "$prefix/share/icons/hicolor/icon-theme.cache" ||
            fail "HOME='$home': the install did not refresh the icon cache"
    fi
    # A cache that still claims a type for our entry, as one written while
    # an older entry did would: the removal must refresh it.
    printf 'inode/directory=drumo-itunesdb.desktop;\n' >> "$prefix/share/applications/mimeinfo.cache"

    readme "$home" "$remove_command"
    (cd "$prefix" && find .) | grep -i "$ours" > "$tmp/left" &&
        fail "HOME='$home': left behind after the removal:"$'\n'"$(cat "$tmp/left")"
    grep -rli "$ours" "$prefix" > "$tmp/naming" &&
        fail "HOME='$home': files that still name us after the removal:"$'\n'"$(cat "$tmp/naming")"
    snapshot "$prefix" > "$tmp/after"
    cmp -s "$tmp/before" "$tmp/after" ||
        fail "HOME='$home': the other programs' files changed:"$'\n'"$(diff "$tmp/before" "$tmp/after")"
    grep -qxF 'text/x-other=other.desktop;' "$prefix/share/applications/mimeinfo.cache" 2>/dev/null ||
        fail "HOME='$home': mimeinfo.cache lost the other program's entry, or is gone"
    if [ -n "$has_icon_cache" ]; then
        grep -q other "$prefix/share/icons/hicolor/icon-theme.cache" 2>/dev/null ||
            fail "HOME='$home': the icon cache lost the other program's icon, or is gone"
    fi

    # Removed again: everything is gone already, which is no error.
    readme "$home" "$remove_command"
    grep -q 'Already gone: .*/applications/drumo-itunesdb.desktop' "$tmp/run.log" ||
        fail "HOME='$home': a second removal: $(cat "$tmp/run.log")"
}

check_home "$tmp/home"

# After a staged install (DESTDIR, as cpack stages the package) the manifest
# lists the files as a package would put them, here over the user's own
# install: the removal refuses and removes nothing, not the user's files
# nor the staged ones. Installed again, the removal takes it all.
home=$tmp/home
readme "$home" "$install_command"
DESTDIR=$tmp/stage "$cmake" --install "$build" --prefix "$home/.local" > "$tmp/stage.log" 2>&1 ||
    fail "the staged install failed: $(cat "$tmp/stage.log")"
snapshot "$home/.local" > "$tmp/before-staged"
(cd "$tmp/tree" && HOME=$home bash -c "$remove_command") > "$tmp/run.log" 2>&1 &&
    fail "after a staged install the removal succeeded: $(cat "$tmp/run.log")"
grep -q 'staged' "$tmp/run.log" || fail "the removal after a staged install does not say why: $(cat "$tmp/run.log")"
snapshot "$home/.local" | cmp -s - "$tmp/before-staged" ||
    fail "the removal after a staged install changed the user's install"
[ -f "$tmp/stage$home/.local/share/applications/drumo-itunesdb.desktop" ] ||
    fail "the removal after a staged install removed the staged files"
readme "$home" "$install_command"
readme "$home" "$remove_command"
(cd "$home/.local" && find .) | grep -i "$ours" > "$tmp/left" &&
    fail "installed again after a staged install and removed, left behind:"$'\n'"$(cat "$tmp/left")"

# shellcheck disable=SC2016 # a literal $ in the folder's name
check_home "$tmp/"'Мой [дом] "$HOME" & co'
[ -n "$has_icon_cache" ] || echo "note: no gtk-update-icon-cache: the icon cache is not checked"

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed and removed by the README's commands, nothing of ours is left"
