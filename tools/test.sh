#!/usr/bin/env bash
# Installs what is missing, builds both targets, and runs every test: the 32-bit reference
# build's and the 64-bit build's side by side, each on a virtual display and in a Wine prefix
# of its own; each run's output is shown as it goes and kept in build/ARCH/tests.log.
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

# The two builds' suites side by side, each on its own display and in its own prefix: most of
# a suite's time is waiting on windows and Wine, so two of them share two cores well. Each
# line shown is marked with its build; each build's whole output is kept in its tests.log.
pids=()
for arch in i686 x86_64; do
  ( (suite "$arch") 2>&1 | tee "build/$arch/tests.log" | sed -u "s/^/[$arch] /" ) &
  pids+=($!)
done
status=0
for i in 0 1; do
  wait "${pids[$i]}" || status=1
done
# The end of each build's run again, together: with two suites interleaved, the summaries
# would otherwise be far apart.
for arch in i686 x86_64; do
  echo "== summary of the $arch build"
  if grep -q "tests passed" "build/$arch/tests.log"; then
    # A failed test's own output again, so that the end of the run tells what went wrong.
    awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ { show = 1 }
         /^ +Start +[0-9]+:/ || /tests passed/ { show = 0 }
         show' "build/$arch/tests.log"
    sed -n '/tests passed/,$p' "build/$arch/tests.log"
  else
    echo "(ctest gave no summary; the run's last lines:)"; tail -n 25 "build/$arch/tests.log"
  fi
done
exit $status
