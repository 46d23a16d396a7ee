# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh, test.sh and the scripts under scripts/ and bench/.

# To build the programs (run.sh) and their Debian package (cpack -G DEB);
# gettext compiles the catalogues of our texts.
drumo_packages=(
    cmake g++ make pkg-config dpkg-dev file gettext
    qt6-base-dev libgl-dev fonts-dejavu-core libtag1-dev
)

# For the tests as well (test.sh, scripts/sanitize.sh). The URW fonts are
# there so that the font test meets fontconfig's cursive stand-in for
# "Comic Sans MS"; gio (libglib2.0-bin) and xdg-mime (xdg-utils) are asked
# for the folders' default opener. The tests run in ru_RU and en_US, which
# they compile from the locales' sources (locales), with the C library's
# messages in Russian (libc-l10n). Qt's own translations
# (qt6-translations-l10n) put the folder dialog's words in Russian. The
# failing card of the writer's tests is a FUSE file system of our own
# (libfuse3-dev to build it, fuse3 for fusermount3); a FAT card is an image
# made by mkfs.fat (dosfstools) and mounted with fusefat. Real music files
# for the numbers and texts read from them are made by ffmpeg, lame and
# mutagen (python3-mutagen).
drumo_test_packages=(
    googletest libgtest-dev libgmock-dev locales libc-l10n
    libgpod-dev
    desktop-file-utils appstream libglib2.0-bin xdg-utils
    man-db groff-base lintian
    fonts-urw-base35
    xvfb openbox x11-utils xdotool weston qt6-wayland
    qt6-translations-l10n
    fuse3 libfuse3-dev fusefat dosfstools
    ffmpeg lame python3-mutagen
)

# Only for the benchmarks (bench/run.sh, bench/startup.sh), never for the
# build or the tests.
drumo_bench_packages=(libbenchmark-dev xvfb libx11-dev)

# Only for scripts/format.sh: the clang-format whose layout .clang-format
# describes (other versions lay some lines out differently).
drumo_format_packages=(clang-format-14)

# Only for the Windows programs (scripts/windows.sh): the MinGW-w64 compilers
# (the -win32 ones, whose programs start on Windows XP), GoogleTest's
# sources, Wine to run the tests, and zip. The window's test runs on Xvfb
# and drives it through X with xdotool, reads it with xwininfo (x11-utils)
# and ImageMagick's screenshots; Wine's own fonts (fonts-wine) draw the
# title bar's buttons and MS Sans Serif. The locales' sources (locales) give
# the tests under Wine their two ANSI code pages. The 32-bit Wine
# (scripts/wine32.sh) is downloaded into a folder of its own, not installed;
# it takes MinGW's zlib1.dll from libz-mingw-w64. TagLib (scripts/taglib.sh)
# is built from Debian's source package, fetched with apt-get source and
# unpacked by dpkg-source (dpkg-dev, xz-utils), with Debian's UTF8-CPP
# headers (libutfcpp-dev).
drumo_windows_packages=(
    cmake make
    g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    googletest wine64 xvfb xdotool x11-utils imagemagick fonts-wine zip locales
    libz-mingw-w64
    dpkg-dev xz-utils debian-archive-keyring libutfcpp-dev
)

# The settings the build scripts share, set here once:
# - drumo_jobs, the parallel jobs of a build or a CTest run: one a core, two
#   at most, so that a build leaves room for whatever else the machine runs;
# - drumo_werror, DRUMO_WERROR's value: warnings are errors under CI;
# - drumo_wine64 and drumo_wineserver, Wine's 64-bit loader and its server:
#   the ones in PATH first, else where Debian's wine64 puts them, outside
#   PATH. (The 32-bit Wine is scripts/wine32.sh's, served by the same server.)
drumo_jobs=$(nproc)
if ((drumo_jobs > 2)); then drumo_jobs=2; fi
drumo_werror=OFF
if [ -n "${CI:-}" ]; then drumo_werror=ON; fi
drumo_wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
drumo_wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

# Installs the Linux build's packages and the ones given.
drumo_install_missing() {
    drumo_install_packages "${drumo_packages[@]}" "$@"
}

# Installs the packages given, when missing. Another apt at work (a desktop's
# updater, unattended-upgrades) is waited for, up to ten minutes: apt-get
# install waits for the dpkg lock itself (DPkg::Lock::Timeout); apt-get
# update, which has no such wait for the lock of its lists, is tried again
# every ten seconds until it succeeds or ten minutes have passed. Every script
# that installs comes here; the private apt of drumo_apt_private takes no
# system lock.
drumo_install_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    local give_up=$((SECONDS + 600))
    until "${sudo[@]}" apt-get update -qq; do
        if ((SECONDS >= give_up)); then
            echo "apt-get update failed for ten minutes" >&2
            return 1
        fi
        echo "apt-get update failed (another apt at work?): trying again in 10 s" >&2
        sleep 10
    done
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -o DPkg::Lock::Timeout=600 \
        -y -qq --no-install-recommends "${missing[@]}"
}

# apt on a folder of its own, DIR (its sources.list, lists, cache, archives
# and an empty status), leaving the system's sources, preferences and state
# alone: for the downloads of scripts/wine32.sh and scripts/taglib.sh. Their
# own options (architectures, for one) follow the tool's name.
drumo_apt_private() {  # drumo_apt_private DIR apt-get|apt-cache ARGS...
    local dir=$1 tool=$2
    shift 2
    "$tool" -q -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/empty" \
        -o Dir::Etc::Parts="$dir/empty" -o Dir::Etc::Preferences="$dir/empty/none" \
        -o Dir::Etc::PreferencesParts="$dir/empty" \
        -o Dir::State::Lists="$dir/lists" -o Dir::State::status="$dir/status" \
        -o Dir::Cache="$dir/cache" -o Dir::Cache::Archives="$dir/archives" \
        -o Acquire::Languages=none \
        -o Debug::NoLocking=true -o APT::Sandbox::User="$(id -un)" "$@"
}
