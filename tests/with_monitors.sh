#!/usr/bin/env bash
# Runs a program under Wine on a desktop of several monitors: one Xvfb screen as large as the
# desktop's bounds, split into monitors by the tests' own libXinerama (tests/monitors), with a
# copy of the Wine prefix told to take its monitors from Xinerama, not XRandR (which is one
# monitor on Xvfb), so that every other test keeps one monitor.
# Usage: with_monitors.sh LAYOUT program [arguments]   (a Windows program, run by Wine)
#        with_monitors.sh LAYOUT script.sh [arguments]  (an end-to-end script, run by bash)
#   LAYOUT left:  primary 1280x1024, a 1024x768 monitor at its left, 256 px lower
#                 (Windows (-1024,256)-(0,1024); X point (x, y) is Windows point (x - 1024, y))
#          above: primary 1280x1024, a 1024x768 monitor above it, 128 px to the right
#                 (Windows (128,-768)-(1152,0); X point (x, y) is Windows point (x, y - 768))
#          three: 3840x2160, 2560x1440 and 1920x1080 side by side (the first the primary)
# The program's environment tells the tests the layout: PICTOREL_MONITORS=LAYOUT.
set -u
layout=$1; shift
case "$layout" in
  left)  size=2304x1024 heads="1280x1024+1024+0 1024x768+0+256" ;;
  above) size=1280x1792 heads="1280x1024+0+768 1024x768+128+0" ;;
  three) size=8320x2160 heads="3840x2160+0+0 2560x1440+3840+0 1920x1080+6400+0" ;;
  *) echo "unknown layout $layout" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
# Beside the prefix, on its disk, so that the copy below can share its DLL folders' files.
work=$(mktemp -d "${WINEPREFIX%/}-monitors.XXXXXX")
cc -O2 -shared -fPIC -Wl,-soname,libXinerama.so.1 -o "$work/libXinerama.so.1" \
  "$here/monitors/xinerama_heads.c" || { echo "could not build the Xinerama heads" >&2; exit 1; }

source "$here/../tools/display.sh"
start_display "${size}x24" || exit 1
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
# The copy shares the DLL folders (1.2 GB of the prefix's 1.3, which no program here writes)
# by hard links, or copies them where links cannot be made; the rest is copied. Only a prefix
# that Wine has brought up to date shares them: Wine's update rewrites the DLLs in place, which
# through a link would rewrite the original's.
dlls="drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs"
share=yes
stamp=$(tr -dc 0-9 < "$WINEPREFIX/.update-timestamp" 2>/dev/null)
[ -n "$stamp" ] && [ "$stamp" = "$(stat -c %Y /usr/share/wine/wine.inf 2>/dev/null)" ] || share=
mkdir "$work/prefix"
set -o pipefail
tar -C "$WINEPREFIX" $(printf -- '--exclude=./%s ' $dlls) -cf - . | tar -C "$work/prefix" -xf - ||
  { echo "could not copy the Wine prefix" >&2; exit 1; }
set +o pipefail
for d in $dlls; do
  [ -d "$WINEPREFIX/$d" ] || continue
  { [ -n "$share" ] && cp -al "$WINEPREFIX/$d" "$work/prefix/$d" 2>/dev/null; } ||
    { rm -rf "$work/prefix/$d" && cp -a "$WINEPREFIX/$d" "$work/prefix/$d"; } ||
    { echo "could not copy $d of the Wine prefix" >&2; exit 1; }
done
# Read when the Wine server starts; this copy has never had one.
sed -i 's/^"Managed"="N"$/&\n"UseXRandR"="N"/' "$work/prefix/user.reg"
grep -q '^"UseXRandR"="N"$' "$work/prefix/user.reg" || { echo "the prefix has no X11 Driver key" >&2; exit 1; }

# The 64-bit Wine starts the desktop, which reads the monitors for every process, 32-bit
# ones included: its libXinerama must be ours. (A 32-bit process skips the 64-bit file.)
export DISPLAY=$display WINEPREFIX="$work/prefix" PICTOREL_HEADS="$heads" PICTOREL_MONITORS=$layout
export LD_LIBRARY_PATH="$work${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
wineserver -p
# At 100 %, as every test here expects: the copy may hold a DPI that a test run at another
# scale (with_dpi.sh) put back only in the running server, which writes its files later.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
case "$1" in
  *.sh) bash "$@" ;;
  *) wine "$@" ;;
esac
