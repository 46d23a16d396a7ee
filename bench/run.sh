#!/usr/bin/env bash
# Installs what the benchmarks need, builds them (Release) in build-bench and
# runs them: BuildImage for 25 names of 255 bytes, a whole press against its
# floor, and a press with --tags against the same press without.
#
#   bench/run.sh [ARGS...]
#       ARGS go to the press against its floor (--rounds N, --in PARENT,
#       --sizes A,B,...)
#   bench/run.sh --tags [ARGS...]
#       the press with --tags alone, ARGS going to it (--rounds N,
#       --in PARENT, --audio-mb M, --picture-kb K, --info)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tags_only=false
if [ "${1:-}" = --tags ]; then
    tags_only=true
    shift
fi

build="$root/build-bench"
"$root/scripts/bench-build.sh" "$build"

echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
if $tags_only; then
    echo
    exec "$build/bench/drumo-bench-tags-press" "$@"
fi
echo
"$build/bench/drumo-bench-build-image" --benchmark_repetitions=10 \
    --benchmark_report_aggregates_only=true
echo
status=0
"$build/bench/drumo-bench-press-vs-floor" "$@" || status=$?
echo
"$build/bench/drumo-bench-tags-press" || status=$?
exit "$status"
