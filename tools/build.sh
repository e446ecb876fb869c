#!/usr/bin/env bash
# Builds the program and its tests: build/i686 (the reference build) and build/x86_64.
# Usage: tools/build.sh [i686|x86_64 ...]
set -euo pipefail
cd "$(dirname "$0")/.."

archs=("$@")
[ ${#archs[@]} -gt 0 ] || archs=(i686 x86_64)
for arch in "${archs[@]}"; do
  cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release > "build-$arch.log" 2>&1 || { cat "build-$arch.log"; exit 1; }
  rm -f "build-$arch.log"
  cmake --build "build/$arch" -j"$(nproc)"
done
