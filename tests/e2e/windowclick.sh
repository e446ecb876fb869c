#!/usr/bin/env bash
# A click without a drag on the selection overlay: over another program's window, exactly
# that window's rectangle (its frame, clipped to the screen), as it was when the screen was
# frozen; over the bare desktop, the whole monitor. The outline, the size label and the
# magnifier that follow the pointer are never in the file, and a drag along one line writes
# nothing. From the command line, then from the Capture Custom Area button.
# (ImageMagick's picture is an X window that Windows does not know: desktop to the program.)
source "$(dirname "$0")/lib.sh"
picture_pid="" mine="" runner=""
trap 'kill $picture_pid $mine $runner 2>/dev/null || true; cleanup' EXIT

screen=$(xdpyinfo | awk '/dimensions/{print $2}')
read -r sw sh <<<"${screen/x/ }"
out=$work/out
mkdir -p "$out"

show_picture 500x330 480 400
other=""
open_mine() {
  wine winemine >/dev/null 2>&1 &
  mine=$!
  other=$(search_sync --name '^WineMine$')
}
open_mine

# Where X shows WineMine, as WxH+X+Y; Wine draws the frame itself, so that is the whole window.
geometry() { xwininfo -id "$other" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}'; }
at_place() { [[ "$(geometry)" == *"+$1+$2" ]]; }
# By its caption, as a user does: Wine moves the window then, and Windows knows where it is.
# (Wine leaves alone the place Windows has for a window that X moves, as xdotool windowmove
# does: its frame is drawn by Wine itself, with no window manager.)
place() {  # place X Y: WineMine's top left corner there
  local w h x y
  IFS='x+' read -r w h x y <<<"$(geometry)"
  xdotool mousemove $((x + 60)) $((y + 8)) sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $(((x + $1) / 2 + 60)) $(((y + $2) / 2 + 8)) sleep 0.2 mousemove $(($1 + 60)) $(($2 + 8)) sleep 0.2 mouseup 1
  wait_for 5 at_place "$1" "$2" || fail "WineMine did not move to $1,$2: $(geometry)"
  sleep 0.5
}
mine_gone() { ! xwininfo -id "$other" >/dev/null 2>&1; }
# WxH+X+Y clipped to the screen.
clipped() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  [ $((x + w)) -le "$sw" ] || w=$((sw - x))
  [ $((y + h)) -le "$sh" ] || h=$((sh - y))
  echo "${w}x${h}+${x}+${y}"
}

# The program's windows shown on the display (Wine names their class after the program).
overlay_shown() { xdotool search --onlyvisible --class '^vmpictorel\.exe$' >/dev/null 2>&1; }
area() {  # the overlay from the command line, the screen just before it in $work/before.png
  import -window root "$work/before.png"
  (cd "$work" && exec wine "$program" /capture area /out "$out" >"$work/stdout" 2>"$work/stderr") &
  runner=$!
  wait_for 10 overlay_shown || fail "no overlay showed"
  sleep 0.7
}
# The pointer comes to X,Y from nearby and rests, so that the overlay draws its aids there.
rest_at() { xdotool mousemove $(($1 - 40)) $(($2 - 30)) sleep 0.2 mousemove "$1" "$2" sleep 1; }
# What the overlay shows there: the outline along the top of GEOMETRY, and the size label
# and the magnifier by the pointer, or their absence from the file would prove nothing.
hover() {  # hover X Y GEOMETRY what
  local w h x y
  rest_at "$1" "$2"
  import -window root "$work/hover.png"
  IFS='x+' read -r w h x y <<<"$3"
  [ "$(differing "$work/hover.png[${w}x1+$x+$y]" "$work/before.png[${w}x1+$x+$y]")" != 0 ] ||
    fail "$4: the overlay does not outline $3"
  [ "$(differing "$work/hover.png[40x40+$(($1 - 20))+$(($2 - 20))]" "$work/before.png[40x40+$(($1 - 20))+$(($2 - 20))]")" != 0 ] ||
    fail "$4: the overlay shows no aids by the pointer"
}
# The only file in the folder: its size is that of GEOMETRY, its pixels those of the screen
# there in SHOT, below the first SKIP rows (a caption whose colour may have changed since).
expect_only() {  # folder geometry shot what [skip]
  local files w h x y skip=${5:-0} size n
  files=$(ls -A "$1" | grep -vx -e vmPictorel.exe -e camera.wav || true)
  [ "$(wc -w <<<"$files")" = 1 ] || fail "$4: the folder holds '$files', not one file"
  IFS='x+' read -r w h x y <<<"$2"
  size=$(identify -format %wx%h "$1/$files")
  [ "$size" = "${w}x${h}" ] || fail "$4: the file is $size, not ${w}x${h} (the window at $2)"
  convert "$1/$files" -alpha off -crop "${w}x$((h - skip))+0+$skip" +repage "$work/a.png"
  convert "$3" -alpha off -crop "${w}x$((h - skip))+$x+$((y + skip))" +repage "$work/b.png"
  n=$(differing "$work/a.png" "$work/b.png")
  if [ "$n" != 0 ]; then
    cp "$work/a.png" /tmp/e2e-fail-windowclick-file.png; cp "$work/b.png" /tmp/e2e-fail-windowclick-screen.png
    fail "$4: $n pixels differ from the screen at $2 (/tmp/e2e-fail-windowclick-file.png against -screen.png)"
  fi
  rm -f "$1/$files"
}
finish() {  # the command line's exit code, 0
  wait_process $runner 60 "$1: the capture" || fail "$1: the capture exits with $?: $(cat "$work/stderr")"
  runner=""
}

