#!/usr/bin/env bash
# The editor in the real program: with "Edit Each Capture" on, an entire-screen capture opens
# it and nothing is saved yet; a rectangle, an arrow, a text box with words and a redact box
# drawn with the pointer, Ctrl+S: the file is the screen outside the marks and differs inside.
# Then Ctrl+E on the preview: its Save writes the next number and leaves the first file as it was.
source "$(dirname "$0")/lib.sh"
picture_pid=""
trap 'kill $picture_pid 2>/dev/null; cleanup' EXIT

start_program
click_at "${option_automatic[@]}"
# Tools > Edit Each Capture, the item above the menu's last (Capture Delay), by keyboard.
click_at 100 100
keyboard_to "$main"
xdotool key F10 sleep 0.3 key Right sleep 0.3 key Down sleep 0.3 key Up sleep 0.3 key Up sleep 0.3 key Return
sleep 0.5
show_picture 300x140 0 620
out=$work/app

# The screen the capture takes: the main window hides for it, and the desktop under it is black.
import -window root "$work/screen.png"
IFS='x+' read -r w h x y <<<"$(main_geometry)"
convert "$work/screen.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "$work/before.png"
capture_button "${button_entire[@]}"
editor=$(search_sync --name '^Vellamoor Pictorel - ')
sleep 1
[ -e "$out/capture0.bmp" ] && fail "the capture was saved before the editor's Save"
pass "a capture opens the editor first"

# Marks around the canvas's middle, where the screen's middle shows (the picture is centred
# and, on this display, zoomed out to fit): far from the test picture at the bottom left.
canvas_middle "$editor"
# The scale the picture is shown at: fitted into the canvas, at most actual size.
read -r _ _ cw ch < <(probe canvas "$editor")
read -r dw dh < <(xdpyinfo | awk '/dimensions/{split($2, d, "x"); print d[1], d[2]}')
zoom=$(awk -v a="$cw" -v b="$ch" -v w="$dw" -v h="$dh" 'BEGIN{z = a / w; if (b / h < z) z = b / h; if (z > 1) z = 1; print z}')
keyboard_to "$editor"
draw() {  # draw KEY x1 y1 x2 y2, relative to the middle
  xdotool key "$1" sleep 0.3 mousemove $((mx + $2)) $((my + $3)) sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((mx + ($2 + $4) / 2)) $((my + ($3 + $5) / 2)) sleep 0.2 mousemove $((mx + $4)) $((my + $5)) sleep 0.2 \
    mouseup 1 sleep 0.4
}
draw r -120 -80 -40 -20
draw a 40 -80 120 -20
draw t -120 20 -20 80
xdotool type --delay 80 "Hello"
xdotool sleep 0.3 key Escape sleep 0.3
draw d 40 20 120 80
xdotool key ctrl+s
wait_file "$out/capture0.bmp" || fail "Ctrl+S in the editor wrote no capture0.bmp"
wait_for 5 bash -c '! xdotool search --onlyvisible --name "^Vellamoor Pictorel - " >/dev/null 2>&1' ||
  fail "the editor stayed open after its Save"
[ "$(identify -format %wx%h "$out/capture0.bmp")" = "$(xdpyinfo | awk '/dimensions/{print $2}')" ] ||
  fail "the edited capture has another size than the display"
# Every pixel but the marks' (drawn within 130 x 90 screen pixels of the middle, so that much
# over the zoom in the picture) is the screen's at the capture.
marks=$(awk -v z="$zoom" -v w="$dw" -v h="$dh" 'BEGIN{x = int(140 / z); y = int(100 / z)
  printf "%dx%d+%d+%d", 2 * x, 2 * y, int(w / 2) - x, int(h / 2) - y}')
n=$(differs_outside "$out/capture0.bmp" "$work/before.png" "$marks")
[ "$n" = 0 ] || fail "outside the marks: $n pixels differ from the screen"
n=$(differs_from_screen "$out/capture0.bmp" 300x140+0+620)
[ "$n" = 0 ] || fail "the test picture: $n pixels differ from the screen"
# The rectangle's red lines up and left of the middle (drawn from -120,-80 to -40,-20 on the
# screen, so that much over the zoom in the picture), on a black desktop.
crop=$(awk -v z="$zoom" 'BEGIN{w = int(80 / z) + 20; h = int(60 / z) + 20
  printf "%dx%d-%d-%d", w, h, int(80 / z), int(50 / z)}')
red=$(convert "$out/capture0.bmp" -alpha off -gravity center -crop "$crop" +repage -fill black +opaque red \
        -fill white -opaque red -format '%[fx:mean]' info:)
[ "$red" != 0 ] || fail "no rectangle's red in the file"
pass "Ctrl+S writes the marks and leaves the rest of the screen as it was"

cp "$out/capture0.bmp" "$work/first.bmp"
click_at 100 100
keyboard_to "$main"
xdotool key ctrl+e
editor=$(search_sync --name '^Vellamoor Pictorel - ')
keyboard_to "$editor"
draw d -60 -40 60 40
xdotool key ctrl+s
wait_file "$out/capture1.bmp" || fail "Ctrl+E's editor wrote no capture1.bmp"
cmp -s "$out/capture0.bmp" "$work/first.bmp" || fail "Edit Capture changed the file it came from"
pass "Ctrl+E on the preview writes a new capture and leaves the first file as it was"
