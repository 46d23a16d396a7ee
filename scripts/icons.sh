#!/usr/bin/env bash
# Renders the application icon's pictures from app/desktop/drumo-itunesdb.svg:
# a PNG for every hicolor size into app/desktop/icons/NxN/, installed, and
# the 16 to 64 pixel ones also the window's icon (app/drumo-itunesdb.qrc).
# The pictures are committed, so neither the build nor CI needs this; run it
# after changing the SVG. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
desktop=$root/app/desktop
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$desktop/icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$desktop/drumo-itunesdb.svg" \
        -o "$desktop/icons/${size}x${size}/drumo-itunesdb.png"
done
