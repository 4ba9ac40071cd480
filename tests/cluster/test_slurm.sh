#!/usr/bin/env bash
# examples/cluster/sweep.sbatch and join.sh under a one-node Slurm of this test's own: munged,
# slurmctld and slurmd on 127.0.0.1 with their configuration, key, sockets, state and logs in
# FOLDER; the array job of 12 shards and the join job that waits for it must give the whole
# sweep's bytes. The daemons are stopped at the end whatever happens (only those started here).
# Usage: test_slurm.sh TRAFO-CALC FOLDER      (make test-slurm; run as root, as CI does)
# TRAFO_SLURM_TIMEOUT: seconds to wait for the jobs (default 300).
set -uo pipefail
calc=$(realpath "$1")
dir=$2
timeout=${TRAFO_SLURM_TIMEOUT:-300}
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples/cluster
# 35 points, some refused: shards of 2 and 3 points, some with refused points.
args=("$here/data/design.inp" --sweep "Pg=0,100,1000,2000,5000" --sweep F=50:20000:7:log)

say() { echo "test-slurm: $*"; }
if [ "$(id -u)" -ne 0 ]; then
  say "SKIP: slurmd runs jobs as their users and needs root (run make test-slurm as root)"
  [ "${CI:-}" = true ] && exit 1
  exit 0
fi
export PATH=$PATH:/usr/sbin:/sbin
for p in munged munge slurmctld slurmd sbatch squeue scontrol scancel sinfo; do
  command -v "$p" > /dev/null || { say "no $p (Debian packages slurm-wlm munge)"; exit 1; }
done

