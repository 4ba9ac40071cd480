"""The optimal design of a single-phase power transformer, as trafo-calc calculates it.

``calculate`` makes one calculation and returns the object ``trafo-calc --format json`` prints;
``sweep`` makes a grid of them (or a list of points) and returns the objects of ``trafo-calc
--sweep ... --format json``; ``iter_sweep`` gives them one by one as they come;
``sweep_frame`` returns a sweep as a pandas DataFrame of numbers, one row per point.
``FIELDS`` names every input, bound and result with its unit; ``__version__`` is the
program's version, which every result carries.

Every calculation starts from the texts of an input data file (``data``) or the dialogs'
defaults; ``set`` types texts over fields by name, as trafo-calc's ``--set`` (``{"Pg": "5000",
"B.hi": "0.4"}``); ``search="thorough"`` runs the thorough search after the exact one, and
``voltages=(U1, U2)`` adds the windings of the optimum, as trafo-calc's ``--search`` and
``--voltages``. A calculation the program refuses raises ``Refused``; one whose upper
induction bound the material does not allow raises ``InductionRangeError``; a wrong argument
raises ``ValueError`` or ``TypeError`` naming the argument. Ctrl-C (KeyboardInterrupt) stops a
sweep within a fraction of a second.

Messages are in the language of the locale (LC_ALL, LC_MESSAGES, LANG), as trafo-calc's:
Russian under a Russian locale, English otherwise; the texts of the results stay as they are.

The calculation runs without the interpreter lock, each thread with its own state, so that
threads calling ``calculate`` at once run side by side.
"""

from __future__ import annotations

import csv as _csv
import io as _io
import math as _math
import numbers as _numbers
import os as _os
from collections import namedtuple as _namedtuple

from . import _core

# The messages speak the locale's language, as trafo-calc's do; the catalogues travel with the
# package.
_core.speak_the_locale_language(_os.path.join(_os.path.dirname(__file__), "locale"))

__version__ = _core.version

__all__ = [
    "FIELDS",
    "Field",
    "Refused",
    "InductionRangeError",
    "calculate",
    "iter_sweep",
    "rank",
    "rank_frame",
    "rate",
    "sweep",
    "sweep_frame",
]

_OK, _USAGE, _REFUSED, _INDUCTION_RANGE = range(4)

Field = _namedtuple("Field", "kind key column name unit label")
Field.__doc__ = """An input, bound or result of the calculation.

``kind``: ``"input"``, ``"bound"`` or ``"result"``; ``key``: its name in ``set``, in axes and in
the JSON (``"F"``, ``"B.hi"``, ``"Gk"``); ``column``: its column in ``sweep_frame``'s frame
(``"swept.F"`` for an input or bound when swept, ``"Gk"`` for a result), distinct for the input
``am`` (heat transfer) and the result ``am`` (core side); ``name``: what it is, in English;
``unit``: the unit of its numbers (ASCII: ``A/mm^2``, ``V*A``; ``""`` for none); ``label``: the
label of the program's dialog or results, in Russian."""

FIELDS = tuple(Field(kind, key, key if kind == "result" else "swept." + key, name, unit, label)
               for kind, key, name, unit, label in _core.fields())


class Refused(Exception):
    """The calculation was refused: a text of the data file that is not a number, a value the
    models cannot take, no admissible design, too many evaluations, or a data file that cannot be
    read.

    ``message`` is the program's message; ``field`` the name of the field it is about (``"Pg"``,
    ``"B.lo"``), or None.
    """

    def __init__(self, message: str, field: str | None = None) -> None:
        super().__init__(message)
        self.message = message
        self.field = field


class InductionRangeError(Refused):
    """The upper bound of the induction range (field ``"B.hi"``) is above what the chosen core
    material allows; the calculation was not started."""


def _is_real(value):
    """A real number as engineers have them: int, float, Fraction, a numpy scalar; not a bool."""
    return isinstance(value, _numbers.Real) and not isinstance(value, bool)


def _number_text(argument, value):
    """The text a sweep types for the number `value`: the nearest a field of 8 characters holds."""
    try:
        shown = str(int(value)) if isinstance(value, _numbers.Integral) else repr(float(value))
    except OverflowError:  # a Fraction beyond the floats
        shown = "inf" if value > 0 else "-inf"
    text, fault = _core.number_text(shown)
    if fault:
        raise ValueError(f"{argument}: {fault}")
    return text


