#!/usr/bin/env bash
# The save modes as a user meets them: the real folder chooser in manual mode (a choice and
# a cancel), "Select Folder..." for automatic saving, and Help > About closed with Esc.
source "$(dirname "$0")/lib.sh"

tag=$(basename "$work")
manual=/tmp/pictorel-manual-$tag
chosen=/tmp/pictorel-chosen-$tag
mkdir -p "$manual" "$chosen"
trap 'rm -rf "$manual" "$chosen"; cleanup' EXIT

start_program
out=$work/app

# Manual mode (the start): the chooser opens; a cancel writes nothing.
capture_button "${button_entire[@]}"
chooser=$(find_window 'Browse for Folder')
[ -n "$chooser" ] || fail "manual mode opened no folder chooser"
keyboard_to "$chooser"
xdotool key Escape; sleep 1
[ -z "$(ls "$out"/*.bmp "$manual" 2>/dev/null | grep bmp)" ] || fail "a cancelled save wrote a file"
pass "a cancelled manual save writes nothing"

# A folder chosen in the chooser gets the file, numbered 0 still.
capture_button "${button_entire[@]}"
choose_tmp_folder "$(basename "$manual")"
wait_file "$manual/capture0.bmp" || fail "the chosen folder got no capture0.bmp ($(ls "$manual"))"
pass "a folder chosen in the chooser gets capture0.bmp"

# ... and becomes the folder of automatic saving.
click_at "${option_automatic[@]}"
capture_button "${button_entire[@]}"
wait_file "$manual/capture1.bmp" || fail "automatic saving did not use the folder chosen in manual mode"
pass "automatic saving goes on in the folder chosen manually"

# Select Folder..., then automatic captures go there.
click_at "${select_folder[@]}"
choose_tmp_folder "$(basename "$chosen")"
capture_button "${button_entire[@]}"
wait_file "$chosen/capture2.bmp" || fail "Select Folder... did not set the automatic folder ($(ls "$chosen"))"
pass "Select Folder... sets the folder of automatic saving"

# Help > About, closed with Esc.
xdotool mousemove $(at 100 -9) sleep 0.3 click 1 sleep 0.5 mousemove $(at 110 12) sleep 0.3 click 1
about=$(find_window About)
[ -n "$about" ] || fail "Help > About shows no about box"
keyboard_to "$about"
xdotool key Escape; sleep 1
xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1 && fail "Esc left the about box open"
program_running || fail "closing the about box ended the program"
pass "Help > About opens the about box and Esc closes it"
