#!/usr/bin/env bash
# Draws Zerafin's icon at every size the desktop asks for, from zerafin.svg (a balance on a blue
# tile), with ImageMagick. The PNGs are kept in the repository; run this only to change the
# artwork. ImageMagick's own SVG reader knows no gradients or opacity: the SVG uses flat colours.
# Each size is drawn at four times 256 px and scaled down, so small sizes stay smooth.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  convert -background none -density 384 zerafin.svg -filter Lanczos -resize "${size}x${size}" \
    -strip PNG32:"zerafin-$size.png"
done
