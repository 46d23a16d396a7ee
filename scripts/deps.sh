# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh, test.sh and the scripts under scripts/ and bench/.

# To build the programs (run.sh) and their Debian package (cpack -G DEB).
drumo_packages=(
    cmake g++ make pkg-config dpkg-dev file
    qt6-base-dev libgl-dev fonts-dejavu-core
)

# For the tests as well (test.sh, scripts/sanitize.sh). The URW fonts are
# there so that the font test meets fontconfig's cursive stand-in for
# "Comic Sans MS".
drumo_test_packages=(
    googletest libgtest-dev libgmock-dev
    libgpod-dev
    desktop-file-utils appstream
    man-db groff-base lintian
    fonts-urw-base35
)

# Only for the benchmarks (bench/run.sh, bench/startup.sh), never for the
# build or the tests.
drumo_bench_packages=(libbenchmark-dev xvfb libx11-dev)

# Installs drumo_packages and the packages named as arguments.
drumo_install_missing() {
    local missing=() pkg
    for pkg in "${drumo_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
