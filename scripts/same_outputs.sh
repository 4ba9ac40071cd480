#!/usr/bin/env bash
# Runs two builds of trafo-calc on the same commands and says whether every output is the same,
# byte for byte: standard output, standard error, the exit status and the files written. For a
# change meant to alter nothing but speed: every core, criterion, material and search, CSV and
# JSON (with the evaluation counts), refused points, the report, the table and a drawing.
#   scripts/same_outputs.sh OLD/trafo-calc NEW/trafo-calc [JOBS]
set -u
old=$1 new=$2 jobs=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=(--sweep core=shell,toroidal --sweep criterion=mass,volume
         --sweep material=ferrite,permalloy,steel --set B.hi=0.3)
commands=(
  "${options[*]} --sweep F=50:100000:40:log --sweep Pg=10:10000:8:log"
  "${options[*]} --sweep F=50:100000:40:log --sweep Pg=10:10000:8:log --format json"
  "${options[*]} --sweep F=50:100000:20:log --sweep Pg=10:100000:4:log --search thorough"
  "${options[*]} --sweep F=400,20000 --sweep Pg=100,100000 --search thorough --format json"
  "${options[*]} --sweep t=1,5,20,80 --sweep Z.lo=0.5,1 --sweep j.hi=2,20"
  "${options[*]} --sweep F=1000,2000 --set GMH=1.4 --set Fn=1000 --set Fk=1000"
  "--sweep X.lo=1,5 --sweep X.hi=3 --voltages 220,12 --format json"
  "--sweep Ko=0.1:0.9:30 --max-evaluations 2000"
  "--core toroidal --criterion volume --format report"
  "--core toroidal --search thorough --voltages 220,24"
  "--search thorough --format json"
  "--set Pg=abc"
  "--set Pg=0"
  "--set B.lo=1,5"
  "--set Fk= --set j.lo=2 --set j.hi=1"
  "--sweep Pg=1,1e-40,1e39,x"
  "--set B.hi=0.9 --material steel"
)
status=0
for i in "${!commands[@]}"; do
  for side in old new; do
    bin=${!side}
    mkdir -p "$work/$side/$i"
    extra=()
    [[ ${commands[$i]} == *--sweep* ]] && extra=(--jobs "$jobs")
    # shellcheck disable=SC2086
    (cd "$work/$side/$i" && "$bin" ${commands[$i]} "${extra[@]}" >out 2>err; echo $? >rc)
  done
  if ! diff -r -q "$work/old/$i" "$work/new/$i" >/dev/null; then
    echo "differ: ${commands[$i]}"
    diff -r "$work/old/$i" "$work/new/$i" | head -5
    status=1
  else
    echo "same ($(wc -c <"$work/new/$i/out") bytes, exit $(cat "$work/new/$i/rc")): ${commands[$i]}"
  fi
done
for side in old new; do
  bin=${!side}
  (cd "$work/$side" && "$bin" --core toroidal --voltages 230,12 --drawing d.svg >/dev/null 2>&1 &&
     "$bin" --drawing d2.svg >/dev/null 2>&1 &&
     "$bin" --sweep F=50:100000:10:log --plot p.svg >/dev/null 2>&1 &&
     "$bin" --sweep F=50:100000:12:log --sweep Pg=10:1000:3:log --plot p2.svg >/dev/null 2>&1)
done
for f in d.svg d2.svg p.svg p2.svg; do
  if cmp -s "$work/old/$f" "$work/new/$f"; then echo "same: $f"; else echo "differ: $f"; status=1; fi
done
exit $status
