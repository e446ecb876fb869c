#!/usr/bin/env bash
# Every capture from its button and from the icon's popup menu, in automatic mode: the
# files named in sequence, their pixels those of the screen.
source "$(dirname "$0")/lib.sh"
picture_pid=""
trap 'kill $picture_pid 2>/dev/null; cleanup' EXIT

start_program
click_at "${option_automatic[@]}"
show_picture 300x140 0 620
out=$work/app

capture_button "${button_entire[@]}"
wait_file "$out/capture0.bmp" || fail "the entire-screen button wrote no capture0.bmp"
[ "$(identify -format %wx%h "$out/capture0.bmp")" = "$(xdpyinfo | awk '/dimensions/{print $2}')" ] ||
  fail "the entire screen has another size than the display"
n=$(differs_from_screen "$out/capture0.bmp" 300x140+0+620)
[ "$n" = 0 ] || fail "entire screen: $n pixels differ from the screen"
main_visible || fail "the main window did not come back"
pass "entire screen from its button"

capture_button "${button_custom[@]}"
sleep 1
xdotool mousemove 10 625 mousedown 1 mousemove 100 680 sleep 0.2 mousemove 210 725 sleep 0.2 mouseup 1
wait_file "$out/capture1.bmp" || fail "the dragged rectangle wrote no capture1.bmp"
[ "$(identify -format %wx%h "$out/capture1.bmp")" = 200x100 ] || fail "the dragged rectangle is not 200x100"
n=$(differs_from_screen "$out/capture1.bmp" 200x100+10+625 200x100+0+0)
[ "$n" = 0 ] || fail "dragged rectangle: $n pixels differ from the screen"
pass "a dragged rectangle from its button"

# Another program's window comes to the front when ours hides.
wine winemine >/dev/null 2>&1 &
mine=$!
other=$(search_sync --name '^WineMine$')
read -r mx my mw mh < <(xwininfo -id "$other" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
capture_button "${button_active[@]}"
wait_file "$out/capture2.bmp" || { kill $mine 2>/dev/null; fail "the active-window button wrote no capture2.bmp"; }
[ "$(identify -format %wx%h "$out/capture2.bmp")" = "${mw}x${mh}" ] ||
  { kill $mine 2>/dev/null; fail "the active window is $(identify -format %wx%h "$out/capture2.bmp"), not ${mw}x${mh} with its frame"; }
# Below the caption, whose colour changes when our window takes the front again.
n=$(differs_from_screen "$out/capture2.bmp" "${mw}x$((mh - 30))+${mx}+$((my + 30))" "${mw}x$((mh - 30))+0+30")
kill "$(xdotool getwindowpid "$other" 2>/dev/null)" 2>/dev/null || kill $mine 2>/dev/null || true
[ "$n" = 0 ] || fail "active window: $n pixels differ from the screen"
pass "the active window, frame included, from its button"

# The same three from the popup menu of the icon, with the window in the notification area.
close_box
popup_item entire
wait_file "$out/capture3.bmp" || fail "the popup's entire screen wrote no capture3.bmp"
main_visible || fail "a capture from the popup left the window hidden"
n=$(differs_from_screen "$out/capture3.bmp" 300x140+0+620)
[ "$n" = 0 ] || fail "popup entire screen: $n pixels differ"
close_box
popup_item selected
sleep 1
xdotool mousemove 20 630 mousedown 1 mousemove 90 700 sleep 0.2 mouseup 1
wait_file "$out/capture4.bmp" || fail "the popup's selected area wrote no capture4.bmp"
[ "$(identify -format %wx%h "$out/capture4.bmp")" = 70x70 ] || fail "the popup's rectangle is not 70x70"
n=$(differs_from_screen "$out/capture4.bmp" 70x70+20+630 70x70+0+0)
[ "$n" = 0 ] || fail "popup selected area: $n pixels differ from the screen"
main_visible || fail "the popup's selected area left the window hidden"
# From the notification area no window is in front under Wine once ours hides (the popup
# made ours the foreground): the capture says so, writes nothing, and the window is back.
close_box
popup_item active
box=$(message_box)
[ -n "$box" ] || fail "the popup's active window neither captured nor said why"
answer "$box" Return; sleep 1
[ -e "$out/capture5.bmp" ] && fail "the popup's capture of nothing wrote capture5.bmp"
main_visible || fail "the popup's active window left the window hidden"
pass "all three from the popup menu"

[ "$(cd "$out" && ls capture*.bmp | tr '\n' ' ')" = "capture0.bmp capture1.bmp capture2.bmp capture3.bmp capture4.bmp " ] ||
  fail "the files are not named in sequence: $(ls "$out")"
pass "files named capture0.bmp to capture4.bmp"
