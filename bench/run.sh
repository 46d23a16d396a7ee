#!/usr/bin/env bash
# Installs what the benchmarks need, builds them (Release) in build-bench and
# runs both: BuildImage for 25 names of 255 bytes, then a whole press against
# its floor. Arguments go to the second (--rounds N, --in PARENT).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
drumo_install_missing "${drumo_bench_packages[@]}"

build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DDRUMO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
echo
"$build/bench/drumo-bench-build-image" --benchmark_repetitions=10 \
    --benchmark_report_aggregates_only=true
echo
"$build/bench/drumo-bench-press-vs-floor" "$@"
