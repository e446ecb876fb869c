#!/usr/bin/env bash
# Makes the main window's pictures for docs/: at 96, 144 and 192 DPI as it opens, and at
# 96 DPI with the keyboard's focus on "Capture Active Window" (one Tab from the start).
#   docs/screenshot-96dpi.png docs/screenshot-144dpi.png docs/screenshot-192dpi.png
#   docs/screenshot-keyboard-focus.png
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/i686/bin/vmPictorel.exe ] || bash tools/build.sh i686
app=/tmp/pictorel-scales/Captures
rm -rf /tmp/pictorel-scales
mkdir -p "$app" docs
source tools/display.sh
start_display 1280x1024x24
export DISPLAY=$display
source tools/wine-env.sh tests
key='HKCU\Control Panel\Desktop'
cleanup() {
  wine reg add "$key" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  sleep 0.3
  stop_display
  rm -rf /tmp/pictorel-scales
}
trap cleanup EXIT
wineserver -k >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Vellamoor\Pictorel' /f >/dev/null 2>&1 || true
cp build/i686/bin/vmPictorel.exe build/i686/bin/camera.wav "$app/"

# shot DPI FILE [KEYS...]: the window as it opens at DPI, after KEYS if any.
shot() {
  local dpi=$1 file=$2
  shift 2
  wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  (cd "$app" && wine ./vmPictorel.exe >/dev/null 2>&1 &)
  local main
  main=$(xdotool search --sync --onlyvisible --name '^Vellamoor Pictorel$' | head -1)
  sleep 1.5
  if [ $# -gt 0 ]; then
    xdotool windowfocus "$main" 2>/dev/null || true
    sleep 0.3
    xdotool key "$@"
    sleep 0.5
  fi
  read -r wx wy ww wh < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage -strip "PNG24:$file"
  echo "wrote $file"
  wineserver -k >/dev/null 2>&1 || true
  sleep 0.5
}

# The focus on the preview (one Shift+Tab): no command shows the keyboard's look.
shot 96 docs/screenshot-96dpi.png shift+Tab
shot 144 docs/screenshot-144dpi.png shift+Tab
shot 192 docs/screenshot-192dpi.png shift+Tab
shot 96 docs/screenshot-keyboard-focus.png Tab
