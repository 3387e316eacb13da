#!/usr/bin/env bash
# Draws Pelbar's program icon (the launcher's and the menu's) at every size the desktop asks for,
# from pelbar.svg, with ImageMagick. The PNGs are kept in the repository; run this only to change
# the artwork. Each size is drawn large and scaled down, so small sizes stay smooth.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  convert -background none -density 384 pelbar.svg -filter Lanczos -resize "${size}x${size}" \
    -strip PNG32:"pelbar-$size.png"
done
