#!/usr/bin/env python3
"""scripts/check_includes.py on a small tree: the includes each layer may have pass, and each
planted wrong one fails, named by its file and line."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_includes.py")

# Files with the includes their folders may have, lower layers and helpers included.
CLEAN = {
    "model/include/model/Unit1.h": ['"model/Real.h"', "<cmath>"],
    "model/include/model/Real.h": [],
    "run/include/run/calculation.h": ['"run/records.h"'],
    "run/src/calculation.cpp": ['"run/calculation.h"', '"model/Unit1.h"', '"text/utf8.h"'],
    "tui/terminal/src/screen.cpp": ['"tui/terminal/screen.h"', '"text/utf8.h"'],
    "tui/help/src/help_window.cpp": ['"tui/views/view.h"', '"tui/files/file_dialog.h"'],
    "ui/src/app.cpp": ['"ui/app.h"', '"run/datafile.h"', '"model/Unit1.h"', '"tui/help/help.h"'],
    "tools/src/report.cpp": ['"tools/report.h"', '"run/calculation.h"', "<nlohmann/json.hpp>"],
    "python/src/module.cpp": ['"tools/sweep.h"', '"run/datafile.h"', "<pybind11/pybind11.h>"],
    "examples/gallery_files.h": ['"tui/files/file_dialog.h"'],
    "examples/gallery.cpp": ['"gallery_files.h"'],
    "tests/tmux_fixture.h": ["<gtest/gtest.h>"],
    "tests/model/sample_point.h": ['"model/Unit1.h"'],
    "tests/model/test_models.cpp": ['"sample_point.h"', '"model/Unit1.h"'],
    "tests/tui/test_gallery_files.cpp": ['"gallery_files.h"', '"tui/views/view.h"'],
    "tests/ui/test_e2e.cpp": ['"../tmux_fixture.h"', '"ui/app.h"', '"tui/help/help.h"'],
    "tests/tools/test_report.cpp": ['"tools/report.h"', '"run/calculation.h"'],
    "bench/bench_run.cpp": ['"run/calculation.h"', '"model/Unit1.h"'],
}

# One wrong include each, planted in the file named.
PLANTED = [
    ("run includes a framework header", "run/src/records.cpp", '"tui/views/view.h"'),
    ("model includes a run header", "model/src/Unit1.cpp", '"run/calculation.h"'),
    ("terminal includes views", "tui/terminal/src/screen.cpp", '"tui/views/view.h"'),
    ("views includes application", "tui/views/src/group.cpp", '"tui/application/menu.h"'),
    ("tools includes the model", "tools/src/report.cpp", '"model/Unit1.h"'),
    ("ui includes tools", "ui/src/app.cpp", '"tools/report.h"'),
    ("examples include run", "examples/gallery.cpp", '"run/records.h"'),
    ("the Python module includes the model", "python/src/module.cpp", '"model/Unit1.h"'),
    ("tools include the Python module", "tools/src/report.cpp", '"python/module.h"'),
    ("run climbs into the framework", "run/src/x.cpp",
     '"../../tui/views/include/tui/views/view.h"'),
    ("run climbs even into a lower layer", "run/src/y.cpp",
     '"../../model/include/model/Unit1.h"'),
    ("out of the tree", "run/src/z.cpp", '"../../../elsewhere.h"'),
    ("angle brackets", "run/src/w.cpp", "<tui/views/view.h>"),
    ("a model test includes run", "tests/model/test_models.cpp", '"run/calculation.h"'),
    ("a test helper includes a layer", "tests/tmux_fixture.h", '"run/records.h"'),
    ("a model benchmark includes run", "bench/bench_model.cpp", '"run/calculation.h"'),
    ("a header of no folder or layer", "run/src/q.cpp", '"nowhere.h"'),
]


def write_tree(root, files):
    for rel, includes in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write("// a file\n\n")  # the includes start at line 3
            for inc in includes:
                f.write(f"#include {inc}\n")


def run_check(root):
    p = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    return p.returncode, p.stderr


class CheckIncludes(unittest.TestCase):
    def test_allowed_includes_pass(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            self.assertEqual(run_check(root), (0, ""))

    def test_each_wrong_include_is_named_by_file_and_line(self):
        for what, rel, include in PLANTED:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                files = dict(CLEAN)
                files[rel] = files.get(rel, []) + [include]
                write_tree(root, files)
                code, err = run_check(root)
                self.assertEqual(code, 1, err)
                line = 3 + len(files[rel]) - 1
                self.assertIn(f"{rel}:{line}: #include {include}", err)
                self.assertEqual(len(err.strip().splitlines()), 2, err)  # it and the summary


if __name__ == "__main__":
    unittest.main()
