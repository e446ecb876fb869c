#!/usr/bin/env bash
# Installs what is missing, builds both targets, and runs every test: the 32-bit reference
# build's and the 64-bit build's side by side, each on a virtual display and in a Wine prefix
# of its own (their tests mostly wait on windows, so two runs share two cores well). Each
# run's output goes to build/ARCH/tests.log and is shown whole when both have ended.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh i686 x86_64
source tools/display.sh

# The tests of one build, on a display of its own, never the developer's desktop.
suite() {  # suite ARCH
  local arch=$1
  trap 'wineserver -k >/dev/null 2>&1 || true; kill "$xvfb" 2>/dev/null || true' EXIT
  start_display 1024x768x24
  export DISPLAY=$display
  source tools/wine-env.sh tests "$arch"
  # One Wine server and its services for the whole run, on this display, started outside
  # ctest so that no test waits on them. A server left from an earlier run goes first.
  wineserver -k >/dev/null 2>&1 || true
  timeout 60 wineserver -w >/dev/null 2>&1 || echo "note: an earlier Wine server did not end within 60 s"
  wineserver -p
  timeout 120 wine cmd /c exit >/dev/null 2>&1 || echo "note: Wine's first program did not end within 120 s"
  echo "== tests of the $arch build (display $display, prefix $WINEPREFIX)"
  cd "build/$arch" && ctest --output-on-failure --timeout 600
}

archs=(i686 x86_64)
declare -A runs
for arch in "${archs[@]}"; do
  echo "== the $arch tests started at $(date +%T), output in build/$arch/tests.log"
  (suite "$arch") >"build/$arch/tests.log" 2>&1 &
  runs[$arch]=$!
done
status=0
for arch in "${archs[@]}"; do
  code=0
  wait "${runs[$arch]}" || code=$?
  echo "== the $arch tests ended at $(date +%T) with status $code"
  [ "$code" = 0 ] || status=1
done
for arch in "${archs[@]}"; do cat "build/$arch/tests.log"; done
exit $status
