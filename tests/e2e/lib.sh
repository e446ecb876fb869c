#!/usr/bin/env bash
# Shared by the end-to-end scripts: start the real program as its own process under Wine
# and drive it from outside with the pointer and the keyboard, as a user would.
# Needs DISPLAY and WINEPREFIX of the test run; the program file is the first argument.
set -euo pipefail

program=$1
work=$(mktemp -d)
pid=""

fail() {
  local shot="/tmp/e2e-fail-$(basename "$0" .sh).png"
  import -window root "$shot" 2>/dev/null && echo "(the screen at the failure: $shot)" >&2
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok: $*"; step "$*"; }

cleanup() {
  [ -z "${watchdog_pid:-}" ] || kill "$watchdog_pid" 2>/dev/null || true
  # Whatever is left of the program (a dialog, the icon) goes with its process.
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; sleep 0.5; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The id of a shown window that matches (xdotool search's terms), waiting up to 30 s for one.
# Not xdotool's own --sync: a search walks the whole window tree and dies of an X error
# (BadWindow) when a window goes while it walks, as windows do while Wine starts a program.
search_sync() {
  local found
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null || true)
    [ -z "$found" ] || { echo "${found%%$'\n'*}"; return 0; }
    sleep 0.1
  done
  fail "no window showed for: $*"
}

# The program in a folder of its own (app, or the name given), so that "Save To:" starts there;
# the arguments after the folder's name are the program's.
start_program() {
  # The Tools menu's options at their start values, whatever an earlier run chose.
  wine reg delete 'HKCU\Software\Vellamoor\Pictorel' /f >/dev/null 2>&1 || true
  local folder="$work/${1:-app}"
  [ $# -eq 0 ] || shift
  mkdir -p "$folder"
  cp "$program" "$(dirname "$program")/camera.wav" "$folder/"
  (cd "$folder" && exec wine ./vmPictorel.exe "$@" >/dev/null 2>&1) &
  pid=$!
  main=$(search_sync --name '^Vellamoor Pictorel$')
  step "the program started"
  sleep 0.5
  read -r wx wy ww wh < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  # The client area is 626 x 393 at the window's bottom, inside equal borders.
  border=$(( (ww - 626) / 2 ))
  cx=$((wx + border))
  cy=$((wy + wh - border - 393))
}

# The close button at the right of the caption, as Wine draws it.
close_box() { xdotool mousemove $((wx + ww - 12)) $((wy + 11)) sleep 0.3 click 1 sleep 1; }
# File > Exit: the menu opened by a click, its last item by the keys, which must reach the
# main window (after a click on the icon, X's focus may still be with the tray window).
file_exit() {
  keyboard_to "$main"
  xdotool mousemove $(at 16 -9) sleep 0.3 click 1 sleep 0.5 key Up sleep 0.3 key Return sleep 1
}

program_running() { kill -0 "$pid" 2>/dev/null; }
main_visible() { xdotool search --onlyvisible --name '^Vellamoor Pictorel$' >/dev/null 2>&1; }
tray_present() { xdotool search --onlyvisible --name '^Wine System Tray$' >/dev/null 2>&1; }
# Whether the X input focus is on a window of WINDOW's process: Wine hands the keys on to the
# window it has made active (a box over the main window, say), but never across processes.
has_keyboard() {  # has_keyboard WINDOW
  local focus owner
  owner=$(xdotool getwindowpid "$1" 2>/dev/null) || return 1
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$(xdotool getwindowpid "$focus" 2>/dev/null)" = "$owner" ]
}
# Asks Wine through the probe beside the program (tests/e2e/probe.cpp); prints its answer.
probe() {
  wine "$(dirname "$program")/probe.exe" "$@" >"$work/probe" 2>/dev/null || return 1
  tr -d '\r' <"$work/probe"
}
# Whether WINDOW is the window in front as Wine sees it: the one Windows sends the keys to.
in_front() {  # in_front WINDOW
  [ "$(probe foreground)" = "$1" ]
}
# The window that has X's keyboard focus, and its process, for the messages.
focus_holder() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || true
  echo "\"$(xdotool getwindowname "$focus" 2>/dev/null)\" (process $(xdotool getwindowpid "$focus" 2>/dev/null))"
}

# Makes sure that the keys typed next reach WINDOW (a key sent before would go to another
# program, the notification area say). First the program's part: it has brought WINDOW to the
# front, as Wine sees it. Then X's part: without a window manager Wine hands X's focus to
# the window itself, stamped with the time of the thread's last message converted to X's
# clock, which can come out a millisecond ahead of the server's clock; the server ignores
# such a request, and the window is drawn active while the keys go to the window that had
# them. With a window manager, that manager gives the focus to the window Wine made active;
# this display has none, so the script does that part, at the server's own time.
keyboard_to() {  # keyboard_to WINDOW
  local name
  name=$(xdotool getwindowname "$1" 2>/dev/null) || name="window $1"
  wait_for 5 in_front "$1" || fail "\"$name\" is not in front"
  if ! has_keyboard "$1"; then
    echo "note: X's keyboard focus stayed with $(focus_holder): given to \"$name\" in front"
    xdotool windowfocus "$1" 2>/dev/null || true
  fi
  wait_for 5 has_keyboard "$1" || fail "\"$name\" does not take the keyboard (it is with $(focus_holder))"
}

# A point of the main window's client area, in screen pixels.
at() { echo $(( cx + $1 )) $(( cy + $2 )); }
click_at() { xdotool mousemove $(at "$1" "$2") sleep 0.2 click 1 sleep 0.3; }

# Capture buttons: across the plain picture first, then a click on the highlight.
button_entire=(503 57)
button_active=(503 97)
button_custom=(503 137)
capture_button() {
  xdotool mousemove $(at $(( $1 - 20 )) "$2") sleep 0.2 mousemove $(at "$1" "$2") sleep 0.2 click 1
  sleep 1
}

# The notification icon sits at the left of Wine's tray window, under its caption.
click_icon() {
  local tray
  tray=$(find_window 'Wine System Tray')
  [ -n "$tray" ] || fail "no notification icon to click"
  read -r tx ty th < <(xwininfo -id "$tray" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Height:/{h=$2} END{print x, y, h}')
  ix=$((tx + 12)) iy=$((ty + th - 13))
  xdotool mousemove "$ix" "$iy" sleep 0.2 click "$1" sleep 0.6
}

# An item of the icon's popup menu, which opens down and right of the pointer (the keys
# stay with the tray window, so the pointer chooses).
popup_item() {
  local dy
  case $1 in
    active) dy=28 ;; entire) dy=45 ;; selected) dy=62 ;; open) dy=88 ;; exit) dy=105 ;;
  esac
  click_icon 3
  xdotool mousemove $((ix + 40)) $((iy + dy)) sleep 0.3 click 1 sleep 0.5
}

