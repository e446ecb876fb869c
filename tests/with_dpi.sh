#!/usr/bin/env bash
# Runs a test program with Wine's screen DPI set to $1, then puts 96 back.
# Usage: with_dpi.sh DPI program [arguments]
set -u
dpi=$1; shift
key='HKCU\Control Panel\Desktop'
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
trap 'wine reg add "$key" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1' EXIT
PICTOREL_EXPECT_DPI=$dpi wine "$@"
