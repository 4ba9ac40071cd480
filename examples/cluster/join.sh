#!/usr/bin/env bash
#SBATCH --job-name=trafo-sweep-join
#SBATCH --output=%x-%j.out
# Puts the parts PARTS/K-of-N.csv (K = 1..N) that sweep.sbatch writes one after the other, with
# the header line of the first only, into the whole sweep's CSV: OUT, or standard output. Runs as
# a job that waits for the array job, or by hand:
#
#   sbatch --dependency=afterany:$id join.sh PARTS grid.csv
#   join.sh PARTS > grid.csv
#
# Refuses (exit status 1, OUT left alone) when a part is missing, e.g. of a task that failed or
# still runs, or when PARTS holds parts of different shard counts; exit status 2: wrong usage.
set -uo pipefail

name=join.sh  # under Slurm $0 is a copy of the script with another name
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $name PARTS [OUT]" >&2
  exit 2
fi
parts=$1
out=${2:-}
if [ ! -d "$parts" ]; then
  echo "$name: no folder $parts" >&2
  exit 1
fi

# The shard count is read from the parts' names.
counts=$(find "$parts" -maxdepth 1 -name '*-of-*.csv' ! -name '.*' -printf '%f\n' |
           sed -n 's/^[0-9]*-of-\([0-9]*\)\.csv$/\1/p' | sort -u)
if [ -z "$counts" ]; then
  echo "$name: no parts K-of-N.csv in $parts" >&2
  exit 1
fi
if [ "$(wc -l <<< "$counts")" -ne 1 ]; then
  echo "$name: $parts holds parts of different sweeps: of $(tr "\n" " " <<< "$counts")" >&2
  exit 1
fi
n=$counts
missing=()
for k in $(seq "$n"); do
  [ -f "$parts/$k-of-$n.csv" ] || missing+=("$k-of-$n.csv")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "$name: missing in $parts: ${missing[*]}" >&2
  exit 1
fi

join() {
  cat "$parts/1-of-$n.csv" || return
  for k in $(seq 2 "$n"); do
    tail -n +2 "$parts/$k-of-$n.csv" || return
  done
}
if [ -z "$out" ]; then
  join
  exit
fi
# OUT appears whole or not at all.
tmp=$(mktemp "$out.XXXXXX") || exit 1
chmod "$(printf '%o' $((0666 & ~$(umask))))" "$tmp"
if join > "$tmp" && mv -f "$tmp" "$out"; then
  exit 0
fi
rm -f "$tmp"
exit 1