def _text_of(argument, value):
    """A field's text as given (str), or a real number's text."""
    if isinstance(value, str):
        return value
    if not _is_real(value):
        raise TypeError(f"{argument}: expected a str or a real number, not {value!r}")
    return _number_text(argument, value)


def _texts(set):
    """The (name, text) pairs of ``set``: texts as given, numbers as a sweep writes them."""
    if set is None:
        return []
    if not hasattr(set, "items"):
        raise TypeError("set must be a mapping of field names to texts or numbers")
    pairs = []
    for name, text in set.items():
        if not isinstance(name, str):
            raise TypeError(f"set: the field name {name!r} is not a str")
        pairs.append((name, _text_of(f"set {name}", text)))
    return pairs


def _voltages(voltages):
    """(U1, U2) as floats, or None; checked as trafo-calc checks ``--voltages U1,U2``."""
    if voltages is None:
        return None
    if isinstance(voltages, (str, bytes)):
        raise ValueError(f"voltages must be a pair (U1, U2) of volts, not {voltages!r}")
    try:
        pair = tuple(voltages)
    except TypeError:
        raise ValueError(f"voltages must be a pair (U1, U2) of volts, not {voltages!r}") from None
    if len(pair) != 2:
        raise ValueError(f"voltages must be a pair (U1, U2) of volts; {len(pair)} given")
    volts = []
    for u in pair:
        try:
            v = float(u) if _is_real(u) else None
        except OverflowError:
            v = None
        if v is None or not (_math.isfinite(v) and v > 0):
            raise ValueError(f"voltages: {u!r} is not a voltage in volts above zero")
        volts.append(v)
    return tuple(volts)


_LONG_MAX = 2**63 - 1


def _whole(argument, value, lowest, highest):
    if isinstance(value, bool) or not isinstance(value, _numbers.Integral):
        raise TypeError(f"{argument} must be an int or None, not {value!r}")
    value = int(value)
    if not lowest <= value <= highest:
        raise ValueError(f"{argument} must be from {lowest} to {highest}, not {value}")
    return value


def _path(data):
    """The data file's path as the system has it: str, bytes or os.PathLike, as open takes it."""
    if data is None:
        return None
    try:
        path = _os.fsencode(data)
    except TypeError:
        raise TypeError(f"data must be a path (str, bytes or os.PathLike), not {data!r}") from None
    if b"\0" in path:
        raise ValueError("data: embedded null byte")
    return path


# The windings' options, by their names in the object's windings["options"].
_WINDING_OPTIONS = ("tolerance_percent", "wire_system", "wire_grade", "bobbin_mm",
                    "layer_insulation_mm", "winding_insulation_mm")


def _windings(windings):
    """The windings' options as (name, text) pairs; the extension checks the names and values."""
    if windings is None:
        return []
    if not hasattr(windings, "items"):
        raise TypeError(f"windings must be a mapping of the windings' options, not {windings!r}")
    pairs = []
    for name, value in windings.items():
        if not isinstance(name, str):
            raise TypeError(f"windings: an option's name must be a str, not {name!r}")
        if isinstance(value, str):
            text = value
        elif isinstance(value, bool) or not isinstance(value, _numbers.Real):
            raise TypeError(f"windings: {name} must be a number or a str, not {value!r}")
        elif isinstance(value, _numbers.Integral):
            text = str(int(value))
        else:
            text = repr(float(value))
        pairs.append((name, text))
    return pairs


def _common(data, core, criterion, material, set, search, voltages, max_evaluations,
            windings=None):
    """The arguments every calculation takes, in the extension's order; the extension checks the
    option words."""
    limit = 0 if max_evaluations is None else _whole("max_evaluations", max_evaluations, 1,
                                                     _LONG_MAX)
    for argument, word in (("core", core), ("criterion", criterion), ("material", material),
                           ("search", search)):
        if not isinstance(word, str):
            raise TypeError(f"{argument} must be a str, not {word!r}")
    return (_path(data), core, criterion, material, _texts(set), search, _voltages(voltages),
            _windings(windings), limit)


