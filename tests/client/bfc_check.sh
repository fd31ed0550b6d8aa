#!/usr/bin/env bash
# Renders each drawing's mesh in three.js (its LDrawLoader honours back-face culling) in a
# headless Chromium, as converted without options and as a part (--part: the parts library's
# header and certified winding), from the front and the back. The part must show from the
# front exactly what the plain mesh shows, and from the back nothing at all, while the plain
# one shows from the back too.
#
#   bfc_check.sh <three.js folder> [--header-only] [--top] <Korvane> <drawing.svg>...
#
# --header-only certifies by the header alone, triangles turning as they come: a broken
# certification that the check must fail. --top lays both on a top face (--plane xz), to be
# seen from above and not from below. KORVANE_CLIENT_OPTIONS holds more options for both
# conversions (such as --quads).
#
# The loader of Debian's three.js (r111) builds a mesh only below a 0 !LDRAW_ORG line, which
# a part has; the plain mesh gets one here, so that only its winding differs from the part's.
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '8s/^# *//p' "$0" >&2
  exit 2
fi
three=$(cd "$1" && pwd)
shift
headerOnly=
if [ "$1" = --header-only ]; then
  headerOnly=yes
  shift
fi
view=front
plane=()
if [ "$1" = --top ]; then
  view=top
  plane=(--plane xz)
  shift
fi
converter=$1
shift
page=$(dirname "$0")/bfc_page.html

if ! command -v chromium >/dev/null; then
  echo "bfc_check: chromium is not installed (make deps installs it)" >&2
  exit 1
fi
if [ ! -f "$three/examples/jsm/loaders/LDrawLoader.js" ]; then
  echo "bfc_check: three.js is not in $three (make deps installs it)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-bfc-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
for drawing in "$@"; do
  name=$(basename "${drawing%.svg}")
  cp "$drawing" "$work/$name.svg"
  # shellcheck disable=SC2086 # the options are words
  "$converter" "${plane[@]}" ${KORVANE_CLIENT_OPTIONS:-} -o "$work/$name.mesh.ldr" "$work/$name.svg"
  { printf '0 !LDRAW_ORG Unofficial_Part\r\n'; cat "$work/$name.mesh.ldr"; } >"$work/$name.plain.ldr"
  if [ -n "$headerOnly" ]; then
    { printf '0 !LDRAW_ORG Unofficial_Part\r\n0 BFC CERTIFY CCW\r\n'; cat "$work/$name.mesh.ldr"; } \
      >"$work/$name.certified.ldr"
  else
    # shellcheck disable=SC2086 # the options are words
    "$converter" --part "${plane[@]}" ${KORVANE_CLIENT_OPTIONS:-} -o "$work/$name.certified.ldr" \
      "$work/$name.svg"
  fi
  python3 - "$page" "$three" "$view" "$work/$name.plain.ldr" "$work/$name.certified.ldr" \
      "$work/$name.html" <<'PYTHON'
import sys
page, three, view, plain, certified, out = sys.argv[1:]
text = open(page).read().replace("@THREE@", three).replace("@VIEW@", view)
text = text.replace("@PLAIN@", open(plain).read()).replace("@CERTIFIED@", open(certified).read())
open(out, "w").write(text)
PYTHON
  # A private profile, so no user setting and no earlier run plays a part. A page takes some
  # seconds here and may take a minute on a loaded two-core machine; the bound on the clock is
  # for a browser that hangs.
  result=$(HOME="$work/home" timeout 600 chromium --headless --no-sandbox \
      --user-data-dir="$work/profile" --allow-file-access-from-files \
      --use-angle=swiftshader --enable-unsafe-swiftshader --virtual-time-budget=30000 \
      --dump-dom "file://$work/$name.html" 2>"$work/$name.chromium.log" |
    sed -n 's/.*<pre id="result">\([^<]*\)<.*/\1/p')
  declare -A seen=()
  for pair in $result; do
    [[ $pair == *=* ]] && seen[${pair%%=*}]=${pair#*=}
  done
  if [[ $result != RESULT* ]]; then
    echo "$name: FAILED: the page said '${result:-nothing}'"
    failures=$((failures + 1))
  elif [ "${seen[front-differs]}" -ne 0 ] || [ "${seen[certified-back]}" -ne 0 ] ||
       [ "${seen[certified-front]}" -eq 0 ] || [ "${seen[plain-back]}" -eq 0 ]; then
    echo "$name: FAILED: $result"
    failures=$((failures + 1))
  else
    echo "$name: ${result#RESULT }"
  fi
  unset seen
done

if [ "$failures" -gt 0 ]; then
  echo "$failures of $# drawings are not culled as certified"
  exit 1
fi
echo "all $# certified meshes show from the front only"
