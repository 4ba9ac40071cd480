#!/usr/bin/env bash
#SBATCH --job-name=trafo-sweep
#SBATCH --array=1-12
#SBATCH --output=%x-%A_%a.out
# One trafo-calc sweep as a Slurm array job, one shard per task: task K of N computes the K-th of
# N slices of the grid into PARTS/K-of-N.csv. join.sh, as a job that waits for this one, puts the
# parts one after the other into the whole sweep's CSV, the same bytes as the sweep in one piece.
#
#   id=$(sbatch --parsable --array=1-12 sweep.sbatch PARTS TRAFO-CALC-ARGUMENTS...)
#   sbatch --dependency=afterany:$id join.sh PARTS grid.csv
#
# e.g. sweep.sbatch parts --sweep F=50:100000:300:log --sweep Pg=100:10000:100:log design.inp
#
# The array must be 1-N (the default here: 1-12); PARTS is made if missing and should hold no
# parts of another sweep. TRAFO_CALC: the trafo-calc to run (default: trafo-calc on the PATH);
# sbatch passes the environment of the submission on to the tasks. trafo-calc runs on every core
# the task may use: ask for them with --cpus-per-task (or add --jobs N to its arguments).
#
# A task's exit status is trafo-calc's: 1 when a point of its slice was refused (its part is kept,
# the refused rows have a word in their status column, such as refused or induction, and say why in
# the last, message), 2 wrong usage, 3 induction range not allowed
# (no part then).
set -uo pipefail

name=sweep.sbatch  # under Slurm $0 is a copy of the script with another name
if [ $# -lt 1 ]; then
  echo "usage: sbatch --array=1-N $name PARTS TRAFO-CALC-ARGUMENTS..." >&2
  exit 2
fi
parts=$1
shift
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "$name: not a task of an array job; submit it with sbatch --array=1-N" >&2
  exit 2
fi
k=$SLURM_ARRAY_TASK_ID
n=${SLURM_ARRAY_TASK_COUNT:-}
if [ "${SLURM_ARRAY_TASK_MIN:-}" != 1 ] || [ "${SLURM_ARRAY_TASK_MAX:-}" != "$n" ]; then
  echo "$name: the array must be 1-N with every task (--array=1-12, or 1-12%4 to run 4 at once)," \
    "not ${SLURM_ARRAY_TASK_MIN:-?}-${SLURM_ARRAY_TASK_MAX:-?} with $n tasks" >&2
  exit 2
fi

mkdir -p "$parts" || exit 2
part=$parts/$k-of-$n.csv
# The part appears whole or not at all, also when a task is run again.
tmp=$parts/.$k-of-$n.csv.${SLURM_JOB_ID:-$$}
"${TRAFO_CALC:-trafo-calc}" --format csv --shard "$k/$n" "$@" > "$tmp"
status=$?
if [ "$status" -le 1 ]; then
  mv -f "$tmp" "$part" || exit 2
else
  rm -f "$tmp"
fi
exit "$status"
