#!/usr/bin/env bash
# The real program on displays of 24, 16 and 8 bits per pixel, each of its own with a copy
# of the Wine prefix: an entire-screen capture against an independent screenshot. At 24 and
# 16 bits every pixel of another program's picture is exact. On the 8-bit palette display
# Wine draws its windows in a colour map of its own, which only a screenshot of the window
# itself reads right: there a Wine program's window is compared, within 8 of 255.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../../tools/display.sh"
base_prefix=$WINEPREFIX
xvfb="" picture_pid="" mine=""
# Every step runs, whatever is already gone: a kill that fails as the last command of a list
# ended the whole trap under errexit, and the display server was left running.
end_depth() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; pid=""
  if [ -n "$mine" ]; then kill "$mine" 2>/dev/null || true; fi; mine=""
  if [ -n "$picture_pid" ]; then kill "$picture_pid" 2>/dev/null || true; fi; picture_pid=""
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  stop_display
  rm -rf "$work/prefix" "$work/app"
}
trap 'end_depth; cleanup' EXIT

for depth in 24 16 8; do
  start_display 1024x768x"$depth" || fail "no $depth-bit display"
  export DISPLAY=$display
  sleep 0.5
  cp -a "$base_prefix" "$work/prefix"
  export WINEPREFIX=$work/prefix
  if [ "$depth" = 8 ]; then
    wine winemine >"$work/winemine.log" 2>&1 &
    mine=$!
    other=$(search_sync --name '^WineMine$') || fail "8 bits: WineMine did not show; Wine said: $(cat "$work/winemine.log")"
    xdotool windowmove "$other" 0 560; sleep 1
  else
    convert -seed 7 -size 300x140 plasma:fractal -depth 8 "PNG24:$work/picture.png"
    display -borderwidth 0 -geometry +0+620 "$work/picture.png" &
    picture_pid=$!
    wait_for 10 bash -c "xdotool search --onlyvisible --name 'picture.png' >/dev/null" || fail "no picture at $depth bits"
    sleep 1
  fi
  start_program
  out=$work/app
  click_at "${option_automatic[@]}"
  capture_button "${button_entire[@]}"
  wait_file "$out/capture0.bmp" || fail "$depth bits: no capture0.bmp"
  bits=$(od -An -tu2 -j28 -N2 "$out/capture0.bmp" | tr -d ' ')
  want=$depth; [ "$depth" = 24 ] && want=32   # Wine keeps a 24-bit screen in 32-bit pixels
  [ "$bits" = "$want" ] || fail "$depth bits: the file has $bits bits a pixel, not $want"
  if [ "$depth" = 8 ]; then
    read -r mx my mw mh < <(xwininfo -id "$other" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
      /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    # Below the caption: WineMine is the active window when the screen is grabbed, and no
    # longer once the main window is back, so its caption has changed colour since.
    skip=24
    import -window "$other" -crop "${mw}x$((mh - skip))+0+$skip" +repage "$work/b.png"
    convert "$out/capture0.bmp" -alpha off -crop "${mw}x$((mh - skip))+${mx}+$((my + skip))" +repage "$work/a.png"
    n=$(compare -metric AE -fuzz 3.2% "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1 || true)
  else
    # Wine and ImageMagick widen the same 5 and 6 bits to 8 with different rounding (16 of
    # 31 is 132 to one, 131 to the other): a difference of one step of 255 is none.
    import -window root -crop 300x140+0+620 +repage "$work/b.png"
    convert "$out/capture0.bmp" -alpha off -crop 300x140+0+620 +repage "$work/a.png"
    n=$(compare -metric AE -fuzz 0.5% "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1 || true)
  fi
  [ "$n" = 0 ] || fail "$depth bits: $n pixels differ from the screen"
  pass "$depth bits: the file shows the screen's colours"
  end_depth
done
