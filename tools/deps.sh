#!/usr/bin/env bash
# Installs what building, testing and the benchmark need on Debian 12, skipping what is there already.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  libz-mingw-w64-dev   # zlib for the PNG writer, linked statically
  wine wine64 wine32:i386
  xvfb xauth x11-utils x11-apps xdotool xclip imagemagick procps fonts-dejavu-core
  googletest
  gcc libc6-dev     # the tests' own libXinerama (tests/monitors), built for the host
  g++ zlib1g-dev    # the picture readers built for the host under the sanitizers (tests/fuzz)
  libpng-dev        # bench/decode.sh: libpng's decode beside ours
  hyperfine scrot   # bench/run.sh
  nsis              # makensis, for the installer that the package target makes
  # What Wine recommends for a desktop program: its own fonts (Tahoma, Marlett for the caption
  # buttons) and the X extensions it draws and reads input with, for 64- and 32-bit Wine alike.
  fonts-wine
  libxrender1 libxrandr2 libxinerama1 libxcursor1 libxi6
  libxrender1:i386 libxrandr2:i386 libxinerama1:i386 libxcursor1:i386 libxi6:i386
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# 32-bit Wine needs the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  updated=""
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
elif [ -n "${updated+x}" ]; then
  $sudo apt-get update -q
fi
