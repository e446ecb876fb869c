#!/usr/bin/env bash
# Installs what is missing, builds both targets, and runs every test on a virtual display
# of its own: the 32-bit reference build first, then the 64-bit build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh i686 x86_64

# A display of our own, never the developer's desktop.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || { echo "no free display number between :90 and :140" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
source tools/wine-env.sh tests
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "the virtual display $display did not start" >&2; exit 1; }

# One Wine server and its services for the whole run, on this display, started outside
# ctest so that no test waits on them. A server left from another display goes first.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true

status=0
for arch in i686 x86_64; do
  echo "== tests of the $arch build"
  (cd "build/$arch" && ctest --output-on-failure --timeout 600) || status=1
done
exit $status
