#!/usr/bin/env python3
"""trafo.calculate() beside the C++ calculation it makes, on the default texts of both cores.

    bench_python_calculate.py BUILD [--rounds 5] [--seconds 1] [--json]

BUILD is a CMake build folder (Release) holding python/trafo and bench/bench_run. Each round
times trafo.calculate() (CPU time per call, this thread) and then bench_run's Equals of the same
core (CPU time per calculation), in turn, so that the machine's load falls on both alike; prints
the median of the rounds' ratios per core, or with --json {"shell-type": ratio, "toroidal": ratio,
...} for bench/summary.py.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def python_cpu_us(trafo, core, seconds):
    trafo.calculate(core=core)  # warm up: the texts kept, the state made
    calls, start = 0, time.thread_time()
    while time.thread_time() - start < seconds:
        trafo.calculate(core=core)
        calls += 1
    return (time.thread_time() - start) / calls * 1e6


def cpp_cpu_us(bench_run, flag, seconds):
    out = subprocess.run([bench_run, f"--benchmark_filter=^Equals/F1:{flag}$",
                          "--benchmark_format=json", f"--benchmark_min_time={seconds:g}"],
                         check=True, capture_output=True, text=True).stdout
    b = json.loads(out)["benchmarks"][0]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["cpu_time"] * scale


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=1.0)
    ap.add_argument("--json", action="store_true")
    a = ap.parse_args()
    sys.path.insert(0, os.path.join(a.build, "python"))
    import trafo

    bench_run = os.path.join(a.build, "bench", "bench_run")
    figures = {}
    for flag, core, name in ((0, "shell", "shell-type"), (1, "toroidal", "toroidal")):
        ratios, pys, cpps = [], [], []
        for _ in range(a.rounds):
            py = python_cpu_us(trafo, core, a.seconds)
            cpp = cpp_cpu_us(bench_run, flag, a.seconds)
            pys.append(py)
            cpps.append(cpp)
            ratios.append(py / cpp)
        figures[name] = statistics.median(ratios)
        figures[name + " us"] = [statistics.median(pys), statistics.median(cpps)]
    if a.json:
        print(json.dumps(figures))
        return 0
    for name in ("shell-type", "toroidal"):
        py, cpp = figures[name + " us"]
        print(f"trafo.calculate(), {name}: {py:7.1f} us CPU, the C++ calculation {cpp:7.1f} us: "
              f"{figures[name]:.2f} x (goal <= 1.15)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
