"""What the Python module's tests share: trafo-calc as a process, and a data file."""

import json
import os
import subprocess

import pytest

TRAFO_CALC = os.environ["TRAFO_CALC"]

# An input data file as trafo writes them: code page 866 (here all ASCII), CR LF, 18 inputs and
# the five ranges; a toroidal design of 1270 VA at 12 kHz.
DATA_LINES = ["0.250", "0.650", "1.110", "1", "1270", "0.50", "2", "11000", "13000", "1.400",
              "1.400", "8.600", "1000", "0.850", "0.00117", "8.800", "54.400", "12000",
              " 1.0E-0001 5.0E-0001", " 1.0E-0001 7.0E+0000", " 1.0E+0000 3.0E+0000",
              " 1.0E+0000 4.0E+0000", " 1.0E+0000 3.0E+0000"]


def write_data(path, changes=None):
    """The data file above with some lines changed ({line number from 0: text}) at path."""
    lines = [changes.get(i, line) for i, line in enumerate(DATA_LINES)] if changes else DATA_LINES
    path.write_bytes("\r\n".join(lines).encode("ascii") + b"\r\n")
    return path


@pytest.fixture
def data_file(tmp_path):
    return write_data(tmp_path / "design.inp")


def run_trafo_calc(*args):
    return subprocess.run([TRAFO_CALC, *map(str, args)], capture_output=True, timeout=120)


def trafo_calc(*args, status=0):
    """trafo-calc's standard output as JSON, when it ended with this status."""
    done = run_trafo_calc(*args)
    assert done.returncode == status, done.stderr.decode()
    return json.loads(done.stdout)


def key_paths(value, path=()):
    """Every key of a JSON value with where it stands, in order: equal dicts could still hold
    their keys in another order."""
    if isinstance(value, dict):
        for k, v in value.items():
            yield path + (k,)
            yield from key_paths(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from key_paths(v, path + (i,))