# The command line.
place 540 440
home=$(geometry)
IFS='x+' read -r mw mh mx my <<<"$home"
area
hover $((mx + mw / 2)) $((my + mh * 2 / 3)) "$home" "over the window"
xdotool click 1
finish "a click on the window"
expect_only "$out" "$home" "$work/before.png" "a click on the window"
pass "a click on another program's window: that window, frame included, without the overlay's aids"

area
hover 200 150 "${screen}+0+0" "over the desktop"
xdotool click 1
finish "a click on the desktop"
expect_only "$out" "${screen}+0+0" "$work/before.png" "a click on the desktop"
pass "a click on the bare desktop: the whole screen"

# Hanging over the screen's bottom right corner: the part on the screen.
place $((sw - mw / 2)) $((sh - mh / 2))
area
hover $((sw - mw / 4)) $((sh - mh / 4)) "$(clipped "$(geometry)")" "over the window at the corner"
xdotool click 1
finish "a click on the window at the corner"
expect_only "$out" "$(clipped "$(geometry)")" "$work/before.png" "a click on the window at the corner"
pass "a window over the screen's edge: its part on the screen"

# The windows as they were at the freeze: WineMine, closed under the overlay, is still taken
# as the frozen picture shows it.
place 540 440
area
kill "$(xdotool getwindowpid "$other")"
wait_for 5 mine_gone || fail "WineMine did not close"
hover $((mx + mw / 2)) $((my + mh * 2 / 3)) "$home" "over the closed window"
xdotool click 1
finish "a click on the closed window"
expect_only "$out" "$home" "$work/before.png" "a click on a window closed after the freeze"
pass "a window closed after the screen was frozen: taken as it was"

# A drag along one line selects nothing: nothing written, the selection cancelled.
area
xdotool mousemove 100 100 mousedown 1 mousemove 200 100 sleep 0.2 mousemove 300 100 sleep 0.2 mouseup 1
set +e; wait_process $runner 60 "the capture of nothing"; code=$?; set -e
runner=""
[ "$code" = 1 ] || fail "a drag along one line exits with $code"
[ -z "$(ls -A "$out")" ] || fail "a drag along one line wrote $(ls -A "$out")"
pass "a drag along one line: exit code 1, nothing written"

# The button: the main window hides, WineMine comes to the front, and the click takes it.
open_mine
start_program
click_at "${option_automatic[@]}"
place $((wx + ww + 20)) 100
g=$(geometry)
IFS='x+' read -r mw mh mx my <<<"$g"
import -window root "$work/before.png"
capture_button "${button_custom[@]}"
rest_at $((mx + mw / 2)) $((my + mh * 2 / 3))
xdotool click 1
wait_file "$work/app/capture0.bmp" || fail "a click on the window from the button wrote no capture0.bmp"
# Below the caption, which was drawn inactive before and active at the freeze.
expect_only "$work/app" "$g" "$work/before.png" "a click on the window from the button" 30
pass "from the Capture Custom Area button: a click on the window takes that window"
