#!/usr/bin/env bash
# Run by bench/run.sh through tests/with_monitors.sh three, on its display of three monitors:
# the colour cloud over the whole desktop, then the in-process capture to a file, the overlay's
# redraw and the freeze, each tool's report into LOGS as run.sh reads them.
# Usage: monitors.sh CAPTURE_EXE OVERLAY_EXE LOGS RUNS MOVES WORK [PARTS]
#   PARTS overlay: the overlay's redraw and the freeze alone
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
[ "$parts" = overlay ] || wine "$exe" --runs "$runs" --out "$work_win" | tr -d '\r' >"$logs/in-process-$key.txt"
cut -d' ' -f1 /proc/loadavg >"$logs/load-$key.txt"
wine "$overlay_exe" --moves "$moves" 2>&1 | tr -d '\r' >"$logs/overlay-$key.txt" || { cat "$logs/overlay-$key.txt" >&2; exit 1; }
wine "$overlay_exe" --freeze "$runs" 2>&1 | tr -d '\r' >"$logs/freeze-$key.txt" || { cat "$logs/freeze-$key.txt" >&2; exit 1; }
