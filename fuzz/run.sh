#!/bin/sh
# Runs every fuzz target at once for the given number of seconds and fails if any of them
# found a fault. Usage: fuzz/run.sh <fuzz build directory> <seconds per target>
# New inputs go to a work corpus in the build directory, so the checked-in seeds stay small.
# A fault leaves its input in <build>/artifacts/; it belongs in fuzz/regressions/<target>/,
# which the seeds' directory is read with and the unit tests replay.
set -u
build=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/artifacts" "$build/logs"

dictionary_of() {
  case $1 in conversion) echo svg.dict ;; style) echo css.dict ;; *) echo path.dict ;; esac
}
# Small inputs keep each execution fast: the XML reader's time grows with the square of the
# nesting depth, and the hidden-area removal with the square of the number of shapes.
max_len_of() {
  case $1 in conversion) echo 8192 ;; *) echo 4096 ;; esac
}

pids=""
for target in conversion path_data number_scanner style; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  seeds="$source_dir/corpus/$target"
  regressions="$source_dir/regressions/$target"
  [ -d "$regressions" ] || regressions=""
  "$build/fuzz/${target}_fuzzer" "$work" "$seeds" $regressions \
    -dict="$source_dir/$(dictionary_of $target)" -max_len="$(max_len_of $target)" \
    -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" >"$build/logs/$target.log" 2>&1 &
  pids="$pids $!:$target"
done

failed=0
for entry in $pids; do
  pid=${entry%%:*}
  target=${entry#*:}
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" |
           grep -o '[0-9]*$')
    echo "fuzz $target: ${runs:-?} executions in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz $target: FAULT FOUND, see $build/logs/$target.log; the input is in $build/artifacts/"
    grep -E 'ERROR|invariant broken|SUMMARY' "$build/logs/$target.log" | head -5
  fi
done
exit $failed
