#!/usr/bin/env bash
# Makes the main window's pictures for docs/: at 96, 144 and 192 DPI as it opens, and at
# 96 DPI with the keyboard's focus on "Capture Active Window" (one Tab from the start).
#   docs/screenshot-96dpi.png docs/screenshot-144dpi.png docs/screenshot-192dpi.png
#   docs/screenshot-keyboard-focus.png
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/shots.sh scales

# shot DPI FILE [KEYS...]: the window as it opens at DPI, after KEYS if any.
shot() {
  local dpi=$1 file=$2
  shift 2
  set_dpi "$dpi"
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
