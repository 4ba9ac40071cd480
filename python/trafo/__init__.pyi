# Type hints of the package trafo (see its docstrings in __init__.py).
import os
from collections.abc import Iterable, Mapping
from typing import Any, Literal

import pandas

Core = Literal["shell", "toroidal"]
Criterion = Literal["mass", "volume"]
Material = Literal["ferrite", "permalloy", "steel"]
Search = Literal["exact", "thorough"]
Voltages = tuple[float, float]
DataFile = str | bytes | os.PathLike[str] | os.PathLike[bytes]
FieldTexts = Mapping[str, str | int | float]
Shard = str | tuple[int, int]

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
    max_evaluations: int | None = ...,
) -> dict[str, Any]: ...
def sweep(
    axes: str | Iterable[str],
    data: DataFile | None = ...,
    *,
    jobs: int | None = ...,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    max_evaluations: int | None = ...,
    shard: Shard | None = ...,
) -> list[dict[str, Any]]: ...
def sweep_frame(
    axes: str | Iterable[str],
    data: DataFile | None = ...,
    *,
    jobs: int | None = ...,
    core: Core = ...,
    criterion: Criterion = ...,
    material: Material = ...,
    set: FieldTexts | None = ...,
    search: Search = ...,
    voltages: Voltages | None = ...,
    max_evaluations: int | None = ...,
    shard: Shard | None = ...,
) -> pandas.DataFrame: ...
