#!/usr/bin/env bash
# Builds everything, tests included, with AddressSanitizer (and its leak
# checker) and UndefinedBehaviorSanitizer in its own build folder, and runs
# the whole suite there. Any sanitizer report fails the run, also one from a
# program a test starts and whose output the test swallows.
#
#   scripts/sanitize.sh [BUILD_DIR]     (default: build-sanitize)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-sanitize}")  # reports need an absolute path
. "$root/scripts/deps.sh"
drumo_install_missing "${drumo_test_packages[@]}"

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DDRUMO_WERROR=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"

# Every report goes to a file of its own as well as failing its process;
# an exit code no test expects marks a process that a sanitizer stopped.
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:exitcode=86:log_path=$reports/asan:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$root/scripts/asan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:log_path=$reports/ubsan"
lsan_options="exitcode=86"
# Leaks of third-party libraries (never ours) are listed, one by one, here.
suppressions=$root/scripts/lsan.supp
[ -f "$suppressions" ] && lsan_options+=":suppressions=$suppressions:print_suppressions=0"
export LSAN_OPTIONS=$lsan_options
# The tag reader is built and checked like every other program here. Its
# memory limit bounds its address space, of which AddressSanitizer reserves
# terabytes: none is set here, and the hostile-file tests bound the reader
# by the sanitizer's own hard_rss_limit_mb instead, with its reports on
# those files (TagLib's faults) kept in the test's own folder.
export DRUMO_TAGS_MEMORY_MB=0

# The build runs the test programs once to list their tests, so it is
# already watched by the sanitizers.
status=0
cmake --build "$build" --parallel "$drumo_jobs" || status=$?
if ((status == 0)); then
    ctest --test-dir "$build" --output-on-failure --parallel "$drumo_jobs" || status=$?
fi

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]})); then
    echo "sanitize.sh: ${#found[@]} sanitizer report(s):" >&2
    for report in "${found[@]}"; do
        echo "---- $report" >&2
        cat "$report" >&2
    done
    status=1
fi
exit "$status"
