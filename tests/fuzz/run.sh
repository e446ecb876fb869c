#!/usr/bin/env bash
# The picture readers' decoding, built for this machine with the address and undefined-behaviour
# sanitizers, over the test pictures (tests/readers/fixtures.sh), the program's own bitmaps,
# libpng's test picture, each of them also as the program's PNG writer writes it (which must
# read back to the same pixels), and MUTATIONS damaged copies of them all (a fixed seed). Any sanitizer
# report, or an answer that is neither a picture nor a problem, fails the run.
#
#   run.sh WORK FIXTURES [MUTATIONS]       the run of the test command (40000 by default)
#   run.sh --libfuzzer WORK FIXTURES SECS  clang's libFuzzer from the same corpus, for longer
#                                          runs by hand; what it finds lands in WORK/found
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
libfuzzer=""
if [ "${1:-}" = "--libfuzzer" ]; then libfuzzer=1; shift; fi
work=$1 fixtures=$2
mkdir -p "$work"
sources=("$root"/src/picturefile/*.cpp "$root"/tests/fuzz/*.cpp "$root"/src/picture/deflateband.cpp
  "$root"/src/picture/pngfilter.cpp)
corpus=("$fixtures" "$root/src/resources" "$root/docs")
[ -d /usr/share/doc/libpng-dev/examples ] && corpus+=(/usr/share/doc/libpng-dev/examples)
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
warnings=(-Wall -Wextra -Wpedantic -Werror -Wshadow -Wconversion -Wno-sign-conversion -Wold-style-cast)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1

if [ -n "$libfuzzer" ]; then
  clang++ -std=c++17 -O1 -g "${sanitize[@]}" -fsanitize=fuzzer -DPICTOREL_LIBFUZZER -I"$root/src" -I"$root/tests" \
    "${sources[@]}" -lz -o "$work/fuzz_readers_libfuzzer"
  mkdir -p "$work/corpus" "$work/found"
  for folder in "${corpus[@]}"; do cp "$folder"/*.png "$folder"/*.bmp "$work/corpus/" 2>/dev/null || true; done
  cd "$work/found"
  exec "$work/fuzz_readers_libfuzzer" -max_total_time="${3:-600}" -rss_limit_mb=2048 "$work/corpus"
fi

binary="$work/fuzz_readers"
# Built again only when a source is newer than the program.
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$root"/src/picturefile/*.h -newer "$binary")" ]; then
  echo "building $binary"
  g++ -std=c++17 -O1 -g "${sanitize[@]}" "${warnings[@]}" -I"$root/src" -I"$root/tests" "${sources[@]}" -lz -o "$binary"
fi
"$binary" --cases "$fixtures" --mutations "${3:-40000}" "${corpus[@]}"
