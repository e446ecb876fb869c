#!/usr/bin/env bash
# Installs what is missing, builds, and starts vmPictorel under Wine on the current display
# (or on a virtual one, when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh i686
source tools/wine-env.sh run
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: starting a virtual one on :77"
  Xvfb :77 -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  export DISPLAY=:77
  sleep 1
fi
exec wine build/i686/bin/vmPictorel.exe
