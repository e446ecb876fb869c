#!/usr/bin/env bash
# Runs a test program on a display of its own at 8 bits per pixel, where Wine reports a
# 256-entry palette device; with a copy of the Wine prefix, so its own Wine server and
# desktop use that display.
# Usage: with_8bit_display.sh program [arguments]
set -u
work=$(mktemp -d)
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x8 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$WINEPREFIX" "$work/prefix"
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display WINEPREFIX="$work/prefix" PICTOREL_EXPECT_PALETTE=1 wine "$@"
