#!/usr/bin/env bash
# Runs one trafo-calc sweep as N shards with GNU parallel, on this machine or on other hosts over
# ssh, and writes the whole sweep's CSV on standard output: the same bytes as the sweep run in one
# piece.
#
#   parallel.sh [-S HOSTS] [-j JOBS] N TRAFO-CALC-ARGUMENTS...
#
#   parallel.sh 12 --sweep F=50:100000:300:log --sweep Pg=100:10000:100:log design.inp > grid.csv
#   parallel.sh -S host1,host2,host3 12 --sweep F=50:100000:300:log /shared/design.inp > grid.csv
#
# -S HOSTS  GNU parallel's list of ssh logins (":" is this machine); without it every shard runs
#           here. On another host trafo-calc must be on the PATH (or at $TRAFO_CALC) and the data
#           file at the same path (a shared file system).
# -j JOBS   shards running at once on each host (GNU parallel's default: one per core). Each
#           trafo-calc already uses every core of its host; add --jobs to its arguments to share.
# TRAFO_CALC  the trafo-calc to run (default: trafo-calc on the PATH).
#
# Exit status: the highest of the shards' (0 done; 1 a refused point, its row kept; 2 wrong usage;
# 3 induction range not allowed); 2 also for a wrong use of this script.
set -euo pipefail

usage() {
  echo "usage: ${0##*/} [-S HOSTS] [-j JOBS] N TRAFO-CALC-ARGUMENTS..." >&2
  exit 2
}

hosts=()
jobs=()
while getopts S:j: opt; do
  case $opt in
    S) hosts=(-S "$OPTARG") ;;
    j) jobs=(-j "$OPTARG") ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
shards=$1
shift
[[ $shards =~ ^[1-9][0-9]*$ ]] || { echo "${0##*/}: the shard count must be a positive whole number, not '$shards'" >&2; exit 2; }
calc=${TRAFO_CALC:-trafo-calc}

joblog=$(mktemp)
trap 'rm -f "$joblog"' EXIT

# -q passes every argument to trafo-calc as it is (spaces and quotes too, also over ssh); -k writes
# the shards' outputs in the order 1..N whatever order they finish in. Each shard starts with the
# header line: only the first one is kept.
status=0
parallel --will-cite -k -q --joblog "$joblog" "${hosts[@]}" "${jobs[@]}" \
    "$calc" --format csv --shard "{}/$shards" "$@" ::: $(seq "$shards") |
  awk 'NR == 1 { header = $0; print; next } $0 != header' || status=$?

# GNU parallel's own status counts the failed shards; the shards' statuses are in its job log
# (after a header line: column 7 the exit status, column 8 the signal that ended a shard).
worst=$(awk -F'\t' 'NR > 1 { v = $8 > 0 ? 128 + $8 : $7; if (v > worst) worst = v }
                     END { print worst + 0 }' "$joblog")
if [ "$worst" -ne 0 ]; then
  exit "$worst"
fi
exit "$status"
