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
    # keep their rows (exit status 4: done, some points refused).
    (["B.hi=0.4,0.6", "j.lo=0.1,-1"], dict(max_evaluations=50000), ["--max-evaluations", "50000"],
     4),
    # At t = 0.1 the thorough search finds nothing within the rise: refused, its row kept.
    (["t=0.1,40", "core=shell,toroidal"], dict(search="thorough", voltages=(230, 12)),
     ["--search", "thorough", "--voltages", "230,12"], 4),
    (AXES, dict(voltages=(12.5, 230)), ["--voltages", "12.5,230"], 0),
    (AXES, dict(voltages=(12.5, 230), windings={"wire_system": "awg", "tolerance_percent": 10}),
     ["--voltages", "12.5,230", "--wire", "awg", "--voltage-tolerance", "10"], 0),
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


def test_rows_share_what_stays_the_same_and_nothing_else():
    # F varies slowest (two rows each), the bound B.hi with every row.
    rows = trafo.sweep(["F=400,12000", "B.hi=0.3,0.4"], jobs=2)
    at = {e["key"]: i for i, e in enumerate(rows[0]["inputs"])}
    f, pg = at["F"], at["Pg"]
    for a, b in zip(rows, rows[1:]):
        assert a["options"] is b["options"] and a["inputs"][pg] is b["inputs"][pg]
        assert a["bounds"][1] is b["bounds"][1]  # j's, not swept
        assert a["bounds"][0] is not b["bounds"][0] and a["bounds"][0] != b["bounds"][0]
    assert rows[1]["inputs"][f] is not rows[2]["inputs"][f]
    assert rows[1]["inputs"][f]["value"] == 400 and rows[2]["inputs"][f]["value"] == 12000
    # Rows taken one by one, another sweep and each calculation have their own: a change to one
    # row of iter_sweep does not reach the next.
    first, second = trafo.iter_sweep(["F=400,400"])
    assert first == second
    assert first["options"] is not second["options"]
    assert first["inputs"][f] is not second["inputs"][f]
    assert first["results"][0] is not second["results"][0]
    assert first["options"] is not rows[0]["options"]
    assert first["inputs"][pg] is not rows[0]["inputs"][pg]
    assert trafo.calculate()["options"] is not trafo.calculate()["options"]


RESULT_KEYS = [f.key for f in trafo.FIELDS if f.kind == "result"]


def assert_frame_is_the_csv(frame, csv_text, swept):
    """Every cell of the frame is the CSV's text as the column's kind reads it: the first `swept`
    columns are swept numbers, each result's number is under its key and its text beside it."""
    rows = list(csv.reader(io.StringIO(csv_text, newline="")))
    header = rows[0]
    source = {name: name for name in header}
    for key in RESULT_KEYS:
        source[key], source[key + "_text"] = key + "_value", key
    # The 36 result columns follow the swept ones in the CSV.
    expected = header[:swept] + RESULT_KEYS + [k + "_text" for k in RESULT_KEYS] + header[
        swept + 36:]
    assert list(frame.columns) == expected
    assert len(frame) == len(rows) - 1
    assert set(frame.attrs["units"]) == set(frame.columns)
    flags = {"t_limit_active", "t_exceeded", "overfilled", "room_along_height", "fits"}
    wholes = {f"{w}.{f}" for w in ("first", "second")
              for f in ("turns", "parallel", "turns_per_layer", "layers")} | {"first_turns_least"}
    texts = {"search", "first.wire_size", "second.wire_size", "misfit"}
    # after the flags, up to the status: the thorough search's and the windings' columns
    added = header[header.index("t_exceeded") + 1:header.index("status")]
    numbers = {name for name in added if name not in flags | wholes | texts} | set(RESULT_KEYS)
    for c, name in enumerate(frame.columns):
        at = header.index(source.get(name, name))
        column = frame[name]
        if c < swept or name in numbers:
            assert column.dtype == "float64", name
        for r, row in enumerate(rows[1:]):
            text, cell = row[at], column.iat[r]
            if c < swept or name in numbers:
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
    # Numbers add up and compare as numbers, not as texts.
    ok = frame[frame["status"] == "ok"]
    assert frame["Gk"].max() == max(ok["Gk"]) and frame["Gk"].sum() == pytest.approx(
        ok["Gk"].iat[0] + ok["Gk"].iat[1])
    units = frame.attrs["units"]
    assert (units["swept.t"], units["swept.B.hi"], units["Gk"], units["Gk_text"],
            units["j"]) == ("K", "T", "kg", "kg", "A/mm^2")
    assert frame.attrs["version"] == trafo.__version__
    assert frame.attrs["arguments"]["axes"] == axes


