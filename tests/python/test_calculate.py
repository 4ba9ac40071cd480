"""trafo.calculate against trafo-calc --format json, and its failures."""

import os
import re

import pytest

import trafo
from conftest import key_paths, run_trafo_calc, trafo_calc, write_data

# (options of trafo-calc, the same as keyword arguments of calculate)
CASES = {
    "defaults": ([], {}),
    "toroidal volume permalloy": (["--core", "toroidal", "--criterion", "volume", "--material",
                                   "permalloy"],
                                  dict(core="toroidal", criterion="volume", material="permalloy")),
    "shell volume": (["--criterion", "volume"], dict(criterion="volume")),
    "within an evaluation limit": (["--max-evaluations", "100000"], dict(max_evaluations=100000)),
    "thorough with windings": (["--search", "thorough", "--voltages", "230,12"],
                               dict(search="thorough", voltages=(230, 12))),
    "toroidal thorough volume, windings of fractional volts": (
        ["--core", "toroidal", "--criterion", "volume", "--search", "thorough", "--voltages",
         "115.5,9.6"],
        dict(core="toroidal", criterion="volume", search="thorough", voltages=[115.5, 9.6])),
    "exact with windings": (["--search", "exact", "--voltages", "24,400"],
                            dict(search="exact", voltages=(24.0, 400))),
    "windings made otherwise": (
        ["--voltages", "230,12", "--voltage-tolerance", "5", "--wire", "awg", "--wire-grade", "3",
         "--bobbin", "0.5", "--layer-insulation", "0", "--winding-insulation", "1.5"],
        dict(voltages=(230, 12), windings={"tolerance_percent": 5, "wire_system": "awg",
                                           "wire_grade": 3, "bobbin_mm": 0.5,
                                           "layer_insulation_mm": "0",
                                           "winding_insulation_mm": 1.5})),
}


@pytest.mark.parametrize("case", CASES)
@pytest.mark.parametrize("with_file", [False, True], ids=["defaults", "file"])
def test_equals_the_batch_commands_json(case, with_file, data_file):
    args, kwargs = CASES[case]
    data = [data_file] if with_file else []
    expected = trafo_calc("--format", "json", *args, *data)
    got = trafo.calculate(*data, **kwargs)
    assert got == expected
    assert list(key_paths(got)) == list(key_paths(expected))


def test_fields_set_are_typed_over_the_files_texts(tmp_path, data_file):
    # Pg is line 5 of the file, F line 18 and the induction range line 19; a file's number is
    # loaded as its display text (0.40).
    changed = write_data(tmp_path / "changed.inp",
                         {4: "5000", 17: "20000", 18: " 1.0E-0001 4.0E-0001"})
    expected = trafo_calc("--format", "json", "--core", "toroidal", changed)
    got = trafo.calculate(str(data_file).encode(), core="toroidal",
                          set={"Pg": "5000", "F": 20000, "B.hi": "0.40"})
    assert got == expected
    assert got["results"] != trafo.calculate(data_file, core="toroidal")["results"]


def test_set_takes_what_the_batch_commands_set_takes(data_file):
    settings = {"Pg": "5000.0", "core": "toroidal", "B.hi": "0.45"}
    expected = trafo_calc("--format", "json", *[a for k, v in settings.items()
                                                for a in ("--set", f"{k}={v}")], data_file)
    assert trafo.calculate(data_file, set=settings) == expected
    assert expected["options"]["core"] == "toroidal"


def test_a_text_set_is_kept_as_typed_and_a_number_as_a_sweep_types_it():
    inputs = trafo.calculate(set={"Pg": "100.0", "F": 1234.56789, "t": 50})["inputs"]
    assert (inputs[4]["text"], inputs[17]["text"], inputs[16]["text"]) == \
        ("100.0", "1234.568", "50")


@pytest.mark.parametrize("kwargs, field", [
    (dict(set={"j.lo": "-1"}), "j.lo"),
    (dict(set={"Z.hi": "0"}), "Z.hi"),
    (dict(set={"X.lo": "3", "X.hi": "2"}), "X.lo"),
    (dict(set={"Fn": "13000", "Fk": "13000"}), "Fn"),
    (dict(max_evaluations=10), None),
])
def test_a_refusal_names_its_field(kwargs, field):
    with pytest.raises(trafo.Refused) as e:
        trafo.calculate(**kwargs)
    assert type(e.value) is trafo.Refused
    assert e.value.field == field
    assert e.value.message == str(e.value)


