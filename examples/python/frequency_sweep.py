#!/usr/bin/env python3
"""A frequency sweep into a pandas DataFrame, and a plot of the optimum's masses against it.

    frequency_sweep.py [--points N] [--search exact|thorough] [--csv FILE] [--plot FILE.png]

Prints the frequency, induction, current density and both masses of each point; writes the
frame as CSV and the plot (matplotlib, Agg: no display needed) when asked. With --search
thorough, each point's optimum is the thorough search's, and the gain over the exact search is
printed too.
"""

import argparse

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import trafo  # noqa: E402


def frequency_frame(points, search="exact"):
    """The default design from 50 Hz to 100 kHz, logarithmically spaced."""
    return trafo.sweep_frame([f"F=50:100000:{points}:log"], search=search)


def plot_masses(frame, path):
    ok = frame[frame["status"] == "ok"]
    fig, ax = plt.subplots(figsize=(7, 4))
    ax.loglog(ok["swept.F"], ok["Gk"], marker="o", label="windings")
    ax.loglog(ok["swept.F"], ok["Gc"], marker="s", label="core")
    ax.set_xlabel("frequency, Hz")
    ax.set_ylabel("mass, kg")
    ax.set_title("Optimum of minimum mass against frequency")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=30)
    parser.add_argument("--search", choices=["exact", "thorough"], default="exact")
    parser.add_argument("--csv")
    parser.add_argument("--plot")
    args = parser.parse_args()
    frame = frequency_frame(args.points, args.search)
    columns = ["swept.F", "B", "j", "Gk", "Gc"] + (["gain_percent"] if args.search == "thorough"
                                                   else []) + ["status"]
    print(frame[columns].to_string(index=False))
    if args.csv:
        frame.to_csv(args.csv, index=False)
    if args.plot:
        plot_masses(frame, args.plot)


if __name__ == "__main__":
    main()
