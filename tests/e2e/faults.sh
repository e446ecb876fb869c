#!/usr/bin/env bash
# Bad input and faults as a user meets them: a forbidden character in the name, and a save
# folder that is read-only, deleted, or on a full disk. Each is told in a message box,
# leaves no file behind, and the next good capture still works with the next number.
source "$(dirname "$0")/lib.sh"

tag=$(basename "$work")
good=/tmp/pictorel-good-$tag ro=/tmp/pictorel-ro-$tag gone=/tmp/pictorel-gone-$tag full=/tmp/pictorel-full-$tag
mkdir -p "$good" "$ro" "$gone" "$full"
unmount_all() {
  for m in "$ro" "$full"; do mountpoint -q "$m" && umount "$m"; done
  rm -rf "$good" "$ro" "$gone" "$full"
}
trap 'unmount_all; cleanup' EXIT

told() {
  local box
  box=$(message_box)
  [ -n "$box" ] || fail "$1: no message"
  answer "$box" Return; sleep 0.5
}

start_program
out=$work/app
click_at "${option_automatic[@]}"

set_name "a:b"
capture_button "${button_entire[@]}"
told "a name with a colon"
[ -z "$(ls "$out" | grep -v -e vmPictorel.exe -e camera.wav)" ] || fail "a refused name left a file: $(ls "$out")"
pass "a name with a forbidden character is refused and writes nothing"

set_name "good"
click_at "${select_folder[@]}"; choose_tmp_folder "$(basename "$good")"
capture_button "${button_entire[@]}"
wait_file "$good/good0.bmp" || fail "the first good capture after a refusal is not good0.bmp"

if mount -t tmpfs -o ro,size=64k tmpfs "$ro" 2>/dev/null; then
  click_at "${select_folder[@]}"; choose_tmp_folder "$(basename "$ro")"
  capture_button "${button_entire[@]}"
  told "a read-only folder"
  pass "a read-only folder is told"
else
  echo "skip: cannot mount a read-only file system here (needs root)"
fi

click_at "${select_folder[@]}"; choose_tmp_folder "$(basename "$gone")"
rmdir "$gone"
capture_button "${button_entire[@]}"
told "a deleted folder"
[ ! -e "$gone" ] || fail "the deleted folder came back"
pass "a deleted folder is told and not made again"

if mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  click_at "${select_folder[@]}"; choose_tmp_folder "$(basename "$full")"
  capture_button "${button_entire[@]}"
  told "a full disk"
  [ -z "$(ls -A "$full")" ] || fail "the full disk holds a partial file: $(ls -A "$full")"
  pass "a full disk is told and holds no partial file"
else
  echo "skip: cannot mount a small file system here (needs root)"
fi

click_at "${select_folder[@]}"; choose_tmp_folder "$(basename "$good")"
capture_button "${button_entire[@]}"
wait_file "$good/good1.bmp" || fail "after the faults, the next capture is not good1.bmp: $(ls "$good")"
pass "the next good capture works and takes the next number"