# The id of a shown window of that exact title, waiting up to 5 s; empty when none came.
find_window() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 && return 0
    sleep 0.1
  done
  return 0
}

# A message box carries the program's name as its title, beside the main window: its id,
# waiting up to 5 s; empty when none came.
message_box() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Vellamoor Pictorel$' 2>/dev/null | grep -vx "$main" | head -1 && return 0
    sleep 0.1
  done
  return 0
}

# Answers a box of the program with a key.
answer() {  # answer WINDOW KEY
  keyboard_to "$1"
  xdotool key "$2"
}

wait_for() {  # wait_for SECONDS command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Pixels that differ between two images (or parts of them, ImageMagick geometry). compare
# exits 1 when they differ: that is an answer here, not a failure of the script.
differing() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1; }

# The pixels that differ between FILE and the screenshot SHOT (an image of the whole screen)
# outside each MASK (X geometry WxH+X+Y, painted over in both: a window hidden during the
# capture, a caption whose colour has changed since, marks drawn on the capture).
differs_outside() {  # file shot [mask...]
  local g w h x y
  convert "$1" -alpha off "$work/a.png"
  convert "$2" -alpha off "$work/b.png"
  shift 2
  for g in "$@"; do
    IFS='x+' read -r w h x y <<<"$g"
    for image in a b; do
      convert "$work/$image.png" -fill magenta -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "$work/$image.png"
    done
  done
  differing "$work/a.png" "$work/b.png"
}

# The main window's place on the screen, as a geometry WxH+X+Y.
main_geometry() { xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}'; }

# Save options, in the main window's client pixels.
option_automatic=(430 225)
name_box=(444 268)
select_folder=(451 300)

clipboard_holds() { [ "$(probe clipboard)" = "$1" ]; }

# canvas_middle WINDOW: mx and my become the middle of the editor's canvas in X window WINDOW,
# on the screen: where the middle of a picture shown whole (centred, at actual size or fitted) is.
canvas_middle() {
  local cx cy cw ch
  read -r cx cy cw ch < <(probe canvas "$1") || fail "the probe found no canvas in the editor's window $1"
  mx=$((cx + cw / 2)); my=$((cy + ch / 2))
}

set_name() {  # the sequence name, typed as a user would (pasted, outside the keyboard's map)
  click_at "${name_box[@]}"
  keyboard_to "$main"
  xdotool key Home key shift+End
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
    xdotool type --delay 20 "$1"
  else
    # xdotool types a character outside the keyboard's map through a key that it maps to it
    # first, and Wine may take the key before it has seen the new map: characters are lost.
    # A user with another script pastes the name, or has a keyboard of that script.
    # Wine takes X's clipboard over in a moment of its own: a paste before that pastes nothing.
    printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1
    wait_for 5 clipboard_holds "$1" ||
      fail "Wine's clipboard did not come to hold \"$1\" within 5 s (it holds \"$(probe clipboard)\")"
    xdotool key ctrl+v
  fi
  sleep 0.2
}

