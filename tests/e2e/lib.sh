#!/usr/bin/env bash
# Shared by the end-to-end scripts: start the real program as its own process under Wine
# and drive it from outside with the pointer and the keyboard, as a user would.
# Needs DISPLAY and WINEPREFIX of the test run; the program file is the first argument.
set -euo pipefail

program=$1
work=$(mktemp -d)
pid=""

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

cleanup() {
  # Whatever is left of the program (a dialog, the icon) goes with its process.
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; sleep 0.5; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The program in a folder of its own, so that "Save To:" starts there.
start_program() {
  mkdir -p "$work/app"
  cp "$program" "$(dirname "$program")/camera.wav" "$work/app/"
  (cd "$work/app" && exec wine ./vmPictorel.exe >/dev/null 2>&1) &
  pid=$!
  main=$(xdotool search --sync --onlyvisible --name '^Vellamoor Pictorel$' | head -1)
  sleep 0.5
  read -r wx wy ww wh < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  # The client area is 626 x 393 at the window's bottom, inside equal borders.
  border=$(( (ww - 626) / 2 ))
  cx=$((wx + border))
  cy=$((wy + wh - border - 393))
}

program_running() { kill -0 "$pid" 2>/dev/null; }
main_visible() { xdotool search --onlyvisible --name '^Vellamoor Pictorel$' >/dev/null 2>&1; }
tray_present() { xdotool search --onlyvisible --name '^Wine System Tray$' >/dev/null 2>&1; }

# A point of the main window's client area, in screen pixels.
at() { echo $(( cx + $1 )) $(( cy + $2 )); }
click_at() { xdotool mousemove $(at "$1" "$2") sleep 0.2 click 1 sleep 0.3; }

# Capture buttons: across the plain picture first, then a click on the highlight.
button_entire=(503 57)
button_active=(503 97)
button_custom=(503 137)
capture_button() {
  xdotool mousemove $(at $(( $1 - 20 )) "$2") sleep 0.2 mousemove $(at "$1" "$2") sleep 0.2 click 1
  sleep 1
}

# The notification icon sits at the left of Wine's tray window, under its caption.
click_icon() {
  local tray
  tray=$(find_window 'Wine System Tray')
  [ -n "$tray" ] || fail "no notification icon to click"
  read -r tx ty th < <(xwininfo -id "$tray" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Height:/{h=$2} END{print x, y, h}')
  ix=$((tx + 12)) iy=$((ty + th - 13))
  xdotool mousemove "$ix" "$iy" sleep 0.2 click "$1" sleep 0.6
}

# An item of the icon's popup menu, which opens down and right of the pointer (the keys
# stay with the tray window, so the pointer chooses).
popup_item() {
  local dy
  case $1 in
    active) dy=28 ;; entire) dy=45 ;; selected) dy=62 ;; open) dy=88 ;; exit) dy=105 ;;
  esac
  click_icon 3
  xdotool mousemove $((ix + 40)) $((iy + dy)) sleep 0.3 click 1 sleep 0.5
}

# The id of a shown window of that exact title, waiting up to 5 s; empty when none came.
find_window() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 && return 0
    sleep 0.1
  done
  return 0
}

wait_for() {  # wait_for SECONDS command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Pixels that differ between two images (or parts of them, ImageMagick geometry).
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
