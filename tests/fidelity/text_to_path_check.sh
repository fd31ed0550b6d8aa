#!/usr/bin/env bash
# Converts a drawing with text and Inkscape's text-to-path copy of it (<name>.text-to-path.svgz
# beside it, made with the fonts the project installs) with --full-svg and checks that the two
# meshes show the same glyphs: only the text differs between the files, so a missing,
# misplaced or wrongly shaped word shows as inked pixels that disagree.
#
#   text_to_path_check.sh <fidelity tool> <Korvane> <expectations.tsv> <drawing.svg>
#
# The meshes are drawn over their joint bounding box, 8 pixels to the unit (at most 2,400
# pixels wide), so glyph stems are several pixels wide. expectations.tsv may hold a minimum of
# its own for the drawing. On a failure the pictures are kept and their folder is named.
set -euo pipefail
# shellcheck source=expected_minimum.sh
source "$(dirname "$0")/expected_minimum.sh"

if [ $# -ne 4 ]; then
  sed -n '7s/^# *//p' "$0" >&2
  exit 2
fi
tool=$1
converter=$2
expectations=$3
drawing=$4

name=$(basename "$drawing")
folder=$(basename "$(dirname "$drawing")")
copy="${drawing%.svg}.text-to-path.svgz"
minimum=$(expected_minimum "$expectations" "$drawing")

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-text-to-path-XXXXXX")
keep=
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT

"$converter" --full-svg -o "$work/text.ldr" "$drawing"
"$converter" --full-svg -o "$work/paths.ldr" "$copy"
frame=$(awk '$1 == 3 {
    for (i = 3; i <= 11; i += 3) {
      x = $i; y = $(i + 1)
      if (!seen) { left = right = x; top = bottom = y; seen = 1 }
      if (x < left) left = x; if (x > right) right = x
      if (y < top) top = y; if (y > bottom) bottom = y
    }
  }
  END {
    width = right - left + 4; height = bottom - top + 4; scale = 8
    if (2400 / width < scale) scale = 2400 / width
    printf "%.6f %.6f %.6f %.6f %d %d", left - 2, top - 2, width, height, width * scale, height * scale
  }' "$work/text.ldr" "$work/paths.ldr")
read -r left top width height pixels_wide pixels_high <<<"$frame"
for mesh in text paths; do
  "$tool" mesh "$work/$mesh.ldr" "$drawing" "$work/$mesh.framed.svg"
  # The joint bounding box replaces the drawing's own frame.
  sed -E "1s|<svg [^>]*>|<svg xmlns=\"http://www.w3.org/2000/svg\" shape-rendering=\"crispEdges\" viewBox=\"$left $top $width $height\" width=\"$pixels_wide\" height=\"$pixels_high\">|" \
    "$work/$mesh.framed.svg" >"$work/$mesh.svg"
  rsvg-convert -o "$work/$mesh.png" "$work/$mesh.svg"
done
if "$tool" ink "$work/text.png" "$work/paths.png" "$minimum" "$work/difference.png"; then
  exit 0
fi
keep=yes
echo "$folder/$name: the pictures are in $work"
exit 1
