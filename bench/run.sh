#!/usr/bin/env bash
# Capture-to-file benchmark: grabbing the whole screen into a file with vmPictorel's code,
# beside the floor (the least Wine's GDI needs for the same work), xwd and ImageMagick's
# import (and scrot for PNG), on virtual displays of 1920x1080 and 3840x2160 at 24 bits.
# Prints the medians, ours over the floor, the peers' medians over ours, and the save's peak
# memory; the command line as a whole process beside Wine's own start, writing a bitmap and
# writing PNG. Then, on the same displays and on 8-bit palette displays of both sizes, the
# selection overlay's redraw per pointer move.
#
# Usage, from the project's folder:  bash bench/run.sh     (RUNS=30 bash bench/run.sh for more)
# MOVES=600 bash bench/run.sh drags the overlay's box through more moves.
# PARTS=overlay bash bench/run.sh: the overlay and the freeze alone (the same displays).
# PARTS=png bash bench/run.sh: PNG alone: ours beside the bitmap and ImageMagick's import on
# the colour cloud and on a desktop of windows and text (bench/desktop.sh), at both sizes
# and on the three monitors.
set -euo pipefail
unset WINEPREFIX   # set below, to the prefix of the project's tests
cd "$(dirname "$0")/.."
runs=${RUNS:-15}
moves=${MOVES:-300}
parts=${PARTS:-all}
case "$parts" in all | overlay | png) ;; *) echo "run.sh: PARTS is all, overlay or png" >&2; exit 2 ;; esac
sizes=(1920x1080 3840x2160)

for tool in hyperfine xwd import scrot display compare xdotool Xvfb wine; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: bash tools/deps.sh" >&2; exit 1; }
done

# Only the benchmark's own target; a build folder made before it existed is configured again.
[ -f build/i686/CMakeCache.txt ] || bash tools/build.sh i686
cmake build/i686 >/dev/null
cmake --build build/i686 --target bench_capture_to_file >/dev/null
exe="$PWD/build/i686/bin/bench_capture_to_file.exe"
cmake --build build/i686 --target bench_overlay_redraw >/dev/null
overlay_exe="$PWD/build/i686/bin/bench_overlay_redraw.exe"
cmake --build build/i686 --target vmPictorel >/dev/null
program_exe="$PWD/build/i686/bin/vmPictorel.exe"

work=$(mktemp -d)
logs=build/bench   # each tool's own output, for a closer look
mkdir -p "$logs"
rm -f "$logs/ours.bmp" "$logs/shot.xwd" "$logs/cli.bmp" "$logs/ours.png" "$logs/shot.png" \
  "$logs/capture1.png" "$logs/scrot.png"
work_win="Z:${work//\//\\}"   # the same folder as the Windows program sees it
mkdir "$work/cli" "$work/cli-png"   # the command line's files: each run writes the next number
source tools/display.sh
picture=""
# Ends the display of prepare_display: its picture, this prefix's Wine server (others'
# prefixes have their own), then the server, waited for.
end_display() {
  if [ -n "$picture" ]; then kill "$picture" 2>/dev/null || true; wait "$picture" 2>/dev/null || true; fi
  picture=""
  [ -z "${WINEPREFIX:-}" ] || wineserver -k >/dev/null 2>&1 || true
  stop_display
}
trap 'end_display; rm -rf "$work"' EXIT

declare -A in_process whole xwd import bitmap save_peak differ
declare -A png_in png_whole png_import png_size import_size png_peak png_differ
declare -A png_cli png_scrot scrot_size png_cli_differ png_wine_start
declare -A png_bitmap png_over png_paired png_bitmap_size
declare -A floor_in paired floor_whole cli wine_start cli_differ
declare -A outline_move aids_move whole_move load freeze_ms freeze_grab freeze_show freeze_over freeze_both

