#!/usr/bin/env python3
"""Throughput of trafo.calculate from one Python thread and from several at once.

    bench_python_threads.py [--threads 8] [--seconds 3] [--points 2000]

Each thread calculates the default design over and over for the given time; prints the
calculations per second of one thread, of all of them together, and the ratio. The calculation
runs without the interpreter lock, each thread with its own state, so the ratio grows with the
threads up to the cores free. For comparison, the same ratio for a sweep's own workers (one and
as many as the threads, its rows as CSV text: no Python at all): what the cores free now allow.
"""

import argparse
import threading
import time

import trafo


def throughput(threads, seconds):
    counts = [0] * threads
    start = threading.Barrier(threads + 1)
    stop = time.perf_counter() + seconds + 3600  # set again once every thread is ready

    def work(i):
        start.wait()
        n = 0
        while time.perf_counter() < stop:
            trafo.calculate()
            n += 1
        counts[i] = n

    pool = [threading.Thread(target=work, args=(i,)) for i in range(threads)]
    for t in pool:
        t.start()
    begin = time.perf_counter()
    stop = begin + seconds
    start.wait()
    for t in pool:
        t.join()
    return sum(counts) / (time.perf_counter() - begin)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--points", type=int, default=2000, help="of the sweep")
    args = parser.parse_args()
    trafo.calculate()  # warm up
    one = throughput(1, args.seconds)
    many = throughput(args.threads, args.seconds)
    print(f"trafo.calculate, 1 thread:  {one:8.0f} calculations/s")
    print(f"trafo.calculate, {args.threads} threads: {many:8.0f} calculations/s "
          f"({many / one:.2f} x one thread)")
    # The sweep's rows as CSV texts, so that no Python objects but a str a row are made.
    points = args.points
    rates = []
    for jobs in (1, args.threads):
        begin = time.perf_counter()
        for _ in trafo._start([f"F=1000:20000:{points}"], None, None, jobs, "shell", "mass",
                              "ferrite", None, "exact", None, None, None, True):
            pass
        rates.append(points / (time.perf_counter() - begin))
    print(f"trafo.sweep, 1 and {args.threads} workers: {rates[0]:8.0f} and {rates[1]:8.0f} "
          f"points/s ({rates[1] / rates[0]:.2f} x)")


if __name__ == "__main__":
    main()