def _result(answer):
    outcome, value, field = answer
    if outcome == _OK:
        return value
    if outcome == _USAGE:
        raise ValueError(value)
    kind = InductionRangeError if outcome == _INDUCTION_RANGE else Refused
    raise kind(value, field or None)


def calculate(data=None, *, core="shell", criterion="mass", material="ferrite", set=None,
              search="exact", voltages=None, windings=None, max_evaluations=None):
    """One calculation; the object ``trafo-calc --format json`` prints, key for key in its order.

    ``data``: the path of an input data file (.inp: str, bytes or os.PathLike), or None for the
    dialogs' default texts. ``core``, ``criterion``, ``material``: as trafo-calc's options.
    ``set``: by name, what trafo-calc's ``--set NAME=TEXT`` takes: texts typed over the file's or
    the default texts of the fields (inputs ``Ko`` .. ``F``, bounds ``B.lo`` .. ``Z.hi``; see
    ``FIELDS`` for their units), or an option's word (``core``, ``criterion``, ``material``); a
    real number (int, float, a numpy scalar; not a bool) becomes the nearest text of the field's
    8 characters, as a sweep types it: ``{"Pg": 5000, "F": 400.0, "B.hi": "0.4"}``.

    ``search``: ``"exact"`` (the nine pattern searches of the interactive program) or
    ``"thorough"`` (those, then the thorough search, which keeps the design of least criterion
    whose temperature rise keeps within the allowed one), as ``--search``; the object's
    ``search`` says which ran, with the exact search's criterion and the gain in percent.
    ``voltages``: None, or a pair ``(U1, U2)`` (a tuple, a list, an array) of the rms volts of
    the first and the second winding, as ``--voltages U1,U2``: the object then has ``windings``
    (turns, current in A, wire in mm, current density in A/mm^2 of each, and the copper fill of
    the window). ``windings``: None, or a mapping of the windings' options by their names in the
    object's ``windings["options"]``, as trafo-calc's options of the same meaning
    (``{"tolerance_percent": 5, "wire_system": "awg", "wire_grade": 1, "bobbin_mm": 0.5,
    "layer_insulation_mm": 0.05, "winding_insulation_mm": 0.2}``); only with ``voltages``.
    ``max_evaluations``: refuse a calculation that needs more evaluations of the
    objective.

    The object's ``version`` is the program's; the numbers of ``inputs``, ``bounds`` and
    ``results`` are in the units of their ``unit`` (and of ``FIELDS``).

    Raises ``Refused`` (with the field it names; also a thorough search that finds no design within
    the allowed rise), ``InductionRangeError``, ``ValueError`` or ``TypeError`` (naming the
    argument: an unknown word, a ``set`` text that is no number, voltages that are not two
    numbers above zero, a path with a NUL).
    """
    args = _common(data, core, criterion, material, set, search, voltages, max_evaluations,
                   windings)
    return _result(_core.calculate(*args))


def _catalogue(catalogue):
    """A catalogue file's path as the system has it, or None for the built-in one."""
    if catalogue is None:
        return None
    try:
        path = _os.fsencode(catalogue)
    except TypeError:
        raise TypeError(f"catalogue must be a path (str, bytes or os.PathLike), not "
                        f"{catalogue!r}") from None
    if b"\0" in path:
        raise ValueError("catalogue: embedded null byte")
    return path


def rate(core, data=None, *, core_type="shell", catalogue=None, criterion="mass",
         material="ferrite", set=None, search="exact", voltages=None, windings=None,
         max_evaluations=None):
    """The best design on a given core; the object ``trafo-calc --rate CORE --format json``
    prints: ``calculate``'s keys (with ``runs`` empty, ``chosen_run`` and ``search`` None: no
    search ran) and ``core``: its name, dimensions, the stack of the design (``stack_mm``,
    ``stack_chosen``) and the largest power it carries within the allowed rise (``max_power``).

    ``core``: a name from the catalogue in use (``"EI 96"``; matched exactly, else with case and
    blanks ignored), or the core's dimensions in mm, ``"a=32,cok=16,h=48[,b=40]"`` for a
    shell-type core, ``"od=64,id=28,h=27"`` for a toroidal one. ``core_type``: ``"shell"`` or
    ``"toroidal"`` (``calculate``'s ``core``, renamed here, where ``core`` is the core rated).
    ``catalogue``: the path of a catalogue file (CSV, see docs/standard-cores.md), or None for
    the built-in one of the core type. The other arguments as for ``calculate``; ``search`` plays
    no part.

    Raises ``Refused`` with the reason for a core that cannot do the job (the least rise
    reachable on it, or the bound of j no design meets) and for a catalogue file with a bad row,
    ``ValueError`` for an unknown name (naming the nearest) or incomplete dimensions.
    """
    if not isinstance(core, str):
        raise TypeError(f"core must be a str (a name or dimensions), not {core!r}")
    args = _common(data, core_type, criterion, material, set, search, voltages, max_evaluations,
                   windings)
    return _result(_core.rate(core, _catalogue(catalogue), *args))


