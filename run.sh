#!/usr/bin/env bash
# Installs what is missing, builds the two programs (no tests) in build-run/,
# and starts the window in FOLDER; without one the window first asks for the
# card's folder, as the desktop menu's entry does (--choose). Options before
# FOLDER go to the window (./run.sh --tags FOLDER).
#
#   ./run.sh [OPTION...] [FOLDER]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$root/build-run
. "$root/scripts/deps.sh"

echo "==> Checking the Debian packages the build needs"
drumo_install_missing
echo "==> Configuring in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
echo "==> Building"
cmake --build "$build" --parallel "$(nproc)"
echo "==> The command-line program is $build/app/drumo-itunesdb-cli"
echo "==> Starting the window: drumo-itunesdb --choose $*"
exec "$build/app/drumo-itunesdb" --choose "$@"
