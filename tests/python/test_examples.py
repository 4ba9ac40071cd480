"""The Python examples run, and give what trafo-calc gives."""

import csv
import json
import os
import subprocess
import sys

import pytest

import trafo
from conftest import run_trafo_calc, trafo_calc

EXAMPLES = os.environ["TRAFO_EXAMPLES"]


def run_example(name, *args):
    done = subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *map(str, args)],
                          capture_output=True, timeout=300)
    assert done.returncode == 0, done.stderr.decode()
    return done


@pytest.mark.parametrize("search", ["exact", "thorough"])
def test_the_frequency_sweep_into_a_frame_and_a_plot(tmp_path, search):
    frame_csv, plot = tmp_path / "frame.csv", tmp_path / "masses.png"
    done = run_example("frequency_sweep.py", "--points", 6, "--csv", frame_csv, "--plot", plot,
                       "--search", search)
    expected = list(csv.reader(run_trafo_calc("--sweep", "F=50:100000:6:log", "--search", search)
                               .stdout.decode().splitlines()))
    with open(frame_csv, newline="", encoding="utf-8") as f:
        written = list(csv.reader(f))
    assert written[0] == list(trafo.sweep_frame(["F=50:1000:2"], search=search).columns)
    # The frame's frequencies are the numbers of the swept texts, its masses the CSV's numbers.
    at = [expected[0].index(c) for c in ("swept.F", "Gk_value", "Gc_value")]
    mine = [written[0].index(c) for c in ("swept.F", "Gk", "Gc")]
    assert [[float(r[i]) for i in mine] for r in written[1:]] == \
        [[float(r[i]) for i in at] for r in expected[1:]]
    printed = done.stdout.decode().splitlines()
    assert len(printed) == 7 and ("gain_percent" in printed[0]) == (search == "thorough")
    assert plot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n" and plot.stat().st_size > 10000


def test_the_dask_sweep_on_a_local_cluster_is_the_whole_sweep(tmp_path, data_file):
    axes = ["F=50:1000:7:log", "t=40,60"]
    out = tmp_path / "rows.csv"
    options = ["--search", "thorough", "--voltages", "230,12"]
    run_example("dask_sweep.py", "--sweep", axes[0], "--sweep", axes[1], "--shards", 5,
                "--workers", 2, "--output", out, *options, data_file)
    whole = trafo.sweep_frame(axes, data_file, search="thorough", voltages=(230, 12))
    assert out.read_text(encoding="utf-8") == whole.to_csv(index=False)


def test_the_thread_benchmark_runs():
    # Only that it runs and says what it measured: its numbers are for make bench to show.
    done = subprocess.run([sys.executable, os.environ["TRAFO_THREAD_BENCH"], "--threads", "2",
                           "--seconds", "0.2", "--points", "8"],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert [line.split(",")[0].split(" 1")[0] for line in lines] == \
        ["trafo.calculate", "trafo.calculate", "trafo.sweep"]
    assert lines[1].endswith("x one thread)") and lines[2].endswith("x)")


def test_the_sweep_benchmark_runs():
    # Only that it runs and says what it measured, on the test build.
    bench = os.path.join(os.path.dirname(os.environ["TRAFO_THREAD_BENCH"]),
                         "bench_python_sweeps.py")
    done = subprocess.run([sys.executable, bench, os.environ["TRAFO_BUILD"], "--points", "30",
                           "--jobs", "2", "--sizes", "40,8"],
                          capture_output=True, text=True, timeout=150)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert len(lines) == 4 and lines[0].startswith("trafo.sweep, 30 points kept:")
    assert all(" x alone " in line for line in lines[2:])
