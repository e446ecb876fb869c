#!/usr/bin/env bash
# Pictures for the readers' tests and the fuzzing run, written by ImageMagick (an encoder
# independent of ours), each beside its pixels as ImageMagick reads them back over white:
# NAME and NAME.rgb (8-bit red, green, blue, top row first). cases.txt lists
# "NAME TOLERANCE" a line: how far a channel may be from ImageMagick's value (16-bit and
# alpha pictures are rounded once by us and differently by it).
# Usage: fixtures.sh FOLDER
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out"
cd "$out"
# 37 x 23: odd, so that rows need padding and Adam7's passes are uneven.
convert -seed 7 -size 37x23 plasma:fractal -depth 8 -type TrueColor source.png
alpha=(-alpha set -channel A -fx "i/w" +channel)
case_() {  # case_ NAME TOLERANCE FORMAT CONVERT-ARGUMENTS...
  local name=$1 tolerance=$2 format=$3
  shift 3
  convert source.png "$@" "$format:$name"
  convert "$name" -background white -alpha remove -alpha off -depth 8 "rgb:$name.rgb"
  echo "$name $tolerance" >> cases.txt
}
: > cases.txt
case_ bmp1.bmp 0 BMP3 -monochrome
case_ bmp4.bmp 0 BMP3 +dither -colors 16 -type Palette -compress None
case_ bmp8.bmp 0 BMP3 +dither -colors 200 -type Palette -compress None
case_ bmp8rle.bmp 0 BMP3 +dither -colors 200 -type Palette -compress RLE
case_ bmp24.bmp 0 BMP3 -type TrueColor
case_ bmp24core.bmp 0 BMP2
case_ bmp24v5.bmp 0 BMP
case_ bmp16_565.bmp 0 BMP -define bmp:subtype=RGB565
case_ bmp16_555.bmp 0 BMP -define bmp:subtype=RGB555
case_ bmp32alpha.bmp 1 BMP "${alpha[@]}"
case_ grey1.png 0 PNG -colorspace Gray -threshold 50% -depth 1 -define png:color-type=0 -define png:bit-depth=1
case_ grey2.png 0 PNG -colorspace Gray -depth 2 -define png:color-type=0 -define png:bit-depth=2
case_ grey4.png 0 PNG -colorspace Gray -depth 4 -define png:color-type=0 -define png:bit-depth=4
case_ grey8.png 0 PNG -colorspace Gray -depth 8 -define png:color-type=0 -define png:bit-depth=8
case_ grey16.png 1 PNG -colorspace Gray -depth 16 -define png:color-type=0 -define png:bit-depth=16
case_ grey4interlaced.png 0 PNG -colorspace Gray -depth 4 -interlace PNG -define png:color-type=0 -define png:bit-depth=4
case_ palette2.png 0 PNG +dither -colors 2 -define png:color-type=3
case_ palette4.png 0 PNG +dither -colors 4 -define png:color-type=3
case_ palette8.png 0 PNG +dither -colors 200 -define png:color-type=3 -define png:bit-depth=8
case_ palette8alpha.png 1 PNG8 +dither -colors 200 -alpha set -channel A -fx "i<10?0:(j<5?0.5:1)" +channel
case_ palette8interlaced.png 0 PNG +dither -colors 200 -interlace PNG -define png:color-type=3 -define png:bit-depth=8
case_ rgb8.png 0 PNG -define png:color-type=2 -define png:bit-depth=8
case_ rgb16.png 1 PNG -depth 16 -define png:color-type=2 -define png:bit-depth=16
case_ rgb8interlaced.png 0 PNG -interlace PNG -define png:color-type=2 -define png:bit-depth=8
case_ greyalpha8.png 1 PNG -colorspace Gray -alpha set -channel A -fx "j/h" +channel -define png:color-type=4 -define png:bit-depth=8
case_ greyalpha16.png 1 PNG -colorspace Gray -alpha set -channel A -fx "j/h" +channel -depth 16 -define png:color-type=4 -define png:bit-depth=16
case_ rgba8.png 1 PNG "${alpha[@]}" -define png:color-type=6 -define png:bit-depth=8
case_ rgba16interlaced.png 1 PNG "${alpha[@]}" -depth 16 -interlace PNG -define png:color-type=6 -define png:bit-depth=16
# A larger one, so that its rows span several IDAT chunks and every filter is used.
convert -seed 3 -size 300x200 plasma:fractal -depth 8 -type TrueColor photo.png
convert photo.png -depth 8 rgb:photo.png.rgb
echo "photo.png 0" >> cases.txt
