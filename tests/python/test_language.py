"""The module speaks the locale's language, as trafo-calc does in the same environment."""

import json
import os
import subprocess
import sys

import pytest

from conftest import TRAFO_CALC

AXES = ["j.lo=-1,0.5"]  # the first point refused, the second calculated
SCRIPT = """
import json, sys, trafo
try:
    trafo.calculate(sys.argv[1])
except trafo.Refused as e:
    refusal = e.message
print(json.dumps([trafo.sweep(sys.argv[2:]), refusal]))
"""
LOCALES = ["ru_RU.UTF-8", "C"]


def in_locale(locale, *command):
    return subprocess.run(command, env=dict(os.environ, LC_ALL=locale), capture_output=True,
                          timeout=120)


@pytest.fixture(scope="module")
def outputs(tmp_path_factory):
    missing = tmp_path_factory.mktemp("language") / "missing.inp"
    sweep = [a for axis in AXES for a in ("--sweep", axis)]
    return {locale: (json.loads(in_locale(locale, sys.executable, "-c", SCRIPT, missing,
                                          *AXES).stdout),
                     json.loads(in_locale(locale, TRAFO_CALC, "--format", "json", *sweep).stdout),
                     in_locale(locale, TRAFO_CALC, missing).stderr.decode())
            for locale in LOCALES}


@pytest.mark.parametrize("locale", LOCALES)
def test_the_messages_are_the_batch_commands(outputs, locale):
    (points, refusal), swept, error = outputs[locale]
    assert points == swept
    assert error == f"trafo-calc: {refusal}\n"


def test_the_languages_differ_in_messages_only(outputs):
    (russian, refusal_ru), _, _ = outputs["ru_RU.UTF-8"]
    (english, refusal_en), _, _ = outputs["C"]
    assert russian[0]["status"] == english[0]["status"] != "ok"
    assert russian[0]["message"] != english[0]["message"]
    assert refusal_ru != refusal_en
    assert russian[1] == english[1] and russian[1]["status"] == "ok"
