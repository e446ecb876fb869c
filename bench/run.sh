#!/usr/bin/env bash
# Capture-to-file benchmark: grabbing the whole screen into a file with vmPictorel's code,
# beside xwd and ImageMagick's import, on virtual displays of 1920x1080 and 3840x2160 at
# 24 bits. Prints the medians, the peers' medians over ours, and the save's peak memory.
# Then, on the same displays, the selection overlay's redraw per pointer move.
#
# Usage, from the project's folder:  bash bench/run.sh     (RUNS=30 bash bench/run.sh for more)
# MOVES=600 bash bench/run.sh drags the overlay's box through more moves.
set -euo pipefail
unset WINEPREFIX   # set below, to the project's own prefix
cd "$(dirname "$0")/.."
runs=${RUNS:-15}
moves=${MOVES:-300}
sizes=(1920x1080 3840x2160)

for tool in hyperfine xwd import display compare xdotool Xvfb wine; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: bash tools/deps.sh" >&2; exit 1; }
done

# Only the benchmark's own target; a build folder made before it existed is configured again.
[ -f build/i686/CMakeCache.txt ] || bash tools/build.sh i686
cmake build/i686 >/dev/null
cmake --build build/i686 --target bench_capture_to_file >/dev/null
exe="$PWD/build/i686/bin/bench_capture_to_file.exe"
cmake --build build/i686 --target bench_overlay_redraw >/dev/null
overlay_exe="$PWD/build/i686/bin/bench_overlay_redraw.exe"

work=$(mktemp -d)
logs=build/bench   # each tool's own output, for a closer look
mkdir -p "$logs"
rm -f "$logs/ours.bmp" "$logs/shot.xwd" "$logs/ours.png" "$logs/shot.png"
work_win="Z:${work//\//\\}"   # the same folder as the Windows program sees it
xvfb="" picture=""
stop_display() {
  if [ -n "$picture" ]; then kill "$picture" 2>/dev/null || true; wait "$picture" 2>/dev/null || true; fi
  picture=""
  # This prefix's server only: others' prefixes have their own.
  [ -z "${WINEPREFIX:-}" ] || wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  xvfb=""
}
trap 'stop_display; rm -rf "$work"' EXIT

# A display of our own: Xvfb picks a free number itself and writes it to fd 3 once ready.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

declare -A in_process whole xwd import bitmap save_peak differ
declare -A png_in png_whole png_import png_size import_size png_peak png_differ
declare -A outline_move whole_move load

for size in "${sizes[@]}"; do
  echo "== $size" >&2
  start_display "$size"
  # Something to capture: a colour cloud in a window over the whole screen. (Not the root
  # window's background: on the 4K display it turns black after the first capture.)
  display -geometry +0+0 -borderwidth 0 -seed 7 -size "$size" plasma:fractal &
  picture=$!
  timeout 60 xdotool search --sync --onlyvisible --classname '^display' >/dev/null

  # One Wine server for this display, kept running so that each run does not start one.
  source tools/wine-env.sh
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true

  # Inside one process: the program times each grab+save itself.
  wine "$exe" --runs "$runs" --out "$work_win" | tr -d '\r' >"$logs/in-process-$size.txt"
  in_process[$size]=$(awk '/^grab\+save:/ {print $3}' "$logs/in-process-$size.txt")
  bitmap[$size]=$(awk '/^bitmap:/ {print $4, $5}' "$logs/in-process-$size.txt" | tr -d '()')
  save_peak[$size]=$(awk '/^save peak extra:/ {print $6, $7}' "$logs/in-process-$size.txt" | tr -d '()')

  # Whole processes, started afresh each run; the files go first so that none is replaced
  # (our save never overwrites).
  hyperfine -N --style basic --warmup 2 --runs "$runs" --export-csv "$logs/whole-$size.csv" \
      --prepare "rm -f $work/ours.bmp" --prepare "rm -f $work/shot.xwd" --prepare "rm -f $work/shot.bmp" \
      -n ours "wine $exe --once --out '$work_win\\ours.bmp'" \
      -n xwd "xwd -root -silent -out $work/shot.xwd" \
      -n import "import -window root $work/shot.bmp" >"$logs/whole-$size.txt" 2>&1 \
    || { cat "$logs/whole-$size.txt" >&2; exit 1; }
  median_ms() { awk -F, -v n="$1" '$1 == n {printf "%.1f", $4 * 1000}' "$logs/whole-$size.csv"; }
  whole[$size]=$(median_ms ours)
  xwd[$size]=$(median_ms xwd)
  import[$size]=$(median_ms import)

  # The last files of both should hold the same pixels: a check that we timed a real capture.
  differ[$size]=$(compare -metric AE "$work/ours.bmp" "$work/shot.xwd" null: 2>&1 || true)
  [ "${differ[$size]}" = 0 ] || cp "$work/ours.bmp" "$work/shot.xwd" "$logs/"   # to look at

  # PNG: ours inside one program and as a fresh process, beside import writing PNG.
  wine "$exe" --runs "$runs" --out "$work_win" --png | tr -d '\r' >"$logs/png-in-process-$size.txt"
  png_in[$size]=$(awk '/^grab\+save:/ {print $3}' "$logs/png-in-process-$size.txt")
  png_peak[$size]=$(awk '/^save peak extra:/ {print $6, $7}' "$logs/png-in-process-$size.txt" | tr -d '()')
  hyperfine -N --style basic --warmup 2 --runs "$runs" --export-csv "$logs/png-whole-$size.csv" \
      --prepare "rm -f $work/ours.png" --prepare "rm -f $work/shot.png" \
      -n ours "wine $exe --once --png --out '$work_win\\ours.png'" \
      -n import "import -window root $work/shot.png" >"$logs/png-whole-$size.txt" 2>&1 \
    || { cat "$logs/png-whole-$size.txt" >&2; exit 1; }
  png_median_ms() { awk -F, -v n="$1" '$1 == n {printf "%.1f", $4 * 1000}' "$logs/png-whole-$size.csv"; }
  png_whole[$size]=$(png_median_ms ours)
  png_import[$size]=$(png_median_ms import)
  png_size[$size]=$(stat -c %s "$work/ours.png")
  import_size[$size]=$(stat -c %s "$work/shot.png")
  png_differ[$size]=$(compare -metric AE "$work/ours.png" "$work/shot.png" null: 2>&1 || true)
  [ "${png_differ[$size]}" = 0 ] || cp "$work/ours.png" "$work/shot.png" "$logs/"

  # The selection overlay over the same screen: a drag by window messages, each move timed
  # until its repaint is on the display. It checks what it shows, and fails if it is wrong.
  # Its times follow the machine's load closely (each repaint waits on the Wine server).
  load[$size]=$(cut -d' ' -f1 /proc/loadavg)
  wine "$overlay_exe" --moves "$moves" 2>&1 | tr -d '\r' >"$logs/overlay-$size.txt" \
    || { cat "$logs/overlay-$size.txt" >&2; exit 1; }
  times_of() { awk -v w="$1" '$1 == w {print $3, $6, $9, $11}' "$logs/overlay-$size.txt"; }
  outline_move[$size]=$(times_of outline:)
  whole_move[$size]=$(times_of whole:)

  stop_display
