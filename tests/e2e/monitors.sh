#!/usr/bin/env bash
# The real program on a desktop of two monitors (run by tests/with_monitors.sh left): the
# primary 1280x1024 and a 1024x768 monitor at its left, 256 px lower, on one X screen of
# 2304x1024 where X point (x, y) is Windows point (x - 1024, y) and no monitor shows X
# (0,0)-(1024,256). Every file against an independent screenshot, black where no monitor is;
# from the command line, then from the buttons.
source "$(dirname "$0")/lib.sh"
[ "${PICTOREL_MONITORS:-}" = left ] || fail "run by tests/with_monitors.sh left"
picture_pid="" mine=""
trap 'kill $picture_pid $mine 2>/dev/null; cleanup' EXIT
corner="rectangle 0,0 1023,255"   # where no monitor is, in X pixels

# A picture over the corner, the left monitor and the primary.
show_picture 600x300 724 100

# The screen now, black where no monitor is, against FILE outside each MASK (differs_outside).
differs_from_desktop() {  # file [mask...]
  local file=$1; shift
  import -window root "$work/screen.png"
  convert "$work/screen.png" -alpha off -fill black -draw "$corner" "$work/desktop.png"
  differs_outside "$file" "$work/desktop.png" "$@"
}

# Part WxH+X+Y (X pixels) of the screen, black where no monitor is, against the whole file.
differs_from_part() {  # file geometry
  import -window root "$work/screen.png"
  convert "$work/screen.png" -alpha off -fill black -draw "$corner" -crop "$2" +repage "$work/b.png"
  convert "$1" -alpha off "$work/a.png"
  differing "$work/a.png" "$work/b.png"
}

expect_size() {  # file WxH what
  local size
  size=$(identify -format %wx%h "$1" 2>/dev/null)
  [ "$size" = "$2" ] || fail "$3: the file is ${size:-missing}, not $2"
}

# A window of another program on the left monitor, at negative Windows coordinates.
wine winemine >/dev/null 2>&1 &
mine=$!
other=$(search_sync --name '^WineMine$')
xdotool windowmove "$other" 300 500; sleep 1
read -r mx my mw mh < <(xwininfo -id "$other" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
[ "$mx" -lt 1024 ] || fail "WineMine is not on the left monitor"

# The command line.
cli=$work/cli
mkdir -p "$cli"
cp "$program" "$cli/"
(cd "$cli" && wine ./vmPictorel.exe /capture screen /out . >/dev/null 2>&1) || fail "/capture screen failed"
expect_size "$cli/capture0.bmp" 2304x1024 "/capture screen"
n=$(differs_from_desktop "$cli/capture0.bmp")
[ "$n" = 0 ] || fail "/capture screen: $n pixels differ from the screen on both monitors and black where none is"
pass "/capture screen: both monitors, black where no monitor is"

(cd "$cli" && exec wine ./vmPictorel.exe /capture area /out . >/dev/null 2>&1) &
area=$!
sleep 2
xdotool mousemove 900 200 mousedown 1 mousemove 1050 280 sleep 0.2 mousemove 1200 350 sleep 0.2 mouseup 1
wait_process "$area" 60 "/capture area" || fail "/capture area failed"
expect_size "$cli/capture1.bmp" 300x150 "/capture area across the edge"
n=$(differs_from_part "$cli/capture1.bmp" 300x150+900+200)
[ "$n" = 0 ] || fail "/capture area across the edge: $n pixels differ"
pass "/capture area across the edge and into the corner"

bring_forward() { xdotool mousemove "$1" "$2" sleep 0.2 click 1 sleep 0.5; }  # by its caption
bring_forward $((mx + 60)) $((my + 8))
(cd "$cli" && wine ./vmPictorel.exe /capture window /out . >/dev/null 2>&1) || fail "/capture window failed"
expect_size "$cli/capture2.bmp" "${mw}x${mh}" "/capture window on the left monitor"
n=$(differs_from_part "$cli/capture2.bmp" "${mw}x${mh}+${mx}+${my}")
[ "$n" = 0 ] || fail "/capture window on the left monitor: $n pixels differ"
pass "/capture window on the left monitor"

# The buttons.

start_program
click_at "${option_automatic[@]}"
out=$work/app
[ "$wx" -ge 1024 ] || fail "the main window is not on the primary monitor (X $wx,$wy)"
capture_button "${button_entire[@]}"
wait_file "$out/capture0.bmp" || fail "the entire-screen button wrote no capture0.bmp"
expect_size "$out/capture0.bmp" 2304x1024 "Capture Entire Screen"
# WineMine was in front at the capture and is no longer: its caption has changed colour.
n=$(differs_from_desktop "$out/capture0.bmp" "$(main_geometry)" "${mw}x30+${mx}+${my}")
[ "$n" = 0 ] || fail "Capture Entire Screen: $n pixels differ from the screen on both monitors and black where none is"
pass "Capture Entire Screen: 2304x1024, both monitors, black where no monitor is"

drag() {  # x1 y1 x2 y2: on the overlay, as a user does
  capture_button "${button_custom[@]}"
  sleep 1
  xdotool mousemove "$1" "$2" mousedown 1 mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) sleep 0.2 \
    mousemove "$3" "$4" sleep 0.2 mouseup 1
}
n=1
for case in "750 300 950 380 200x80+750+300 on the left monitor" \
            "900 200 1200 350 300x150+900+200 across the edge into the corner" \
            "1200 350 900 200 300x150+900+200 across the edge, from the bottom right"; do
  read -r x1 y1 x2 y2 geometry what <<<"$case"
  drag "$x1" "$y1" "$x2" "$y2"
  wait_file "$out/capture$n.bmp" || fail "a rectangle $what wrote no capture$n.bmp"
  expect_size "$out/capture$n.bmp" "${geometry%%+*}" "a rectangle $what"
  d=$(differs_from_part "$out/capture$n.bmp" "$geometry")
  [ "$d" = 0 ] || fail "a rectangle $what: $d pixels differ from the screen"
  pass "a rectangle $what"
  n=$((n + 1))
done

# Another program's window on the left monitor comes to the front when ours hides.
bring_forward $((mx + 60)) $((my + 8))
bring_forward $((wx + 100)) $((wy + 8))
capture_button "${button_active[@]}"
wait_file "$out/capture$n.bmp" || fail "the active-window button wrote no capture$n.bmp"
expect_size "$out/capture$n.bmp" "${mw}x${mh}" "Capture Active Window on the left monitor"
# Below the caption, whose colour changes when our window takes the front again.
d=$(differs_from_screen "$out/capture$n.bmp" "${mw}x$((mh - 30))+${mx}+$((my + 30))" "${mw}x$((mh - 30))+0+30" || true)
[ "$d" = 0 ] || fail "Capture Active Window on the left monitor: $d pixels differ"
pass "Capture Active Window on the left monitor"