# A folder of an earlier run is emptied; any other folder that holds something is left alone.
if [ -n "$(ls -A "$dir" 2> /dev/null)" ] && [ ! -f "$dir/etc/slurm.conf" ]; then
  say "$dir holds files of something else"
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
dir=$(realpath "$dir")
mkdir -p "$dir"/{etc,state,log,parts,out}
# The sockets: munged's, and slurmd's in its spool folder. A socket's path has at most 107 bytes;
# for a long FOLDER they go to a short temporary folder.
run=$dir/run
if [ ${#run} -gt 60 ]; then
  run=$(mktemp -d /tmp/trafo-slurm.XXXXXX)
  say "sockets in $run (the path of $dir is too long for them)"
fi
mkdir -p "$run"/{munge,spool}
# munged refuses a socket folder others cannot enter and a key others can read.
chmod 755 "$dir" "$run" "$run/munge"
conf=$dir/etc/slurm.conf
key=$dir/etc/munge.key
socket=$run/munge/munge.socket
export SLURM_CONF=$conf

pids=()
jobs=()
# Each daemon's log, or what it wrote before it had one.
show_logs() {
  local f
  for d in munged slurmctld slurmd; do
    f=$dir/log/$d.log
    [ -s "$f" ] || f=$dir/log/$d.out
    [ -s "$f" ] || continue
    echo "--- $f (end)"
    tail -n 30 "$f"
  done
}
stop() {
  local status=$?
  trap - EXIT INT TERM
  if [ ${#jobs[@]} -ne 0 ] && [ -n "$(squeue -h -j "$(IFS=,; echo "${jobs[*]}")" 2> /dev/null)" ]; then
    scancel "${jobs[@]}" 2> /dev/null
    for _ in $(seq 20); do
      [ -z "$(squeue -h -j "$(IFS=,; echo "${jobs[*]}")" 2> /dev/null)" ] && break
      sleep 0.5
    done
  fi
  # The daemons, last started first stopped; a daemon that does not stop in 10 s is killed.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2> /dev/null || continue
    for _ in $(seq 100); do
      kill -0 "${pids[i]}" 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL "${pids[i]}" 2> /dev/null
    wait "${pids[i]}" 2> /dev/null
  done
  # A job step outlives its slurmd only if scancel failed: the steps of this Slurm are those
  # that slurmd gave its configuration file.
  for p in $(pgrep -x slurmstepd); do
    tr '\0' '\n' 2> /dev/null < "/proc/$p/environ" | grep -qx "SLURM_CONF=$conf" && kill -KILL "$p"
  done
  [ "$run" != "$dir/run" ] && rm -rf "$run"
  [ "$status" -ne 0 ] && show_logs
  exit "$status"
}
trap stop EXIT
trap 'exit 1' INT TERM

die() {
  say "FAIL: $*"
  exit 1
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_for() {
  local seconds=$1 what=$2
  local deadline=$((SECONDS + seconds))
  shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || die "no $what after $seconds s"
    for p in "${pids[@]}"; do
      kill -0 "$p" 2> /dev/null || die "a daemon stopped while waiting for $what"
    done
    sleep 0.2
  done
}

# Two free TCP ports on 127.0.0.1 for slurmctld and slurmd.
read -r ctld_port slurmd_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])') || die "no free ports"

head -c 1024 /dev/urandom > "$key"
chmod 400 "$key"
munged --foreground --force --socket="$socket" --key-file="$key" --pid-file="$run/munge/munged.pid" \
  --log-file="$dir/log/munged.log" --seed-file="$dir/state/munged.seed" \
  > "$dir/log/munged.out" 2>&1 &
pids+=($!)
wait_for 20 "munge socket" test -S "$socket"
munge -S "$socket" -n | unmunge -S "$socket" > /dev/null || die "munge cannot check its own credential"

user=$(id -un)
cpus=$(nproc)
cat > "$conf" <<EOF
ClusterName=trafotest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$run/spool
SlurmctldPidFile=$dir/state/slurmctld.pid
SlurmdPidFile=$dir/state/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SwitchType=switch/none
MpiDefault=none
SlurmdParameters=config_overrides
ReturnToService=2
MinJobAge=600
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=trafotest Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF

slurmctld -D -i > "$dir/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N localhost > "$dir/log/slurmd.out" 2>&1 &
pids+=($!)
node_idle() { [ "$(sinfo -h -n localhost -o %T 2> /dev/null)" = idle ]; }
wait_for 60 "idle node" node_idle
say "Slurm up (slurmctld on port $ctld_port, slurmd on $slurmd_port)"

"$calc" --format csv "${args[@]}" > "$dir/whole.csv" 2> /dev/null
[ $? -eq 4 ] || die "the whole sweep should have refused points"

cd "$dir/out" || die "no $dir/out"
array=$(TRAFO_CALC=$calc sbatch --parsable --array=1-12 --output="$dir/out/%A_%a.out" \
          "$examples/sweep.sbatch" 12 "$dir/parts" "${args[@]}") || die "sbatch of the array job"
jobs+=("$array")
joiner=$(sbatch --parsable --dependency="afterok:$array" --output="$dir/out/join-%j.out" \
           "$examples/join.sh" "$dir/parts" "$dir/grid.csv") || die "sbatch of the join job"
jobs+=("$joiner")
say "array job $array, join job $joiner"
jobs_done() { [ -z "$(squeue -h -j "$array,$joiner" 2> /dev/null)" ]; }
wait_for "$timeout" "end of the jobs" jobs_done

failures=0
fail() {
  say "FAIL: $*"
  failures=$((failures + 1))
}
# Every task is done, also those whose shard holds refused points, so that afterok fires.
records=$(scontrol -o show job "$array")
for k in $(seq 12); do
  line=$(grep -E "ArrayTaskId=$k( |$)" <<< "$records")
  [ -n "$line" ] || { fail "no task $k"; continue; }
  want="ExitCode=0:0"
  [[ " $line " == *" JobState=COMPLETED "* && " $line " == *" $want "* ]] ||
    fail "task $k: $(grep -oE '(JobState|ExitCode)=[^ ]*' <<< "$line" | tr '\n' ' ')not $want"
done
line=$(scontrol -o show job "$joiner")
[[ " $line " == *" JobState=COMPLETED "* && " $line " == *" ExitCode=0:0 "* ]] ||
  fail "join job: $(grep -oE '(JobState|ExitCode|Reason)=[^ ]*' <<< "$line" | tr '\n' ' ')"
cmp "$dir/whole.csv" "$dir/grid.csv" || fail "the joined sweep differs from the whole sweep"
if [ "$failures" -ne 0 ]; then
  for f in "$dir"/out/*; do
    [ -s "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
fi
say "the array job's 12 shards joined are the whole sweep's $(wc -l < "$dir/whole.csv") lines"

# A lost task run again alone, with the line join.sh prints for it.
rm "$dir/parts/3-of-12.csv"
said=$(bash "$examples/join.sh" "$dir/parts" 2>&1 > /dev/null)
rerun=$(grep -o 'sbatch --array=.*' <<< "$said")
[[ $rerun == "sbatch --array=3 sweep.sbatch 12 "* ]] || { say "FAIL: join.sh said: $said"; exit 1; }
# The script by its path here: join.sh names it sweep.sbatch.
rerun=${rerun/ sweep.sbatch / $examples/sweep.sbatch }
again=$(export TRAFO_CALC=$calc
        eval "sbatch --parsable --output=$dir/out/%A_%a.out ${rerun#sbatch }" 2>&1) ||
  { say "FAIL: sbatch of the rerun: $again"; exit 1; }
again=${again//$'\n'/}
jobs+=("$again")
rerun_done() { [ -z "$(squeue -h -j "$again" 2> /dev/null)" ]; }
wait_for "$timeout" "end of the rerun" rerun_done
bash "$examples/join.sh" "$dir/parts" | cmp "$dir/whole.csv" - ||
  { say "FAIL: joined after the rerun of task 3 differs from the whole sweep"; exit 1; }
say "task 3 run again alone ($rerun) and the parts joined again are the whole sweep"

# A task cancelled while it computes leaves no temporary file.
printf '%s\n' '#!/bin/sh' "[ \"\$1\" = --version ] && exec \"$calc\" --version" 'echo header' \
  "touch \"$dir/slow.started\"" 'exec sleep 300' > "$dir/slow"
chmod +x "$dir/slow"
slow=$(TRAFO_CALC=$dir/slow sbatch --parsable --array=2 --output="$dir/out/%A_%a.out" \
         "$examples/sweep.sbatch" 12 "$dir/cancelled" "${args[@]}") || die "sbatch of the slow task"
jobs+=("$slow")
wait_for 60 "start of the slow task" test -e "$dir/slow.started"
[ -n "$(find "$dir/cancelled" -name '.2-of-12.csv.*')" ] || die "no temporary file while it runs"
scancel "$slow"
slow_done() { [ -z "$(squeue -h -j "$slow" 2> /dev/null)" ]; }
wait_for 60 "end of the cancelled task" slow_done
left=$(find "$dir/cancelled" -mindepth 1)
[ -z "$left" ] || { say "FAIL: the cancelled task left: $left"; exit 1; }
say "a task cancelled while it computes leaves no temporary file"
