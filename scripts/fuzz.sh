#!/usr/bin/env bash
# Builds the fuzz targets with Clang's libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for its share of a bounded time,
# on a copy of its seed corpus:
#  - drumo_image_fuzz: name tables of up to 255 names, with the texts and
#    numbers a press with tags gives, through the image builder (fuzz/corpus),
#  - drumo_tag_text_fuzz: bytes through the tag text's code-page reading and
#    cleaning, and as a file's name through the texts it gives
#    (fuzz/corpus-tags),
#  - drumo_order_fuzz: triples of names through the natural order of names
#    (fuzz/corpus-order),
#  - drumo_read_fuzz: bytes through the database reader (fuzz/corpus-read).
# SECONDS is the time of all together, split evenly. Each runs even when one
# before it fails; the script exits non-zero when an input crashes one or
# breaks one of its invariants, the input kept in the build folder's
# fuzz-artifacts/ (named after the target).
#
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]     (defaults: 60, build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=$(realpath -m "${2:-$root/build-fuzz}")
. "$root/scripts/deps.sh"
drumo_install_missing clang-14 libclang-rt-14-dev

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DDRUMO_BUILD_FUZZ=ON -DDRUMO_WERROR=ON
cmake --build "$build" --target drumo_image_fuzz drumo_tag_text_fuzz drumo_order_fuzz \
    drumo_read_fuzz --parallel "$drumo_jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
# run NAME CORPUS SECONDS MAX_LEN: one target on a copy of its corpus.
run() {
    local name=$1 corpus=$2 time=$3 max_len=$4
    cp -R "$root/fuzz/$corpus" "$work/$corpus"
    echo "== $name, $time s"
    "$build/fuzz/$name" "$work/$corpus" \
        -max_total_time="$time" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$name-" -print_final_stats=1 || failed+=("$name")
}
# Each target's share, at least a second; the last takes what is left.
share=$((seconds / 4))
((share > 0)) || share=1
last=$((seconds - 3 * share))
((last > 0)) || last=1
run drumo_image_fuzz corpus "$share" 8192
run drumo_tag_text_fuzz corpus-tags "$share" 2048
run drumo_order_fuzz corpus-order "$share" 1024
run drumo_read_fuzz corpus-read "$last" 65536

if ((${#failed[@]})); then
    echo "fuzz: failed: ${failed[*]} (inputs in $artifacts)" >&2
    exit 1
fi
