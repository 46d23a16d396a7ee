#!/usr/bin/env bash
# Makes the Windows program's icon, app/windows-resources/drumo-itunesdb.ico, from the
# project's own picture, app/desktop/drumo-itunesdb.svg: each size drawn from
# the outline (crisp at 16 pixels), 256 stored as PNG as Windows expects.
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
svg="$root/app/desktop/drumo-itunesdb.svg"
ico="$root/app/windows-resources/drumo-itunesdb.ico"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

images=()
for size in 16 20 24 32 40 48 64 128; do
    rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$svg"
    images+=("$work/$size.png")
done
rsvg-convert -w 256 -h 256 -o "$work/256.png" "$svg"
icotool --create --output="$ico" "${images[@]}" --raw="$work/256.png"
icotool --list "$ico"
