#!/usr/bin/env bash
# Runs every fuzz target of a build folder (default build/fuzz) side by side for FUZZ_SECONDS
# seconds (default 30) on its seed corpus and dictionary. New inputs go to <build>/corpus/<target>,
# crashing inputs to <build>/crashes/. Fails when any target crashes, times out or runs out of
# memory; the end of that target's log is shown.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-30}
targets=(datafile read_number pstr calculation help_file sweep_axis)

declare -A pid
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/crashes"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="fuzz/$t.dict" -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 \
    "$build/corpus/$t" "fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1 &
  pid[$t]=$!
done
echo "Fuzzing ${targets[*]} for ${seconds} s each"

failed=()
for t in "${targets[@]}"; do
  if wait "${pid[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$t.log")
    echo "fuzz_$t: no failure in ${runs:-?} runs"
  else
    echo "fuzz_$t: FAILED, see $build/fuzz_$t.log and the input in $build/crashes/"
    tail -n 40 "$build/fuzz_$t.log"
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ]