def _rank(catalogue, data, core, criterion, material, set, csv):
    args = _common(data, core, criterion, material, set, "exact", None, None)
    return _result(_core.rank(_catalogue(catalogue), *args[:5], csv))


def rank(catalogue=None, data=None, *, core="shell", criterion="mass", material="ferrite",
         set=None):
    """Every core of a catalogue rated for the problem; the object ``trafo-calc --rank --format
    json`` prints: ``version``, ``options``, ``catalogue`` (its name), ``optimum`` (the
    continuous optimum of the same problem and bounds, the thorough search's object, or None and
    ``optimum_refusal``) and ``cores``: those that do the job first, lightest (smallest) first,
    each with ``name``, ``feasible``, ``dimensions``, ``results`` (as ``calculate``'s), ``core``
    (as ``rate``'s) and ``penalty_percent`` against the optimum (below 0 for a core whose
    proportions lie outside the bounds of X and Z), then the others with their ``reason``.

    ``catalogue``: a catalogue file's path, or None for the built-in one of ``core``; the other
    arguments as for ``calculate``. Raises ``Refused`` for a catalogue file with a bad row and for
    input texts that cannot be calculated with.
    """
    return _rank(catalogue, data, core, criterion, material, set, False)


def rank_frame(catalogue=None, data=None, *, core="shell", criterion="mass", material="ferrite",
               set=None):
    """``rank`` as a pandas DataFrame of ``trafo-calc --rank --format csv``, one row per core in
    the ranking's order: ``rank`` (a nullable integer, missing for a core that cannot do the
    job), ``name``, ``feasible``, ``dimensions``, ``stack_mm``, ``B``, ``j``, ``t``, ``kpd``,
    ``Gc``, ``Gk``, the criterion (``ves`` or ``V``), ``penalty_percent`` and ``max_power``
    (floats, NaN for a core that cannot do the job) and ``reason`` (``""`` for one that can).
    Needs pandas (Debian: python3-pandas)."""
    try:
        import pandas
    except ImportError as e:
        raise ImportError("trafo.rank_frame needs pandas (Debian package python3-pandas)") from e
    text = _rank(catalogue, data, core, criterion, material, set, True)
    rows = list(_csv.reader(_io.StringIO(text)))
    header, rows = rows[0], rows[1:]
    columns = {}
    for i, name in enumerate(header):
        values = [row[i] for row in rows]
        if name == "rank":
            columns[name] = pandas.Series([int(v) if v else None for v in values], dtype="Int64")
        elif name == "feasible":
            columns[name] = pandas.Series([v == "true" for v in values], dtype="bool")
        elif name in ("name", "dimensions", "reason"):
            columns[name] = pandas.Series(values, dtype=object)
        else:
            columns[name] = pandas.Series([float(v) if v else float("nan") for v in values],
                                          dtype="float64")
    return pandas.DataFrame(columns)


def _axes(axes):
    """The axes as trafo-calc's --sweep texts: a text, texts, or a mapping of names to values."""
    if isinstance(axes, str):
        return [axes]
    if hasattr(axes, "items"):
        texts = []
        for name, values in axes.items():
            if not isinstance(name, str):
                raise TypeError(f"axes: the field name {name!r} is not a str")
            if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
                values = [values]
            items = [_text_of(f"axes {name}", v) for v in values]
            if not items:
                raise ValueError(f"axes {name}: no values")
            texts.append(f"{name}={','.join(items)}")
        return texts
    try:
        axes = list(axes)
    except TypeError:
        raise TypeError(f"axes must be texts like 'F=50:1000:5:log' or a mapping of names to "
                        f"values, not {axes!r}") from None
    for a in axes:
        if not isinstance(a, str):
            raise TypeError(f"axes: an axis is a text like 'F=50:1000:5:log', not {a!r}")
    return axes


