#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the main window on a virtual display, right
# after an entire-screen capture, with the pointer over a capture button.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/i686/bin/vmPictorel.exe ] || bash tools/build.sh i686
work=$(mktemp -d)
Xvfb :79 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:79
source tools/wine-env.sh
cleanup() { wineserver -k >/dev/null 2>&1 || true; kill "$xvfb" "${shown:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
sleep 1
wineserver -k >/dev/null 2>&1 || true

# Something to capture: a picture over the lower left of the screen.
convert -seed 3 -size 520x300 plasma:fractal -depth 8 "PNG24:$work/picture.png"
display -borderwidth 0 -geometry +0+460 "$work/picture.png" &
shown=$!
cp build/i686/bin/vmPictorel.exe build/i686/bin/camera.wav "$work/"
(cd "$work" && wine ./vmPictorel.exe >/dev/null 2>&1 &)
main=$(xdotool search --sync --onlyvisible --name '^Vellamoor Pictorel$' | head -1)
sleep 1
read -r wx wy ww wh < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
cx=$((wx + (ww - 626) / 2)) cy=$((wy + wh - (ww - 626) / 2 - 393))
xdotool mousemove $((cx + 430)) $((cy + 225)) click 1 sleep 0.5                      # Save Automatically
xdotool mousemove $((cx + 480)) $((cy + 57)) sleep 0.3 mousemove $((cx + 503)) $((cy + 57)) sleep 0.3 click 1
sleep 2
xdotool mousemove $((cx + 480)) $((cy + 97)) sleep 0.3 mousemove $((cx + 503)) $((cy + 97)) sleep 0.5
mkdir -p docs
import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage docs/screenshot.png
echo "wrote docs/screenshot.png"
