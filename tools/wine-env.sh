#!/usr/bin/env bash
# Sourced by the other scripts: a Wine prefix of the project's own under build/, made once.
#   source tools/wine-env.sh run     build/wineprefix: tools/run.sh, where the user's choices stay
#   source tools/wine-env.sh tests   build/wineprefix-tests: the tests, the benchmarks and the
#                                    screenshot, which set options of their own
#   source tools/wine-env.sh tests ARCH   build/wineprefix-tests-ARCH: one build's test run, so
#                                    that the two builds' runs can go side by side
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
  run) export WINEPREFIX="$root/build/wineprefix" ;;
  tests) export WINEPREFIX="$root/build/wineprefix-tests${2:+-$2}" ;;
  *) echo "wine-env.sh: say which prefix, run or tests" >&2; return 1 ;;
esac
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installers

# Free space on the disk of $1, in MB.
free_mb() { df -Pm "$1" 2>/dev/null | awk 'NR == 2 { print $4 }'; }

# Makes the prefix; what Wine says goes to $WINEPREFIX.log, shown only when it fails.
make_prefix() {
  local log="$WINEPREFIX.log"
  mkdir -p "$WINEPREFIX" || return 1
  wineboot -i >"$log" 2>&1
  # Without a window manager, Wine would wait 2 s on every hide for one: let Wine draw the
  # frames itself, as Windows does.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 || return 1
  timeout 120 wineserver -w || echo "the Wine server of the new prefix did not end within 120 s" >&2
  [ -f "$WINEPREFIX/system.reg" ] && [ -d "$WINEPREFIX/drive_c/windows/system32" ]
}

if [ ! -f "$WINEPREFIX/.pictorel-ready" ]; then
  echo "Preparing the Wine prefix in $WINEPREFIX (once, about 20 s; it takes about 1.5 GB)"
  # A second try starts from nothing: a half-made prefix would be taken for a whole one.
  tries=0
  until make_prefix; do
    tries=$((tries + 1))
    echo "Wine could not prepare $WINEPREFIX ($(free_mb "$(dirname "$WINEPREFIX")") MB free on its disk); it said:" >&2
    # Under the callers' set -e, each of these must not end the script before the retry.
    tail -n 20 "$WINEPREFIX.log" >&2 || true
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    if [ "$tries" -ge 2 ]; then unset tries; return 1; fi
    echo "Trying once more in a new prefix" >&2
  done
  unset tries
  rm -f "$WINEPREFIX.log"
  touch "$WINEPREFIX/.pictorel-ready"
fi

# Wine's own fonts (Tahoma for the text, Marlett for the caption buttons) in the prefix's
# Fonts folder, or Wine draws with a wider stand-in and the caption buttons show letters.
# Checked on every use, so that a prefix made before they were installed gets them too.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" -o ! -f "$fonts/tahoma.ttf" ]; then
  cp -n /usr/share/wine/fonts/* "$fonts/"
fi
unset fonts
