"""trafo.rate, trafo.rank and trafo.rank_frame: trafo-calc's --rate and --rank, key for key."""

import pytest

import trafo
from conftest import run_trafo_calc, trafo_calc

# 250 V*A at 50 Hz with a steel-like loss law, B up to 1.2 T.
MAINS = {"B.hi": "1.2", "Pg": "250", "F": "50", "F1": "50", "B1": "1.5", "P1": "2.7"}
MAINS_ARGS = ["--material", "permalloy"] + [a for k, v in MAINS.items() for a in ("--set",
                                                                                   f"{k}={v}")]


def test_rate_is_trafo_calc_rate_key_for_key(data_file):
    cases = [
        (dict(core="No. 6", material="permalloy", set=MAINS), MAINS_ARGS + ["--rate", "No. 6"]),
        (dict(core="od=64,id=28,h=27", core_type="toroidal", data=data_file),
         ["--core", "toroidal", "--rate", "od=64,id=28,h=27", data_file]),
    ]
    for kwargs, args in cases:
        got = trafo.rate(**kwargs)
        assert got == trafo_calc(*args, "--format", "json")
        assert list(got) == list(trafo_calc(*args, "--format", "json"))
    assert got["core"]["stack_mm"] == 27 and got["runs"] == [] and got["search"] is None


def test_rate_refuses_in_the_user_terms(tmp_path):
    with pytest.raises(trafo.Refused, match="мал для этой мощности"):
        trafo.rate("EI 30", material="permalloy", set=MAINS)
    with pytest.raises(ValueError, match="--rate «EI 3O»: в «ei_laminations.csv» нет "
                                         "сердечника с таким именем; ближайшие: «EI 30»"):
        trafo.rate("EI 3O")
    with pytest.raises(ValueError, match="не дан размер h"):
        trafo.rate("a=3,cok=2")
    bad = tmp_path / "bad.csv"
    bad.write_text("name,od_mm,id_mm,h_mm\nR,20,30,10\n", encoding="utf-8")
    with pytest.raises(trafo.Refused, match=r"bad.csv» в строке 2, столбец 3 \(id_mm\)"):
        trafo.rate("R", core_type="toroidal", catalogue=bad)
    with pytest.raises(TypeError):
        trafo.rate(3)


def test_rank_and_its_frame_are_trafo_calc_rank(tmp_path):
    mine = tmp_path / "mine.csv"
    mine.write_text("name,a_mm,cok_mm,h_mm,b_mm\nBig,40,20,60,80\nSmall,5,2.5,7.5,\n",
                    encoding="utf-8")
    got = trafo.rank(mine, material="permalloy", set=MAINS)
    assert got == trafo_calc(*MAINS_ARGS, "--rank", "--catalogue", mine, "--format", "json")
    assert [c["name"] for c in got["cores"]] == ["Big", "Small"]
    assert got["cores"][0]["penalty_percent"] > 0 and "reason" in got["cores"][1]

    frame = trafo.rank_frame(material="permalloy", set=MAINS)
    done = run_trafo_calc(*MAINS_ARGS, "--rank", "--format", "csv")
    assert done.returncode == 0
    assert list(frame.columns) == done.stdout.decode().splitlines()[0].split(",")
    assert len(frame) == 46
    assert frame["name"][0] == "No. 6" and frame["rank"][0] == 1
    assert frame["penalty_percent"][0] == pytest.approx(2.2589, abs=1e-3)
    last = frame.iloc[-1]
    assert not last["feasible"] and last["reason"] and last["rank"] is pytest.importorskip(
        "pandas").NA
