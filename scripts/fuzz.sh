#!/usr/bin/env bash
# Builds the image builder's fuzz target with Clang's libFuzzer (with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it for a bounded
# time on a copy of the seed corpus in fuzz/corpus. Exits non-zero when an
# input crashes the builder or breaks an invariant of the image; the input
# is kept in the build folder's fuzz-artifacts/.
#
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]     (defaults: 60, build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=$(realpath -m "${2:-$root/build-fuzz}")
. "$root/scripts/deps.sh"
drumo_install_missing clang-14 libclang-rt-14-dev

jobs=$(nproc)
((jobs > 2)) && jobs=2

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DDRUMO_BUILD_FUZZ=ON -DDRUMO_WERROR=ON
cmake --build "$build" --target drumo_image_fuzz --parallel "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/fuzz/corpus" "$work/corpus"
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz/drumo_image_fuzz" "$work/corpus" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1