# A display of SIZE at DEPTH bits with something to capture: a colour cloud in a window over
# the whole screen (not the root window's background: on the 4K display it turns black after
# the first capture), and one Wine server for it, kept running so that no run starts one.
# With a third argument, that picture instead of the cloud.
prepare_display() {
  start_display "$1x$2" || exit 1
  export DISPLAY=$display
  if [ -n "${3:-}" ]; then
    display -geometry +0+0 -borderwidth 0 "$3" &
  else
    display -geometry +0+0 -borderwidth 0 -seed 7 -size "$1" plasma:fractal &
  fi
  picture=$!
  timeout 60 xdotool search --sync --onlyvisible --classname '^display' >/dev/null
  source tools/wine-env.sh tests
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true
}

# Inside one process: the program times each grab+save itself, and the floor's rounds beside
# them. KEY names the display in the tables.
in_process_run() {
  wine "$exe" --runs "$runs" --out "$work_win" | tr -d '\r' >"$logs/in-process-$1.txt"
  in_process_read "$1"
}
in_process_read() {
  local key=$1 log="$logs/in-process-$1.txt"
  in_process[$key]=$(awk '/^grab\+save:/ {print $3}' "$log")
  floor_in[$key]=$(awk '/^floor:/ {print $3}' "$log")
  paired[$key]=$(awk '/^ours \/ floor:/ {print $6}' "$log")
  bitmap[$key]=$(awk '/^bitmap:/ {print $4, $5}' "$log" | tr -d '()')
  save_peak[$key]=$(awk '/^save peak extra:/ {print $6, $7}' "$log" | tr -d '()')
}

# PNG inside one program, each round beside a round of our bitmap: KEY names the screen and
# what it shows in the tables.
png_in_run() {
  wine "$exe" --runs "$runs" --out "$work_win" --png | tr -d '\r' >"$logs/png-in-process-$1.txt"
  png_in_read "$1"
}
png_in_read() {
  local key=$1 log="$logs/png-in-process-$1.txt"
  png_in[$key]=$(awk '/^grab\+save:/ {print $3}' "$log")
  png_bitmap[$key]=$(awk '/^bitmap grab\+save:/ {print $4}' "$log")
  png_over[$key]=$(awk '/^ours \/ bitmap:/ {print $4}' "$log")
  png_paired[$key]=$(awk '/^ours \/ bitmap:/ {print $6}' "$log")
  png_size[$key]=$(awk '/^file:/ {print $2}' "$log")
  png_bitmap_size[$key]=$(awk '/^bitmap file:/ {print $3}' "$log")
  png_peak[$key]=$(awk '/^save peak extra:/ {print $6, $7}' "$log" | tr -d '()')
}

# PNG as whole processes: ours, import, the command line with /png and scrot, Wine's own
# start in the same series; the files' sizes, and whether ours and import's hold the same
# pixels. KEY as above.
png_whole_run() {
  local key=$1
  hyperfine -N --style basic --warmup 2 --runs "$runs" --export-csv "$logs/png-whole-$key.csv" \
      --prepare "rm -f $work/ours.png" --prepare "rm -f $work/shot.png" \
      --prepare "rm -f $work/cli-png/capture1.png" --prepare "rm -f $work/scrot.png" --prepare true \
      -n ours "wine $exe --once --png --out '$work_win\\ours.png'" \
      -n import "import -window root $work/shot.png" \
      -n cli "wine $program_exe /capture screen /png /out '$work_win\\cli-png'" \
      -n scrot "scrot $work/scrot.png" \
      -n "wine start" "wine cmd /c exit" >"$logs/png-whole-$key.txt" 2>&1 \
    || { cat "$logs/png-whole-$key.txt" >&2; exit 1; }
  png_median_ms() { awk -F, -v n="$1" '$1 == n {printf "%.1f", $4 * 1000}' "$logs/png-whole-$key.csv"; }
  png_whole[$key]=$(png_median_ms ours)
  png_import[$key]=$(png_median_ms import)
  png_cli[$key]=$(png_median_ms cli)
  png_scrot[$key]=$(png_median_ms scrot)
  png_wine_start[$key]=$(png_median_ms "wine start")
  scrot_size[$key]=$(stat -c %s "$work/scrot.png")
  png_cli_differ[$key]=$(compare -metric AE "$work/cli-png/capture1.png" "$work/scrot.png" null: 2>&1 || true)
  [ "${png_cli_differ[$key]}" = 0 ] || cp "$work/cli-png/capture1.png" "$work/scrot.png" "$logs/"
  import_size[$key]=$(stat -c %s "$work/shot.png")
  png_differ[$key]=$(compare -metric AE "$work/ours.png" "$work/shot.png" null: 2>&1 || true)
  [ "${png_differ[$key]}" = 0 ] || cp "$work/ours.png" "$work/shot.png" "$logs/"
}

