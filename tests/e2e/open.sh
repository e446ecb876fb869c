#!/usr/bin/env bash
# A picture opened from the command line, as an "Open with" entry does it: "/edit FILE" starts
# the program with the editor on a PNG that ImageMagick wrote; a second start with "/edit FILE"
# hands the file to the running copy and ends; that editor's Ctrl+S writes a new capture with
# the file's pixels, and the file itself stays byte for byte.
source "$(dirname "$0")/lib.sh"

convert -seed 3 -size 200x150 plasma:fractal -depth 8 "PNG24:$work/photo.png"
cp "$work/photo.png" "$work/original.png"
file=$(winepath -w "$work/photo.png")
editor_shown() { xdotool search --onlyvisible --name '^Vellamoor Pictorel - ' >/dev/null 2>&1; }

start_program app /edit "$file"
editor=$(search_sync --name '^Vellamoor Pictorel - ')
pass "/edit FILE starts the program with the editor on the file"
# Nothing marked: the editor closes without a question.
keyboard_to "$editor"
xdotool key alt+F4
wait_for 5 bash -c '! xdotool search --onlyvisible --name "^Vellamoor Pictorel - " >/dev/null 2>&1' ||
  fail "the editor of an unmarked file did not close at Alt+F4"
[ -z "$(message_box)" ] || fail "closing an unmarked file's editor asked something"

click_at "${option_automatic[@]}"
(cd "$work/app" && timeout 60 wine ./vmPictorel.exe /edit "$file" >/dev/null 2>&1) ||
  fail "the second start with /edit did not end with 0"
editor=$(search_sync --name '^Vellamoor Pictorel - ')
[ "$(xdotool search --onlyvisible --name '^Vellamoor Pictorel$' | wc -l)" = 1 ] ||
  fail "the second start showed a main window of its own"
pass "a second start with /edit hands the file to the running copy"

keyboard_to "$editor"
xdotool key ctrl+s
wait_file "$work/app/capture0.bmp" || fail "Ctrl+S in the file's editor wrote no capture0.bmp"
wait_for 5 bash -c '! xdotool search --onlyvisible --name "^Vellamoor Pictorel - " >/dev/null 2>&1' ||
  fail "the editor stayed open after its Save"
convert "$work/app/capture0.bmp" -alpha off "PNG24:$work/saved.png"
[ "$(identify -format %wx%h "$work/saved.png")" = 200x150 ] || fail "the capture has another size than the file"
n=$(differing "$work/saved.png" "$work/original.png")
[ "$n" = 0 ] || fail "$n pixels of the capture differ from the file's"
cmp -s "$work/photo.png" "$work/original.png" || fail "the file opened was changed"
[ "$(ls "$work/app" | grep -v -x -e vmPictorel.exe -e camera.wav)" = capture0.bmp ] ||
  fail "the save wrote other files than capture0.bmp: $(ls "$work/app")"
pass "Ctrl+S writes a new capture of the file's pixels; the file stays as it was"
