#!/usr/bin/env bash
# examples/cluster/sweep.sbatch and join.sh without Slurm: the tasks of an array job run here one
# after the other with the variables Slurm gives them, then join.sh; the joined CSV must be the
# whole sweep's bytes. make test-slurm runs the same under real Slurm daemons.
# Usage: test_slurm_scripts.sh TRAFO-CALC SCRATCH-FOLDER
set -uo pipefail
calc=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples/cluster
# 35 points, some refused: shards of 2 and 3 points, some with refused points.
args=("$here/data/design.inp" --sweep "Pg=0,100,1000,2000,5000" --sweep F=50:20000:7:log)

rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL [$name]: $*"
  failures=$((failures + 1))
}
# task K [N [MIN [MAX]]]: one array task of sweep.sbatch on the parts in $scratch/parts.
task() {
  local n=${2:-12}
  env SLURM_ARRAY_TASK_ID="$1" SLURM_ARRAY_TASK_COUNT="$n" SLURM_ARRAY_TASK_MIN="${3:-1}" \
    SLURM_ARRAY_TASK_MAX="${4:-$n}" SLURM_JOB_ID=$((100 + $1)) TRAFO_CALC="$calc" \
    bash "$examples/sweep.sbatch" "$scratch/parts" "${args[@]}"
}

"$calc" --format csv "${args[@]}" > "$scratch/whole.csv" 2> /dev/null
[ $? -eq 1 ] || { echo "FAIL: the whole sweep should have refused points"; exit 1; }

name="12 tasks, last first"
refused=0
for k in $(seq 12 -1 1); do
  task "$k" 2> /dev/null
  status=$?
  "$calc" --format csv --shard "$k/12" "${args[@]}" > /dev/null 2>&1
  [ "$status" -eq $? ] || fail "task $k exits $status, its shard alone otherwise"
  [ "$status" -eq 1 ] && refused=$((refused + 1))
done
if [ "$refused" -eq 0 ] || [ "$refused" -eq 12 ]; then
  fail "$refused of 12 tasks with refused points"
fi
bash "$examples/join.sh" "$scratch/parts" "$scratch/grid.csv" || fail "join.sh exits $?"
cmp "$scratch/whole.csv" "$scratch/grid.csv" || fail "joined output differs from the whole sweep's"
bash "$examples/join.sh" "$scratch/parts" | cmp "$scratch/whole.csv" - ||
  fail "joined on standard output differs from the whole sweep's"
[ -z "$(find "$scratch/parts" -name '.*')" ] || fail "temporary files left in the parts folder"

name="a missing part"
mv "$scratch/parts/5-of-12.csv" "$scratch/five"
mv "$scratch/parts/11-of-12.csv" "$scratch/eleven"
rm -f "$scratch/grid.csv"
message=$(bash "$examples/join.sh" "$scratch/parts" "$scratch/grid.csv" 2>&1)
[ $? -eq 1 ] || fail "join.sh does not exit 1"
[[ $message == *"5-of-12.csv 11-of-12.csv"* ]] || fail "message: $message"
[ -z "$(find "$scratch" -maxdepth 1 -name 'grid*')" ] || fail "output written"
mv "$scratch/five" "$scratch/parts/5-of-12.csv"
mv "$scratch/eleven" "$scratch/parts/11-of-12.csv"

name="parts of two shard counts"
cp "$scratch/parts/1-of-12.csv" "$scratch/parts/1-of-3.csv"
message=$(bash "$examples/join.sh" "$scratch/parts" 2>&1 > /dev/null)
[ $? -eq 1 ] || fail "join.sh does not exit 1"
[[ $message == *"of 12 3"* ]] || fail "message: $message"
rm "$scratch/parts/1-of-3.csv"

name="no parts"
mkdir "$scratch/empty"
bash "$examples/join.sh" "$scratch/empty" > /dev/null 2>&1
[ $? -eq 1 ] || fail "join.sh does not exit 1"

# Arrays sweep.sbatch refuses before computing, as K N MIN MAX: --array=0-11, --array=2-12:2 and
# --array=0,2-12 (12 tasks up to 12, but no task 1).
name="array not 1-N"
for a in "0 12 0 11" "2 6 2 12" "2 12 0 12"; do
  read -r k n lo hi <<< "$a"
  rm -rf "$scratch/parts"
  task "$k" "$n" "$lo" "$hi" 2> /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "array $lo-$hi of $n: exit status $status"
  [ ! -e "$scratch/parts" ] || fail "array $lo-$hi of $n: parts written"
done
name="not an array job"
TRAFO_CALC=$calc bash "$examples/sweep.sbatch" "$scratch/parts" "${args[@]}" 2> /dev/null
[ $? -eq 2 ] || fail "exit status not 2"

name="wrong usage keeps no part"
rm -rf "$scratch/parts"
args=(--sweep F=1:2)
task 3 2> /dev/null
[ $? -eq 2 ] || fail "exit status not 2"
[ -z "$(ls -A "$scratch/parts")" ] || fail "parts folder holds: $(ls -A "$scratch/parts")"

[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
