#!/usr/bin/env bash
#SBATCH --job-name=trafo-sweep
#SBATCH --array=1-12
#SBATCH --output=%x-%A_%a.out
# One trafo-calc sweep as a Slurm array job, one shard per task: task K of N computes the K-th of
# N slices of the grid into PARTS/K-of-N.csv, with its fingerprint (trafo-calc's version, N and
# the arguments) beside it in PARTS/K-of-N.fingerprint. join.sh, as a job that waits for this
# one, puts the parts one after the other into the whole sweep's CSV, the same bytes as the sweep
# in one piece.
#
#   id=$(sbatch --parsable --array=1-12 sweep.sbatch 12 PARTS TRAFO-CALC-ARGUMENTS...)
#   sbatch --dependency=afterok:$id join.sh PARTS grid.csv
#
# e.g. sweep.sbatch 12 parts --sweep F=50:100000:300:log --sweep Pg=100:10000:100:log design.inp
#
# N, the number of shards, is an argument, so that any task of 1..N may run alone: a lost task
# is run again with sbatch --array=K (join.sh prints the line for the parts it misses). PARTS is
# made if missing. TRAFO_CALC: the trafo-calc to run (default: trafo-calc on the PATH); sbatch
# passes the environment of the submission on to the tasks. trafo-calc runs one worker per CPU
# of the task (--jobs ${SLURM_CPUS_PER_TASK:-1}): ask for them with --cpus-per-task (a --jobs
# among the arguments comes later and wins).
#
# A task's exit status: 0 when its part is written, also when some of its points were refused
# (trafo-calc's exit status 4, "done, some points refused": the refused rows have a word in their
# status column, such as refused or induction, and say why in the last, message; the count is
# on standard error), so that afterok fires; otherwise trafo-calc's (1 an output or the data file
# refused, 2 wrong usage, 3 induction range not allowed), with no part. A task cancelled or ended
# by a signal (scancel, the time limit) removes its temporary files and exits 128 + the signal.
set -uo pipefail

name=sweep.sbatch  # under Slurm $0 is a copy of the script with another name
if [ $# -lt 2 ]; then
  echo "usage: sbatch --array=1-N $name N PARTS TRAFO-CALC-ARGUMENTS..." >&2
  exit 2
fi
n=$1
parts=$2
shift 2
if ! [[ $n =~ ^[1-9][0-9]*$ ]]; then
  echo "$name: the number of shards must be a positive whole number, not '$n'" >&2
  exit 2
fi
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "$name: not a task of an array job; submit it with sbatch --array=1-$n" >&2
  exit 2
fi
k=$SLURM_ARRAY_TASK_ID
if ! [[ $k =~ ^[0-9]+$ ]] || [ "$k" -lt 1 ] || [ "$k" -gt "$n" ]; then
  echo "$name: task $k is not one of the $n shards: the array must be within 1-$n" >&2
  exit 2
fi
calc=${TRAFO_CALC:-trafo-calc}
version=$("$calc" --version 2> /dev/null | head -n 1)
if [ -z "$version" ]; then
  echo "$name: $calc does not run" >&2
  exit 2
fi

mkdir -p "$parts" || exit 2
part=$parts/$k-of-$n.csv
fingerprint=$parts/$k-of-$n.fingerprint
# The part appears whole or not at all, also when a task is run again.
tmp=$parts/.$k-of-$n.csv.${SLURM_JOB_ID:-$$}
tmp_fingerprint=$parts/.$k-of-$n.fingerprint.${SLURM_JOB_ID:-$$}
child=
ended() {
  trap - TERM INT HUP
  [ -n "$child" ] && kill -TERM "$child" 2> /dev/null && wait "$child"
  rm -f "$tmp" "$tmp_fingerprint"
  exit $((128 + $1))
}
trap 'ended 15' TERM
trap 'ended 2' INT
trap 'ended 1' HUP

# trafo-calc runs in the background so that a signal is handled at once, not after it ends.
"$calc" --jobs "${SLURM_CPUS_PER_TASK:-1}" --format csv --shard "$k/$n" "$@" > "$tmp" &
child=$!
wait "$child"
status=$?
child=
if [ "$status" -ne 0 ] && [ "$status" -ne 4 ]; then
  rm -f "$tmp"
  exit "$status"
fi
{ printf '%s\n%s\n' "$version" "$n"; printf '%q\n' "$@"; } > "$tmp_fingerprint" &&
  mv -f "$tmp_fingerprint" "$fingerprint" && mv -f "$tmp" "$part" || {
  rm -f "$tmp" "$tmp_fingerprint"
  exit 1
}
[ "$status" -eq 4 ] && echo "$name: $part written; some of its points were refused" >&2
exit 0
