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
# The output is written only when every shard is done: when one fails (or is ended by a signal)
# this script names it, writes nothing on standard output and exits with its status.
#
# Exit status: 0 done; 4 done, some points refused (their rows kept, saying why: trafo-calc's own
# "done, some points refused", which a caller may take as success); otherwise the worst failed
# shard's (1 an output or the data file refused, 2 wrong usage, 3 induction range not allowed,
# 128 + N ended by signal N); 2 also for a wrong use of this script.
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
joined=$(mktemp)
trap 'rm -f "$joblog" "$joined"' EXIT

# -q passes every argument to trafo-calc as it is (spaces and quotes too, also over ssh); -k writes
# the shards' outputs in the order 1..N whatever order they finish in. Each shard starts with the
# header line: only the first one is kept. The rows wait in a temporary file until every shard is
# known to be done.
status=0
parallel --will-cite -k -q --joblog "$joblog" "${hosts[@]}" "${jobs[@]}" \
    "$calc" --format csv --shard "{}/$shards" "$@" ::: $(seq "$shards") |
  awk 'NR == 1 { header = $0; print; next } $0 != header' > "$joined" || status=$?

# GNU parallel's own status counts the failed shards; the shards' statuses are in its job log
# (after a header line: column 1 the shard, 2 the host, 7 the exit status, 8 the signal that ended
# it). 4 is a shard done with refused points; any other but 0 a failure, named here.
worst=$(awk -F'\t' -v n="$shards" -v me="${0##*/}" '
  NR > 1 {
    v = $8 > 0 ? 128 + $8 : $7
    if (v == 4) { refused = 1; next }
    if (v == 0) next
    where = $2 == ":" ? "" : " on " $2
    how = $8 > 0 ? "ended by signal " $8 : "exit status " $7
    printf "%s: shard %d/%d failed%s (%s)\n", me, $1, n, where, how > "/dev/stderr"
    if (v > worst) worst = v
  }
  END { print (worst > 0 ? worst : (refused ? 4 : 0)) }' "$joblog")
if [ "$worst" -ne 0 ] && [ "$worst" -ne 4 ]; then
  exit "$worst"
fi
if [ "$status" -ne 0 ] && [ "$worst" -eq 0 ]; then
  echo "${0##*/}: GNU parallel or the joining of the shards failed (status $status)" >&2
  exit 1
fi
cat "$joined" || exit 1
exit "$worst"
