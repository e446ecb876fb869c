#!/usr/bin/env bash
# Sourced by the scripts that make the docs' pictures at several scales, with a name for
# their folder: the program in /tmp/pictorel-NAME/Captures with its options at their start
# values, a 1280x1024 display of its own and the tests' Wine prefix. `set_dpi DPI` is the
# scale the next program starts at; at the end the scale is 96 DPI again and all of it gone.
[ -f build/i686/bin/vmPictorel.exe ] || bash tools/build.sh i686
shots=/tmp/pictorel-$1
app=$shots/Captures
rm -rf "$shots"
mkdir -p "$app" docs
source tools/display.sh
start_display 1280x1024x24
export DISPLAY=$display
source tools/wine-env.sh tests
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
end_shots() {
  set_dpi 96 || true
  wineserver -k >/dev/null 2>&1 || true
  sleep 0.3
  stop_display
  rm -rf "$shots"
}
trap end_shots EXIT
wineserver -k >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Vellamoor\Pictorel' /f >/dev/null 2>&1 || true
cp build/i686/bin/vmPictorel.exe build/i686/bin/camera.wav "$app/"
