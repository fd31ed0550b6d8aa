#!/usr/bin/env bash
# The README's picture of a pattern part on tiles: the drawing made a part as the README's
# three commands make it, in LeoCAD's parts folder, on a red and a white tile, rendered by
# LeoCAD under Xvfb.
#
#   tile_picture.sh <Korvane> <tile.dat> <LDConfig.ldr> <drawing.svg> <picture.png>
set -euo pipefail

if [ $# -ne 5 ]; then
  sed -n '6s/^# *//p' "$0" >&2
  exit 2
fi
converter=$1
tile=$2
colours=$3
drawing=$4
picture=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-tile-XXXXXX")
server=
finish() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

# shellcheck source=leocad_session.sh
. "$(dirname "$0")/leocad_session.sh"
start_leocad_session "$work" || exit 1
cp "$tile" "$work/library/parts/tile.dat"
cp "$colours" "$work/library/LDConfig.ldr"

name=$(basename "${drawing%.svg}")
cp "$drawing" "$work/$name.svg"
"$converter" --part --plane xz --size 40 --centre --frame-colour 16 --quads --colours "$colours" \
  --title "Tile 2 x 2 with a pattern" "$work/$name.svg"
cp "$work/$name.dat" "$work/library/parts/"
{
  printf '0 The pattern on a red tile and on a white one\r\n'
  for tile in "4 -25" "15 25"; do
    printf '1 %s %s 0 0 1 0 0 0 1 0 0 0 1 tile.dat\r\n' "${tile% *}" "${tile#* }"
    printf '1 %s %s 0 0 1 0 0 0 1 0 0 0 1 %s.dat\r\n' "${tile% *}" "${tile#* }" "$name"
  done
} >"$work/model.ldr"
leocad_in_session -i "$work/picture.png" -w 640 -h 360 --camera-position-ldraw 30 -80 -105 0 4 0 0 -1 0 --fov 30 \
  --shading full --aa-samples 8 "$work/model.ldr" >"$work/leocad.log" 2>&1 || {
  cat "$work/leocad.log" >&2
  exit 1
}
cp "$work/picture.png" "$picture"
echo "$picture"
