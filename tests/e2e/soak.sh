#!/usr/bin/env bash
# 500 entire-screen captures in a row in automatic mode: every file there, whole and
# numbered in turn, and the process's memory not growing.
source "$(dirname "$0")/lib.sh"
count=${SOAK_CAPTURES:-500}

start_program
out=$work/app
click_at "${option_automatic[@]}"
# Once across the plain picture: the highlight stays under the resting pointer.
xdotool mousemove $(at $(( button_entire[0] - 20 )) "${button_entire[1]}") sleep 0.2 mousemove $(at "${button_entire[@]}") sleep 0.2

size=$(( 54 + $(xdpyinfo | awk '/dimensions/{split($2, d, "x"); print d[1] * d[2] * 4}') ))
memory() { awk '/VmRSS/{print $2}' "/proc/$pid/status"; }
for i in $(seq 0 $((count - 1))); do
  xdotool click 1
  file=$out/capture$i.bmp
  wait_file "$file" || fail "capture $i: no capture$i.bmp ($(ls "$out" | tail -3))"
  [ "$(stat -c %s "$file")" -eq "$size" ] || fail "capture $i: $(stat -c %s "$file") bytes, not $size"
  rm -f "$file"   # checked: the disk need not hold them all
  [ "$i" -eq $(( count > 100 ? 50 : 0 )) ] && early=$(memory)
done
late=$(memory)
ls "$out" | grep -q '\.tmp$' && fail "temporary files are left: $(ls "$out")"
growth=$(( (late - early) / 1024 ))
echo "memory (resident): $((early / 1024)) MiB early on, $((late / 1024)) MiB after $count captures"
[ "$growth" -lt 24 ] || fail "memory grew by $growth MiB over $((count - 50)) captures"
pass "$count captures, each whole and numbered in turn; memory grew by $growth MiB"
