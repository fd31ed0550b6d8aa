# Sourced by the fidelity checks: the share a drawing must reach, the usual 0.99 unless
# expectations.tsv lists the drawing (as <folder>/<file>, tab, its minimum, tab, the reason).
#
#   minimum=$(expected_minimum <expectations.tsv> <drawing.svg>)
expected_minimum() {
  local expectations=$1 drawing=$2 minimum=0.99 listed listed_minimum reason
  local entry
  entry="$(basename "$(dirname "$drawing")")/$(basename "$drawing")"
  while IFS=$'\t' read -r listed listed_minimum reason; do
    case "$listed" in '#'* | '') continue ;; esac
    if [ "$listed" = "$entry" ]; then minimum=$listed_minimum; fi
  done <"$expectations"
  echo "$minimum"
}
