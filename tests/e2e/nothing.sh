#!/usr/bin/env bash
# A capture of nothing, as a new user meets it on a display with no other window: Capture
# Active Window says why and writes nothing; a right click on the overlay, or a drag along
# one line, writes nothing and brings the main window back.
source "$(dirname "$0")/lib.sh"

start_program
out=$work/app
click_at "${option_automatic[@]}"

# The message box carries the program's name as its title, beside the main window.
messages() { xdotool search --onlyvisible --name '^Vellamoor Pictorel$' 2>/dev/null | grep -vx "$main" | wc -l; }

capture_button "${button_active[@]}"
box=$(message_box)
[ -n "$box" ] || fail "Capture Active Window with no window in front said nothing"
main_visible || fail "the message came before the main window was back"
[ "$(messages)" = 1 ] || fail "not one message but $(messages)"
answer "$box" Return; sleep 1
[ "$(messages)" = 0 ] || fail "a second message followed"
ls "$out"/*.bmp >/dev/null 2>&1 && fail "a file was written: $(ls "$out")"
pass "Capture Active Window with nothing in front says so and writes nothing"

# The same from the icon's popup menu, with the window in the notification area.
close_box
popup_item active
box=$(message_box)
[ -n "$box" ] || fail "the popup's Capture Active Window with no window in front said nothing"
main_visible || fail "the popup's message came before the main window was back"
answer "$box" Return; sleep 1
[ "$(messages)" = 0 ] || fail "a second message followed the popup's"
ls "$out"/*.bmp >/dev/null 2>&1 && fail "the popup's capture of nothing wrote $(ls "$out")"
pass "the same from the icon's popup menu"

# A drag along one line, either way, and a right click (X button 3).
for line in "drag 300 300 500 300" "drag 300 300 300 500" "right 300 300"; do
  read -r how x1 y1 x2 y2 <<<"$line"
  capture_button "${button_custom[@]}"
  sleep 1
  main_visible && fail "the overlay did not open"
  if [ "$how" = right ]; then
    xdotool mousemove "$x1" "$y1" sleep 0.2 click 3
  else
    xdotool mousemove "$x1" "$y1" mousedown 1 mousemove "$(( (x1 + x2) / 2 ))" "$(( (y1 + y2) / 2 ))" \
      sleep 0.2 mousemove "$x2" "$y2" sleep 0.2 mouseup 1
  fi
  wait_for 5 main_visible || fail "the main window did not come back after $line"
  sleep 1
  ls "$out"/*.bmp >/dev/null 2>&1 && fail "selecting nothing ($line) wrote $(ls "$out")"
  [ "$(messages)" = 0 ] || fail "selecting nothing ($line) gave a message"
done
pass "one-line drags and a right click on the overlay write nothing"

# And a real selection after all that is capture0.
capture_button "${button_custom[@]}"
sleep 1
xdotool mousemove 100 100 mousedown 1 mousemove 150 140 sleep 0.2 mousemove 200 180 sleep 0.2 mouseup 1
wait_file "$out/capture0.bmp" || fail "a real selection after them wrote no capture0.bmp"
[ "$(identify -format %wx%h "$out/capture0.bmp")" = 100x80 ] || fail "the selection is not 100x80"
pass "the next real selection is capture0.bmp"
