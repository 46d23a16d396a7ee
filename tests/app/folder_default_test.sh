#!/usr/bin/env bash
# Installs the build into a throw-away home and checks, in an XDG
# environment of its own with no default opener of folders anywhere and a
# file manager's entry beside ours, that neither GIO nor xdg-mime takes our
# entry as the opener of folders, while the file managers' actions offer it
# for a folder. A control entry that does claim folders must be found by
# both, or the environment proves nothing.
#
#   folder_default_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Installed as a user would, just for them: the caches are refreshed too.
home=$tmp/home
"$cmake" --install "$build" --prefix "$home/.local" > "$tmp/install.log"
user_share=$home/.local/share
grep -q 'Refreshing: .*/applications/mimeinfo.cache' "$tmp/install.log" ||
    fail "the install did not refresh the desktop database: $(cat "$tmp/install.log")"
[ -f "$user_share/applications/mimeinfo.cache" ] || fail "no mimeinfo.cache after the install"

# The system: a file manager's entry that claims folders, its program, and
# the MIME database that tells what inode/directory is.
system=$tmp/system
mkdir -p "$system/applications" "$tmp/bin"
ln -s /usr/share/mime "$system/mime"
cat > "$system/applications/pcmanfm.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=File Manager
Exec=pcmanfm %U
MimeType=inode/directory;
ENTRY
printf '#!/bin/sh\n' > "$tmp/bin/pcmanfm"
chmod +x "$tmp/bin/pcmanfm"

# Runs a command in the clean environment: no desktop, no session, no
# mimeapps.list, our programs and the file manager's on the PATH.
clean() {
    env -i HOME="$home" LANG=C.UTF-8 PATH="$home/.local/bin:$tmp/bin:/usr/bin:/bin" \
        XDG_DATA_HOME="$user_share" XDG_DATA_DIRS="$system" \
        XDG_CONFIG_HOME="$home/.config" XDG_CONFIG_DIRS="$tmp/no-config" "$@"
}

# Asks GIO and xdg-mime for the folders' default; `expected` is the entry
# both must name.
check_default() {
    local where=$1 expected=$2 gio xdg
    update-desktop-database -q "$system/applications"
    gio=$(clean gio mime inode/directory 2>&1) || true
    xdg=$(clean xdg-mime query default inode/directory 2>&1) || true
    grep -q "^Default application for .inode/directory.: $expected\$" <<< "$gio" ||
        fail "$where: gio mime inode/directory, expected $expected:"$'\n'"$gio"
    [ "$xdg" = "$expected" ] ||
        fail "$where: xdg-mime query default inode/directory gave '$xdg', expected $expected"
    if [ "$expected" = pcmanfm.desktop ] && grep -q drumo-itunesdb <<< "$gio"; then
        fail "$where: GIO offers our entry for every folder:"$'\n'"$gio"
    fi
}

# Ours just for the user (searched before the system's entries), then ours
# in the system's own folder beside the file manager.
check_default "installed for the user" pcmanfm.desktop
cp "$user_share/applications/drumo-itunesdb.desktop" "$system/applications/"
check_default "installed for the system" pcmanfm.desktop
rm "$system/applications/drumo-itunesdb.desktop"

# The control: the same entry claiming folders becomes their opener (the
# line goes into the entry's main group, not into an action's).
sed '/^\[Desktop Entry\]$/a MimeType=inode/directory;' \
    "$user_share/applications/drumo-itunesdb.desktop" > "$user_share/applications/claims-folders.desktop"
update-desktop-database -q "$user_share/applications"
check_default "control entry claiming folders" claims-folders.desktop
rm "$user_share/applications/claims-folders.desktop"

# The file managers' own actions offer it for one folder, with the folder.
check_action() {
    local file=$1
    shift
    [ -f "$file" ] || { fail "not installed: $file"; return; }
    local line
    for line in "$@"; do
        grep -qxF -- "$line" "$file" || fail "$file: no line \"$line\""
    done
}
check_action "$user_share/file-manager/actions/drumo-itunesdb.desktop" \
    'Type=Action' 'MimeTypes=inode/directory;' 'SelectionCount==1' "Exec=$home/.local/bin/drumo-itunesdb %f"
check_action "$user_share/kio/servicemenus/drumo-itunesdb.desktop" \
    'Type=Service' 'MimeType=inode/directory;' "Exec=$home/.local/bin/drumo-itunesdb %f"
check_action "$user_share/nemo/actions/drumo-itunesdb.nemo_action" \
    'Extensions=dir;' 'Selection=s' "Exec=$home/.local/bin/drumo-itunesdb %F"

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the desktop entry is never the folders' default; the actions offer it"