# The selection overlay over the screen: a drag by window messages, each move timed until
# its repaint is on the display. It checks what it shows, and fails if it is wrong. Its
# times follow the machine's load closely (each repaint waits on the Wine server).
overlay_run() {
  load[$1]=$(cut -d' ' -f1 /proc/loadavg)
  wine "$overlay_exe" --moves "$moves" 2>&1 | tr -d '\r' >"$logs/overlay-$1.txt" || { cat "$logs/overlay-$1.txt" >&2; exit 1; }
  overlay_read "$1"
}
overlay_read() {
  local key=$1 log="$logs/overlay-$1.txt"
  outline_move[$key]=$(awk '$1 == "outline:" {print $3, $6, $9, $11}' "$log")
  aids_move[$key]=$(awk '$1 == "aids:" {print $3, $6, $9, $11}' "$log")
  whole_move[$key]=$(awk '$1 == "whole:" {print $3, $6, $9, $11}' "$log")
}

# From the Print Screen key (the window in the notification area) to the frozen desktop shown
# by the overlay, each round beside the floor's grab of the same desktop and the floor's
# showing of that grab in a bare window.
freeze_run() {
  wine "$overlay_exe" --freeze "$runs" 2>&1 | tr -d '\r' >"$logs/freeze-$1.txt" || { cat "$logs/freeze-$1.txt" >&2; exit 1; }
  freeze_read "$1"
}
freeze_read() {
  local log="$logs/freeze-$1.txt"
  freeze_ms[$1]=$(awk '$1 == "freeze:" {print $3, $6}' "$log")
  freeze_grab[$1]=$(awk '$1 == "floor" && $2 == "grab:" {print $4, $7}' "$log")
  freeze_show[$1]=$(awk '$1 == "floor" && $2 == "show:" {print $4, $7}' "$log")
  freeze_over[$1]=$(awk '$1 == "over" && $2 == "grab:" {print $4, $7}' "$log")
  freeze_both[$1]=$(awk '$1 == "over" && $2 == "both:" {print $4, $7}' "$log")
}