def _points(points):
    """Each point as the texts NAME=TEXT of the fields it sets."""
    if isinstance(points, (str, bytes)) or hasattr(points, "items"):
        raise TypeError("points must be a list of mappings of field names to values")
    texts = []
    for point in points:
        if not hasattr(point, "items"):
            raise TypeError(f"points: a point is a mapping of field names to values, not "
                            f"{point!r}")
        one = []
        for name, value in point.items():
            if not isinstance(name, str):
                raise TypeError(f"points: the field name {name!r} is not a str")
            text = _text_of(f"points {name}", value)
            if "," in text:
                raise ValueError(f"points {name}: {text!r} holds a comma")
            one.append(f"{name}={text}")
        texts.append(one)
    if not texts:
        raise ValueError("points: no points")
    return texts


def _shard(shard):
    if shard is None:
        return ""
    if isinstance(shard, str):
        return shard
    try:
        k, n = shard
    except (TypeError, ValueError):
        raise TypeError("shard must be 'K/N' or a pair (K, N)") from None
    if not all(isinstance(v, _numbers.Integral) and not isinstance(v, bool) for v in (k, n)):
        raise TypeError("shard must be 'K/N' or a pair (K, N) of ints")
    return f"{int(k)}/{int(n)}"


def _jobs(jobs):
    return 0 if jobs is None else _whole("jobs", jobs, 1, 4096)


def _start(axes, points, data, jobs, core, criterion, material, set, search, voltages,
           max_evaluations, shard, csv, windings=None, share=False):
    """The running sweep of these arguments; every argument is checked before it starts."""
    if (axes is None) == (points is None):
        raise TypeError("give either axes or points")
    args = _common(data, core, criterion, material, set, search, voltages, max_evaluations,
                   windings)
    axis_texts = [] if axes is None else _axes(axes)
    point_texts = [] if points is None else _points(points)
    return _result(_core.sweep(axis_texts, point_texts, *args, _jobs(jobs), _shard(shard), csv,
                                   share))


def iter_sweep(axes=None, data=None, *, points=None, jobs=None, core="shell", criterion="mass",
               material="ferrite", set=None, search="exact", voltages=None, windings=None,
               max_evaluations=None, shard=None):
    """The objects of ``sweep``, one by one as they are made, in grid order: however large the
    grid, only a few points per worker are held at a time. The arguments are checked (and a
    ``ValueError``, ``TypeError`` or ``Refused`` raised) at the call; the sweep runs while the
    iterator (a generator) is used and stops when it is closed or dropped. Each row's objects are
    its own (unlike ``sweep``'s rows, which share their unchanging parts): a row may be changed
    without changing the rows after it."""
    run = _start(axes, points, data, jobs, core, criterion, material, set, search, voltages,
                 max_evaluations, shard, False, windings)
    return _rows(run)


def _rows(run):
    """The rows of a running sweep as a generator: close() ends the sweep at once."""
    yield from run


