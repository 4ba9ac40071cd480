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
# task K [N]: one array task of sweep.sbatch on the parts in $scratch/parts.
task() {
  env SLURM_ARRAY_TASK_ID="$1" SLURM_JOB_ID=$((100 + $1)) TRAFO_CALC="$calc" \
    bash "$examples/sweep.sbatch" "${2:-12}" "$scratch/parts" "${args[@]}"
}

"$calc" --format csv "${args[@]}" > "$scratch/whole.csv" 2> /dev/null
[ $? -eq 4 ] || { echo "FAIL: the whole sweep should have refused points"; exit 1; }

# A task whose part holds refused points is done (0): trafo-calc's 4 is success here.
name="12 tasks, last first"
refused=0
for k in $(seq 12 -1 1); do
  task "$k" 2> /dev/null
  status=$?
  "$calc" --format csv --shard "$k/12" "${args[@]}" > /dev/null 2>&1
  shard=$?
  [ "$shard" -eq 4 ] && refused=$((refused + 1))
  [ "$status" -eq 0 ] || fail "task $k exits $status, its shard $shard"
done
if [ "$refused" -eq 0 ] || [ "$refused" -eq 12 ]; then
  fail "$refused of 12 tasks with refused points"
fi
bash "$examples/join.sh" "$scratch/parts" "$scratch/grid.csv" || fail "join.sh exits $?"
cmp "$scratch/whole.csv" "$scratch/grid.csv" || fail "joined output differs from the whole sweep's"
bash "$examples/join.sh" "$scratch/parts" | cmp "$scratch/whole.csv" - ||
  fail "joined on standard output differs from the whole sweep's"
[ -z "$(find "$scratch/parts" -name '.*')" ] || fail "temporary files left in the parts folder"

name="missing parts, and the line that runs their tasks again"
rm "$scratch/parts/5-of-12.csv" "$scratch/parts/11-of-12.csv"
rm -f "$scratch/grid.csv"
message=$(bash "$examples/join.sh" "$scratch/parts" "$scratch/grid.csv" 2>&1)
[ $? -eq 1 ] || fail "join.sh does not exit 1"
[[ $message == *"5-of-12.csv 11-of-12.csv"* ]] || fail "message: $message"
[ -z "$(find "$scratch" -maxdepth 1 -name 'grid*')" ] || fail "output written"
rerun=$(grep -o 'sbatch --array=.*' <<< "$message")
# The line printed, run as sbatch would run it: each of its tasks alone.
sbatch() {
  local array=${1#--array=} k
  shift
  [ "$1" = sweep.sbatch ] || return 99
  shift
  for k in ${array//,/ }; do
    SLURM_ARRAY_TASK_ID=$k TRAFO_CALC=$calc bash "$examples/sweep.sbatch" "$@" || return
  done
}
[[ $rerun == "sbatch --array=5,11 sweep.sbatch 12 "* ]] || fail "rerun line: $rerun"
eval "$rerun" 2> /dev/null || fail "the rerun line failed: $rerun"
unset -f sbatch
bash "$examples/join.sh" "$scratch/parts" | cmp "$scratch/whole.csv" - ||
  fail "joined after the rerun differs from the whole sweep's"

name="a part of another sweep"
saved=("${args[@]}")
args=(--sweep "Pg=1,2,3,4,5,6,7,8,9,10,11,12")
task 7 2> /dev/null || fail "task of the other sweep exits $?"
args=("${saved[@]}")
message=$(bash "$examples/join.sh" "$scratch/parts" 2>&1 > /dev/null)
[ $? -eq 1 ] || fail "join.sh does not exit 1"
[[ $message == *"another sweep"*": 7-of-12.csv" ]] || fail "message: $message"
task 7 2> /dev/null

name="parts of two shard counts"
cp "$scratch/parts/1-of-12.csv" "$scratch/parts/1-of-3.csv"
message=$(bash "$examples/join.sh" "$scratch/parts" 2>&1 > /dev/null)
[ $? -eq 1 ] || fail "join.sh does not exit 1"
[[ $message == *"of 12 3"* ]] || fail "message: $message"
rm "$scratch/parts/1-of-3.csv"

name="a cancelled task leaves no temporary file"
printf '%s\n' '#!/bin/sh' "[ \"\$1\" = --version ] && exec \"$calc\" --version" 'echo header' \
  "echo started > \"$scratch/slow.started\"" 'exec sleep 60' > "$scratch/slow"
chmod +x "$scratch/slow"
env SLURM_ARRAY_TASK_ID=3 SLURM_JOB_ID=777 TRAFO_CALC="$scratch/slow" \
  bash "$examples/sweep.sbatch" 12 "$scratch/parts" "${args[@]}" &
pid=$!
for _ in $(seq 100); do [ -e "$scratch/slow.started" ] && break; sleep 0.1; done
[ -e "$scratch/parts/.3-of-12.csv.777" ] || fail "no temporary file while the task runs"
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 143 ] || fail "exit status $status"
[ -z "$(find "$scratch/parts" -name '.*')" ] || fail "left: $(find "$scratch/parts" -name '.*')"
# One left by a task killed outright is ignored by join.sh, and named.
echo "half a row" > "$scratch/parts/.3-of-12.csv.999"
message=$(bash "$examples/join.sh" "$scratch/parts" 2>&1 > "$scratch/grid.csv")
[ $? -eq 0 ] || fail "join.sh exits $?"
[[ $message == *".3-of-12.csv.999"* ]] || fail "message: $message"
cmp -s "$scratch/whole.csv" "$scratch/grid.csv" || fail "joined output differs"
rm "$scratch/parts/.3-of-12.csv.999"

name="the workers are the task's CPUs"
printf '%s\n' '#!/bin/sh' "echo \"\$*\" >> \"$scratch/spy.args\"" "exec \"$calc\" \"\$@\"" \
  > "$scratch/spy"
chmod +x "$scratch/spy"
for cpus in "" 3; do
  rm -f "$scratch/spy.args"
  env SLURM_ARRAY_TASK_ID=1 ${cpus:+SLURM_CPUS_PER_TASK=$cpus} TRAFO_CALC="$scratch/spy" \
    bash "$examples/sweep.sbatch" 12 "$scratch/spy-parts" "${args[@]}" 2> /dev/null
  grep -q -- "^--jobs ${cpus:-1} " "$scratch/spy.args" ||
    fail "CPUs '${cpus}': $(tail -n 1 "$scratch/spy.args")"
done

name="no parts"
mkdir "$scratch/empty"
bash "$examples/join.sh" "$scratch/empty" > /dev/null 2>&1
[ $? -eq 1 ] || fail "join.sh does not exit 1"

# What sweep.sbatch refuses before computing, as K N: a task outside 1..N, a count that is not
# one.
name="a task outside 1-N"
for a in "0 12" "13 12" "1 0" "1 x"; do
  read -r k n <<< "$a"
  rm -rf "$scratch/parts"
  task "$k" "$n" 2> /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "task $k of $n: exit status $status"
  [ ! -e "$scratch/parts" ] || fail "task $k of $n: parts written"
done
name="not an array job"
TRAFO_CALC=$calc bash "$examples/sweep.sbatch" 12 "$scratch/parts" "${args[@]}" 2> /dev/null
[ $? -eq 2 ] || fail "exit status not 2"

name="wrong usage keeps no part"
rm -rf "$scratch/parts"
args=(--sweep F=1:2)
task 3 2> /dev/null
[ $? -eq 2 ] || fail "exit status not 2"
[ -z "$(ls -A "$scratch/parts")" ] || fail "parts folder holds: $(ls -A "$scratch/parts")"

[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
