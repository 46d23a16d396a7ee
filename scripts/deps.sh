# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh and test.sh.

drumo_packages=(
    cmake g++ make pkg-config dpkg-dev file
    qt6-base-dev libgl-dev fonts-dejavu-core
    googletest libgtest-dev libgmock-dev
    libgpod-dev
    desktop-file-utils appstream
    xvfb openbox x11-utils xdotool weston qt6-wayland
)

# Only for the benchmarks (bench/run.sh), never for the build or the tests.
drumo_bench_packages=(libbenchmark-dev)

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
