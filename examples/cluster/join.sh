#!/usr/bin/env bash
#SBATCH --job-name=trafo-sweep-join
#SBATCH --output=%x-%j.out
# Puts the parts PARTS/K-of-N.csv (K = 1..N) that sweep.sbatch writes one after the other, with
# the header line of the first only, into the whole sweep's CSV: OUT, or standard output. Runs as
# a job that waits for the array job, or by hand:
#
#   sbatch --dependency=afterok:$id join.sh PARTS grid.csv
#   join.sh PARTS > grid.csv
#
# Refuses (exit status 1, OUT left alone):
# - when parts are missing, e.g. of a task that failed or still runs: it names them and prints
#   the sbatch line that runs just their tasks again;
# - when the parts' fingerprints (K-of-N.fingerprint: trafo-calc's version, N and the sweep's
#   arguments) differ, e.g. parts of an earlier sweep left in PARTS: it names the parts that
#   differ from the most, or when a part has none;
# - when PARTS holds parts of different shard counts.
# Temporary files of tasks that were cancelled or still run (.K-of-N.csv.JOB) are left alone and
# named. Exit status 2: wrong usage.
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

left=$(find "$parts" -maxdepth 1 -name '.*-of-*.*' -printf '%f\n' | sort)
if [ -n "$left" ]; then
  echo "$name: ignored, temporary files of tasks cancelled or still running:" \
    $left >&2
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

# Every part present has a fingerprint, and all are the same.
present=()
missing=()
for k in $(seq "$n"); do
  if [ -f "$parts/$k-of-$n.csv" ]; then present+=("$k"); else missing+=("$k"); fi
done
unprinted=()
for k in "${present[@]}"; do
  [ -f "$parts/$k-of-$n.fingerprint" ] || unprinted+=("$k-of-$n.csv")
done
if [ ${#unprinted[@]} -ne 0 ]; then
  echo "$name: no fingerprint beside ${unprinted[*]} in $parts: not parts of sweep.sbatch," \
    "or of an older one" >&2
  exit 1
fi
# The fingerprint most parts have is the sweep's; the parts with another are named.
sums=$(for k in "${present[@]}"; do
         printf '%s %s\n' "$(md5sum < "$parts/$k-of-$n.fingerprint" | cut -d' ' -f1)" "$k"
       done)
common=$(cut -d' ' -f1 <<< "$sums" | sort | uniq -c | sort -k1,1nr -k2 | head -n 1 |
           awk '{ print $2 }')
stale=$(awk -v c="$common" -v n="$n" '$1 != c { printf "%s%d-of-%d.csv", s, $2, n; s = " " }' \
          <<< "$sums")
reference=$(awk -v c="$common" '$1 == c { print $2; exit }' <<< "$sums")
if [ -n "$stale" ]; then
  echo "$name: parts of another sweep (their fingerprints differ from" \
    "$reference-of-$n.fingerprint: the arguments or trafo-calc's version): $stale" >&2
  exit 1
fi
if [ ${#missing[@]} -ne 0 ]; then
  names=$(printf "%s-of-$n.csv " "${missing[@]}")
  echo "$name: missing in $parts: ${names% }" >&2
  # The fingerprint holds the arguments, one a line, quoted for the shell.
  arguments=$(tail -n +3 "$parts/$reference-of-$n.fingerprint" | tr '\n' ' ')
  echo "$name: to run their tasks again:" >&2
  echo "  sbatch --array=$(IFS=,; echo "${missing[*]}") sweep.sbatch $n $(printf '%q' "$parts")" \
    "${arguments% }" >&2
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