def sweep(axes=None, data=None, *, points=None, jobs=None, core="shell", criterion="mass",
          material="ferrite", set=None, search="exact", voltages=None, windings=None,
          max_evaluations=None, shard=None):
    """A grid of calculations; one object per point in grid order, as ``trafo-calc --sweep ...
    --format json`` prints them: its ``swept`` texts, its ``status`` (``"ok"``, ``"refused"``,
    ``"induction"`` or ``"stopped"``: a refused point keeps its place), its ``message`` (None, or
    the refusal's) and the keys of the calculation's object (null for a refused point but
    ``version``).

    ``axes``: the texts of trafo-calc's ``--sweep`` (``["F=50:1000:5:log", "t=40,60"]``), or a
    mapping of names to values, numbers or texts (``{"F": numpy.geomspace(50, 1e5, 30), "t":
    [40, 60]}``, each number typed as ``set`` types it), the first varying slowest. Or, instead of
    axes, ``points``: the points one by one, each a mapping of the same names in the same order
    (``[{"F": 50, "t": 40}, {"F": 400, "t": 60}]``). ``jobs``: worker threads (None: one per CPU
    the process may run on, as its affinity mask allows); the results do not depend on it.
    ``shard``: ``"K/N"`` or ``(K, N)``, the K-th of N contiguous slices of the grid. The other
    arguments as for ``calculate``; they give every point its start (``search`` and ``voltages``
    hold for every point).

    The rows share their unchanging parts: a dict or list that comes out the same as in the row
    before (``options``, the ``inputs`` and ``bounds`` entries not swept, an unchanged result) is
    the same object in both, so treat the rows as read-only or ``copy.deepcopy`` a row before
    changing it. Rows of different sweeps share nothing that can be changed.

    Raises ``ValueError`` or ``TypeError`` for a wrong axis, point, shard or argument,
    ``Refused`` for a data file that cannot be read; Ctrl-C stops it (KeyboardInterrupt).
    """
    return list(_start(axes, points, data, jobs, core, criterion, material, set, search,
                       voltages, max_evaluations, shard, False, windings, share=True))


# What the CSV's columns after the swept ones hold: numbers, whole numbers, flags, or texts.
_OPTION_AXES = ("core", "criterion", "material")
_KINDS = {
    "t_limit_active": "flag", "t_exceeded": "flag",
    "exact_criterion": "value", "gain_percent": "value",
    # the windings' fields as the JSON object "windings" names them
    "first_turns_exact": "value", "window_mm2": "value", "fill": "value", "fill_allowed": "value",
    "overfilled": "flag", "first_turns_least": "whole", "induction_at_turns": "value",
    "voltage_no_load": "value", "voltage_full_load": "value", "regulation_percent": "value",
    "winding_loss_w": "value", "model_loss_w": "value", "room_mm": "value", "needed_mm": "value",
    "margin_mm": "value", "room_along_height": "flag", "fits": "flag", "misfit": "text",
}
_OTHER_UNITS = {"gain_percent": "%", "induction_at_turns": "T", "voltage_no_load": "V",
                "voltage_full_load": "V"}
# A winding's fields (first.turns, second.wire_mm, ...): numbers but for these.
_WINDING_KINDS = {"turns": "whole", "parallel": "whole", "turns_per_layer": "whole",
                  "layers": "whole", "wire_size": "text"}
_WINDING_UNITS = {"voltage": "V", "current": "A", "current_density": "A/mm^2"}
# The units the windings' names end in.
_NAME_UNITS = {"_mm": "mm", "_mm2": "mm^2", "_ohm": "Ohm", "_w": "W", "_percent": "%"}


def _column_kind(name):
    winding, dot, field = name.partition(".")
    if dot and winding in ("first", "second"):
        return _WINDING_KINDS.get(field, "value")
    return _KINDS.get(name, "text")


def _column_unit(name):
    if _column_kind(name) != "value":
        return ""
    winding, dot, field = name.partition(".")
    if dot and winding in ("first", "second"):
        name = field
        if name in _WINDING_UNITS:
            return _WINDING_UNITS[name]
    if name in _OTHER_UNITS:
        return _OTHER_UNITS[name]
    return next((u for end, u in _NAME_UNITS.items() if name.endswith(end)), "")
_RESULT_KEYS = [f.key for f in FIELDS if f.kind == "result"]


def _frame_layout(header, swept):
    """(CSV column, frame column, kind, unit) in the frame's order: the swept columns, the
    results' numbers under their keys, their texts as shown (``<key>_text``), then the rest."""
    units = {f.column: f.unit for f in FIELDS}
    layout = []
    for name in header[:swept]:
        option = name.split(".", 1)[1] in _OPTION_AXES
        layout.append((name, name, "text" if option else "value", units.get(name, "")))
    rest = header[swept:]
    for key in _RESULT_KEYS:
        layout.append((key + "_value", key, "value", units[key]))
    for key in _RESULT_KEYS:
        layout.append((key, key + "_text", "text", units[key]))
    shown = {key for key in _RESULT_KEYS} | {key + "_value" for key in _RESULT_KEYS}
    for name in rest:
        if name not in shown:
            layout.append((name, name, _column_kind(name), _column_unit(name)))
    return layout