@pytest.mark.parametrize("content", [b"0.250\r\nabc\r\n", b""], ids=["not a number", "empty"])
def test_a_data_file_refused_as_the_batch_command_refuses_it(content, data_file):
    data_file.write_bytes(content)
    done = run_trafo_calc(data_file)
    with pytest.raises(trafo.Refused) as e:
        trafo.calculate(data_file)
    assert done.returncode == 1
    assert done.stderr.decode() == f"trafo-calc: {e.value.message}\n"
    assert e.value.field is None


def test_an_induction_range_the_material_does_not_allow():
    assert run_trafo_calc("--material", "steel").returncode == 3
    with pytest.raises(trafo.InductionRangeError) as e:
        trafo.calculate(material="steel")
    assert e.value.field == "B.hi"
    assert isinstance(e.value, trafo.Refused)
    assert trafo.calculate(material="steel", set={"B.hi": "0.3"})["options"]["material"] == "steel"


@pytest.mark.parametrize("kwargs, error", [
    (dict(core="ring"), ValueError),
    (dict(criterion="cost"), ValueError),
    (dict(material="iron"), ValueError),
    (dict(max_evaluations=0), ValueError),
    (dict(max_evaluations=1.5), TypeError),
    (dict(set={"Q": "1"}), ValueError),
    (dict(set={"core": "ring"}), ValueError),
    (dict(set={"Pg=1": "2"}), ValueError),
    (dict(set={"Pg": "123456789"}), ValueError),
    (dict(set={"Pg": "abc"}), ValueError),
    (dict(set={"Pg": None}), TypeError),
    (dict(set={"Pg": True}), TypeError),  # a bool is no number here
    (dict(set=["Pg", "1"]), TypeError),
    (dict(max_evaluations=2**70), ValueError),
    (dict(max_evaluations=True), TypeError),
    (dict(data="design.inp\0garbage"), ValueError),
    (dict(data=b"design.inp\0"), ValueError),
    (dict(data=12), TypeError),
    (dict(windings={"wire_grade": 1}), ValueError),  # without voltages
    (dict(windings=["wire_grade"]), TypeError),
])
def test_usage_errors_name_the_argument(kwargs, error):
    (name, _), = kwargs.items()
    with pytest.raises(error) as e:
        trafo.calculate(**kwargs)
    assert str(e.value).startswith(name)
    assert "--" not in str(e.value)


@pytest.mark.parametrize("windings, error", [
    ({"tolerance_percent": 50}, ValueError),
    ({"tolerance_percent": "2%"}, ValueError),
    ({"wire_grade": 4}, ValueError),
    ({"wire_grade": 2.5}, ValueError),
    ({"wire_system": "swg"}, ValueError),
    ({"bobbin_mm": -1}, ValueError),
    ({"colour": "red"}, ValueError),
    ({"bobbin_mm": True}, TypeError),
    ({"bobbin_mm": None}, TypeError),
])
def test_the_windings_options_as_trafo_calc_checks_them(windings, error):
    with pytest.raises(error) as e:
        trafo.calculate(voltages=(230, 12), windings=windings)
    assert str(e.value).startswith("windings")
    assert "--" not in str(e.value)


def test_numbers_as_engineers_have_them():
    numpy = pytest.importorskip("numpy")
    from fractions import Fraction
    expected = trafo.calculate(set={"Pg": "5000", "F": "400", "t": "40"})
    for pg, f, t in [(numpy.int64(5000), numpy.float64(400), numpy.int32(40)),
                     (5000, numpy.float32(400), Fraction(80, 2)), (5000.0, 400, 40)]:
        assert trafo.calculate(set={"Pg": pg, "F": f, "t": t}) == expected
    assert trafo.calculate(voltages=numpy.array([230, 12]))["windings"] == trafo.calculate(
        voltages=[230.0, 12.0])["windings"]
    assert trafo.calculate(max_evaluations=numpy.int64(100000)) == trafo.calculate()


