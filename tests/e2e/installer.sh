#!/usr/bin/env bash
# The installer under Wine, as a user meets it: made by CPack from this build, run silently
# into the user's own programs folder with its Start-menu shortcut and its entry among the
# installed apps; the installed program at work; a second install over a running copy, which
# ends it and keeps the user's options and captures; the entry's silent uninstall while the
# program runs, which ends it and removes what was installed and nothing else.
# Usage: installer.sh PROGRAM CPACK CPACK_CONFIG
source "$(dirname "$0")/lib.sh"
cpack=$2 cpack_config=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# No Linux menu entries for the shortcut (Wine's menu builder would write them under $HOME).
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

name="Vellamoor Pictorel"
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
options_key='HKCU\Software\Vellamoor\Pictorel'

# Where Windows puts a user's programs and Start menu, and the same places in the prefix.
known_folder() { wine cmd /c "echo %$1%" | tr -d '\r'; }
win_dir="$(known_folder LOCALAPPDATA)\\Programs\\$name"
dir=$(winepath -u "$win_dir")
shortcut="$(winepath -u "$(known_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/$name.lnk"
[[ $dir == "$WINEPREFIX"/* ]] || fail "the programs folder $dir is outside the prefix"

# Values of a registry key, NAME=DATA a line; nothing when the key is missing.
values() { wine reg query "$1" 2>/dev/null | tr -d '\r' | sed -n 's/^    \(.*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p'; }
value() { values "$1" | sed -n "s/^$2=//p"; }
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
listing() { LC_ALL=C ls -A "$dir" | tr '\n' ' '; }

remove_installed() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; sleep 0.5; fi
  rm -rf "$dir" "$shortcut"
  wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  wine reg delete "$run_key" /v "$name" /f >/dev/null 2>&1 || true
  wine reg delete "$options_key" /f >/dev/null 2>&1 || true
}
finish() { remove_installed; cleanup; }
trap finish EXIT
remove_installed

# The installer of this build, in a folder of the test's own.
"$cpack" -G NSIS --config "$cpack_config" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack could not make the installer: $(tail -5 "$work/cpack.log")"
installer=$(ls "$work/package"/vmPictorel-*.exe)
version=$(basename "$installer" | sed -E 's/^vmPictorel-([0-9.]+)-win(32|64)\.exe$/\1/')
pass "cpack made $(basename "$installer"), $(stat -c %s "$installer") bytes"

# Starts the installed program as a user does, shown; sets pid.
start_installed() {
  (cd "$dir" && exec wine ./vmPictorel.exe >/dev/null 2>&1) &
  pid=$!
  main=$(find_window "$name")
  [ -n "$main" ] || fail "the installed program shows no window"
}
ended() { ! kill -0 "$pid" 2>/dev/null && [ -z "$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null)" ]; }

wine "$installer" /S || fail "the silent install exits with $?"
[ "$(listing)" = "LICENSE README.md Uninstall.exe camera.wav vmPictorel.exe " ] ||
  fail "the programs folder holds: $(listing)"
cmp -s "$dir/vmPictorel.exe" "$program" && cmp -s "$dir/camera.wav" "$source_dir/src/resources/camera.wav" &&
  cmp -s "$dir/README.md" "$source_dir/README.md" && cmp -s "$dir/LICENSE" "$source_dir/LICENSE" ||
  fail "an installed file differs from the build's"
[ -f "$shortcut" ] || fail "no shortcut in the Start menu's programs"
tr -d '\0' <"$shortcut" | grep -qF "$win_dir\\vmPictorel.exe" || fail "the shortcut does not lead to the installed program"
pass "/S installs the four files under $win_dir, with a Start-menu shortcut to the program"

values "$uninstall_key" | LC_ALL=C sort >"$work/entry"
kb=$(( ($(cat "$dir/vmPictorel.exe" "$dir/camera.wav" "$dir/README.md" "$dir/LICENSE" | wc -c) + 1023) / 1024 ))
size=$(( $(sed -n 's/^EstimatedSize=//p' "$work/entry") ))
[ "$size" -ge "$kb" ] && [ "$size" -le $((kb + 4)) ] || fail "EstimatedSize is $size KB, the files $kb KB"
sed -i '/^EstimatedSize=/d' "$work/entry"
cat >"$work/expected" <<EOF
DisplayIcon=$win_dir\\vmPictorel.exe
DisplayName=$name
DisplayVersion=$version
InstallLocation=$win_dir
NoModify=0x1
NoRepair=0x1
Publisher=Vellamoor
QuietUninstallString="$win_dir\\Uninstall.exe" /S
UninstallString="$win_dir\\Uninstall.exe"
EOF
diff "$work/expected" "$work/entry" >&2 || fail "the uninstall entry differs (expected < > found)"
pass "the uninstall entry under HKCU: name, version $version, publisher, $size KB, icon, quoted uninstall commands"

mkdir -p "$work/shots"
(cd "$work" && wine "$dir/vmPictorel.exe" /capture screen /out "$work/shots" >/dev/null 2>&1) ||
  fail "the installed program's command line failed"
[ "$(identify -format %wx%h "$work/shots/capture0.bmp" 2>/dev/null)" = "$(xdpyinfo | awk '/dimensions/{print $2}')" ] ||
  fail "the installed program wrote no capture of the screen"
pass "the installed program captures the screen from its command line"

# The user's own: an option, a capture in the program's folder (its default save folder), the
# start at sign-in; and an installed file changed, to see the second install replace it.
wine reg add "$options_key" /v SaveAsPng /t REG_DWORD /d 1 /f >/dev/null
cp "$work/shots/capture0.bmp" "$dir/capture0.bmp"
run_command="\"$win_dir\\vmPictorel.exe\" /tray"
wine reg add "$run_key" /v "$name" /d "$run_command" /f >/dev/null
echo changed >>"$dir/README.md"

start_installed
wine "$installer" /S || fail "the install over a running copy exits with $?"
wait_for 5 ended || fail "the running copy did not end for the install"
cmp -s "$dir/README.md" "$source_dir/README.md" || fail "the second install did not replace the installed files"
[ "$(value "$options_key" SaveAsPng)" = 0x1 ] || fail "the option SaveAsPng was not kept"
cmp -s "$dir/capture0.bmp" "$work/shots/capture0.bmp" || fail "the capture in the program's folder was not kept"
[ "$(value "$run_key" "$name")" = "$run_command" ] || fail "the start at sign-in was not kept"
pass "an install over a running copy ends it, replaces the files, keeps the option, the capture and the start at sign-in"

# Uninstalled as Settings does, by the entry's quiet command, while the program runs. The
# uninstaller runs on from a copy of itself in the temporary folder (it cannot remove its
# own running file) and ends at once; the copy has the folder after "_?=" on its command
# line. Another test run's prefix may be uninstalling from the same Windows folder.
start_installed
quiet=$(value "$uninstall_key" QuietUninstallString)
uninstaller=${quiet#\"}; uninstaller=${uninstaller%%\"*}
arguments=${quiet##*\" }
# shellcheck disable=SC2086
wine "$uninstaller" $arguments || fail "the uninstaller exits with $?"
uninstalled() {
  local p
  for p in $(pgrep -f '_\?='); do
    [[ $(tr '\0' ' ' <"/proc/$p/cmdline") == *"_?=$win_dir"* ]] &&
      grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$p/environ" && return 1
  done 2>/dev/null
  return 0
}
wait_for 20 uninstalled || fail "the uninstaller did not finish in 20 s"
ended || fail "the running copy did not end for the uninstall"
[ "$(listing)" = "capture0.bmp " ] || fail "after the uninstall the folder holds: $(listing)"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
! key_exists "$uninstall_key" || fail "the uninstall entry is still there"
[ -z "$(value "$run_key" "$name")" ] || fail "the start at sign-in is still there"
[ "$(value "$options_key" SaveAsPng)" = 0x1 ] || fail "the uninstall changed the user's options"
pass "the quiet uninstall ends the running copy, removes the files, shortcut, entry and start at sign-in, keeps the capture and the options"
