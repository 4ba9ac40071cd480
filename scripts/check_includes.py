#!/usr/bin/env python3
"""Checks that every source file includes only headers of the layers its folder may use.

A layer's headers are included by their layer path ("run/calculation.h", "tui/views/view.h");
a plain name is a header of the including file's own folder. An include that climbs out of its
folder with ../ is refused, except a test's include of the shared test helpers in tests/. Prints
one line per wrong include, file:line first, and exits 1 when there is any.

    scripts/check_includes.py [--root DIR]
"""

import argparse
import os
import re
import sys

TUI = ["tui/terminal", "tui/views", "tui/application", "tui/files", "tui/help"]

# The layers whose headers each folder may include besides its own. base and text, the lowest
# layers, may be included everywhere.
ALLOWED = {
    "base": [],
    "text": [],
    "model": [],
    "run": ["model"],
    "tui/terminal": [],
    "tui/views": TUI[:1],
    "tui/application": TUI[:2],
    "tui/files": TUI[:3],
    "tui/help": TUI[:4],
    "ui": ["run", "model", *TUI],
    "tools": ["run"],
    "python": ["tools", "run"],
    "examples": TUI,
}
LOWEST = ["base", "text"]
LAYERS = sorted(ALLOWED, key=len, reverse=True)  # "tui/views" before a shorter match

# tests/<x> may include what the layer it tests may (tests/tui: the whole framework), the layer
# itself and the test helpers; tests/tui also tests the example programs.
TESTED_LAYER = {"tui": "tui/help"}
TEST_EXTRA = {"tui": ["examples"], "ui": ["tests/tui"]}  # the program's screens: framework helpers
HELPERS = "tests"

# Benchmarks, by the start of their file name as bench/CMakeLists.txt links them.
BENCH_LAYER = [("bench_model", "model"), ("bench_run", "run"), ("bench_tools", "tools"),
               ("bench_text", "text"), ("bench_platform", "tui/help")]

# Folders a build adds to the include path of some target besides the layers' include roots.
EXTRA_ROOTS = ["examples"]

SCANNED = ["base", "text", "model", "run", "tui", "ui", "tools", "python", "examples", "tests",
           "bench"]
SOURCE = re.compile(r".*\.(h|hh|hpp|c|cc|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of_path(rel):
    """The layer or folder a repository path belongs to, or None."""
    parts = rel.split("/")
    if parts[0] == "tests":
        return HELPERS if len(parts) == 2 else "tests/" + parts[1]
    if parts[0] == "bench":
        return "bench"
    for layer in LAYERS:
        if rel == layer or rel.startswith(layer + "/"):
            return layer
    return None


def layer_of_include(name):
    """The layer a header named by its layer path belongs to, or None."""
    for layer in LAYERS:
        if name.startswith(layer + "/"):
            return layer
    return None


def allowed_for(folder, rel):
    """The layers a file in folder may include, its own included."""
    if folder.startswith("tests/"):
        tested = folder[len("tests/"):]
        layer = TESTED_LAYER.get(tested, tested)
        own = [layer] if layer in ALLOWED else []
        return set(ALLOWED.get(layer, []) + own + TEST_EXTRA.get(tested, []) +
                   [folder, HELPERS, *LOWEST])
    if folder == "bench":
        name = os.path.basename(rel)
        layers = [layer for prefix, layer in BENCH_LAYER if name.startswith(prefix)]
        return set(sum((ALLOWED[l] + [l] for l in layers), []) + [HELPERS, *LOWEST])
    if folder == HELPERS:  # shared by the tests of every layer, so of none
        return {HELPERS, *LOWEST}
    return set(ALLOWED[folder] + [folder, *LOWEST])


def check_file(root, rel, problems):
    folder = layer_of_path(rel)
    if folder is None:
        return
    allowed = allowed_for(folder, rel)
    here = os.path.dirname(rel)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, name = m.group(1) == '"', m.group(2)
            where = f'{rel}:{number}: #include ' + (f'"{name}"' if quoted else f"<{name}>")
            target = None
            if quoted:
                local = os.path.normpath(os.path.join(here, name))
                if local.startswith(".."):
                    problems.append(f"{where}: leaves the source tree")
                    continue
                if ".." in name.split("/"):
                    target = layer_of_path(local)
                    if not (target == folder or (folder.startswith("tests/") and
                                                 (target == HELPERS or target in allowed))):
                        problems.append(f"{where}: climbs out of {folder}/ with ../; "
                                        "include the header by its layer path")
                        continue
                elif os.path.isfile(os.path.join(root, local)):
                    target = layer_of_path(local)
            if target is None:
                target = layer_of_include(name)
            if target is None and quoted:
                target = next((r for r in EXTRA_ROOTS
                               if os.path.isfile(os.path.join(root, r, name))), None)
            if target is None:
                if quoted:
                    problems.append(f"{where}: not a header of this folder nor of a layer")
                continue  # a system header
            if target not in allowed:
                may = ", ".join(sorted(allowed - set(LOWEST)))
                problems.append(f"{where}: {folder}/ may not include {target}/ (it may: {may})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the source tree (default: this script's repository)")
    root = os.path.abspath(parser.parse_args().root)
    problems = []
    for top in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if SOURCE.match(name):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    check_file(root, rel, problems)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_includes: {len(problems)} wrong include(s)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
