#!/bin/sh
# Renders text pixel maps enlarged and side by side into one PNG, to look at
# the pictures as they will appear (docs/faces.png is made this way).
#   assets/tools/contact_sheet.sh [-s SCALE] OUTPUT.png MAP.txt...
#   e.g. assets/tools/contact_sheet.sh docs/faces.png assets/faces/*.txt \
#          assets/icon.txt assets/framepreview.txt assets/balloon.txt
# Needs ImageMagick (convert, identify).
set -eu

scale=4
background='#303030'
if [ "${1:-}" = "-s" ]; then
  scale=$2
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [-s SCALE] OUTPUT.png MAP.txt..." >&2
  exit 2
fi
output=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One text map to a plain PPM in the program's palette.
to_ppm() {
  awk '
    BEGIN {
      split("0 0 0,191 0 0,0 191 0,191 191 0,0 0 191,191 0 191,0 191 191,192 192 192," \
            "128 128 128,255 0 0,0 255 0,255 255 0,0 0 255,255 0 255,0 255 255,255 255 255",
            palette, ",")
    }
    { sub(/\r$/, "") }
    /^#/ || /^$/ { next }
    { rows[++height] = $0; width = length($0) }
    END {
      print "P3"; print width, height; print 255
      for (y = 1; y <= height; y++)
        for (x = 1; x <= width; x++) {
          index_ = index("0123456789abcdef", substr(rows[y], x, 1))
          if (index_ == 0) { print FILENAME ": bad pixel in row " y > "/dev/stderr"; exit 1 }
          print palette[index_]
        }
    }' "$1"
}

# Each map enlarged, with a margin, in the order given.
number=0
for map in "$@"; do
  number=$((number + 1))
  to_ppm "$map" >"$work/map.ppm"
  convert "$work/map.ppm" -scale "$((scale * 100))%" -bordercolor "$background" -border 4 \
    "$(printf '%s/%03d.png' "$work" "$number")"
done
rm "$work/map.ppm"

# Rows as wide as eight faces; a picture that does not fit on the row starts
# the next one (a wider one has a row of its own). Then the rows one under the
# other.
row_width=$((8 * (32 * scale + 8)))
row=0
used=$row_width
for tile in "$work"/[0-9]*.png; do
  width=$(identify -format %w "$tile")
  if [ $((used + width)) -gt "$row_width" ]; then
    row=$((row + 1))
    used=0
    mkdir "$(printf '%s/row%03d' "$work" "$row")"
  fi
  used=$((used + width))
  mv "$tile" "$(printf '%s/row%03d' "$work" "$row")/"
done
for folder in "$work"/row*; do
  convert -background "$background" "$folder"/*.png -gravity north +append "$folder.png"
done
convert -background "$background" "$work"/row*.png -gravity northwest -append +repage "$output"
