#!/usr/bin/env bash
# Renders each drawing's LDraw file in LeoCAD and the drawing itself with rsvg-convert, both in
# the same frame, and checks that every pixel away from edges has the same colour in both.
#
#   leocad_check.sh <picture tool> <Korvane> <drawing.svg>...
#   leocad_check.sh <picture tool> --given-ldr <drawing.svg>...   (uses drawing.ldr beside it)
#
# Status 0 when every drawing matches. On a failure the pictures are kept and their folder is
# named; the magenta pixels of <name>.difference.png are the ones that differ. With
# KORVANE_CLIENT_KEEP=never in the environment nothing is kept (for failures that are expected).
# KORVANE_CLIENT_OPTIONS holds options for the converter (such as --bfc).
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '5,6s/^# *//p' "$0" >&2
  exit 2
fi
tool=$1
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

# LeoCAD gets a home of its own so no settings of the user's (or of an earlier run) apply, and a
# parts library with one file in parts/ so it does not warn about a missing library.
mkdir -p "$work/home" "$work/runtime" "$work/library/parts"
chmod 700 "$work/runtime"
printf '0 Placeholder, so the folder counts as a parts library\r\n' >"$work/library/parts/placeholder.dat"

# The X server picks a free display itself and writes its number once it accepts clients, so
# runs beside each other (other checkouts, other builds) never race for a display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "leocad_check: the X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

failures=0
for drawing in "$@"; do
  name=$(basename "${drawing%.svg}")
  cp "$drawing" "$work/$name.svg"
  if [ "$converter" = --given-ldr ]; then
    cp "${drawing%.svg}.ldr" "$work/$name.ldr"
  else
    # shellcheck disable=SC2086 # the options are words
    "$converter" ${KORVANE_CLIENT_OPTIONS:-} "$work/$name.svg"
  fi
  read -r -a camera < <("$tool" frame "$work/$name.ldr" "$work/$name.svg" "$work/$name.framed.svg")
  if ! DISPLAY=":$(cat "$work/display")" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
      leocad -l "$work/library" -i "$work/$name.leocad.png" "${camera[@]}" "$work/$name.ldr" \
      >"$work/$name.leocad.log" 2>&1 || [ ! -s "$work/$name.leocad.png" ]; then
    echo "$name: LeoCAD did not render:" >&2
    cat "$work/$name.leocad.log" >&2
    failures=$((failures + 1))
    continue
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
done

if [ "$failures" -gt 0 ]; then
  if [ "${KORVANE_CLIENT_KEEP:-}" = never ]; then
    echo "$failures of $# drawings do not match"
  else
    keep=yes
    echo "$failures of $# drawings do not match; the pictures are in $work"
  fi
  exit 1
fi
echo "all $# drawings match"
