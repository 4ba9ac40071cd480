#!/usr/bin/env bash
# examples/cluster/parallel.sh on this machine with 12 shards: its output must be the whole sweep's
# bytes and its exit status the whole sweep's, and it must really have run the 12 shards.
# Usage: test_parallel.sh TRAFO-CALC SCRATCH-FOLDER
set -uo pipefail
calc=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
script=$here/../../examples/cluster/parallel.sh
data=$here/data/design.inp

if ! parallel --will-cite --version 2>/dev/null | grep -q '^GNU parallel'; then
  echo "SKIP: GNU parallel is not installed (Debian package parallel)"
  exit 77
fi

rm -rf "$scratch"
mkdir -p "$scratch"
# GNU parallel keeps its files here rather than in ~/.parallel.
export PARALLEL_HOME=$scratch/parallel
# trafo-calc behind a wrapper that notes each shard it is asked for and holds the early shards
# back, so that they finish last (output in the order of finishing would show).
cat > "$scratch/calc" <<EOF
#!/bin/sh
k=
for a in "\$@"; do
  case \$prev in --shard) echo "\$a" >> "$scratch/shards"; k=\${a%/*} ;; esac
  prev=\$a
done
[ -n "\$k" ] && sleep "\$(printf '0.%03d' \$(( (13 - k) * 20 )))"
# FAIL_SHARD: that shard writes part of its rows, then fails.
if [ "\$k" = "\${FAIL_SHARD:-}" ]; then "$calc" "\$@" | head -n 2; exit 1; fi
exec "$calc" "\$@"
EOF
chmod +x "$scratch/calc"

failures=0
fail() {
  echo "FAIL [$name]: $*"
  failures=$((failures + 1))
}

# name | the script's options | the sweep's arguments (split on spaces) | its exit status
cases=(
  "grid of 35 points with refused ones, shards of 2 and 3||$data --sweep Pg=0,100,1000,2000,5000 --sweep F=50:20000:7:log|4"
  "fewer points than shards||--sweep t=40,45,50,55,60 --core toroidal|0"
  "one point a shard, no data file||--sweep core=shell,toroidal --sweep criterion=mass,volume --sweep B.hi=0.3,0.4,0.5|0"
  "hosts given: this one, 3 shards at a time|-S : -j 3|$data --sweep t=40,45,50,55,60 --sweep F=50,400,3200|0"
  "wrong usage||--sweep F=1:2|2"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name options args expected <<< "$c"
  read -r -a opts <<< "$options"
  read -r -a argv <<< "$args"
  rm -f "$scratch/shards"
  "$calc" --format csv "${argv[@]}" > "$scratch/whole.csv" 2> /dev/null
  whole_status=$?
  TRAFO_CALC=$scratch/calc bash "$script" "${opts[@]}" 12 "${argv[@]}" > "$scratch/sharded.csv" \
    2> /dev/null
  status=$?
  [ "$whole_status" -eq "$expected" ] || fail "the whole sweep exits $whole_status, not $expected"
  [ "$status" -eq "$whole_status" ] || fail "exit status $status, the whole sweep's $whole_status"
  cmp "$scratch/whole.csv" "$scratch/sharded.csv" || fail "output differs from the whole sweep's"
  if [ "$expected" -ne 2 ]; then
    [ -s "$scratch/whole.csv" ] || fail "the whole sweep wrote nothing"
    ran=$(sort "$scratch/shards" | tr '\n' ' ')
    want=$(for k in $(seq 12); do echo "$k/12"; done | sort | tr '\n' ' ')
    [ "$ran" = "$want" ] || fail "shards run: $ran"
  fi
done

# A shard that fails is named, and nothing is written: no half of a sweep.
name="a failed shard"
rm -f "$scratch/shards"
FAIL_SHARD=5 TRAFO_CALC=$scratch/calc bash "$script" 12 --sweep t=40:60:24 \
  > "$scratch/sharded.csv" 2> "$scratch/said"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
[ ! -s "$scratch/sharded.csv" ] || fail "output written: $(wc -l < "$scratch/sharded.csv") lines"
[ "$(cat "$scratch/said")" = "parallel.sh: shard 5/12 failed (exit status 1)" ] ||
  fail "said: $(cat "$scratch/said")"

# A wrong shard count is refused before anything runs.
name="shard count"
for n in 0 x -3; do
  rm -f "$scratch/shards"
  TRAFO_CALC=$scratch/calc bash "$script" "$n" --sweep t=40,50 > "$scratch/sharded.csv" 2> /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "'$n' gives exit status $status"
  [ ! -e "$scratch/shards" ] || fail "'$n' ran trafo-calc"
done

[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
