#!/usr/bin/env bash
# Sourced by the other scripts: the project's own Wine prefix under build/, made once.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="$root/build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installers

if [ ! -f "$WINEPREFIX/.pictorel-ready" ]; then
  echo "Preparing the Wine prefix in $WINEPREFIX (once, about 20 s)"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  # Without a window manager, Wine would wait 2 s on every hide for one: let Wine draw the
  # frames itself, as Windows does.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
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
