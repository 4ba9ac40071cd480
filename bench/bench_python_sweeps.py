#!/usr/bin/env python3
"""The module's sweeps: the memory of a 30000-point trafo.sweep, and two sweeps at once.

    bench_python_sweeps.py BUILD [--points 30000] [--jobs 8] [--sizes 4000,500]

BUILD is a CMake build folder (Release) holding python/trafo. Prints:
- the growth of the peak resident memory of a fresh interpreter over a sweep of --points points
  kept as its list (goal: under 300 MB), and the same for iter_sweep, which keeps none;
- a sweep of --jobs workers and one of a single worker (of --sizes points), each alone and then both at once in two
  threads: each one's time beside its time alone (goal: within 1.3 x, on a machine with the
  cores free for both).
"""

import argparse
import os
import subprocess
import statistics
import sys
import threading
import time

MEMORY = """
import resource, sys
sys.path.insert(0, {path!r})
import trafo
trafo.calculate()
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
{work}
after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print((after - before) / 1024)
"""


def memory_mb(build, work):
    script = MEMORY.format(path=os.path.join(build, "python"), work=work)
    return float(subprocess.run([sys.executable, "-c", script], check=True, capture_output=True,
                                text=True).stdout)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--points", type=int, default=30000)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--sizes", default="4000,500", help="the points of the two sweeps at once")
    a = ap.parse_args()
    axis = f"F=50:100000:{a.points}:log"
    kept = memory_mb(a.build, f"rows = trafo.sweep([{axis!r}])\nassert len(rows) == {a.points}")
    streamed = memory_mb(a.build, f"assert sum(1 for _ in trafo.iter_sweep([{axis!r}])) == "
                                  f"{a.points}")
    print(f"trafo.sweep, {a.points} points kept: {kept:7.1f} MB "
          f"({kept * 1024 / a.points:.1f} KB a point; goal < 300 MB) "
          f"{'met' if kept < 300 else 'NOT MET'}")
    print(f"trafo.iter_sweep, {a.points} points:  {streamed:7.1f} MB")

    sys.path.insert(0, os.path.join(a.build, "python"))
    import trafo

    big, small = (f"F=50:100000:{n}:log" for n in a.sizes.split(","))

    def timed(axes, jobs, out, key):
        start = time.perf_counter()
        for _ in trafo.iter_sweep([axes], jobs=jobs):
            pass
        out[key] = time.perf_counter() - start

    # One round is a fraction of a second, so the load of a shared machine sways it: each
    # round times both alone and then both at once, and the median of the rounds' ratios is given.
    ratios = {"big": [], "small": []}
    for _ in range(a.rounds):
        alone = {}
        timed(big, a.jobs, alone, "big")
        timed(small, 1, alone, "small")
        together = {}
        threads = [threading.Thread(target=timed, args=(big, a.jobs, together, "big")),
                   threading.Thread(target=timed, args=(small, 1, together, "small"))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        for key in ratios:
            ratios[key].append(together[key] / alone[key])
    for key, jobs in (("big", a.jobs), ("small", 1)):
        r = statistics.median(ratios[key])
        print(f"sweep of {jobs} worker(s) beside the other: {r:.2f} x alone "
              f"(median of {a.rounds}; goal <= 1.3) {'met' if r <= 1.3 else 'NOT MET'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