def test_paths_as_the_os_module_takes_them(tmp_path, data_file):
    import pathlib
    expected = trafo.calculate(data_file)
    odd = tmp_path / "design\udcff.inp"  # a name that is not UTF-8, as str with an escape
    odd_bytes = bytes(tmp_path) + b"/design\xff.inp"
    with open(odd_bytes, "wb") as f:
        f.write(data_file.read_bytes())
    for path in (str(data_file), bytes(data_file), pathlib.PurePath(data_file), odd, odd_bytes):
        assert trafo.calculate(path) == expected
    with pytest.raises(trafo.Refused) as e:
        trafo.calculate(b"nope\xff.inp")
    assert "nope\\xff.inp" in e.value.message


def test_the_version_is_the_programs():
    said = run_trafo_calc("--version").stdout.decode()
    assert trafo.__version__ and trafo.__version__ in said
    assert trafo.calculate()["version"] == trafo.__version__
    assert trafo_calc("--format", "json")["version"] == trafo.__version__
    assert [i["key"] for i in trafo.calculate()["inputs"]] == [
        f.key for f in trafo.FIELDS if f.kind == "input"]


# What trafo-calc refuses with exit status 2, and the like in Python's terms: the message starts
# with the argument's name, and then names the number refused where one is.
@pytest.mark.parametrize("kwargs, names", [
    (dict(search="Thorough"), ""),
    (dict(search=""), ""),
    (dict(voltages=(230,)), ""),
    (dict(voltages=(230, 12, 5)), ""),
    (dict(voltages=()), ""),
    (dict(voltages=(230, 0)), ": 0 "),
    (dict(voltages=(-230, 12)), ": -230 "),
    (dict(voltages=(230, -0.0)), ": -0.0 "),
    (dict(voltages=(230, float("nan"))), ""),
    (dict(voltages=(float("inf"), 12)), ""),
    (dict(voltages=(10 ** 400, 12)), ""),
    (dict(voltages=(230, "12")), ""),
    (dict(voltages=(True, 12)), ""),
    (dict(voltages="230,12"), ""),
    (dict(voltages=230), ""),
], ids=repr)
def test_bad_search_and_voltages_name_the_argument(kwargs, names):
    (name, _), = kwargs.items()
    with pytest.raises(ValueError, match=f"^{name}{re.escape(names)}"):
        trafo.calculate(**kwargs)
    with pytest.raises(ValueError, match=f"^{name}{re.escape(names)}"):
        trafo.sweep(["t=40"], **kwargs)


def test_a_thorough_search_that_finds_no_design_within_the_rise_is_refused():
    # At an allowed rise of 0.1 K the exact search ends above it (and says so); the thorough one
    # keeps only designs within it, and finds none.
    args = ["--search", "thorough", "--set", "t=0.1", "--voltages", "230,12"]
    done = run_trafo_calc(*args)
    with pytest.raises(trafo.Refused) as e:
        trafo.calculate(search="thorough", set={"t": "0.1"}, voltages=(230, 12))
    assert type(e.value) is trafo.Refused and e.value.field is None
    assert done.returncode == 1
    assert done.stderr.decode() == f"trafo-calc: {e.value.message}\n"
    assert trafo.calculate(set={"t": "0.1"})["temperature"]["exceeded"] is True


@pytest.mark.parametrize("number", [1e-39, -1e-300, 1.8e38, float("inf"), float("nan"), 10**400])
def test_a_number_no_field_holds_is_refused_as_the_sweeps_refuse_it(number):
    said = run_trafo_calc("--sweep", f"F={number}")
    assert said.returncode == 2
    why = said.stderr.decode().splitlines()[0].split(": ", 2)[2]  # after "trafo-calc: --sweep F=…: "
    with pytest.raises(ValueError) as e:
        trafo.calculate(set={"F": number})
    assert why in str(e.value) and "F" in str(e.value)


def test_the_docs_table_of_fields_is_trafo_fields():
    docs = os.path.join(os.environ["TRAFO_EXAMPLES"], "..", "..", "docs", "python.md")
    with open(docs, encoding="utf-8") as f:
        rows = [line for line in f if line.startswith("| input") or line.startswith("| bound")
                or line.startswith("| result")]
    table = [tuple(cell.strip().strip("`") for cell in row.strip().strip("|").split("|"))
             for row in rows]
    assert table == [tuple(f) for f in trafo.FIELDS]
    assert len({f.column for f in trafo.FIELDS}) == len(trafo.FIELDS)
