"""What trafo-calc and the module do as processes: the workers they start on the CPUs they may
use, and an interrupt in the middle of a sweep."""

import os
import signal
import subprocess
import sys
import time

import pytest

from conftest import TRAFO_CALC

# Long enough in the test build for the threads to be counted while it runs.
LONG_AXIS = "F=50:1000:300"


def most_threads(process):
    """The most threads the process had at once, looked at every 20 ms until it ends."""
    most = 0
    while process.poll() is None:
        try:
            most = max(most, len(os.listdir(f"/proc/{process.pid}/task")))
        except FileNotFoundError:
            pass
        time.sleep(0.02)
    return most


def on_cpus(count):
    cpus = sorted(os.sched_getaffinity(0))[:count]
    if len(cpus) < count:
        pytest.skip(f"{count} CPUs needed")
    return lambda: os.sched_setaffinity(0, cpus)


MODULE_SWEEP = f"import trafo; assert len(trafo.sweep(['{LONG_AXIS}'])) == 300"


@pytest.mark.parametrize("command", [[TRAFO_CALC, "--sweep", LONG_AXIS],
                                     [sys.executable, "-c", MODULE_SWEEP]],
                         ids=["trafo-calc", "module"])
@pytest.mark.parametrize("cpus", [1, 3])
def test_the_default_workers_are_the_cpus_allowed(command, cpus):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=on_cpus(cpus))
    threads = most_threads(process)
    assert process.wait(timeout=120) == 0, process.stderr.read().decode()
    # The interpreter may keep a thread of its own beside the sweep's.
    assert cpus <= threads <= cpus + (1 if command[0] == sys.executable else 0)


def test_more_workers_than_cpus_without_a_warning():
    done = subprocess.run([TRAFO_CALC, "--sweep", "F=50:1000:40", "--jobs", "64"],
                          capture_output=True, timeout=120, preexec_fn=on_cpus(2))
    assert done.returncode == 0 and done.stderr == b""


def test_sweeps_of_different_sizes_at_once_without_a_warning():
    script = ("import threading, trafo\n"
              "small = threading.Thread(target=trafo.sweep, args=(['F=50:1000:60'],),"
              " kwargs=dict(jobs=1))\n"
              "small.start()\n"
              "assert len(trafo.sweep(['F=50:1000:60'], jobs=8)) == 60\n"
              "small.join()\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, timeout=120)
    assert done.returncode == 0 and b"TBB" not in done.stderr, done.stderr.decode()


INTERRUPTED = """
import sys, time, trafo
print("started", flush=True)
try:
    result = {call}
    print("finished", len(result), flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
    print("usable", trafo.sweep(["t=40"], jobs=1)[0]["status"], flush=True)
"""


@pytest.mark.parametrize("call", [
    "trafo.sweep(['F=50:1000:20000'], jobs=1)",
    "trafo.sweep_frame(['F=50:1000:20000'], jobs=2)",
    "list(trafo.iter_sweep(['F=50:1000:20000'], jobs=1))",
])
def test_ctrl_c_stops_a_sweep_at_once(call):
    process = subprocess.Popen([sys.executable, "-c", INTERRUPTED.format(call=call)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert process.stdout.readline() == "started\n"
        time.sleep(1.5)
        process.send_signal(signal.SIGINT)
        sent = time.monotonic()
        assert process.stdout.readline() == "interrupted\n"
        assert time.monotonic() - sent < 1
        assert process.stdout.readline() == "usable ok\n"
        assert process.wait(timeout=60) == 0, process.stderr.read()
    finally:
        process.kill()
        process.wait()
