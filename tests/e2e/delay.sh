#!/usr/bin/env bash
# The wait before a capture in the real program: Tools > Capture Delay > 3 Seconds chosen by
# the keys; an entire-screen capture from its button is written no sooner than three seconds
# after the click, without the main window in it, and the window comes back; Esc during the
# wait cancels it: no file, the window back.
source "$(dirname "$0")/lib.sh"
picture_pid=""
trap 'kill $picture_pid 2>/dev/null; cleanup' EXIT

start_program
click_at "${option_automatic[@]}"
# Tools > Capture Delay, the menu's last item (Up from its first), > the Nth choice after
# "No Delay" (1: 3 Seconds, 3: 10 Seconds).
choose_delay() {
  click_at 100 100
  keyboard_to "$main"
  xdotool key F10 sleep 0.3 key Right sleep 0.3 key Down sleep 0.3 key Up sleep 0.3 key Right sleep 0.3
  for _ in $(seq "$1"); do xdotool key Down sleep 0.3; done
  xdotool key Return sleep 0.5
}
choose_delay 1
show_picture 300x140 0 620
out=$work/app

clicked=$(date +%s.%N)
capture_button "${button_entire[@]}"
wait_for 5 eval '! main_visible' || fail "the main window stayed on the screen during the wait"
wait_for 20 test -e "$out/capture0.bmp" || fail "no capture0.bmp within 20 s of a capture with a 3 s delay"
wait_file "$out/capture0.bmp" || fail "capture0.bmp was not completed"
written=$(stat -c %.Y "$out/capture0.bmp")
awk -v c="$clicked" -v w="$written" 'BEGIN { exit !(w - c >= 3) }' ||
  fail "the capture was written $(awk -v c="$clicked" -v w="$written" 'BEGIN { print w - c }') s after the click, before the 3 s had run out"
# Where the main window was, the capture shows the desktop (black here), not the window.
read -r cxw cyw < <(echo $((wx + 20)) $((wy + 40)))
level=$(convert "$out/capture0.bmp" -crop "200x100+$cxw+$cyw" +repage -format '%[fx:maxima]' info:)
[ "$level" = 0 ] || fail "the main window's place in the capture is not the bare desktop (brightest $level)"
n=$(differs_from_screen "$out/capture0.bmp" 300x140+0+620)
[ "$n" = 0 ] || fail "the delayed capture: $n pixels of the test picture differ from the screen"
wait_for 10 main_visible || fail "the main window did not come back after the delayed capture"
pass "a capture with a 3 s delay is written after the wait, without the window in it"

# Ten seconds, so that Esc comes well inside the wait however loaded the machine.
choose_delay 3
capture_button "${button_entire[@]}"
wait_for 5 eval '! main_visible' || fail "the main window stayed on the screen during the second wait"
# Esc is the program's for the wait, whichever window has the keys. Wine sees a key only
# when X gives it to one of Wine's windows; this display has no window manager to give the
# focus on, so the keys go to the notification area's window, which shows during the wait.
tray=$(find_window 'Wine System Tray')
[ -n "$tray" ] || fail "no notification icon during the wait"
echo "note: X's keyboard focus was with $(focus_holder); given to the notification area"
xdotool windowfocus "$tray" 2>/dev/null || true
xdotool key Escape
wait_for 8 main_visible || fail "Esc during the wait did not bring the window back"
sleep 10
[ -e "$out/capture1.bmp" ] && fail "Esc during the wait still wrote capture1.bmp"
pass "Esc during the wait cancels the capture: no file, the window back"