def _frame(pandas, layout, header, rows):
    at = {name: i for i, name in enumerate(header)}
    columns = {}
    for source, column, kind, _ in layout:
        values = [row[at[source]] for row in rows]
        if kind == "text":
            s = pandas.Series(values, dtype=object)
        elif kind == "value":
            s = pandas.Series([float(v) if v else float("nan") for v in values], dtype="float64")
        elif kind == "whole":
            s = pandas.Series([int(v) if v else None for v in values], dtype="Int64")
        else:
            s = pandas.Series([{"true": True, "false": False}.get(v) for v in values],
                              dtype="boolean")
        columns[column] = s
    return pandas.DataFrame(columns)


def _frames(run, pandas, swept, chunk, attrs):
    header = next(_csv.reader([run.header]))
    layout = _frame_layout(header, swept)
    units = {column: unit for _, column, _, unit in layout}

    def frame_of(rows):
        frame = _frame(pandas, layout, header, rows)
        frame.attrs.update(attrs, units=dict(units))
        return frame

    rows = []
    for line in run:
        rows.append(next(_csv.reader([line])))
        if chunk and len(rows) == chunk:
            yield frame_of(rows)
            rows = []
    if rows or not chunk:
        yield frame_of(rows)


def sweep_frame(axes=None, data=None, *, points=None, jobs=None, core="shell",
                criterion="mass", material="ferrite", set=None, search="exact", voltages=None,
                windings=None, max_evaluations=None, shard=None, chunk=None):
    """A sweep as a pandas DataFrame, one row per point in grid order; the arguments as for
    ``sweep``. With ``chunk=N`` an iterator of frames of at most N rows each instead, made as the
    sweep goes, so that a grid too large for one frame can be written out piece by piece.

    Columns: the swept ones first, headed ``swept.<name>`` (``swept.F``, ``swept.B.hi``), the
    numbers of their texts (the words for core, criterion and material); then each result under
    its key (``B``, ``j``, ... ``Gc``: float64, NaN where refused) and, after them, its text as the
    program shows it (``B_text`` ...); ``B_at_bound`` ... (``"lower"``, ``"upper"`` or ``""``);
    ``t_limit_active`` and ``t_exceeded`` (nullable booleans). With ``search="thorough"``:
    ``search`` (str), ``exact_criterion`` and ``gain_percent`` (floats); with ``voltages``: the
    fields of ``calculate``'s object ``windings`` by their paths (``first.turns`` ...
    ``second.build_mm``, ``fill`` ... ``misfit``): turns, parallel wires and layers nullable
    integers, ``overfilled`` and ``fits`` nullable booleans, the wire's size and the misfit str,
    the rest floats; then ``status`` (``"ok"``, ``"refused"``, ``"induction"`` or ``"stopped"``) and ``message``
    (the refusal's, ``""`` for ok).

    ``frame.attrs``: ``units`` maps every column to the unit of its numbers (``FIELDS``'s, ``""``
    for none), ``version`` the program's version, ``arguments`` the sweep's arguments.

    Needs pandas (Debian: python3-pandas).
    """
    try:
        import pandas
    except ImportError as e:
        raise ImportError("trafo.sweep_frame needs pandas (Debian package python3-pandas)") from e
    if chunk is not None:
        chunk = _whole("chunk", chunk, 1, _LONG_MAX)
    run = _start(axes, points, data, jobs, core, criterion, material, set, search, voltages,
                 max_evaluations, shard, True, windings)
    swept = len(_axes(axes)) if points is None else len(_points(points)[0])
    arguments = dict(axes=None if axes is None else _axes(axes),
                     points=None if points is None else _points(points),
                     data=None if data is None else _os.fsdecode(data), jobs=jobs, core=core,
                     criterion=criterion, material=material, set=dict(_texts(set)),
                     search=search, voltages=_voltages(voltages),
                     windings=dict(_windings(windings)) or None,
                     max_evaluations=max_evaluations, shard=_shard(shard) or None)
    frames = _frames(run, pandas, swept, chunk, dict(version=__version__, arguments=arguments))
    return frames if chunk else next(frames)
