#!/usr/bin/env bash
# Makes the editor's pictures for docs/: a picture opened with /edit and one mark of every
# tool drawn on it with the pointer and the keys, as a user draws them, at 96 and 144 DPI.
#   docs/screenshot-editor-96dpi.png docs/screenshot-editor-144dpi.png
# Everything on the display is fixed (a picture made from fixed text and seeds, fixed places),
# so a second run makes the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/shots.sh editor-shots

# The picture marked up: a settings page as a user might capture it, with a line that must
# not be shown (the key that the pixelate area hides).
picture=$shots/settings.png
convert -size 640x400 gradient:'#f4f6f9-#dfe5ee' \
  -fill '#2b579a' -draw 'rectangle 0,0 640,44' \
  -fill white -pointsize 20 -annotate +18+30 'Account settings' \
  -fill '#222222' -pointsize 15 \
  -annotate +30+90 'Name:' -annotate +150+90 'Ann Example' \
  -annotate +30+125 'E-mail:' -annotate +150+125 'ann@example.org' \
  -annotate +30+160 'Licence key:' -annotate +150+160 '4F7Q-9KD2-XM31-LL0P' \
  -annotate +30+195 'Plan:' -annotate +150+195 'Team, 12 seats' \
  -fill '#ffffff' -stroke '#9aa7b8' -draw 'roundrectangle 30,240 300,370 8,8' \
  -stroke none -fill '#555555' -pointsize 13 \
  -annotate +45+270 'Last sign-in:' -annotate +150+270 'today, 09:12' \
  -annotate +45+300 'Two-step sign-in: on' \
  -fill '#2b579a' -draw 'roundrectangle 470,330 610,370 6,6' \
  -fill white -pointsize 15 -annotate +505+356 'Save' \
  "PNG24:$picture"

# shot DPI FILE: the editor at DPI with one mark of each tool on the page as a screen of that
# scale shows it (at 144 DPI half as large again, as the marks' start sizes are), the marks
# drawn at the same places on it.
shot() {
  local dpi=$1 file=$2 scale=$(($1 * 100 / 96))
  set_dpi "$dpi"
  mkdir -p "$shots/$dpi"
  convert "$picture" -resize "$scale%" "$shots/$dpi/settings.png"
  (cd "$app" && wine ./vmPictorel.exe /edit "Z:${shots//\//\\}\\$dpi\\settings.png" >/dev/null 2>&1 &)
  local editor
  editor=$(xdotool search --sync --onlyvisible --name '^Vellamoor Pictorel - ' | head -1)
  sleep 1.5
  read -r ex ey ew eh < <(xwininfo -id "$editor" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  xdotool windowfocus "$editor" 2>/dev/null || true
  sleep 0.3
  # Where the picture's top-left pixel shows: the first pixel of its title bar's blue, down a
  # column inside the window and then along that row.
  import -window root "$shots/screen.png"
  local oy ox
  oy=$(convert "$shots/screen.png" -crop "1x${eh}+$((ex + ew / 2))+${ey}" +repage txt:- |
         awk -F'[,:]' '!n && /#2B579A/{print $2; n = 1}')
  ox=$(convert "$shots/screen.png" -crop "${ew}x1+${ex}+$((ey + oy))" +repage txt:- |
         awk -F'[,:]' '!n && /#2B579A/{print $1; n = 1}')
  [ -n "$oy" ] && [ -n "$ox" ] || { echo "the picture is not on the screen" >&2; exit 1; }
  ox=$((ex + ox)) oy=$((ey + oy))
  at() { echo $((ox + $1 * scale / 100)) $((oy + $2 * scale / 100)); }
  drag() {  # drag KEY x1 y1 x2 y2 [mid points as x,y ...]: a tool's key, then a drag on the picture
    local k=$1 x1=$2 y1=$3 x2=$4 y2=$5
    shift 5
    xdotool key "$k" sleep 0.3 mousemove $(at "$x1" "$y1") sleep 0.2 mousedown 1 sleep 0.2
    for p in "$@"; do xdotool mousemove $(at "${p%,*}" "${p#*,}") sleep 0.1; done
    xdotool mousemove $(at "$x2" "$y2") sleep 0.2 mouseup 1 sleep 0.4
  }
  drag d 146 110 290 131                     # the e-mail address
  drag p 146 144 330 167                     # the licence key
  drag b 146 256 245 276                     # the sign-in's time
  drag r 24 232 306 378
  drag e 452 320 628 380
  drag h 148 189 262 189
  drag l 45 309 200 309
  drag f 212 292 262 272 216,296 221,302 226,306 234,297 243,288 252,280
  drag s 380 56 600 116
  xdotool type --delay 60 "Is this the right plan?"
  xdotool sleep 0.3 key Escape sleep 0.3
  drag a 440 120 272 186
  drag t 330 250 490 290
  xdotool type --delay 60 "Sign-in checked"
  xdotool sleep 0.3 key Escape sleep 0.3
  drag i 12 86 12 86
  drag i 12 156 12 156
  # Back to Select, and a click on bare picture: no mark keeps its handles. Then the rectangle
  # again, so that the style's buttons show as they are for a tool.
  xdotool key Escape sleep 0.3 mousemove $(at 630 12) sleep 0.2 click 1 sleep 0.3 key r sleep 0.3
  xdotool mousemove $((ex + ew - 5)) $((ey + eh - 5)) sleep 0.5
  import -window root -crop "${ew}x${eh}+${ex}+${ey}" +repage -strip "PNG24:$file"
  echo "wrote $file"
  wineserver -k >/dev/null 2>&1 || true
  sleep 0.5
}

shot 96 docs/screenshot-editor-96dpi.png
shot 144 docs/screenshot-editor-144dpi.png
