#!/usr/bin/env bash
# Hiding in the real program: two pictures that differ only in their middle, each opened with
# "/edit FILE", a pixelate (P) or blur (B) area dragged over the middle at the same place,
# Ctrl+S: the two files written are the same byte for byte, so neither holds anything of
# what was under the area; outside the area each is its picture.
source "$(dirname "$0")/lib.sh"

# 400x300, and a copy whose middle 100x100 is other content (text on another cloud).
convert -seed 3 -size 400x300 plasma:fractal -depth 8 "PNG24:$work/a.png"
convert "$work/a.png" \( -seed 9 -size 100x100 plasma:fractal -fill white -pointsize 20 \
  -annotate +8+55 'secret' \) -geometry +150+100 -composite -depth 8 "PNG24:$work/b.png"
[ "$(differing "$work/a.png" "$work/b.png")" -gt 5000 ] || fail "the two pictures do not differ in their middle"

start_program app
click_at "${option_automatic[@]}"
out=$work/app
n=0
for key in p b; do
  for picture in a b; do
    (cd "$out" && timeout 60 wine ./vmPictorel.exe /edit "$(winepath -w "$work/$picture.png")" >/dev/null 2>&1) ||
      fail "the start with /edit $picture.png did not end with 0"
    editor=$(search_sync --name '^Vellamoor Pictorel - ')
    sleep 1
    # The picture is shown whole at 100 %, centred in the canvas: its middle is the canvas's,
    # and the area reaches 80 pixels each way from there, well over the 100x100 that differs
    # and well inside the picture.
    canvas_middle "$editor"
    keyboard_to "$editor"
    xdotool key "$key" sleep 0.3 mousemove $((mx - 80)) $((my - 80)) sleep 0.2 mousedown 1 sleep 0.2 \
      mousemove "$mx" "$my" sleep 0.2 mousemove $((mx + 80)) $((my + 80)) sleep 0.2 mouseup 1 sleep 0.4 \
      key ctrl+s
    wait_file "$out/capture$n.bmp" || fail "$key over $picture.png: Ctrl+S wrote no capture$n.bmp"
    wait_for 5 bash -c '! xdotool search --onlyvisible --name "^Vellamoor Pictorel - " >/dev/null 2>&1' ||
      fail "the editor stayed open after its Save"
    convert "$out/capture$n.bmp" -alpha off "PNG24:$work/$key-$picture.png"
    changed=$(differing "$work/$key-$picture.png" "$work/$picture.png")
    # The area is 161 x 161 at most (where the pointer was pressed and released, both taken).
    [ "$changed" -gt 5000 ] && [ "$changed" -le $((161 * 161)) ] ||
      fail "$key over $picture.png: $changed pixels differ from the picture, not those of one area over its middle"
    n=$((n + 1))
  done
  cmp -s "$out/capture$((n - 2)).bmp" "$out/capture$((n - 1)).bmp" ||
    fail "$key: the files of the two pictures differ: what was under the area shows"
  pass "$key: two pictures that differ under the area give the same file"
done
