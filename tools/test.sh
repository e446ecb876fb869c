#!/usr/bin/env bash
# Installs what is missing, builds both targets, and runs every test: the 32-bit reference
# build's, then the 64-bit build's, each on a virtual display and in a Wine prefix of its own;
# each run's output is shown as it goes and kept in build/ARCH/tests.log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh i686 x86_64
source tools/display.sh

# The tests of one build, on a display of its own, never the developer's desktop.
suite() {  # suite ARCH
  local arch=$1
  trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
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
  # A whole program's tests took 308 s on a machine loaded three times over (96 s when quiet):
  # the timeout leaves room for that, a stalled test is told by its own watchdog long before.
  cd "build/$arch" && ctest --output-on-failure --timeout 1200
}

# One build after the other: side by side they took 10 minutes less, but once, on a loaded
# machine, the 64-bit run's Wine desktop stopped making windows midway (its new desktop
# process never reached the display) and every test after it failed.
status=0
for arch in i686 x86_64; do
  (suite "$arch") 2>&1 | tee "build/$arch/tests.log" || status=1
done
exit $status
