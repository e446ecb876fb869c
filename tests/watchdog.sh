#!/usr/bin/env bash
# The watchdogs of the test programs and of the end-to-end scripts: a test held by a message
# box that nobody answers fails well inside the limit, naming the test, the box's title and
# text, and a picture of the screen that exists.
# Usage: watchdog.sh stall_demo.exe   (the probe beside it)
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
folder=$(mktemp -d)
trap 'rm -rf "$out" "$folder"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Runs what follows with a limit of 60 s, its output in $out; answers its exit status.
run() {
  local status=0
  (cd "$folder" && timeout 60 "$@") >"$out" 2>&1 || status=$?
  cat "$out"
  [ "$status" -ne 124 ] || fail "the watchdog did not end the stall within 60 s"
  [ "$status" -ne 0 ] || fail "a stall ended with success"
}
box_told() {
  grep -q 'class "#32770" text "Vellamoor Pictorel"' "$out" || fail "$1: the box is not listed"
  grep -q 'text "Nobody answers this box."' "$out" || fail "$1: the box's text is not told"
}

# A test program.
run env PICTOREL_TEST_LIMIT=3 wine "$program"
grep -q '^\[ STALLED  \] Stall.MessageBoxNobodyAnswers: no end after [0-9]* s' "$out" || fail "the test is not named"
box_told "the test"
grep -q '^\[  FAILED  \] Stall.MessageBoxNobodyAnswers (stalled)' "$out" || fail "no FAILED line"
shot=$(sed -n 's/^the screen: \(.*\.bmp\)\r*$/\1/p' "$out")
[ -n "$shot" ] || fail "no picture of the screen"
[ -s "$folder/$(basename "${shot//\\//}")" ] || fail "the picture of the screen $shot is not there"
echo "ok: a stalled test is told"

# An end-to-end script.
run env PICTOREL_STALL_LIMIT=3 bash "$here/e2e/stall.sh" "$program"
grep -q '^STALLED: stall.sh: no step done for [0-9]* s; the last: the box comes next' "$out" || fail "the script's stall is not told"
box_told "the script"
shot=$(sed -n 's/^the screen: \(.*\.png\)$/\1/p' "$out")
[ -s "$shot" ] || fail "the script's picture of the screen is not there"
rm -f "$shot"
grep -q '^FAIL: stall.sh stalled' "$out" || fail "the script's stall is no failure"
for _ in $(seq 50); do pgrep -x stall_demo.exe >/dev/null || break; sleep 0.1; done
pgrep -x stall_demo.exe >/dev/null && fail "the stalled program was still running 5 s after the script's end"
echo "ok: a stalled script is told"
