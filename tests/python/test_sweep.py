"""trafo.sweep and trafo.sweep_frame against trafo-calc --sweep."""

import csv
import io
import math
import subprocess
import sys

import pandas
import pytest

import trafo
from conftest import key_paths, run_trafo_calc, trafo_calc, write_data

AXES = ["F=50:1000:5:log", "t=40,60"]


def sweep_args(axes):
    return [a for axis in axes for a in ("--sweep", axis)]


@pytest.mark.parametrize("axes, kwargs, args, status", [
    (AXES, {}, [], 0),
    (["core=shell,toroidal", "Pg=100,1000"], dict(criterion="volume"), ["--criterion", "volume"],
     0),
    # B.hi = 0.6 is above the ferrite's limit and j.lo = -1 out of the domain: refused points
    # keep their rows.
    (["B.hi=0.4,0.6", "j.lo=0.1,-1"], dict(max_evaluations=50000), ["--max-evaluations", "50000"],
     1),
    # At t = 0.1 the thorough search finds nothing within the rise: refused, its row kept.
    (["t=0.1,40", "core=shell,toroidal"], dict(search="thorough", voltages=(230, 12)),
     ["--search", "thorough", "--voltages", "230,12"], 1),
    (AXES, dict(voltages=(12.5, 230)), ["--voltages", "12.5,230"], 0),
])
def test_equals_the_sweeps_json(axes, kwargs, args, status):
    expected = trafo_calc("--format", "json", *sweep_args(axes), *args, "--jobs", "3",
                          status=status)
    got = trafo.sweep(axes, jobs=2, **kwargs)
    assert got == expected
    assert list(key_paths(got)) == list(key_paths(expected))


def test_a_file_with_fields_set_and_its_shards(tmp_path, data_file):
    changed = write_data(tmp_path / "changed.inp", {4: "2000"})  # Pg
    expected = trafo_calc("--format", "json", "--core", "toroidal", changed, *sweep_args(AXES))
    assert expected == trafo_calc("--format", "json", "--core", "toroidal", "--set", "Pg=2000",
                                  data_file, *sweep_args(AXES))
    whole = trafo.sweep(AXES, data_file, set={"Pg": "2000"}, core="toroidal")
    assert whole == expected
    parts = [trafo.sweep(AXES, data_file, set={"Pg": "2000"}, core="toroidal", shard=(k, 3),
                         jobs=1) for k in (1, 2, 3)]
    assert [len(p) for p in parts] == [3, 3, 4]
    assert parts[0] + parts[1] + parts[2] == whole
    assert trafo.sweep(AXES, changed, core="toroidal", shard="2/3") == parts[1]


def assert_frame_is_the_csv(frame, csv_text, swept):
    """Every cell of the frame is the CSV's text as the column's kind reads it; the first
    `swept` columns are swept numbers."""
    rows = list(csv.reader(io.StringIO(csv_text, newline="")))
    header = rows[0]
    assert list(frame.columns) == header
    assert len(frame) == len(rows) - 1
    numbers = {"exact_criterion", "gain_percent", "wire1_mm", "I1", "J1", "wire2_mm", "I2", "J2",
               "fill"}
    flags = {"t_limit_active", "t_exceeded", "fill_above_Ko"}
    wholes = {"N1", "parallel1", "N2", "parallel2"}
    for r, row in enumerate(rows[1:]):
        for c, text in enumerate(row):
            cell = frame.iat[r, c]
            name = header[c]
            if c < swept or name.endswith("_value") or name in numbers:
                assert (math.isnan(cell) if text == "" else cell == float(text)), (r, name)
            elif name in flags:
                flag = None if cell is pandas.NA else bool(cell)
                assert flag == {"": None, "true": True, "false": False}[text], (r, name)
            elif name in wholes:
                assert (cell is pandas.NA if text == "" else cell == int(text)), (r, name)
            else:
                assert cell == text, (r, name)
    return frame


def test_the_frame_holds_the_csvs_columns_and_values():
    axes = ["t=40,60", "B.hi=0.4,0.6"]  # t both swept and a result: headed as the CSV heads them
    frame = assert_frame_is_the_csv(trafo.sweep_frame(axes),
                                    run_trafo_calc(*sweep_args(axes)).stdout.decode(), 2)
    assert len(frame) == 4
    # B.hi 0.6 is refused: a stable word, and the message in a column of its own
    assert frame["status"].tolist() == ["ok", "induction", "ok", "induction"]
    assert frame["message"].tolist()[0] == ""
    assert frame["message"].tolist()[1].startswith("верхняя граница B, B.hi = 0.6 Тл")
    assert frame["t_limit_active"].isna().tolist() == [False, True, False, True]


def test_the_frame_of_a_thorough_sweep_with_windings():
    axes = ["t=0.1,40", "Pg=100,1000"]
    args = ["--search", "thorough", "--voltages", "230,12"]
    frame = assert_frame_is_the_csv(
        trafo.sweep_frame(axes, search="thorough", voltages=(230, 12), jobs=2),
        run_trafo_calc(*sweep_args(axes), *args).stdout.decode(), 2)
    assert list(frame.columns[-17:]) == [
        "search", "exact_criterion", "gain_percent", "N1", "wire1_mm", "parallel1", "I1", "J1",
        "N2", "wire2_mm", "parallel2", "I2", "J2", "fill", "fill_above_Ko", "status",
        "message"]
    assert frame["status"].eq("ok").tolist() == [False, False, True, True]
    assert frame["N1"].dtype == "Int64" and frame["fill_above_Ko"].dtype == "boolean"
    assert (frame["gain_percent"][2:] >= 0).all()


def test_an_option_axis_stays_words():
    frame = trafo.sweep_frame(["material=ferrite,steel"], set={"B.hi": "0.3"})
    assert frame.iloc[:, 0].tolist() == ["ferrite", "steel"]
    assert frame["Gc_value"].dtype == float


@pytest.mark.parametrize("axes, kwargs, error", [
    (["Q=1,2"], {}, ValueError),
    (["F=1:2"], {}, ValueError),
    (["F=1,2", "F=3"], {}, ValueError),
    (["F=1:2:1001", "t=1:2:1000"], {}, ValueError),
    (AXES, dict(shard="4/3"), ValueError),
    (AXES, dict(shard=(0, 3)), ValueError),
    (AXES, dict(shard=3), TypeError),
    (AXES, dict(jobs=0), ValueError),
    (AXES, dict(jobs=5000), ValueError),  # as --jobs 5000
    (AXES, dict(set={"F": "50"}), ValueError),  # set and swept
    ([1], {}, TypeError),
])
def test_usage_errors(axes, kwargs, error):
    with pytest.raises(error):
        trafo.sweep(axes, **kwargs)


def test_a_file_that_cannot_be_read(tmp_path):
    with pytest.raises(trafo.Refused):
        trafo.sweep(AXES, tmp_path / "missing.inp")


def test_without_pandas_the_frame_says_what_it_needs():
    # The module itself works without pandas; only the frame needs it.
    script = ("import sys; sys.modules['pandas'] = None; import trafo\n"
              "assert trafo.sweep(['t=40'])[0]['status'] == 'ok'\n"
              "try:\n    trafo.sweep_frame(['t=40'])\nexcept ImportError as e:\n"
              "    print(e)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=60, check=True)
    assert done.stdout == "trafo.sweep_frame needs pandas (Debian package python3-pandas)\n"
