#!/usr/bin/env bash
# Builds the benchmarks and trafo-calc of an earlier commit (the release the speed figures are
# measured against) into a folder of its own, once: its sources from git archive, a Release
# build without tests or the Python module.
#   scripts/build_reference.sh COMMIT FOLDER [JOBS]
set -euo pipefail
commit=$1 dir=$2 jobs=${3:-4}
if [[ -x $dir/build/bench/bench_run && $(cat "$dir/commit" 2>/dev/null) == "$commit" ]]; then
  exit 0
fi
rm -rf "$dir"
mkdir -p "$dir/src"
git archive "$commit" | tar -x -C "$dir/src"
cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAFO_TESTS=OFF \
  -DTRAFO_PYTHON=OFF >/dev/null
cmake --build "$dir/build" -j "$jobs" --target bench_run bench_tools_sweep trafo-calc
echo "$commit" >"$dir/commit"
