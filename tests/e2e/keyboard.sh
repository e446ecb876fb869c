#!/usr/bin/env bash
# The real program without a pointer: what a screen reader finds of it from another program,
# and captures run by keys alone (xdotool keys, the pointer never moves).
source "$(dirname "$0")/lib.sh"
mine=""
trap 'kill $mine 2>/dev/null || true; cleanup' EXIT

# Another program's window, under ours once ours starts: the active window's capture takes it.
wine winemine >/dev/null 2>&1 &
mine=$!
other=$(search_sync --name '^WineMine$')
read -r mw mh < <(xwininfo -id "$other" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
start_program
out=$work/app

# The five commands as push buttons (role 43) named with their captions.
objects=$(probe accessible "Vellamoor Pictorel") || fail "no accessible objects read from another process"
for name in "Capture Entire Screen" "Capture Active Window" "Capture Custom Area" "Select Folder..." \
            "Show Files..."; do
  grep -qxF "$(printf '43\t%s' "$name")" <<<"$objects" ||
    fail "no push button \"$name\" among the window's objects:"$'\n'"$objects"
done
grep -qxF "$(printf '40\t%s' "Image Preview")" <<<"$objects" || fail "no picture \"Image Preview\":"$'\n'"$objects"
pass "another program reads the five commands by name, and the preview"

# Automatic saving by keys: Tab to the save options (after the three captures), Down.
keyboard_to "$main"
xdotool key Tab Tab Tab Down
sleep 0.5
xdotool key alt+e
wait_file "$out/capture0.bmp" || fail "Alt+E wrote no capture0.bmp"
[ "$(identify -format %wx%h "$out/capture0.bmp")" = "$(xdpyinfo | awk '/dimensions/{print $2}')" ] ||
  fail "Alt+E: the capture is not the screen's size"
main_visible || fail "the main window did not come back after Alt+E"
pass "the entire screen by Alt+E"

# The focus is back on the command that ran: the next one is a Tab away.
keyboard_to "$main"
xdotool key Tab Return
wait_file "$out/capture1.bmp" || fail "Enter on Capture Active Window wrote no capture1.bmp"
[ "$(identify -format %wx%h "$out/capture1.bmp")" = "${mw}x${mh}" ] ||
  fail "the active window is $(identify -format %wx%h "$out/capture1.bmp"), not ${mw}x${mh}"
kill "$(xdotool getwindowpid "$other" 2>/dev/null)" 2>/dev/null || kill $mine 2>/dev/null || true
pass "the active window by Tab and Enter"

# The custom area's overlay comes by Alt+C; Esc leaves it with nothing written.
keyboard_to "$main"
xdotool key alt+c
sleep 1.5
main_visible && fail "Alt+C left the main window shown"
xdotool key Escape
wait_for 5 main_visible || fail "Esc on the overlay did not bring the main window back"
[ ! -e "$out/capture2.bmp" ] || fail "Esc on the overlay wrote a capture"
pass "the overlay by Alt+C, left by Esc"

# Select Folder... by Alt+S: the folder chooser, closed by Esc.
keyboard_to "$main"
xdotool key alt+s
chooser=$(find_window 'Browse for Folder')
[ -n "$chooser" ] || fail "Alt+S opened no folder chooser"
answer "$chooser" Escape
pass "the folder chooser by Alt+S"
