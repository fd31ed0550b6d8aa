#!/usr/bin/env bash
# Renders each drawing's LDraw file in LeoCAD and the drawing itself with rsvg-convert, both in
# the same frame, and checks that every pixel away from edges has the same colour in both.
#
#   leocad_check.sh <picture tool> <Korvane> <drawing.svg>...
#   leocad_check.sh <picture tool> --given-ldr <drawing.svg>...   (uses drawing.ldr beside it)
#   leocad_check.sh <picture tool> --on-tile <tile.dat> <Korvane> <drawing.svg>...
#
# --on-tile makes each drawing (its frame the 40 x 40 top of a 2 x 2 tile, viewBox
# -20 -20 40 40) a part in LeoCAD's parts folder: on the top plane, frame colour 16 (the
# colour the model gives). A model references the tile without its top (tile.dat) and the
# part with type-1 lines, in red and then in blue, turned so the top faces the camera; each
# picture must show the drawing over that colour.
#
# Status 0 when every drawing matches. On a failure the pictures are kept and their folder is
# named; the magenta pixels of <name>.difference.png are the ones that differ. With
# KORVANE_CLIENT_KEEP=never in the environment nothing is kept (for failures that are expected).
# KORVANE_CLIENT_OPTIONS holds options for the converter (such as --bfc; with --on-tile
# instead of --frame-colour 16).
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '5,7s/^# *//p' "$0" >&2
  exit 2
fi
tool=$1
tile=
if [ "$2" = --on-tile ]; then
  tile=$3
  shift 2
fi
converter=$2
shift 2

for program in leocad Xvfb rsvg-convert; do
  if ! command -v "$program" >/dev/null; then
    echo "leocad_check: $program is not installed (make deps installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-client-XXXXXX")
server=
keep=
finish() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if [ -z "$keep" ]; then rm -rf "$work"; fi
}
trap finish EXIT

# shellcheck source=leocad_session.sh
. "$(dirname "$0")/leocad_session.sh"
start_leocad_session "$work" || exit 1

failures=0
checked=0
# Renders the model in LeoCAD in the frame of the triangles of frame.ldr and compares the
# picture with the drawing as rsvg-convert renders it in that frame.
#   check <name> <model.ldr> <frame.ldr> <drawing.svg>
check() {
  local name=$1 model=$2 frame=$3 drawing=$4
  checked=$((checked + 1))
  read -r -a camera < <("$tool" frame "$frame" "$drawing" "$work/$name.framed.svg")
  if ! leocad_in_session -i "$work/$name.leocad.png" "${camera[@]}" "$model" \
      >"$work/$name.leocad.log" 2>&1 || [ ! -s "$work/$name.leocad.png" ]; then
    echo "$name: LeoCAD did not render:" >&2
    cat "$work/$name.leocad.log" >&2
    failures=$((failures + 1))
    return
  fi
  rsvg-convert -o "$work/$name.drawing.png" "$work/$name.framed.svg"
  difference=("$work/$name.difference.png")
  [ "${KORVANE_CLIENT_KEEP:-}" = never ] && difference=()
  if result=$("$tool" compare "$work/$name.leocad.png" "$work/$name.drawing.png" \
      "${difference[@]}"); then
    echo "$name: $result"
  else
    echo "$name: FAILED: $result"
    failures=$((failures + 1))
  fi
}

# The colours of the tiles, and white, defined in the library's own colour file so that the
# pictures compare with known values.
tileColours=("4 #C91A09" "1 #0055BF")
if [ -n "$tile" ]; then
  cp "$tile" "$work/library/parts/tile.dat"
  {
    printf '0 The colours of the tiles\r\n'
    for colour in "${tileColours[@]}" "15 #FFFFFF"; do
      printf '0 !COLOUR Colour_%s CODE %s VALUE %s EDGE #333333\r\n' "${colour% *}" "${colour% *}" \
        "${colour#* }"
    done
  } >"$work/library/LDConfig.ldr"
fi

# The drawing with a rectangle of the colour under it, over its frame: the tile as it should be.
drawing_over() {
  python3 - "$1" "$2" "$3" <<'PYTHON'
import sys
drawing, colour, out = sys.argv[1:]
text = open(drawing).read()
start = text.index(">", text.index("<svg")) + 1
under = '<rect x="-20" y="-20" width="40" height="40" fill="%s"/>' % colour
open(out, "w").write(text[:start] + under + text[start:])
PYTHON
}

# A top turned toward the front camera: (x, y, z) becomes (x, -z, y), so the top plane's
# (x, 0, -y) lies at (x, y, 0), the drawing upright where the frame tool looks.
kTurnedUp="1 0 0 0 0 -1 0 1 0"

for drawing in "$@"; do
  name=$(basename "${drawing%.svg}")
  cp "$drawing" "$work/$name.svg"
  if [ -n "$tile" ]; then
    # shellcheck disable=SC2086 # the options are words
    "$converter" --part --plane xz --size 40 --centre \
      ${KORVANE_CLIENT_OPTIONS:---frame-colour 16} -o "$work/library/parts/$name.dat" "$work/$name.svg"
    "$converter" --size 40 --centre --frame-colour 16 -o "$work/$name.frame.ldr" "$work/$name.svg"
    for colour in "${tileColours[@]}"; do
      code=${colour% *}
      printf '0 %s on a tile\r\n1 %s 0 0 0 %s tile.dat\r\n1 %s 0 0 0 %s %s.dat\r\n' "$name" \
        "$code" "$kTurnedUp" "$code" "$kTurnedUp" "$name" >"$work/$name.on-$code.ldr"
      drawing_over "$work/$name.svg" "${colour#* }" "$work/$name.on-$code.svg"
      check "$name.on-$code" "$work/$name.on-$code.ldr" "$work/$name.frame.ldr" \
        "$work/$name.on-$code.svg"
    done
    continue
  fi
  if [ "$converter" = --given-ldr ]; then
    cp "${drawing%.svg}.ldr" "$work/$name.ldr"
  else
    # shellcheck disable=SC2086 # the options are words
    "$converter" ${KORVANE_CLIENT_OPTIONS:-} "$work/$name.svg"
  fi
  check "$name" "$work/$name.ldr" "$work/$name.ldr" "$work/$name.svg"
done

if [ "$failures" -gt 0 ]; then
  if [ "${KORVANE_CLIENT_KEEP:-}" = never ]; then
    echo "$failures of $checked drawings do not match"
  else
    keep=yes
    echo "$failures of $checked drawings do not match; the pictures are in $work"
  fi
  exit 1
fi
echo "all $checked drawings match"
