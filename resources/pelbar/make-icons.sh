#!/usr/bin/env bash
# Draws Pelbar's three 128 x 128 icons (automatic processing allowed, forbidden, busy) with
# ImageMagick. The PNGs are kept in the repository; run this only to change the artwork.
# The picture: "H" with a lowered "2" on a rounded tile; the tile's colour and a badge give the state.
set -euo pipefail
cd "$(dirname "$0")"
FONT=$(fc-match -f '%{file}' 'Liberation Sans:bold')

tile() { # OUT COLOUR_TOP COLOUR_BOTTOM EXTRA_DRAW_ARGS...
  local out=$1 top=$2 bottom=$3; shift 3
  convert -size 128x128 xc:none \
    \( -size 120x120 gradient:"$top"-"$bottom" \
       \( -size 120x120 xc:none -fill white -draw 'roundrectangle 0,0 119,119 24,24' \) \
       -compose DstIn -composite \) -geometry +4+4 -compose Over -composite \
    -fill none -stroke 'rgba(0,0,0,0.35)' -strokewidth 2 -draw 'roundrectangle 4,4 123,123 24,24' \
    -stroke none -fill white -font "$FONT" \
    -pointsize 78 -annotate +14+86 'H' \
    -pointsize 46 -annotate +70+106 '2' \
    "$@" -strip PNG32:"$out"
}

tile pelbar-allowed.png '#3fb86a' '#1d7a3f' \
  -fill white -stroke '#1d7a3f' -strokewidth 3 -draw 'circle 104,24 104,6' \
  -fill none -stroke '#1d7a3f' -strokewidth 6 -draw 'polyline 95,24 102,32 114,16'

tile pelbar-forbidden.png '#9aa0a8' '#5d636b' \
  -fill white -stroke '#c62828' -strokewidth 7 -draw 'circle 104,24 104,8' \
  -draw 'line 93,13 115,35'

tile pelbar-busy.png '#f5a33c' '#c96a0c' \
  -fill white -stroke '#c96a0c' -strokewidth 3 -draw 'circle 104,24 104,6' \
  -fill '#c96a0c' -stroke none -draw 'polygon 95,13 113,13 104,24' -draw 'polygon 95,35 113,35 104,24'
