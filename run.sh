#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window in the caller's
# current folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$root/scripts/deps.sh"
drumo_install_missing

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" >/dev/null
exec "$root/build/app/drumo-itunesdb" "$@"