def test_the_frame_of_a_thorough_sweep_with_windings():
    axes = ["t=0.1,40", "Pg=100,1000"]
    args = ["--search", "thorough", "--voltages", "230,48"]
    frame = assert_frame_is_the_csv(
        trafo.sweep_frame(axes, search="thorough", voltages=(230, 48), jobs=2),
        run_trafo_calc(*sweep_args(axes), *args).stdout.decode(), 2)
    columns = list(frame.columns)
    search = columns.index("search")
    assert columns[search:search + 5] == [
        "search", "exact_criterion", "gain_percent", "first.voltage", "first.turns"]
    assert columns[-4:] == ["fits", "misfit", "status", "message"]
    assert frame["status"].eq("ok").tolist() == [False, False, True, True]
    assert frame["first.turns"].dtype == "Int64" and frame["overfilled"].dtype == "boolean"
    assert frame["fits"].dtype == "boolean" and frame["second.layers"].dtype == "Int64"
    # the same fields as calculate's windings, with the same values
    one = trafo.calculate(search="thorough", voltages=(230, 48), set={"t": "40", "Pg": "1000"})
    for name, value in one["windings"]["second"].items():
        cell = frame[f"second.{name}"][3]
        assert cell == value, name
    assert (frame["gain_percent"][2:] >= 0).all()
    units = frame.attrs["units"]
    assert units["first.current_density"] == "A/mm^2" and units["second.resistance_ohm"] == "Ohm"
    assert units["margin_mm"] == "mm" and units["voltage_full_load"] == "V"
    assert units["first.turns"] == "" and units["fits"] == ""


def test_an_option_axis_stays_words():
    frame = trafo.sweep_frame(["material=ferrite,steel"], set={"B.hi": "0.3"})
    assert frame.iloc[:, 0].tolist() == ["ferrite", "steel"]
    assert frame["Gc"].dtype == float


def test_frames_in_chunks_are_the_frame_in_pieces():
    whole = trafo.sweep_frame(AXES, jobs=2)
    pieces = list(trafo.sweep_frame(AXES, jobs=2, chunk=4))
    assert [len(p) for p in pieces] == [4, 4, 2]
    joined = pandas.concat(pieces, ignore_index=True)
    pandas.testing.assert_frame_equal(joined, whole)
    assert all(p.attrs["units"] == whole.attrs["units"] for p in pieces)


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


def test_iterated_rows_are_the_sweeps_and_stop_when_dropped():
    expected = trafo.sweep(AXES, jobs=2)
    assert list(trafo.iter_sweep(AXES, jobs=2)) == expected
    rows = trafo.iter_sweep(["F=50:1000:400"], jobs=2)
    assert next(rows)["swept"] == {"F": "50"}
    rows.close()  # the sweep stops; the module goes on
    with pytest.raises(StopIteration):
        next(rows)
    with pytest.raises(ValueError):  # checked at the call, before the first row
        trafo.iter_sweep(["Q=1"])
    assert trafo.sweep(["t=40"])[0]["status"] == "ok"


def test_axes_from_values_and_points_one_by_one():
    numpy = pytest.importorskip("numpy")
    by_texts = trafo.sweep(["F=50,400,12000", "t=40,60"])
    assert trafo.sweep({"F": numpy.array([50, 400.0, 12000]), "t": [numpy.int64(40), 60]}) == \
        by_texts
    points = [{"F": 400, "t": 60}, {"F": numpy.float32(50), "t": "40"}]
    got = trafo.sweep(points=points)
    assert got == [by_texts[3], by_texts[0]]
    frame = trafo.sweep_frame(points=points)
    assert list(frame.columns[:2]) == ["swept.F", "swept.t"] and frame["swept.F"].tolist() == [
        400, 50]
    # The words of an option, and a number the field cannot hold in 8 characters.
    assert [r["swept"]["core"] for r in trafo.sweep({"core": ["shell", "toroidal"]})] == [
        "shell", "toroidal"]
    assert trafo.sweep({"F": [1 / 3]})[0]["swept"]["F"] == trafo.sweep(["F=0.333333333"])[0][
        "swept"]["F"]


@pytest.mark.parametrize("kwargs, error, said", [
    (dict(axes={"F": [True]}), TypeError, "axes F"),
    (dict(axes={"F": []}), ValueError, "axes F"),
    (dict(points=[{"F": 50}, {"t": 40}]), ValueError, "point 2"),
    (dict(points=[]), ValueError, "points"),
    (dict(points=[{"F": 50}], set={"F": 60}), ValueError, "points F"),
    (dict(axes=["F=50"], points=[{"F": 50}]), TypeError, "either"),
    (dict(axes=["F=50"], set={"Pgx": 1}), ValueError, "set Pgx"),
    (dict(axes=["F=1:2"]), ValueError, "axes F=1:2"),
    (dict(axes=["F=50"], chunk=0), ValueError, "chunk"),
])
def test_argument_errors_name_the_argument(kwargs, error, said):
    call = trafo.sweep_frame if "chunk" in kwargs else trafo.sweep
    with pytest.raises(error) as e:
        call(**kwargs)
    assert said in str(e.value) and "--" not in str(e.value)
