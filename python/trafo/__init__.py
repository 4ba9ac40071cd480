"""The optimal design of a single-phase power transformer, as trafo-calc calculates it.

``calculate`` makes one calculation and returns the object ``trafo-calc --format json`` prints;
``sweep`` makes a grid of them and returns the objects of ``trafo-calc --sweep ... --format
json``; ``sweep_frame`` returns a sweep as a pandas DataFrame with the columns of its CSV.

Every calculation starts from the texts of an input data file (``data``) or the dialogs'
defaults; ``set`` types texts over fields by name, as trafo-calc's ``--set`` (``{"Pg": "5000",
"B.hi": "0.4"}``); ``search="thorough"`` runs the thorough search after the exact one, and
``voltages=(U1, U2)`` adds the windings of the optimum, as trafo-calc's ``--search`` and
``--voltages``. A calculation the program refuses raises ``Refused``; one whose upper
induction bound the material does not allow raises ``InductionRangeError``; a wrong argument
raises ``ValueError`` or ``TypeError``.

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

from . import _core

# The messages speak the locale's language, as trafo-calc's do; the catalogues travel with the
# package.
_core.speak_the_locale_language(_os.path.join(_os.path.dirname(__file__), "locale"))

__all__ = [
    "Refused",
    "InductionRangeError",
    "calculate",
    "sweep",
    "sweep_frame",
]

_OK, _USAGE, _REFUSED, _INDUCTION_RANGE = range(4)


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


def _texts(set):
    """The (name, text) pairs of ``set``: texts as given, numbers as a sweep writes them."""
    if set is None:
        return []
    if not hasattr(set, "items"):
        raise TypeError("set must be a mapping of field names to texts")
    pairs = []
    for name, text in set.items():
        if not isinstance(name, str):
            raise TypeError(f"set: the field name {name!r} is not a str")
        if isinstance(text, bool) or not isinstance(text, (str, int, float)):
            raise TypeError(f"set: the text of {name} must be a str (or a number), not {text!r}")
        if not isinstance(text, str):
            text, fault = _core.number_text(str(text))  # as a sweep types a number
            if fault:
                raise ValueError(f"set {name}: {fault}")
        pairs.append((name, text))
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
            v = None if isinstance(u, bool) or not isinstance(u, _numbers.Real) else float(u)
        except OverflowError:
            v = None
        if v is None or not (_math.isfinite(v) and v > 0):
            raise ValueError(f"voltages: {u!r} is not a voltage in volts above zero")
        volts.append(v)
    return tuple(volts)


def _common(data, core, criterion, material, set, search, voltages, max_evaluations):
    """The arguments every calculation takes, in the extension's order; the extension checks the
    option words."""
    if max_evaluations is None:
        limit = 0
    elif isinstance(max_evaluations, bool) or not isinstance(max_evaluations, int):
        raise TypeError("max_evaluations must be an int or None")
    elif max_evaluations < 1:
        raise ValueError("max_evaluations must be at least 1")
    else:
        limit = max_evaluations
    path = None if data is None else _os.fsencode(data)
    return path, core, criterion, material, _texts(set), search, _voltages(voltages), limit


def _result(answer):
    outcome, text, field = answer
    if outcome == _OK:
        return text
    if outcome == _USAGE:
        raise ValueError(text)
    kind = InductionRangeError if outcome == _INDUCTION_RANGE else Refused
    raise kind(text, field or None)


def calculate(data=None, *, core="shell", criterion="mass", material="ferrite", set=None,
              search="exact", voltages=None, max_evaluations=None):
    """One calculation; the object ``trafo-calc --format json`` prints, key for key in its order.

    ``data``: the path of an input data file (.inp), or None for the dialogs' default texts.
    ``core``, ``criterion``, ``material``: as trafo-calc's options. ``set``: what trafo-calc's
    ``--set NAME=TEXT`` takes, by name: texts typed over the file's or the default texts of the
    fields (inputs ``Ko`` .. ``F``, bounds ``B.lo`` .. ``Z.hi``), or an option's word (``core``,
    ``criterion``, ``material``); a number becomes the text a sweep would type.

    ``search``: ``"exact"`` (the nine pattern searches of the interactive program) or
    ``"thorough"`` (those, then the thorough search, which keeps the design of least criterion
    whose temperature rise keeps within the allowed one), as ``--search``; the object's
    ``search`` says which ran, with the exact search's criterion and the gain in percent.
    ``voltages``: None, or ``(U1, U2)``, the rms volts of the first and the second winding, as
    ``--voltages U1,U2``: the object then has ``windings`` (turns, current, wire, current density
    of each, and the copper fill of the window). ``max_evaluations``: refuse a calculation that
    needs more evaluations of the objective.

    Raises ``Refused`` (with the field it names; also a thorough search that finds no design within
    the allowed rise), ``InductionRangeError``, ``ValueError`` (naming the argument: an unknown
    word, a ``set`` text that is no number, voltages that are not two numbers above zero).
    """
    args = _common(data, core, criterion, material, set, search, voltages, max_evaluations)
    return _result(_core.calculate(*args))


def _axes(axes):
    if isinstance(axes, str):
        axes = [axes]
    axes = list(axes)
    for a in axes:
        if not isinstance(a, str):
            raise TypeError(f"an axis is a text like 'F=50:1000:5:log', not {a!r}")
    return axes


def _shard(shard):
    if shard is None:
        return ""
    if isinstance(shard, str):
        return shard
    try:
        k, n = shard
    except (TypeError, ValueError):
        raise TypeError("shard must be 'K/N' or a pair (K, N)") from None
    if not all(isinstance(v, int) and not isinstance(v, bool) for v in (k, n)):
        raise TypeError("shard must be 'K/N' or a pair (K, N) of ints")
    return f"{k}/{n}"


def _jobs(jobs):
    if jobs is None:
        return 0
    if isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError("jobs must be an int or None")
    if not 1 <= jobs <= 4096:
        raise ValueError("jobs must be from 1 to 4096")
    return jobs


def _sweep_text(axes, data, jobs, core, criterion, material, set, search, voltages,
                max_evaluations, shard, csv):
    args = _common(data, core, criterion, material, set, search, voltages, max_evaluations)
    return _result(_core.sweep(_axes(axes), *args, _jobs(jobs), _shard(shard), csv))


def sweep(axes, data=None, *, jobs=None, core="shell", criterion="mass", material="ferrite",
          set=None, search="exact", voltages=None, max_evaluations=None, shard=None):
    """A grid of calculations; one object per point in grid order, as ``trafo-calc --sweep ...
    --format json`` prints them: its ``swept`` texts, its ``status`` (``"ok"``, ``"refused"``,
    ``"induction"`` or ``"stopped"``: a refused point keeps its place), its ``message`` (None, or
    the refusal's) and the keys of the calculation's object (null for a refused point but
    ``version``).

    ``axes``: the texts of trafo-calc's ``--sweep`` (``["F=50:1000:5:log", "t=40,60"]``), the
    first varying slowest. ``jobs``: worker threads (None: one per CPU the process may run on, as its affinity mask
    allows); the results do not depend
    on it. ``shard``: ``"K/N"`` or ``(K, N)``, the K-th of N contiguous slices of the grid. The
    other arguments as for ``calculate``; they give every point its start (``search`` and
    ``voltages`` hold for every point).

    Raises ``ValueError`` for a wrong axis, shard or argument, ``Refused`` for a data file that
    cannot be read.
    """
    return _sweep_text(axes, data, jobs, core, criterion, material, set, search, voltages,
                       max_evaluations, shard, False)


# What the CSV's columns after the swept ones hold: numbers at full precision, whole numbers,
# flags, or texts (the results as shown, where each stands in its range, the search, the status
# and the message).
_OPTION_AXES = ("core", "criterion", "material")
_KINDS = {
    "t_limit_active": "flag", "t_exceeded": "flag", "fill_above_Ko": "flag",
    "exact_criterion": "value", "gain_percent": "value", "fill": "value",
    "wire1_mm": "value", "I1": "value", "J1": "value",
    "wire2_mm": "value", "I2": "value", "J2": "value",
    "N1": "whole", "parallel1": "whole", "N2": "whole", "parallel2": "whole",
}


def _column_kind(name):
    if name.endswith("_value"):
        return "value"
    return _KINDS.get(name, "text")


def sweep_frame(axes, data=None, *, jobs=None, core="shell", criterion="mass",
                material="ferrite", set=None, search="exact", voltages=None,
                max_evaluations=None, shard=None):
    """A sweep as a pandas DataFrame with the columns of ``trafo-calc --sweep``'s CSV, one row per
    point in grid order; the arguments as for ``sweep``.

    The swept columns hold the numbers of their texts (the words for core, criterion and
    material); the result texts (``B``, ``j``, ...), ``status`` and ``message`` are str; ``B_value`` ... are
    floats; ``B_at_bound`` ... are ``"lower"``, ``"upper"`` or ``""``; ``t_limit_active`` and
    ``t_exceeded`` are nullable booleans. With ``search="thorough"`` the columns ``search`` (str),
    ``exact_criterion`` and ``gain_percent`` (floats, NaN where the exact search found nothing)
    come before ``status`` and ``message``; with ``voltages``, ``N1``, ``parallel1``, ``N2``, ``parallel2``
    (nullable integers), ``wire1_mm``, ``I1``, ``J1``, ``wire2_mm``, ``I2``, ``J2``, ``fill``
    (floats) and ``fill_above_Ko`` (a nullable boolean). A refused point's results are empty
    texts, NaN and NA. The columns are headed as the CSV heads them, the swept ones first.

    Needs pandas (Debian: python3-pandas).
    """
    try:
        import pandas
    except ImportError as e:
        raise ImportError("trafo.sweep_frame needs pandas (Debian package python3-pandas)") from e
    text = _sweep_text(axes, data, jobs, core, criterion, material, set, search, voltages,
                       max_evaluations, shard, True)
    rows = list(_csv.reader(_io.StringIO(text, newline="")))
    header, body = rows[0], rows[1:]
    # The swept columns come first, one per axis: an option's words, or the numbers of a field.
    swept = ["text" if a.split("=", 1)[0] in _OPTION_AXES else "value" for a in _axes(axes)]
    kinds = swept + [_column_kind(name) for name in header[len(swept):]]
    columns = list(zip(*body)) if body else [()] * len(header)
    series = []
    for kind, values in zip(kinds, columns):
        if kind == "text":
            s = pandas.Series(values, dtype=object)
        elif kind == "value":
            s = pandas.Series([float(v) if v else float("nan") for v in values], dtype=float)
        elif kind == "whole":
            s = pandas.Series([int(v) if v else None for v in values], dtype="Int64")
        else:
            s = pandas.Series([{"true": True, "false": False}.get(v) for v in values],
                              dtype="boolean")
        series.append(s)
    frame = pandas.concat(series, axis=1, ignore_index=True) if series else pandas.DataFrame()
    frame.columns = header
    return frame
