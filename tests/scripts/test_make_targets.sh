#!/usr/bin/env bash
# `make run` and `make calc` build only their own program, not every target of the tree (tests
# and benchmarks included): what make would do, as `make -n` shows it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
status=0
for target in run:trafo calc:trafo-calc; do
  goal=${target%%:*} program=${target#*:}
  builds=$(make -n -s -C "$root" "$goal" JOBS=1 | grep -E '^cmake --build ' || true)
  if [ "$builds" != "cmake --build build/release -j 1 --target $program" ]; then
    echo "make $goal builds more than $program:" >&2
    echo "$builds" >&2
    status=1
  fi
done
exit "$status"
