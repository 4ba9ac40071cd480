#!/usr/bin/env python3
"""The speed figures of trafo beside their goals, as one short table.

Runs the benchmarks it needs (paired with a build of the reference release where a figure is a
ratio to it, the two run in turn so that the machine's load falls on both alike) and prints each
figure, its goal and whether it is met.

    bench/summary.py BUILD [--reference REFERENCE_BUILD] [--rounds N]

BUILD and REFERENCE_BUILD are CMake build folders (Release) holding bench/bench_run,
bench/bench_tools_sweep and tools/trafo-calc (and BUILD the Python module, for the figure of
trafo.calculate()). Without a reference the ratios to it are left unmeasured.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def run_bench(binary, pattern, min_time=0.3, repetitions=1):
    """{benchmark name: (real time, cpu time)} in microseconds. Of several repetitions, run in a
    random interleaving so that a change of the machine's load falls on every benchmark alike,
    the medians."""
    args = [binary, "--benchmark_filter=" + pattern, "--benchmark_format=json",
            "--benchmark_min_time=%g" % min_time]
    if repetitions > 1:
        args += ["--benchmark_repetitions=%d" % repetitions,
                 "--benchmark_enable_random_interleaving=true",
                 "--benchmark_report_aggregates_only=true"]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if repetitions > 1 and b.get("aggregate_name") != "median":
            continue
        k = scale[b.get("time_unit", "ns")]
        times[b["run_name"] if repetitions > 1 else b["name"]] = (b["real_time"] * k,
                                                                 b["cpu_time"] * k)
    return times


def paired_ratio(new_bin, ref_bin, name, rounds):
    """The median over rounds of new / reference CPU time of one benchmark, run in turn."""
    ratios = []
    pattern = "^" + name + "$"
    for _ in range(rounds):
        new = run_bench(new_bin, pattern)[name][1]
        ref = run_bench(ref_bin, pattern)[name][1]
        ratios.append(new / ref)
    return statistics.median(ratios)


def first_row_seconds(calc, args):
    """Seconds from the start of trafo-calc to the first row after the CSV header."""
    start = time.monotonic()
    p = subprocess.Popen([calc] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    p.stdout.readline()
    p.stdout.readline()
    elapsed = time.monotonic() - start
    p.kill()
    p.wait()
    return elapsed


def run_seconds(calc, args):
    start = time.monotonic()
    subprocess.run([calc] + args, check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--reference", default="")
    ap.add_argument("--rounds", type=int, default=5)
    a = ap.parse_args()
    run_b = os.path.join(a.build, "bench", "bench_run")
    sweep_b = os.path.join(a.build, "bench", "bench_tools_sweep")
    calc = os.path.join(a.build, "tools", "trafo-calc")
    ref_run = os.path.join(a.reference, "bench", "bench_run") if a.reference else ""
    rows = []  # (figure, value text, goal text, met or None)

    def row(figure, value, goal, met, fmt="%.2f"):
        rows.append((figure, fmt % value if value is not None else "not measured", goal, met))

    for core, name in ((0, "shell-type"), (1, "toroidal")):
        if ref_run and os.access(ref_run, os.X_OK):
            r = paired_ratio(run_b, ref_run, "Equals/F1:%d" % core, a.rounds)
            row("Equals, %s, x the reference release" % name, r, "<= 0.80", r <= 0.80)
        else:
            rows.append(("Equals, %s, x the reference release" % name,
                         "not measured (no reference build)", "<= 0.80", None))

    # The two differ by a few per cent, no more than the load of a shared machine sways one run.
    t = run_bench(sweep_b, "SweepCpuPerPoint|CalculationsOfTheSweepsPoints", 0.5, 10)
    r = t["SweepCpuPerPoint/process_time"][1] / t["CalculationsOfTheSweepsPoints/process_time"][1]
    row("sweep CPU per point at 1 worker, x one calculation's", r, "<= 1.05", r <= 1.05)
    workers = min(8, os.cpu_count() or 1)
    t = run_bench(sweep_b, "Sweep1000Points/jobs:(1|%d)/real_time" % workers, 1.0)
    one = t["Sweep1000Points/jobs:1/real_time"][0]
    many = t["Sweep1000Points/jobs:%d/real_time" % workers][0]
    goal = 0.8 * workers
    row("sweep speed-up at %d workers (idle machine)" % workers, one / many, ">= %.1f" % goal,
        one / many >= goal)

    t = run_bench(run_b, "^(Equals/F1:.|EqualsThorough/F1:./Pg100000:0|"
                         "EqualsThoroughThreads/F1:./threads:4/process_time/real_time)$")
    for core, name in ((0, "shell-type"), (1, "toroidal")):
        exact = t["Equals/F1:%d" % core][1]
        r = t["EqualsThorough/F1:%d/Pg100000:0" % core][1] / exact
        row("thorough search, %s, x the exact one" % name, r, "<= 5", r <= 5)
        # On 4 threads (CalcControl::threads): the wall's time, and the process's CPU beside it.
        wall, cpu = t["EqualsThoroughThreads/F1:%d/threads:4/process_time/real_time" % core]
        row("  on 4 threads, wall (CPU %.1f) x the exact one" % (cpu / exact), wall / exact,
            "<= 5", wall / exact <= 5)

    s = min(first_row_seconds(calc, ["--sweep", "F=50:100000:1000000", "--jobs", "1"])
            for _ in range(3))
    row("first row of a 1000000-point sweep, s", s, "<= 0.1", s <= 0.1, "%.3f")
    shard = min(run_seconds(calc, ["--sweep", "F=50:100000:1000000", "--shard", "1000/1000",
                                   "--jobs", "1"]) for _ in range(3))
    alone = min(run_seconds(calc, ["--sweep", "F=99900.1:100000:1000", "--jobs", "1"])
                for _ in range(3))
    row("its last 1000-point shard, x a 1000-point sweep", shard / alone, "<= 1.2",
        shard / alone <= 1.2)

    py = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bench_python_calculate.py")
    if os.path.isdir(os.path.join(a.build, "python", "trafo")):
        out = subprocess.run([sys.executable, py, a.build, "--rounds", str(a.rounds), "--json"],
                             check=True, capture_output=True, text=True).stdout
        figures = json.loads(out)
        for name in ("shell-type", "toroidal"):
            r = figures[name]
            row("trafo.calculate(), %s, x the C++ calculation" % name, r, "<= 1.15", r <= 1.15)
    else:
        rows.append(("trafo.calculate(), x the C++ calculation",
                     "not measured (no Python module in the build)", "<= 1.15", None))

    width = max(len(f) for f, _, _, _ in rows)
    print()
    print("%-*s  %-34s  %-8s  %s" % (width, "figure", "measured", "goal", "met"))
    for figure, value, goal, met in rows:
        print("%-*s  %-34s  %-8s  %s" % (width, figure, value, goal,
                                          "" if met is None else ("yes" if met else "NO")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
