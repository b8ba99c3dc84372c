#!/bin/sh
# Draws the splash picture (splash.png, 537 x 284) and its 1-bit shape mask
# (smask.png: black is shown, white is cut away) with ImageMagick.
# Run it again after changing the drawing; both files are kept in the repository.
# The build turns them into MainImg.dat (make-mainimg), which the client maps.
set -eu
cd "$(dirname "$0")"

W=537
H=284

# Evening over a calm bay: sky, sun, a low island on the horizon, the sea
# (dark enough for the yellow title and the white version at right) and a
# strip of sand at the bottom for the navy footer line.
convert -size ${W}x150 gradient:'#14355c'-'#6fb3c9' \
        -size ${W}x90 gradient:'#1e5a80'-'#0f3a5c' \
        -size ${W}x44 xc:'#ead9b0' \
        -append \
    +antialias -antialias \
    -fill "rgba(251,233,176,0.25)" -stroke none -draw "circle 112,76 112,30" \
    -fill "#fbe9b0" -draw "circle 112,76 112,46" \
    -fill '#2b5368' -draw "path 'M 0,150 L 0,132 C 40,118 80,116 120,128 C 150,136 175,141 210,150 Z'" \
    -fill '#1f4355' -draw "path 'M 380,150 C 410,143 440,140 470,144 C 500,148 520,149 537,150 Z'" \
    -fill none -stroke '#f6d98a' -strokewidth 2 -draw "line 82,160 142,160" \
    -stroke '#d9c489' -strokewidth 1 -draw "line 94,170 130,170" \
    -stroke '#8fc1d6' -draw "line 40,200 90,200" -draw "line 150,214 215,214" \
    -draw "line 300,205 340,205" -draw "line 20,226 60,226" \
    -stroke none -fill '#ead9b0' \
    -draw "path 'M 0,246 C 120,228 300,232 537,240 L 537,284 L 0,284 Z'" \
    -fill '#f4e8c8' -draw "path 'M 0,258 C 140,244 330,246 537,252 L 537,284 L 0,284 Z'" \
    -fill none -stroke '#c9b27c' -strokewidth 1 \
    -draw "path 'M 0,246 C 120,228 300,232 537,240'" \
    -strip -define png:exclude-chunks=date,time PNG24:splash.png

# A rounded rectangle: black inside, white outside, one bit per pixel.
convert -size ${W}x${H} xc:white +antialias \
    -fill black -draw "roundrectangle 0,0 $((W - 1)),$((H - 1)) 18,18" \
    -type bilevel -define png:bit-depth=1 -define png:color-type=0 \
    -strip -define png:exclude-chunks=date,time PNG:smask.png
