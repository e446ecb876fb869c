#!/usr/bin/env bash
# A desktop of windows and text, what captures mostly are: a flat background, windows with
# title bars and borders, pages of the README's text in two fonts (smoothed, as screens show
# it), and the main window's own picture, laid out to fill any size.
# Usage: desktop.sh WIDTHxHEIGHT OUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
size=$1 out=$2
width=${size%x*} height=${size#*x}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
sed -n '1,200p' README.md | tr -d '`*|#%\\@' >"$text"

# One window: a title bar, a border and a page of text, WIDTH x HEIGHT, its text from line SKIP.
window() {
  local w=$1 h=$2 skip=$3 font=$4 title=$5 file=$6
  local lines=() y=46
  while IFS= read -r line && [ "$y" -lt "$((h - 8))" ]; do
    lines+=(-annotate "+10+$y" "$line")
    y=$((y + 16))
  done < <(tail -n +"$skip" "$text" | fold -w $((w / 8)))
  convert -size "${w}x${h}" xc:'#d4d0c8' -fill white -draw "rectangle 4,28 $((w - 5)),$((h - 5))" \
    -fill '#0a246a' -draw "rectangle 3,3 $((w - 4)),24" \
    -fill white -font DejaVu-Sans-Bold -pointsize 12 -annotate +8+19 "$title" \
    -fill black -font "$font" -pointsize 13 "${lines[@]}" "$file"
}

convert -size "$size" xc:'#3a6ea5' "$work/desktop.png"
cols=$(( (width + 1279) / 1280 )) rows=$(( (height + 719) / 720 ))
n=0
for ((r = 0; r < rows; ++r)); do
  for ((c = 0; c < cols; ++c)); do
    x=$((c * width / cols)) y=$((r * height / rows))
    w=$((width / cols)) h=$((height / rows))
    font=DejaVu-Sans; [ $((n % 2)) = 1 ] && font=DejaVu-Sans-Mono
    window $((w * 5 / 8)) $((h * 7 / 8)) $((1 + 40 * n)) "$font" "README.md - Notepad ($n)" "$work/w.png"
    convert "$work/desktop.png" "$work/w.png" -geometry "+$((x + 20))+$((y + 20))" -composite \
      docs/screenshot.png -geometry "+$((x + w * 5 / 8 + 40))+$((y + 60))" -composite "$work/desktop.png"
    n=$((n + 1))
  done
done
mv "$work/desktop.png" "$out"
