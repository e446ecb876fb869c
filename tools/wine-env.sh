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

if [ ! -f "$WINEPREFIX/.pictorel-ready" ]; then
  echo "Preparing the Wine prefix in $WINEPREFIX (once, about 20 s)"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  # Without a window manager, Wine would wait 2 s on every hide for one: let Wine draw the
  # frames itself, as Windows does.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  timeout 120 wineserver -w || echo "the Wine server of the new prefix did not end within 120 s" >&2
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
