#!/usr/bin/env bash
# Folders and names in other scripts, as a user meets them: the program in a folder with a
# Cyrillic name, then a Chinese one, saving automatically into its own folder under a
# sequence name typed in the same script; the files are looked for from Linux, by their
# names in UTF-8.
source "$(dirname "$0")/lib.sh"

stop_program() {
  kill "$pid"; wait "$pid" 2>/dev/null || true
  pid=""
  sleep 0.5
}

check() {  # folder name, sequence name
  start_program "$1"
  click_at "${option_automatic[@]}"
  set_name "$2"
  capture_button "${button_entire[@]}"
  wait_file "$work/$1/${2}0.bmp" || fail "no ${2}0.bmp in $1 (there: $(ls "$work/$1" | tr '\n' ' '))"
  [ "$(cd "$work/$1" && ls -- *.bmp)" = "${2}0.bmp" ] || fail "other files in $1: $(ls "$work/$1")"
  stop_program
  pass "an automatic save into $1 under $2 is ${2}0.bmp there"
}

check "Снимки экрана" "снимок"
check "截图" "截图"
