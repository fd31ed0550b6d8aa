#!/usr/bin/env bash
# Converts a drawing with --full-svg and checks that its mesh, rendered in the drawing's own
# frame, shows what rsvg-convert shows of the drawing itself on the pixels away from edges.
#
#   fidelity_check.sh <fidelity tool> <Korvane> <expectations.tsv> <drawing.svg> [<background>]
#
# expectations.tsv lists drawings that cannot reach the usual share, with their own minimum
# and why. With a background colour both pictures are drawn over it and the mesh is made with
# --background, so translucency over nothing is judged as it shows on that colour. On a failure the pictures are kept and their folder is named; the magenta pixels of
# difference.png are the ones that differ.
set -euo pipefail
# shellcheck source=expected_minimum.sh
source "$(dirname "$0")/expected_minimum.sh"

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
  sed -n '5s/^# *//p' "$0" >&2
  exit 2
fi
tool=$1
converter=$2
expectations=$3
drawing=$4
background=${5:-}
# Wide enough that a thousandth of the drawing, the default curve tolerance, is under a pixel.
picture_width=400

name=$(basename "$drawing")
folder=$(basename "$(dirname "$drawing")")
minimum=$(expected_minimum "$expectations" "$drawing")

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-fidelity-XXXXXX")
keep=
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT

if [ -n "$background" ]; then
  "$converter" --full-svg --background "$background" -o "$work/mesh.ldr" "$drawing"
  set -- -b "$background"
else
  "$converter" --full-svg -o "$work/mesh.ldr" "$drawing"
  set --
fi
"$tool" mesh "$work/mesh.ldr" "$drawing" "$work/mesh.svg"
rsvg-convert "$@" -w "$picture_width" -o "$work/drawing.png" "$drawing"
rsvg-convert "$@" -w "$picture_width" -o "$work/mesh.png" "$work/mesh.svg"
if "$tool" compare "$work/mesh.png" "$work/drawing.png" "$minimum" "$work/difference.png"; then
  exit 0
fi
keep=yes
echo "$folder/$name: the pictures are in $work"
exit 1
