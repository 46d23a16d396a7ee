#!/usr/bin/env bash
# Renders the application icon's pictures for every hicolor size from
# app/desktop/drumo-itunesdb.svg into app/desktop/icons/NxN/. The pictures
# are committed, so neither the build nor CI needs this; run it after
# changing the SVG. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
desktop=$root/app/desktop
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$desktop/icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$desktop/drumo-itunesdb.svg" \
        -o "$desktop/icons/${size}x${size}/drumo-itunesdb.png"
done
