#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the main window on a virtual display, right
# after an entire-screen capture of a desktop with a few windows on it, with the pointer
# over a capture button. Everything on the display is fixed (pictures made from fixed
# seeds, fixed places, a fixed folder), so a second run makes the same picture.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/i686/bin/vmPictorel.exe ] || bash tools/build.sh i686
# The program's own folder, shown under "Save To:" and saved into.
app=/tmp/pictorel-screenshot/Captures
rm -rf /tmp/pictorel-screenshot
mkdir -p "$app"
source tools/display.sh
start_display 1024x768x24
export DISPLAY=$display
source tools/wine-env.sh tests
shown=()
cleanup() {
  kill "${shown[@]}" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  sleep 0.3
  stop_display
  rm -rf /tmp/pictorel-screenshot
}
trap cleanup EXIT
wineserver -k >/dev/null 2>&1 || true

# A desktop with something on it: a wallpaper, pictures and two small X programs.
show() {  # image geometry
  display -borderwidth 0 -geometry "$2" "$1" &
  shown+=($!)
}
convert -size 1024x768 gradient:'#3a6ea5-#162c48' "PNG24:$app/../wallpaper.png"
convert -seed 3 -size 330x230 plasma:fractal -depth 8 "PNG24:$app/../plasma.png"
convert logo: -resize 360x270 "PNG24:$app/../logo.png"
show "$app/../wallpaper.png" +0+0
sleep 1
show "$app/../logo.png" +16+16
show "$app/../plasma.png" +680+520
xlogo -geometry 150x150+40+580 2>/dev/null & shown+=($!)
xcalc -geometry +820+24 2>/dev/null & shown+=($!)
sleep 2

# The Tools menu's options at their start values, whatever a test left in the prefix.
wine reg delete 'HKCU\Software\Vellamoor\Pictorel' /f >/dev/null 2>&1 || true
cp build/i686/bin/vmPictorel.exe build/i686/bin/camera.wav "$app/"
(cd "$app" && wine ./vmPictorel.exe >/dev/null 2>&1 &)
main=$(xdotool search --sync --onlyvisible --name '^Vellamoor Pictorel$' | head -1)
sleep 1
read -r wx wy ww wh < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
cx=$((wx + (ww - 626) / 2)) cy=$((wy + wh - (ww - 626) / 2 - 393))
xdotool mousemove $((cx + 430)) $((cy + 225)) click 1 sleep 0.5                      # Save Automatically
xdotool mousemove $((cx + 480)) $((cy + 57)) sleep 0.3 mousemove $((cx + 503)) $((cy + 57)) sleep 0.3 click 1
sleep 2
[ -f "$app/capture0.bmp" ] || { echo "no capture was saved" >&2; exit 1; }
xdotool mousemove $((cx + 480)) $((cy + 97)) sleep 0.3 mousemove $((cx + 503)) $((cy + 97)) sleep 0.5
mkdir -p docs
import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage -strip "PNG24:docs/screenshot.png"
echo "wrote docs/screenshot.png"
