#!/bin/sh
# Draws the emblem printed in the page footer of the report layouts
# (logo.png, 256 x 256, transparent outside the disc) with ImageMagick.
# Run it again after changing the drawing; the file is kept in the repository.
set -eu
cd "$(dirname "$0")"

# One period of a sine wave from x0 to x1 around y, as short straight lines.
wave() {
    awk -v x0="$1" -v x1="$2" -v y="$3" -v a="$4" 'BEGIN {
        n = 24; pi = atan2(0, -1)
        for (i = 0; i < n; i++) {
            xa = x0 + (x1 - x0) * i / n;       ya = y - a * sin(2 * pi * i / n)
            xb = x0 + (x1 - x0) * (i + 1) / n; yb = y - a * sin(2 * pi * (i + 1) / n)
            printf "line %d,%d %d,%d\n", xa, ya, xb, yb
        }
    }'
}

WAVE1=$(wave 62 194 194 9)
WAVE2=$(wave 84 172 214 6)

# A navy disc with a gold ring; inside, a white V standing for the valley
# between two hills, over two gold waves for the sea.
convert -size 256x256 xc:none \
    -fill '#14355c' -stroke none -draw "circle 128,128 128,4" \
    -fill none -stroke '#d9b45a' -strokewidth 7 -draw "circle 128,128 128,17" \
    -stroke none -fill white \
    -draw "polygon 62,52 100,52 128,134 156,52 194,52 140,172 116,172" \
    -fill none -stroke '#d9b45a' -strokewidth 6 -draw "$WAVE1" \
    -strokewidth 4 -draw "$WAVE2" \
    -strip -define png:exclude-chunks=date,time PNG32:logo.png
