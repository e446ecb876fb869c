#!/usr/bin/env bash
# The command line from a shell under Wine, as a script uses it: what it prints, its exit
# codes, the files it writes compared with the screen, every failure leaving nothing, and
# no window but the overlay, no icon.
source "$(dirname "$0")/lib.sh"
picture_pid="" mine="" runner=""
tag=$(basename "$work")
ro=/tmp/pictorel-cl-ro-$tag full=/tmp/pictorel-cl-full-$tag
mkdir -p "$ro" "$full"
finish() {
  kill $picture_pid $mine $runner 2>/dev/null
  for m in "$ro" "$full"; do mountpoint -q "$m" && umount "$m"; done
  rm -rf "$ro" "$full"
  cleanup
}
trap finish EXIT

out=$work/out
mkdir -p "$out"
unix_path() { tr -d '\r' | sed -e 's|^Z:||' -e 's|\\|/|g'; }
# The program's windows shown on the display (Wine names their class after the program).
shown_windows() { xdotool search --onlyvisible --class '^vmpictorel\.exe$' 2>/dev/null | wc -l; }
overlay_shown() { [ "$(shown_windows)" -ge 1 ]; }

# Runs the program with the arguments; sets code, stdout (CR LF kept) and stderr.
capture() {
  set +e
  (cd "$work" && wine "$program" "$@" >"$work/stdout" 2>"$work/stderr")
  code=$?
  set -e
  stdout=$(cat "$work/stdout") stderr=$(tr -d '\r' <"$work/stderr")
}
nothing_written() { [ -z "$(ls -A "$out")" ] || fail "$1 left a file: $(ls "$out")"; }

capture '/?'
[ "$code" = 0 ] || fail "/? exits with $code"
[[ "$stdout" == "Usage: vmPictorel.exe /capture screen|window|area "* ]] || fail "/? prints no usage: $stdout"
[ -z "$stderr" ] || fail "/? writes on standard error: $stderr"
pass "/? prints the usage on standard output, exit code 0"

for bad in "/capture" "/capture photo" "/capture screen /delay soon" "/jpeg"; do
  # shellcheck disable=SC2086
  capture $bad /out "$out"
  [ "$code" = 2 ] || fail "'$bad' exits with $code, not 2"
  [ -z "$stdout" ] || fail "'$bad' prints on standard output"
  grep -q '^Usage: vmPictorel.exe' <<<"$stderr" || fail "'$bad' prints no usage on standard error"
done
nothing_written "a wrong command line"
pass "wrong command lines print the usage on standard error, exit code 2"

# The entire screen, with a picture of our own on it; during a delay nothing of ours shows.
show_picture 300x140 0 620
(cd "$work" && exec wine "$program" /capture screen /delay 1.5 /OUT "$out" /Name shot >"$work/stdout" 2>"$work/stderr") &
runner=$!
sleep 0.8
[ "$(shown_windows)" = 0 ] || fail "a window shows during the delay"
tray_present && fail "an icon shows during the delay"
wait_process $runner 60 "the screen capture" || fail "the screen capture exits with $?: $(cat "$work/stderr")"
file=$(unix_path <"$work/stdout")
[ "$file" = "$out/shot0.bmp" ] || fail "the screen capture printed '$file', not $out/shot0.bmp"
[ "$(identify -format %wx%h "$file")" = "$(xdpyinfo | awk '/dimensions/{print $2}')" ] || fail "the screen has another size"
n=$(differs_from_screen "$file" 300x140+0+620)
[ "$n" = 0 ] || fail "screen: $n pixels differ from the screen"
pass "/capture screen /delay: the screen pixel for pixel, its full path printed, no window or icon"

# The same name again: the next number, the first file kept; output to a file works too.
before=$(md5sum <"$out/shot0.bmp")
(cd "$work" && wine "$program" /capture screen /out "$out" /name shot >"$work/redirected.txt" 2>/dev/null) ||
  fail "the second capture failed"
