#!/usr/bin/env bash
# Run by bench/run.sh through tests/with_monitors.sh three, on its display of three monitors:
# the colour cloud over the whole desktop, then the in-process capture to a file, PNG beside
# the bitmap, the overlay's redraw and the freeze; then PNG again on a desktop of windows and
# text, with ImageMagick's import beside ours; each tool's report into LOGS as run.sh reads them.
# Usage: monitors.sh CAPTURE_EXE OVERLAY_EXE LOGS RUNS MOVES WORK [PARTS]
#   PARTS overlay: the overlay's redraw and the freeze alone; png: PNG alone
set -euo pipefail
exe=$1 overlay_exe=$2 logs=$3 runs=$4 moves=$5 work=$6 parts=${7:-all}
key=3840x2160+2560x1440+1920x1080
size=$(xdpyinfo | awk '/dimensions/{print $2}')
display -geometry +0+0 -borderwidth 0 -seed 7 -size "$size" plasma:fractal &
picture=$!
trap 'kill $picture 2>/dev/null || true' EXIT
timeout 120 xdotool search --sync --onlyvisible --classname '^display' >/dev/null
wine cmd /c exit >/dev/null 2>&1 || true
work_win="Z:${work//\//\\}"
[ "$parts" != all ] || wine "$exe" --runs "$runs" --out "$work_win" | tr -d '\r' >"$logs/in-process-$key.txt"
if [ "$parts" != png ]; then
  cut -d' ' -f1 /proc/loadavg >"$logs/load-$key.txt"
  wine "$overlay_exe" --moves "$moves" 2>&1 | tr -d '\r' >"$logs/overlay-$key.txt" || { cat "$logs/overlay-$key.txt" >&2; exit 1; }
  wine "$overlay_exe" --freeze "$runs" 2>&1 | tr -d '\r' >"$logs/freeze-$key.txt" || { cat "$logs/freeze-$key.txt" >&2; exit 1; }
fi
[ "$parts" != overlay ] || exit 0

# PNG inside the program beside the bitmap, then ours and import as whole processes (three
# rounds: import takes seconds here): their medians, sizes and whether they hold the same
# pixels, as "import-bytes pixels-unlike" in png-sizes-KEY.txt. import reads the whole X
# screen, where our grab paints black what no monitor shows: its picture gets the same black
# (written again with ImageMagick's defaults) before the two are compared.
png() {
  local name=$1
  wine "$exe" --runs "$runs" --out "$work_win" --png | tr -d '\r' >"$logs/png-in-process-$name.txt"
  hyperfine -N --style basic --warmup 1 --runs 3 --export-csv "$logs/png-whole-$name.csv" \
      --prepare "rm -f $work/ours.png" --prepare "rm -f $work/shot.png" \
      -n ours "wine $exe --once --png --out '$work_win\\ours.png'" \
      -n import "import -window root $work/shot.png" >"$logs/png-whole-$name.txt" 2>&1 \
    || { cat "$logs/png-whole-$name.txt" >&2; exit 1; }
  convert "$work/shot.png" -fill black -draw "rectangle 3840,1440 6399,2159" -draw "rectangle 6400,1080 8319,2159" \
    "$work/shot-monitors.png"
  echo "$(stat -c %s "$work/shot-monitors.png") $(compare -metric AE "$work/ours.png" "$work/shot-monitors.png" null: 2>&1 || true)" \
    >"$logs/png-sizes-$name.txt"
}
png "$key"
kill $picture
wait $picture 2>/dev/null || true
bash bench/desktop.sh "$size" "$work/desktop-three.png"
display -geometry +0+0 -borderwidth 0 "$work/desktop-three.png" &
picture=$!
timeout 120 xdotool search --sync --onlyvisible --classname '^display' >/dev/null
png "$key text"