for size in "${sizes[@]}"; do
  echo "== $size" >&2
  prepare_display "$size" 24
  if [ "$parts" = all ]; then
    in_process_run "$size"

    # Whole processes, started afresh each run; the files go first so that none is replaced
    # (our save never overwrites).
    hyperfine -N --style basic --warmup 2 --runs "$runs" --export-csv "$logs/whole-$size.csv" \
        --prepare "rm -f $work/ours.bmp" --prepare "rm -f $work/shot.xwd" --prepare "rm -f $work/shot.bmp" \
        --prepare "rm -f $work/floor.bmp" --prepare "rm -f $work/cli/capture1.bmp" --prepare true \
        -n ours "wine $exe --once --out '$work_win\\ours.bmp'" \
        -n xwd "xwd -root -silent -out $work/shot.xwd" \
        -n import "import -window root $work/shot.bmp" \
        -n floor "wine $exe --once --floor --out '$work_win\\floor.bmp'" \
        -n cli "wine $program_exe /capture screen /out '$work_win\\cli'" \
        -n "wine start" "wine cmd /c exit" >"$logs/whole-$size.txt" 2>&1 \
      || { cat "$logs/whole-$size.txt" >&2; exit 1; }
    median_ms() { awk -F, -v n="$1" '$1 == n {printf "%.1f", $4 * 1000}' "$logs/whole-$size.csv"; }
    whole[$size]=$(median_ms ours)
    xwd[$size]=$(median_ms xwd)
    import[$size]=$(median_ms import)
    floor_whole[$size]=$(median_ms floor)
    cli[$size]=$(median_ms cli)
    wine_start[$size]=$(median_ms "wine start")
    cli_differ[$size]=$(compare -metric AE "$work/cli/capture1.bmp" "$work/shot.xwd" null: 2>&1 || true)
    [ "${cli_differ[$size]}" = 0 ] || cp "$work/cli/capture1.bmp" "$logs/cli.bmp"

    # The last files of both should hold the same pixels: a check that we timed a real capture.
    differ[$size]=$(compare -metric AE "$work/ours.bmp" "$work/shot.xwd" null: 2>&1 || true)
    [ "${differ[$size]}" = 0 ] || cp "$work/ours.bmp" "$work/shot.xwd" "$logs/"   # to look at
  fi
  if [ "$parts" != overlay ]; then
    png_in_run "$size"
    png_whole_run "$size"
  fi
  if [ "$parts" != png ]; then
    overlay_run "$size"
    freeze_run "$size"
  fi
  end_display

  # The same PNG parts on a desktop of windows and text.
  if [ "$parts" != overlay ]; then
    echo "== $size, windows and text" >&2
    bash bench/desktop.sh "$size" "$work/desktop.png"
    prepare_display "$size" 24 "$work/desktop.png"
    png_in_run "$size text"
    png_whole_run "$size text"
    end_display
  fi
done

# Three monitors side by side (3840x2160, 2560x1440, 1920x1080) on one 8320x2160 screen, as
# the tests make several monitors (tests/with_monitors.sh): the whole desktop to a file, the
# freeze, and the overlay's redraw, written to the same logs as above.
three=3840x2160+2560x1440+1920x1080
echo "== $three" >&2
source tools/wine-env.sh tests
bash tests/with_monitors.sh three bench/monitors.sh "$exe" "$overlay_exe" "$logs" "$runs" "$moves" "$work" "$parts" \
  || { echo "run.sh: the three-monitor run failed" >&2; exit 1; }
unset WINEPREFIX
[ "$parts" != all ] || in_process_read "$three"
if [ "$parts" != png ]; then
  overlay_read "$three"
  load[$three]=$(cat "$logs/load-$three.txt")
  freeze_read "$three"
fi
png_keys=()
for size in "${sizes[@]}"; do png_keys+=("$size" "$size text"); done
png_keys+=("$three" "$three text")
if [ "$parts" != overlay ]; then
  for k in "$three" "$three text"; do
    png_in_read "$k"
    png_whole[$k]=$(awk -F, '$1 == "ours" {printf "%.1f", $4 * 1000}' "$logs/png-whole-$k.csv")
    png_import[$k]=$(awk -F, '$1 == "import" {printf "%.1f", $4 * 1000}' "$logs/png-whole-$k.csv")
    read -r bytes unlike <"$logs/png-sizes-$k.txt"
    import_size[$k]=$bytes
    png_differ[$k]=$unlike
  done
fi

# Palette displays: 256 colours, the grab keeping the system palette as its colour table.
palette_keys=()
for size in "${sizes[@]}"; do
  [ "$parts" != png ] || break
  echo "== $size at 8 bits" >&2
  palette_keys+=("$size@8")
  prepare_display "$size" 8
  [ "$parts" = overlay ] || in_process_run "$size@8"
  overlay_run "$size@8"
  end_display
done

