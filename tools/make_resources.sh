#!/usr/bin/env bash
# make_resources.sh - builds the pictures, icon and sound that vmPictorel
# embeds, all into src/resources/:
#
#   entire_plain.bmp active_plain.bmp custom_plain.bmp   159x34 capture
#   entire_hot.bmp   active_hot.bmp   custom_hot.bmp     buttons, grey / green
#   folder.bmp files.bmp                                 102x29 small buttons
#   pane.bmp                                             407x333 backdrop
#   pictorel.ico                                         32x32 program icon
#   camera.wav                                           shutter sound
#
# Run it from anywhere:  bash tools/make_resources.sh
#
# The build does not run this; its outputs are committed.  Run it again
# after changing a colour or a label here and commit what it writes.  The
# output is the same byte for byte on every run (sox runs with -R), so an
# unchanged script leaves git with nothing to commit.
#
# Needs: ImageMagick's convert (imagemagick), sox, Debian's /usr/bin/python3
# and the DejaVu fonts (fonts-dejavu-core).  Bitmaps are written as 24-bit
# BI_RGB BMPs with a 40-byte BITMAPINFOHEADER, as LoadImage expects (the pane's 73 greys
# as 8 bits with a colour table).

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out="$here/../src/resources"
python=/usr/bin/python3
fonts=/usr/share/fonts/truetype/dejavu
bold="$fonts/DejaVuSans-Bold.ttf"
condensed_bold="$fonts/DejaVuSansCondensed-Bold.ttf"

# --- check the tools ---------------------------------------------------------

missing=()
convert -version 2>/dev/null | grep -q ImageMagick || missing+=(imagemagick)
command -v sox >/dev/null 2>&1 || missing+=(sox)
[ -x "$python" ] || missing+=(python3)
[ -f "$bold" ] && [ -f "$condensed_bold" ] || missing+=(fonts-dejavu-core)
if [ ${#missing[@]} -gt 0 ]; then
    echo "make_resources.sh: missing ${missing[*]}" >&2
    echo "install with: apt-get install -y ${missing[*]}" >&2
    exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)

# --- bitmaps -----------------------------------------------------------------

# write_bmp FILE CONVERT-ARGS...
# Draws with CONVERT-ARGS and saves a 24-bit BMP with no colour table and no
# colour-space header.
write_bmp() {
    local file=$1
    shift
    convert "$@" -depth 8 -type TrueColor "BMP3:$file"
}

# The same as an 8-bit bitmap with a colour table, for a picture of at most 256 colours: a
# third of the size in the program file, the same pixels.
write_bmp8() {
    local file=$1
    shift
    convert "$@" -depth 8 -type TrueColor "BMP3:$file.24"
    "$python" - "$file.24" "$file" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
stride24 = (width * 3 + 3) & ~3
rows = [[data[offset + y * stride24 + 3 * x: offset + y * stride24 + 3 * x + 3] for x in range(width)]
        for y in range(height)]
colours = sorted({p for row in rows for p in row})
assert len(colours) <= 256, "more than 256 colours"
index = {c: i for i, c in enumerate(colours)}
stride8 = (width + 3) & ~3
pixels = b"".join(bytes(index[p] for p in row) + bytes(stride8 - width) for row in rows)
table = b"".join(c + b"\0" for c in colours)
head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 0, 0, len(colours), 0)
start = 14 + len(head) + len(table)
open(sys.argv[2], "wb").write(struct.pack("<2sIHHI", b"BM", start + len(pixels), 0, 0, start) + head + table + pixels)
PY
    rm -f "$file.24"
}

# button FILE WIDTH HEIGHT TOP BOTTOM BORDER INK FONT SIZE SHADOW LABEL
# A vertical gradient from TOP to BOTTOM inside a one-pixel BORDER, with
# LABEL centred in INK.  SHADOW, unless "none", is drawn one pixel down and
# right under the label to lift it off the lighter part of the face.
button() {
    local file=$1 w=$2 h=$3 top=$4 bottom=$5 border=$6 ink=$7 font=$8
    local size=$9 shadow=${10} label=${11}
    local text=(-font "$font" -pointsize "$size" -gravity center)
    if [ "$shadow" != none ]; then
        text+=(-fill "$shadow" -annotate +1+1 "$label")
    fi
    text+=(-fill "$ink" -annotate +0+0 "$label")
    write_bmp "$out/$file" \
        -size "$((w - 2))x$((h - 2))" "gradient:${top}-${bottom}" \
        -bordercolor "$border" -border 1 \
        "${text[@]}"
}

# Capture buttons, 159x34: white bold labels, grey at rest, green when hot.
plain=("rgb(150,150,150)" "rgb(64,64,64)" "rgb(40,40,40)")
hot=("rgb(100,190,100)" "rgb(20,100,30)" "rgb(12,60,18)")
shadow="rgba(0,0,0,0.45)"
for pair in "entire:Capture Entire Screen" \
            "active:Capture Active Window" \
            "custom:Capture Custom Area"; do
    name=${pair%%:*} label=${pair#*:}
    button "${name}_plain.bmp" 159 34 "${plain[@]}" white "$bold" 11 \
        "$shadow" "$label"
    button "${name}_hot.bmp" 159 34 "${hot[@]}" white "$bold" 11 \
        "$shadow" "$label"
done

# Small buttons, 102x29: black labels on light grey.
small=("rgb(240,240,240)" "rgb(192,192,192)" "rgb(112,112,112)")
button folder.bmp 102 29 "${small[@]}" black "$condensed_bold" 12 none \
    "Select Folder..."
button files.bmp 102 29 "${small[@]}" black "$condensed_bold" 12 none \
    "Show Files..."

# The backdrop the program writes its white text on: dark grey, never white.
write_bmp8 "$out/pane.bmp" \
    -size 407x333 "gradient:rgb(96,96,96)-rgb(24,24,24)"

# --- icon --------------------------------------------------------------------

"$python" "$here/make_icon.py" "$out/pictorel.ico"

# --- sound -------------------------------------------------------------------

# A shutter: a sharp bright click as the blades open, a softer, lower one
# as they close, each a burst of filtered noise that dies away fast.  -R
# seeds sox's noise the same way every run; -D leaves out dither noise.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fmt=(-r 22050 -c 1 -b 16 -e signed-integer)
sox -R -D -n "${fmt[@]}" "$work/open.wav" \
    synth 0.08 whitenoise vol 0.4 highpass 1800 lowpass 7000 \
    fade l 0 0.08 0.078 gain -n -1
sox -R -D -n "${fmt[@]}" "$work/close.wav" \
    synth 0.13 whitenoise vol 0.4 bandpass 1400 1.2q \
    fade l 0 0.13 0.126 gain -n -4 pad 0.06 0.03
sox -R -D "$work/open.wav" "$work/close.wav" \
    -t wav "${fmt[@]}" "$out/camera.wav"

echo "make_resources.sh: wrote the bitmaps, pictorel.ico and camera.wav to $out"
