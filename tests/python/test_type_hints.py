"""The type hints (trafo/__init__.pyi) say what the package takes."""

import ast
import inspect
import os
import re

import pytest

import trafo

STUB = ast.parse(open(os.path.join(os.path.dirname(trafo.__file__), "__init__.pyi"),
                      encoding="utf-8").read())
# An overloaded function: its last form, which takes every parameter.
FUNCTIONS = {n.name: n for n in STUB.body if isinstance(n, ast.FunctionDef)}
ALIASES = {n.targets[0].id: n.value for n in STUB.body if isinstance(n, ast.Assign)}


def stub_parameters(node):
    a = node.args
    return ([(p.arg, "POSITIONAL_OR_KEYWORD") for p in a.args]
            + [(p.arg, "KEYWORD_ONLY") for p in a.kwonlyargs])


def test_every_public_function_is_hinted_with_its_parameters():
    assert set(FUNCTIONS) == {"calculate", "iter_sweep", "sweep", "sweep_frame", "rate", "rank",
                              "rank_frame"} <= set(
        trafo.__all__)
    for name, node in FUNCTIONS.items():
        real = inspect.signature(getattr(trafo, name)).parameters.values()
        assert stub_parameters(node) == [(p.name, p.kind.name) for p in real], name
        # A parameter with a default in one has one in the other.
        defaults = len(node.args.defaults) + sum(d is not None for d in node.args.kw_defaults)
        optional = sum(p.default is not p.empty for p in real)
        # The overload that names a value of a parameter with a default gives it no default.
        overloaded = any(isinstance(d, ast.Name) and d.id == "overload" for d in
                         node.decorator_list)
        assert defaults == optional - (1 if overloaded else 0), name


@pytest.mark.parametrize("alias, argument", [
    ("Core", "core"), ("Criterion", "criterion"), ("Material", "material"), ("Search", "search"),
])
def test_the_words_hinted_are_the_words_taken(alias, argument):
    words = {e.value for e in ALIASES[alias].slice.elts}
    with pytest.raises(ValueError) as e:
        trafo.calculate(**{argument: "no such word"})
    taken = re.search(r"is not one of (.*)$", str(e.value)).group(1).split(", ")
    assert words == set(taken)
