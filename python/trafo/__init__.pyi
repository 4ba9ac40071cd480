# Type hints of the package trafo (see its docstrings in __init__.py).
import os
from collections.abc import Generator, Iterable, Iterator, Mapping, Sequence
from numbers import Real
from typing import Any, Literal, NamedTuple, overload

import pandas

__version__: str

Core = Literal["shell", "toroidal"]
Criterion = Literal["mass", "volume"]
Material = Literal["ferrite", "permalloy", "steel"]
Search = Literal["exact", "thorough"]
# Any pair of real numbers: a tuple, a list, a numpy array of two.
Voltages = Sequence[Real] | tuple[Real, Real]
DataFile = str | bytes | os.PathLike[str] | os.PathLike[bytes]
# A field's text, or a real number (int, float, numpy scalars; not a bool).
FieldValue = str | Real
FieldTexts = Mapping[str, FieldValue]
# Texts of trafo-calc's --sweep, or each field's values.
Axes = str | Iterable[str] | Mapping[str, FieldValue | Iterable[FieldValue]]
Points = Iterable[Mapping[str, FieldValue]]
Shard = str | tuple[int, int]

class Field(NamedTuple):
    kind: Literal["input", "bound", "result"]
    key: str
    column: str
    name: str
    unit: str
    label: str

FIELDS: tuple[Field, ...]

class Refused(Exception):
    message: str
    field: str | None
    def __init__(self, message: str, field: str | None = ...) -> None: ...

class InductionRangeError(Refused): ...

def calculate(
    data: DataFile | None = ...,
    *,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    windings: Mapping[str, FieldValue] | None = ...,
    max_evaluations: int | None = ...,
) -> dict[str, Any]: ...
def rate(
    core: str,
    data: DataFile | None = ...,
    *,
    core_type: Core = ...,
    catalogue: DataFile | None = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    windings: Mapping[str, FieldValue] | None = ...,
    max_evaluations: int | None = ...,
) -> dict[str, Any]: ...
def rank(
    catalogue: DataFile | None = ...,
    data: DataFile | None = ...,
    *,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
) -> dict[str, Any]: ...
def rank_frame(
    catalogue: DataFile | None = ...,
    data: DataFile | None = ...,
    *,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
) -> pandas.DataFrame: ...
# The rows of a sweep share their unchanging parts (the options, the inputs and bounds not swept):
# treat them as read-only, or copy.deepcopy a row before changing it. iter_sweep's rows are each
# their own.
def iter_sweep(
    axes: Axes | None = ...,
    data: DataFile | None = ...,
    *,
    points: Points | None = ...,
    jobs: int | None = ...,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    windings: Mapping[str, FieldValue] | None = ...,
    max_evaluations: int | None = ...,
    shard: Shard | None = ...,
) -> Generator[dict[str, Any], None, None]: ...
def sweep(
    axes: Axes | None = ...,
    data: DataFile | None = ...,
    *,
    points: Points | None = ...,
    jobs: int | None = ...,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    windings: Mapping[str, FieldValue] | None = ...,
    max_evaluations: int | None = ...,
    shard: Shard | None = ...,
) -> list[dict[str, Any]]: ...
@overload
def sweep_frame(
    axes: Axes | None = ...,
    data: DataFile | None = ...,
    *,
    points: Points | None = ...,
    jobs: int | None = ...,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    windings: Mapping[str, FieldValue] | None = ...,
    max_evaluations: int | None = ...,
    shard: Shard | None = ...,
    chunk: None = ...,
) -> pandas.DataFrame: ...
@overload
def sweep_frame(
    axes: Axes | None = ...,
    data: DataFile | None = ...,
    *,
    points: Points | None = ...,
    jobs: int | None = ...,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    windings: Mapping[str, FieldValue] | None = ...,
    max_evaluations: int | None = ...,
    shard: Shard | None = ...,
    chunk: int,
) -> Iterator[pandas.DataFrame]: ...
