#!/usr/bin/env bash
# Scores many drawings at once, as the fidelity check scores one, over a transparent page and
# over white, and prints one tab-separated line a drawing: its path, both shares (in percent),
# the seconds the conversion over white took and what the conversion said it drew approximately.
#
#   fidelity_survey.sh <fidelity tool> <Korvane> <jobs> <drawing.svg>...
#
# KORVANE_OPTIONS holds options for every conversion besides --full-svg (e.g. --colour-step 2,
# to tell the gradients' bands apart from other causes); smooth shading is judged by the colour
# step given there. For the real icon themes, e.g.
#   fidelity_survey.sh build/release/tests/fidelity/korvane_fidelity_tool build/release/Korvane 4 \
#     $(find /usr/share/icons/Tango/scalable -name '*.svg') >tango.tsv
set -euo pipefail

if [ $# -lt 4 ]; then
  sed -n '6s/^# *//p' "$0" >&2
  exit 2
fi
tool=$1
converter=$2
jobs=$3
shift 3
picture_width=400

# The colour step among the conversion's options, for the compare step: bands are judged by
# the step they were made with.
colour_step() {
  local step=
  while [ $# -gt 0 ]; do
    case "$1" in
      --colour-step=*) step=${1#*=} ;;
      --colour-step) step=${2:-} && shift ;;
    esac
    shift
  done
  [ -z "$step" ] || echo --colour-step "$step"
}

# One drawing over one background ("" for none): its share, or "failed" when a step failed.
# The converter reads the drawing as given; the frame of the mesh's picture and the renderer
# come from the shown copy (the drawing itself, or its unpacked text when it is gzipped).
score() {
  local drawing=$1 shown=$2 background=$3 work=$4
  local options=() render=() judged=()
  read -r -a options <<<"${KORVANE_OPTIONS:-}"
  read -r -a judged <<<"$(colour_step "${options[@]}")"
  if [ -n "$background" ]; then
    options+=(--background "$background")
    render=(-b "$background")
  fi
  "$converter" --full-svg "${options[@]}" -o "$work/mesh.ldr" "$drawing" 2>"$work/said" ||
    { echo failed; return; }
  "$tool" mesh "$work/mesh.ldr" "$shown" "$work/mesh.svg" >/dev/null 2>&1 &&
    rsvg-convert "${render[@]}" -w "$picture_width" -o "$work/drawing.png" "$shown" 2>/dev/null &&
    rsvg-convert "${render[@]}" -w "$picture_width" -o "$work/mesh.png" "$work/mesh.svg" \
      2>/dev/null || { echo failed; return; }
  "$tool" compare "${judged[@]}" "$work/mesh.png" "$work/drawing.png" 0 | sed -n 's/^\([0-9.]*\) %.*/\1/p'
}

survey_one() {
  local drawing=$1 work
  work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-survey-XXXXXX")
  local transparent white start end approximately shown=$drawing
  # A gzipped drawing (.svgz): the mesh's frame is read from the root tag's text.
  if [ "$(head -c 2 "$drawing" | od -An -tx1 | tr -d ' ')" = 1f8b ]; then
    shown=$work/drawing.svg
    gzip -dc <"$drawing" >"$shown" 2>/dev/null || true
  fi
  transparent=$(score "$drawing" "$shown" "" "$work")
  start=$(date +%s.%N)
  white=$(score "$drawing" "$shown" white "$work")
  end=$(date +%s.%N)
  approximately=$(grep -h 'drawn approximately\|skipped' "$work/said" | sed 's/^[^:]*: [^:]*: //' |
    tr '\n' ' ' || true)
  printf '%s\t%s\t%s\t%.2f\t%s\n' "$drawing" "$transparent" "$white" \
    "$(awk "BEGIN { print $end - $start }")" "$approximately"
  rm -rf "$work"
}

export -f colour_step score survey_one
export tool converter picture_width KORVANE_OPTIONS
printf '%s\0' "$@" | xargs -0 -n 1 -P "$jobs" bash -c 'survey_one "$1"' _
