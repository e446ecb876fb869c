#!/usr/bin/env bash
# Runs a test program on a display of its own at DEPTH bits per pixel (8: Wine reports a
# 256-entry palette device; 16: 5-6-5), with a copy of the Wine prefix so that its own Wine
# server and desktop use that display. Another program's picture is shown first at a known
# place, before Wine starts, and the tests are told where (PICTOREL_FOREIGN_PICTURE).
# Usage: with_display.sh DEPTH program [arguments]
set -u
depth=$1; shift
work=$(mktemp -d)
source "$(dirname "$0")/../tools/display.sh"
start_display 1024x768x"$depth" || exit 1
picture=""
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  [ -n "$picture" ] && kill "$picture" 2>/dev/null
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$WINEPREFIX" "$work/prefix"

# ImageMagick's own window, clear of where the tests put theirs.
convert -seed 7 -size 300x140 plasma:fractal -depth 8 "PNG24:$work/picture.png"
DISPLAY=$display display -borderwidth 0 -geometry +0+620 "$work/picture.png" &
picture=$!
shown=""
for _ in $(seq 200); do
  DISPLAY=$display xdotool search --onlyvisible --name 'picture\.png' >/dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || { echo "the other program's picture did not show on $display within 20 s" >&2; exit 1; }
sleep 0.5

palette=0
[ "$depth" -le 8 ] && palette=1
DISPLAY=$display WINEPREFIX="$work/prefix" PICTOREL_EXPECT_PALETTE=$palette PICTOREL_EXPECT_DEPTH=$depth \
  PICTOREL_FOREIGN_PICTURE=0,620,300,140 wine "$@"