done

ratio() { awk -v peer="$1" -v ours="$2" 'BEGIN {printf "%.2f", peer / ours}'; }
echo
echo "Capture the whole screen to a file: medians in ms over $runs runs"
echo "  ours in: grab+save timed inside one running program"
echo "  whole:   each tool started afresh (ours through wine, its server already running)"
printf '%-10s %9s %9s %9s %9s\n' screen "ours in" "whole" xwd import
for s in "${sizes[@]}"; do
  printf '%-10s %9.1f %9.1f %9.1f %9.1f\n' "$s" "${in_process[$s]}" "${whole[$s]}" "${xwd[$s]}" "${import[$s]}"
done
echo
echo "Peer median / ours (in, whole as above): above 1, we are faster"
printf '%-10s %14s %14s %14s %14s\n' screen "xwd / in" "xwd / whole" "import / in" "import / whole"
for s in "${sizes[@]}"; do
  printf '%-10s %14s %14s %14s %14s\n' "$s" \
    "$(ratio "${xwd[$s]}" "${in_process[$s]}")" "$(ratio "${xwd[$s]}" "${whole[$s]}")" \
    "$(ratio "${import[$s]}" "${in_process[$s]}")" "$(ratio "${import[$s]}" "${whole[$s]}")"
done
echo
echo "Saving: peak private memory above the level before the save, beside the bitmap"
printf '%-10s %12s %12s %20s\n' screen "save peak" bitmap "pixels unlike xwd's"
for s in "${sizes[@]}"; do
  printf '%-10s %12s %12s %20s\n' "$s" "${save_peak[$s]}" "${bitmap[$s]}" "${differ[$s]}"
done
echo
echo "PNG: grab+save of the whole screen, medians in ms over $runs runs, and the files' sizes"
printf '%-10s %9s %9s %9s %12s %12s %12s %12s %10s %12s\n' screen "ours in" "whole" import \
  "import / in" "import/whole" "ours bytes" "import bytes" "size ratio" "pixels unlike"
for s in "${sizes[@]}"; do
  printf '%-10s %9.1f %9.1f %9.1f %12s %12s %12s %12s %10s %12s\n' "$s" "${png_in[$s]}" "${png_whole[$s]}" \
    "${png_import[$s]}" "$(ratio "${png_import[$s]}" "${png_in[$s]}")" "$(ratio "${png_import[$s]}" "${png_whole[$s]}")" \
    "${png_size[$s]}" "${import_size[$s]}" "$(ratio "${png_size[$s]}" "${import_size[$s]}")" "${png_differ[$s]}"
done
echo "PNG save peak memory above the level before it: $(for s in "${sizes[@]}"; do printf '%s %s  ' "$s" "${png_peak[$s]}"; done)"
echo
echo "Selection overlay: ms from a pointer move until its repaint is on the display, $moves moves"
echo "  outline: as the overlay repaints (the old and the new outline only)"
echo "  whole:   the whole window repainted on each move, for comparison"
echo "  load:    the machine's load average (1 minute) when the overlay run began"
printf '%-10s %8s %8s %8s %9s %8s %8s %8s %9s %16s %6s\n' screen outline p95 max "moves/s" \
  whole p95 max "moves/s" "whole / outline" load
for s in "${sizes[@]}"; do
  read -r o50 o95 omax orate <<<"${outline_move[$s]}"
  read -r w50 w95 wmax wrate <<<"${whole_move[$s]}"
  printf '%-10s %8s %8s %8s %9s %8s %8s %8s %9s %16s %6s\n' "$s" "$o50" "$o95" "$omax" "$orate" \
    "$w50" "$w95" "$wmax" "$wrate" "$(ratio "$w50" "$o50")" "${load[$s]}"
done
echo "Checked on the display (a failure stops the run), and no file saved:"
for s in "${sizes[@]}"; do
  echo "  $s: $(awk '/^checks:/ {$1 = ""; print substr($0, 2)}' "$logs/overlay-$s.txt"); $(grep '^saved files:' "$logs/overlay-$s.txt")"
done
