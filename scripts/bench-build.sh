#!/usr/bin/env bash
# Builds the benchmarks (Release, warnings as errors) without running them.
#
#   scripts/bench-build.sh [BUILD_DIR]   (default: build-bench)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
drumo_install_missing "${drumo_bench_packages[@]}"
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DDRUMO_BUILD_BENCH=ON -DDRUMO_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
