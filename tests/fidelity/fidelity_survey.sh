#!/usr/bin/env bash
# Scores many drawings at once, as the fidelity check scores one, over a transparent page and
# over white, and prints one tab-separated line a drawing: its path, both shares (in percent),
# the seconds the conversion over white took and what the conversion said it drew approximately.
#
#   fidelity_survey.sh <fidelity tool> <Korvane> <jobs> <drawing.svg>...
#
# KORVANE_OPTIONS holds options for every conversion besides --full-svg (e.g. --colour-step 2,
# to tell the gradients' bands apart from other causes). For the real icon themes, e.g.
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

# One drawing over one background ("" for none): its share, or "failed" when a step failed.
score() {
  local drawing=$1 background=$2 work=$3
  local options=() render=()
  read -r -a options <<<"${KORVANE_OPTIONS:-}"
  if [ -n "$background" ]; then
    options+=(--background "$background")
    render=(-b "$background")
  fi
  "$converter" --full-svg "${options[@]}" -o "$work/mesh.ldr" "$drawing" 2>"$work/said" ||
    { echo failed; return; }
  "$tool" mesh "$work/mesh.ldr" "$drawing" "$work/mesh.svg" >/dev/null 2>&1 &&
    rsvg-convert "${render[@]}" -w "$picture_width" -o "$work/drawing.png" "$drawing" 2>/dev/null &&
    rsvg-convert "${render[@]}" -w "$picture_width" -o "$work/mesh.png" "$work/mesh.svg" \
      2>/dev/null || { echo failed; return; }
  "$tool" compare "$work/mesh.png" "$work/drawing.png" 0 | sed -n 's/^\([0-9.]*\) %.*/\1/p'
}

survey_one() {
  local drawing=$1 work
  work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-survey-XXXXXX")
  local transparent white start end approximately
  transparent=$(score "$drawing" "" "$work")
  start=$(date +%s.%N)
  white=$(score "$drawing" white "$work")
  end=$(date +%s.%N)
  approximately=$(grep -h 'drawn approximately\|skipped' "$work/said" | sed 's/^[^:]*: [^:]*: //' |
    tr '\n' ' ' || true)
  printf '%s\t%s\t%s\t%.2f\t%s\n' "$drawing" "$transparent" "$white" \
    "$(awk "BEGIN { print $end - $start }")" "$approximately"
  rm -rf "$work"
}

export -f score survey_one
export tool converter picture_width KORVANE_OPTIONS
printf '%s\0' "$@" | xargs -0 -n 1 -P "$jobs" bash -c 'survey_one "$1"' _
