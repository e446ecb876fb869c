#!/usr/bin/env bash
# Opening a 3840x2160 PNG: the picture readers' decoding beside libpng's, on the host, the
# same files in the same run (bench/png_decode.cpp): a colour cloud and a screen of a window
# with text, each written by our PNG writer's coder and by ImageMagick.
# Usage, from the project's folder:  bash bench/decode.sh      (ROUNDS=30 for more)
set -euo pipefail
cd "$(dirname "$0")/.."
work=build/bench/decode
mkdir -p "$work"
# The readers built for size, as the program builds them (zlib's inflate, which does most of
# the work, is the system's library in both).
g++ -std=c++17 -Os -DNDEBUG -Isrc -Itests bench/png_decode.cpp tests/fuzz/ownpng.cpp src/picturefile/*.cpp \
  src/picture/deflateband.cpp src/picture/pngfilter.cpp -lpng -lz -o "$work/png_decode"
[ -f "$work/cloud.ppm" ] || convert -seed 7 -size 3840x2160 plasma:fractal -depth 8 "$work/cloud.ppm"
[ -f "$work/screen.ppm" ] || convert docs/screenshot.png -filter point -resize 3840x2160! -depth 8 "$work/screen.ppm"
for picture in cloud screen; do
  "$work/png_decode" --write "$work/$picture.ppm" "$work/$picture-ours.png"
  convert "$work/$picture.ppm" "PNG24:$work/$picture-magick.png"
done
"$work/png_decode" "${ROUNDS:-15}" "$work"/cloud-ours.png "$work"/cloud-magick.png "$work"/screen-ours.png \
  "$work"/screen-magick.png