# A picture of our own on the screen, at +X+Y, WxH; ImageMagick shows it in a plain X window.
show_picture() {
  convert -seed 7 -size "$1" plasma:fractal -depth 8 "PNG24:$work/picture.png"
  display -borderwidth 0 -geometry "+$2+$3" "$work/picture.png" &
  picture_pid=$!
  # Until the screen really shows it.
  for _ in $(seq 50); do
    import -window root -crop "$1+$2+$3" +repage "$work/shown.png" 2>/dev/null
    [ "$(differing "$work/shown.png" "$work/picture.png")" = 0 ] && return 0
    sleep 0.2
  done
  fail "the test picture did not show on the screen"
}

# Waits for a file to be complete (its header's size reached) and answers whether it came.
wait_file() {
  for _ in $(seq 100); do
    if [ -f "$1" ] && [ "$(stat -c %s "$1")" -ge 54 ] &&
       [ "$(stat -c %s "$1")" -eq "$(od -An -tu4 -j2 -N4 "$1" | tr -d ' ')" ]; then step "$1 came"; return 0; fi
    sleep 0.1
  done
  return 1
}

# The part WxH+X+Y of a bitmap file and of the screen now: answers the pixels that differ.
differs_from_screen() {  # file geometry [offset inside the file, default the same as on screen]
  import -window root "$work/screen.png"
  convert "$1" -alpha off -crop "${3:-$2}" +repage "$work/a.png"
  convert "$work/screen.png" -alpha off -crop "$2" +repage "$work/b.png"
  differing "$work/a.png" "$work/b.png"
}

# Picks a folder directly under /tmp in the classic folder chooser, by keyboard: from
# Desktop down to "/", open it, type the name of tmp and of the folder, Enter.
choose_tmp_folder() {
  local box
  box=$(find_window 'Browse for Folder')
  [ -n "$box" ] || fail "no folder chooser opened"
  sleep 0.5
  # A click on the tree's first item, "Desktop", gives the tree the keys.
  read -r bx by < <(xwininfo -id "$box" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((bx + 73)) $((by + 96)) sleep 0.2 click 1 sleep 0.3
  keyboard_to "$box"
  xdotool key Down sleep 0.3 key Right sleep 0.8 key Right sleep 0.3
  mark_in_tree "$box" tmp
  xdotool key Right sleep 0.8 key Right sleep 0.3
  mark_in_tree "$box" "$1"
  xdotool key Return; sleep 1
}

# Types NAME into the tree of WINDOW until the tree marks the item of that name. The tree
# finds an item as its name is typed, but starts a new search when more than 450 ms pass
# between two characters reaching it, as they can on a loaded machine; a user then sees
# another item marked and types the name again.
mark_in_tree() {  # mark_in_tree WINDOW NAME
  local marked
  for _ in 1 2 3; do
    xdotool type --delay 60 "$2"; sleep 0.5
    marked=$(probe selection "$1") || marked=""
    [ "$marked" = "$2" ] && return 0
    echo "note: typing $2 marked \"$marked\" in the tree"
  done
  fail "typing $2 three times marked \"$marked\" in the tree, not $2"
}

# Waits up to SECONDS for the child process PID to end, and answers its exit status; fails,
# naming WHAT, when it has not ended by then.
wait_process() {  # wait_process PID SECONDS WHAT
  local code=0
  wait_for "$2" process_ended "$1" || fail "$3 did not end within $2 s"
  wait "$1" || code=$?
  return $code
}
process_ended() {  # gone, or a child that has ended and waits to be reaped
  [ ! -e "/proc/$1" ] || [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = Z ]
}

# A step of the script done: the watchdog below measures a stall from the last one.
step() { printf '%s\n' "$*" >"$work/progress"; }

# A script that stalls says what held it, well inside the test runner's timeout: after
# PICTOREL_STALL_LIMIT seconds (120 unless set) without a step done, the windows that Wine
# knows (with a message box's texts) and a picture of the screen, then the script fails.
step "the script started"
watchdog() {
  local limit=${PICTOREL_STALL_LIMIT:-120} idle others shot
  while sleep 2; do
    idle=$(( $(date +%s) - $(stat -c %Y "$work/progress" 2>/dev/null || date +%s) ))
    [ "$idle" -ge "$limit" ] || continue
    others=$(pgrep -P $$ | grep -vx "$BASHPID" || true)
    shot="/tmp/e2e-stall-$(basename "$0" .sh)-$$.png"
    {
      echo "STALLED: $(basename "$0"): no step done for $idle s; the last: $(cat "$work/progress")"
      timeout 20 wine "$(dirname "$program")/probe.exe" windows 2>/dev/null | tr -d '\r' ||
        echo "(the probe did not answer)"
      timeout 20 import -window root "$shot" 2>/dev/null && echo "the screen: $shot"
      echo "FAIL: $(basename "$0") stalled"
    } >&2
    # shellcheck disable=SC2086
    kill -TERM $$ $others 2>/dev/null
    exit 0
  done
}
watchdog &
watchdog_pid=$!
