#!/usr/bin/env bash
# Lays out our own C and C++ files (those git tracks) as .clang-format says,
# with clang-format 14.
#
#   scripts/format.sh           rewrites the files that are not laid out so
#   scripts/format.sh --check   changes nothing; lists those files and exits 1
#                               when there are any
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"

check=false
case "${1:-}" in
    "") ;;
    --check) check=true ;;
    *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

drumo_install_packages "${drumo_format_packages[@]}"
format=clang-format-14

# Code that is not ours keeps its own layout: its folders are left out here.
not_ours=()

cd "$root"
files=()
while IFS= read -r -d '' file; do
    for folder in "${not_ours[@]}"; do
        [[ $file == "$folder"/* ]] && continue 2
    done
    files+=("$file")
done < <(git ls-files -z -- '*.c' '*.h' '*.cpp' '*.hpp')

if ! $check; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" "$format" -i --style=file
    exit 0
fi

unformatted=0
for file in "${files[@]}"; do
    if ! "$format" --style=file "$file" | cmp -s - "$file"; then
        echo "$file"
        unformatted=1
    fi
done
if [ "$unformatted" -ne 0 ]; then
    echo "scripts/format.sh: the files above are not laid out as .clang-format says;" \
        "scripts/format.sh lays them out" >&2
fi
exit "$unformatted"