ratio() { awk -v peer="$1" -v ours="$2" 'BEGIN {printf "%.2f", peer / ours}'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", a - b}'; }
if [ "$parts" = all ]; then
  echo
  echo "Capture the whole screen to a file: medians in ms over $runs runs"
  echo "  ours in:  grab+save timed inside one running program"
  echo "  floor in: a DIB section BitBlt from the screen, WriteFile, FlushFileBuffers, in the same program"
  echo "  whole:    each tool started afresh (ours and the floor through wine, its server already running)"
  echo "  ours/floor: of the medians; paired: the median of each round over the floor's round beside it"
  printf '%-12s %8s %9s %11s %7s %8s %12s %8s %8s\n' screen "ours in" "floor in" "ours/floor" paired whole \
    "floor whole" xwd import
  for s in "${sizes[@]}"; do
    printf '%-12s %8.1f %9.1f %11s %7s %8.1f %12.1f %8.1f %8.1f\n' "$s" "${in_process[$s]}" "${floor_in[$s]}" \
      "$(ratio "${in_process[$s]}" "${floor_in[$s]}")" "${paired[$s]}" "${whole[$s]}" "${floor_whole[$s]}" \
      "${xwd[$s]}" "${import[$s]}"
  done
  for s in "$three" "${palette_keys[@]}"; do
    printf '%-12s %8.1f %9.1f %11s %7s %8s %12s %8s %8s\n' "$s" "${in_process[$s]}" "${floor_in[$s]}" \
      "$(ratio "${in_process[$s]}" "${floor_in[$s]}")" "${paired[$s]}" - - - -
  done
  echo "  (${sizes[0]}@8: an 8-bit palette display; its breakdown, as every display's, in $logs/in-process-*.txt)"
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
  for s in "${palette_keys[@]}"; do
    printf '%-10s %12s %12s %20s\n' "$s" "${save_peak[$s]}" "${bitmap[$s]}" -
  done
  echo
  echo "The command line as a whole process, medians in ms over $runs runs, beside Wine's own start"
  echo "  cli:        wine vmPictorel.exe /capture screen /out FOLDER (writes FOLDER\\capture1.bmp)"
  echo "  wine start: wine cmd /c exit, the same server running"
  printf '%-10s %9s %11s %16s %9s %9s %22s\n' screen cli "wine start" "cli - wine start" xwd import "pixels unlike xwd's"
  for s in "${sizes[@]}"; do
    printf '%-10s %9.1f %11.1f %16s %9.1f %9.1f %22s\n' "$s" "${cli[$s]}" "${wine_start[$s]}" \
      "$(minus "${cli[$s]}" "${wine_start[$s]}")" "${xwd[$s]}" "${import[$s]}" "${cli_differ[$s]}"
  done
fi
if [ "$parts" != overlay ]; then
  echo
  echo "PNG: grab+save of the whole screen inside one program, each round beside a round of our"
  echo "bitmap, medians in ms over $runs runs; the colour cloud, and windows and text (text)"
  echo "  PNG/bitmap: of the medians; paired: the median of each round over its bitmap round"
  echo "  import: import -window root x.png as a whole process (ImageMagick's defaults);"
  echo "  whole: ours as a whole process (bench_capture_to_file --once --png); unlike: pixels"
  echo "  that differ between our file and import's"
  printf '%-33s %8s %8s %10s %7s %10s %10s %9s %10s %12s %11s %7s %8s\n' screen bitmap PNG PNG/bitmap \
    paired "PNG bytes" "bmp bytes" "bmp/PNG" import "import bytes" "ours/import" unlike whole
  for s in "${png_keys[@]}"; do
    printf '%-33s %8s %8s %10s %7s %10s %10s %9s %10s %12s %11s %7s %8s\n' "$s" "${png_bitmap[$s]}" \
      "${png_in[$s]}" "${png_over[$s]}" "${png_paired[$s]}" "${png_size[$s]}" "${png_bitmap_size[$s]}" \
      "$(ratio "${png_bitmap_size[$s]}" "${png_size[$s]}")" "${png_import[$s]}" "${import_size[$s]}" \
      "$(ratio "${png_size[$s]}" "${import_size[$s]}")" "${png_differ[$s]}" "${png_whole[$s]}"
  done
  echo "PNG save peak memory above the level before it:"
  for s in "${png_keys[@]}"; do echo "  $s: ${png_peak[$s]}"; done
  echo
  echo "The command line writing PNG as a whole process, medians in ms over $runs runs"
  echo "  cli: wine vmPictorel.exe /capture screen /png /out FOLDER; wine start: wine cmd /c exit"
  printf '%-16s %9s %11s %16s %9s %9s %12s %12s %22s\n' screen cli "wine start" "cli - wine start" scrot import \
    "scrot / cli" "scrot bytes" "pixels unlike scrot's"
  for s in "${sizes[@]}" "${sizes[@]/%/ text}"; do
    printf '%-16s %9.1f %11.1f %16s %9.1f %9.1f %12s %12s %22s\n' "$s" "${png_cli[$s]}" "${png_wine_start[$s]}" \
      "$(minus "${png_cli[$s]}" "${png_wine_start[$s]}")" "${png_scrot[$s]}" "${png_import[$s]}" \
      "$(ratio "${png_scrot[$s]}" "${png_cli[$s]}")" "${scrot_size[$s]}" "${png_cli_differ[$s]}"
  done
fi
[ "$parts" != png ] || exit 0
echo
echo "Selection overlay: ms from a pointer move until its repaint is on the display, $moves moves"
echo "  outline: as the overlay repaints with the outline alone (the old and the new outline only)"
echo "  aids:    with everything it shows: the outline, the size label and the magnifier"
echo "  whole:   the whole window repainted on each move, for comparison"
echo "  load:    the machine's load average (1 minute) when the overlay run began"
printf '%-28s %8s %8s %8s %8s %8s %8s %8s %8s %8s %6s\n' screen outline p95 max aids p95 max \
  whole p95 max load
for s in "${sizes[@]}" "$three" "${palette_keys[@]}"; do
  read -r o50 o95 omax _ <<<"${outline_move[$s]}"
  read -r a50 a95 amax _ <<<"${aids_move[$s]}"
  read -r w50 w95 wmax _ <<<"${whole_move[$s]}"
  printf '%-28s %8s %8s %8s %8s %8s %8s %8s %8s %8s %6s\n' "$s" "$o50" "$o95" "$omax" "$a50" "$a95" "$amax" \
    "$w50" "$w95" "$wmax" "${load[$s]}"
done
echo "Checked on the display (a failure stops the run), and no file saved:"
for s in "${sizes[@]}" "$three" "${palette_keys[@]}"; do
  echo "  $s: $(awk '/^checks:/ {$1 = ""; print substr($0, 2)}' "$logs/overlay-$s.txt"); $(grep '^saved files:' "$logs/overlay-$s.txt")"
  echo "    $(grep '^frozen:' "$logs/overlay-$s.txt")"
done
echo
echo "From the Print Screen key to the frozen desktop shown by the overlay, the window in the"
echo "notification area: ms over $runs rounds, each beside the floor's grab of the same desktop"
echo "and the floor's show: that grab in a bare top-most window over the desktop, made, shown and"
echo "painted until the display has it. The last two columns are medians and p95s of the rounds'"
echo "differences: ours less the grab, and less the grab and the show together."
printf '%-28s %8s %8s %11s %8s %11s %8s %14s %8s %12s %8s\n' desktop freeze p95 "floor grab" p95 \
  "floor show" p95 "freeze - grab" p95 "- grab+show" p95
for s in "${sizes[@]}" "$three"; do
  read -r f50 f95 <<<"${freeze_ms[$s]}"
  read -r g50 g95 <<<"${freeze_grab[$s]}"
  read -r s50 s95 <<<"${freeze_show[$s]}"
  read -r o50 o95 <<<"${freeze_over[$s]}"
  read -r b50 b95 <<<"${freeze_both[$s]}"
  printf '%-28s %8s %8s %11s %8s %11s %8s %14s %8s %12s %8s\n' "$s" "$f50" "$f95" "$g50" "$g95" "$s50" "$s95" \
    "$o50" "$o95" "$b50" "$b95"
done
