"""Threads calculating at once each get what one thread alone gets."""

from concurrent.futures import ThreadPoolExecutor

import trafo

# Calculations that differ in options, inputs, bounds and their refusals, so that a state shared
# between threads would mix them up.
REQUESTS = [
    dict(),
    dict(core="toroidal", criterion="volume"),
    dict(material="permalloy", set={"Pg": "5000", "B.hi": "1.0"}),
    dict(set={"F": "400", "t": "40"}),
    dict(set={"j.lo": "-1"}),
    dict(material="steel"),
    dict(max_evaluations=500),
]


def outcome(kwargs):
    try:
        return trafo.calculate(**kwargs)
    except trafo.Refused as e:
        return (type(e).__name__, e.message, e.field)


def test_eight_threads_give_what_one_gives():
    alone = [outcome(r) for r in REQUESTS]
    assert len({repr(a) for a in alone}) == len(REQUESTS)
    work = REQUESTS * 12
    with ThreadPoolExecutor(8) as pool:
        together = list(pool.map(outcome, work))
    assert together == alone * 12


def test_sweeps_in_threads_give_what_one_gives():
    axes = ["core=shell,toroidal", "F=100:2000:6:log"]
    alone = trafo.sweep(axes, jobs=1)
    with ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda jobs: trafo.sweep(axes, jobs=jobs), [1, 2, 3, 4]))
    assert together == [alone] * 4