[ "$(unix_path <"$work/redirected.txt")" = "$out/shot1.bmp" ] || fail "the second capture is not shot1.bmp"
[ "$(md5sum <"$out/shot0.bmp")" = "$before" ] || fail "the first file was changed"
# The current folder and "capture" by default.
(cd "$out" && wine "$program" /capture screen >/dev/null 2>&1) || fail "a capture with the defaults failed"
[ -f "$out/capture0.bmp" ] || fail "the defaults did not write capture0.bmp in the current folder"
rm -f "$out"/*
pass "the first free number, never overwriting; the current folder and \"capture\" by default"

# The window in front: another program's, frame and caption included.
wine winemine >/dev/null 2>&1 &
mine=$!
other=$(search_sync --name '^WineMine$')
sleep 0.5
read -r mx my mw mh < <(xwininfo -id "$other" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
capture /capture window /out "$out"
[ "$code" = 0 ] || fail "/capture window exits with $code: $stderr"
file=$(unix_path <<<"$stdout")
[ "$(identify -format %wx%h "$file")" = "${mw}x${mh}" ] || fail "the window is $(identify -format %wx%h "$file"), not ${mw}x${mh}"
n=$(differs_from_screen "$file" "${mw}x${mh}+${mx}+${my}" "${mw}x${mh}+0+0")
[ "$n" = 0 ] || fail "window: $n pixels differ from the screen"
kill "$(xdotool getwindowpid "$other" 2>/dev/null)" 2>/dev/null || kill $mine 2>/dev/null || true
mine=""
sleep 1
rm -f "$out"/*
capture /capture window /out "$out"
[ "$code" = 1 ] || fail "with no window in front, /capture window exits with $code"
[[ "$stderr" == *"There is no window in front to capture." ]] || fail "no window in front is told as: $stderr"
nothing_written "no window in front"
pass "/capture window: the window in front pixel for pixel; none in front: exit code 1, nothing written"

# The area: only the overlay shows; a drag writes the rectangle of the frozen screen.
area() {
  (cd "$work" && exec wine "$program" /capture area /out "$out" >"$work/stdout" 2>"$work/stderr") &
  runner=$!
  wait_for 10 overlay_shown || fail "no overlay showed"
  sleep 0.7
}
area
[ "$(shown_windows)" = 1 ] || fail "$(shown_windows) windows show with the overlay"
tray_present && fail "an icon shows with the overlay"
xdotool mousemove 10 625 mousedown 1 mousemove 100 680 sleep 0.2 mousemove 210 725 sleep 0.2 mouseup 1
wait_process $runner 60 "the area capture" || fail "the area capture exits with $?: $(cat "$work/stderr")"
file=$(unix_path <"$work/stdout")
[ "$file" = "$out/capture0.bmp" ] || fail "the area capture printed '$file'"
[ "$(identify -format %wx%h "$file")" = 200x100 ] || fail "the dragged rectangle is not 200x100"
n=$(differs_from_screen "$file" 200x100+10+625 200x100+0+0)
[ "$n" = 0 ] || fail "area: $n pixels differ from the screen"
rm -f "$out"/*
pass "/capture area: only the overlay shows, no icon; the dragged rectangle pixel for pixel"

for cancel in "key Escape" "mousemove 50 50 click 3"; do
  area
  [ "$cancel" != "key Escape" ] || keyboard_to "$(xdotool search --onlyvisible --class '^vmpictorel\.exe$' | head -1)"
  # shellcheck disable=SC2086
  xdotool $cancel
  set +e; wait_process $runner 60 "the cancelled capture"; code=$?; set -e
  [ "$code" = 1 ] || fail "'$cancel' on the overlay exits with $code"
  grep -q "the selection was cancelled" "$work/stderr" || fail "'$cancel' is told as: $(cat "$work/stderr")"
  nothing_written "'$cancel' on the overlay"
done
pass "Esc or a right click on the overlay: exit code 1, nothing written"

# Failures: one line on standard error naming the file and why, exit code 1, nothing left.
failing() {  # failing what file-in-the-message arguments...
  local what=$1 named=$2; shift 2
  capture /capture screen "$@"
  [ "$code" = 1 ] || fail "$what exits with $code"
  [ -z "$stdout" ] || fail "$what prints on standard output: $stdout"
  [ "$(wc -l <"$work/stderr")" = 1 ] || fail "$what is told in $(wc -l <"$work/stderr") lines: $stderr"
  [[ "$stderr" == *"$named"* ]] || fail "$what does not name $named: $stderr"
  echo "  $what: $stderr"
}
failing "a forbidden character" 'a|b0.bmp: The sequence name "a|b" cannot be part of a file name' /out "$out" /name 'a|b'
nothing_written "a forbidden character"
failing "a missing folder" 'gone\capture0.bmp: there is no folder' /out "$out/gone"
[ ! -e "$out/gone" ] || fail "the missing folder was made"
if mount -t tmpfs -o ro,size=64k tmpfs "$ro" 2>/dev/null; then
  failing "a read-only folder" "$(basename "$ro")\\capture0.bmp: " /out "$ro"
else
  echo "skip: cannot mount a read-only file system here (needs root)"
fi
if mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  failing "a full disk" "$(basename "$full")\\capture0.bmp: " /out "$full"
  [ -z "$(ls -A "$full")" ] || fail "the full disk holds a partial file: $(ls -A "$full")"
else
  echo "skip: cannot mount a small file system here (needs root)"
fi
pass "a bad name, a missing or read-only folder, a full disk: exit code 1, one line naming the file, nothing left"

capture /capture screen /png /out "$out"
if [ "$code" = 0 ]; then
  file=$(unix_path <<<"$stdout")
  [ "$file" = "$out/capture0.png" ] || fail "/png printed '$file'"
  [ "$(identify -format %m "$file")" = PNG ] || fail "/png wrote no PNG file"
  n=$(differs_from_screen "$file" 300x140+0+620)
  [ "$n" = 0 ] || fail "/png: $n pixels differ from the screen"
  pass "/png: a PNG file of the screen, pixel for pixel"
else
  [ "$code" = 1 ] || fail "/png exits with $code"
  [[ "$stderr" == *"cannot write PNG files"* ]] || fail "/png is told as: $stderr"
  nothing_written "/png"
  pass "/png: this build has no PNG writer: exit code 1, told, nothing written"
fi
tray_present && fail "an icon is left"
[ "$(shown_windows)" = 0 ] || fail "a window is left"
pass "no window and no icon left"

# A copy of the program that runs already is left alone: it neither answers for the command
# line nor stops, and no second window or icon comes.
start_program
capture /capture screen /out "$out"
[ "$code" = 0 ] || fail "with a copy running, /capture screen exits with $code: $stderr"
[ "$(unix_path <<<"$stdout")" = "$out/capture0.bmp" ] || fail "with a copy running, the capture printed '$stdout'"
program_running || fail "the running copy ended"
[ "$(xdotool search --onlyvisible --name '^Vellamoor Pictorel$' | wc -l)" = 1 ] || fail "a second main window showed"
tray_present && fail "an icon came"
pass "a running copy is left alone"
