#!/usr/bin/env bash
# The Print Screen keys, the clipboard read from another program, a PNG file and one running
# copy, on the real program driven with xdotool.
source "$(dirname "$0")/lib.sh"
picture_pid="" mine=""
trap 'kill $picture_pid $mine 2>/dev/null; cleanup' EXIT
trap 'fail "a step failed at line $LINENO"' ERR

start_program
click_at "${option_automatic[@]}"
show_picture 300x140 0 620
out=$work/app

# Wine hands the keys to hot keys only while one of its windows has X's keyboard: a click
# on the preview pane gives it to ours.
focus_main() { click_at 100 100; keyboard_to "$main"; }

# Waits for a PNG file that ImageMagick can read whole.
wait_png() {
  for _ in $(seq 100); do
    [ -f "$1" ] && identify "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

focus_main
xdotool key ctrl+Print
wait_file "$out/capture0.bmp" || fail "Ctrl+Print Screen wrote no capture0.bmp"
n=$(differs_from_screen "$out/capture0.bmp" 300x140+0+620)
[ "$n" = 0 ] || fail "Ctrl+Print Screen: $n pixels differ from the screen"
main_visible || fail "the main window did not come back after Ctrl+Print Screen"
pass "Ctrl+Print Screen captures the entire screen"

# The clipboard, read by another program through X: the capture's own pixels. Wine offers
# its clipboard to X in a moment of its own, so the read is tried for up to 5 s.
clip_bitmap() { xclip -selection clipboard -t image/bmp -o >"$work/clip.bmp" 2>/dev/null; }
wait_for 5 clip_bitmap || fail "no bitmap on the clipboard within 5 s"
n=$(differing "$work/clip.bmp" "$out/capture0.bmp")
[ "$n" = 0 ] || fail "the clipboard's bitmap differs from the file in $n pixels"
pass "the capture is on the clipboard, as another program reads it"

# Tools > Save as PNG, by keyboard: the menu bar, Tools, its third item (the separator is
# passed over).
focus_main
xdotool key F10 sleep 0.3 key Right sleep 0.3 key Down sleep 0.3 key Down sleep 0.2 key Down sleep 0.2 key Return
sleep 0.5

# Alt+Print Screen: the window in front, another program's.
wine winemine >/dev/null 2>&1 &
mine=$!
other=$(search_sync --name '^WineMine$')
[ -n "$other" ] || fail "WineMine did not show"
sleep 1
read -r mx my mw mh < <(xwininfo -id "$other" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
xdotool mousemove $((mx + mw / 2)) $((my + 10)) click 1 sleep 0.3   # its caption: it has the keyboard
keyboard_to "$other"
xdotool key alt+Print
wait_png "$out/capture1.png" || fail "Alt+Print Screen wrote no capture1.png ($(ls "$out" | tr '\n' ' '))"
[ "$(identify -format %wx%h "$out/capture1.png")" = "${mw}x${mh}" ] ||
  fail "Alt+Print Screen took $(identify -format %wx%h "$out/capture1.png"), not the ${mw}x${mh} window in front"
[ "$(identify -format '%[channels]' "$out/capture1.png")" = srgb ] || fail "the PNG file has an alpha channel"
n=$(differs_from_screen "$out/capture1.png" "${mw}x$((mh - 30))+${mx}+$((my + 30))" "${mw}x$((mh - 30))+0+30")
kill "$(xdotool getwindowpid "$other" 2>/dev/null)" 2>/dev/null || kill $mine 2>/dev/null || true
[ "$n" = 0 ] || fail "Alt+Print Screen's PNG: $n pixels differ from the screen"
# Decoded by Python's zlib too: IHDR says 8-bit red, green, blue; the rows inflate whole.
python3 - "$out/capture1.png" "$mw" "$mh" <<'PY' || fail "the PNG file does not decode with zlib"
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, header = 8, b'', None
while pos < len(data):
    size, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + size]
    assert zlib.crc32(kind + body) == struct.unpack('>I', data[pos + 8 + size:pos + 12 + size])[0]
    if kind == b'IHDR': header = struct.unpack('>IIBBBBB', body)
    if kind == b'IDAT': idat += body
    pos += 12 + size
width, height, depth, colour = header[:4]
assert (width, height, depth, colour) == (int(sys.argv[2]), int(sys.argv[3]), 8, 2), header
assert len(zlib.decompress(idat)) == height * (1 + 3 * width)
PY
pass "Alt+Print Screen writes the window in front as capture1.png, exact"

# Print Screen: the overlay over the frozen screen; a drag captures.
focus_main
xdotool key Print
sleep 1
xdotool mousemove 10 625 mousedown 1 mousemove 100 680 sleep 0.2 mousemove 210 725 sleep 0.2 mouseup 1
wait_png "$out/capture2.png" || fail "Print Screen and a drag wrote no capture2.png"
[ "$(identify -format %wx%h "$out/capture2.png")" = 200x100 ] || fail "the dragged rectangle is not 200x100"
n=$(differs_from_screen "$out/capture2.png" 200x100+10+625 200x100+0+0)
[ "$n" = 0 ] || fail "Print Screen's rectangle: $n pixels differ from the screen"
pass "Print Screen opens the overlay; the rectangle is saved as capture2.png"

# A second start: the running copy comes back from the notification area; no second window.
close_box
main_visible && fail "the window did not go to the notification area"
(cd "$work/app" && timeout 30 wine ./vmPictorel.exe >/dev/null 2>&1) || fail "the second start did not end by itself"
wait_for 5 main_visible || fail "the second start did not bring the running copy forward"
[ "$(xdotool search --name '^Vellamoor Pictorel$' | wc -l)" = 1 ] || fail "a second main window"
program_running || fail "the running copy ended"
pass "a second start brings the running copy forward and ends"
