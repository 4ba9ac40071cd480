#!/usr/bin/env python3
"""A sweep's grid cut into shards and mapped over a Dask cluster, the shards' frames joined in
grid order.

    dask_sweep.py [--sweep NAME=...]... [--search exact|thorough] [--voltages U1,U2]
                  [--shards N] [--workers N] [--scheduler ADDRESS] [--output FILE.csv]
                  [data.inp]

Without --scheduler it starts a local cluster of --workers processes (default: one per CPU this
process may run on); with one it uses the cluster already running there (every worker needs the
module trafo). Each task computes one shard with trafo.sweep_frame(..., shard=(k, n), jobs=1),
so that the cluster's workers share the cores, and sends back its frame: numbers in columns, not
a dict per point. The frames joined with pandas.concat are the whole sweep's frame, row for row;
written as CSV. --search and --voltages as trafo-calc's.
"""

import argparse
import os
import sys

import pandas

import trafo


def shard_frame(k, shards, axes, data, options):
    """The frame of shard k of the grid: run on a worker."""
    return trafo.sweep_frame(axes, data, shard=(k, shards), jobs=1, **options)


def sweep_on(client, axes, shards, data=None, **options):
    """The whole sweep's frame, computed as `shards` tasks on the cluster of `client`."""
    futures = client.map(shard_frame, range(1, shards + 1), shards=shards, axes=axes, data=data,
                         options=options, pure=False)
    frames = client.gather(futures)
    whole = pandas.concat(frames, ignore_index=True)
    whole.attrs = frames[0].attrs  # the units and version of every shard
    return whole


def voltages(text):
    """U1,U2 as trafo-calc's --voltages takes them; trafo.sweep_frame checks the numbers."""
    try:
        u1, u2 = (float(u) for u in text.split(","))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r}: expected U1,U2, two voltages") from None
    return u1, u2


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sweep", action="append", default=[], metavar="NAME=...")
    parser.add_argument("--search", choices=["exact", "thorough"], default="exact")
    parser.add_argument("--voltages", type=voltages, metavar="U1,U2")
    parser.add_argument("--shards", type=int, default=12)
    parser.add_argument("--workers", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler")
    parser.add_argument("--output", help="the CSV file (default: standard output)")
    parser.add_argument("data", nargs="?")
    args = parser.parse_args()

    from distributed import Client, LocalCluster

    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        frame = sweep_on(client, args.sweep or ["F=50:100000:30:log"], args.shards, args.data,
                         search=args.search, voltages=args.voltages)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    text = frame.to_csv(index=False)
    if args.output:
        with open(args.output, "w", encoding="utf-8", newline="") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    refused = int((frame["status"] != "ok").sum())
    if refused:
        print(f"dask_sweep: {refused} of {len(frame)} points refused", file=sys.stderr)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
