"""cmake --install --component python puts a package that imports on its own into the site
folder of the prefix."""

import os
import subprocess
import sys


def test_the_installed_package_imports_and_calculates(tmp_path):
    subprocess.run(["cmake", "--install", os.environ["TRAFO_BUILD"], "--component", "python",
                    "--prefix", tmp_path], check=True, capture_output=True)
    env = dict(os.environ, PYTHONUSERBASE=str(tmp_path))
    env.pop("PYTHONPATH")
    done = subprocess.run([sys.executable, "-c", "import trafo; print(trafo.__file__); "
                           "print(trafo.calculate(core='toroidal')['options']['core'])"],
                          env=env, cwd=tmp_path, capture_output=True, text=True, check=True)
    location, core = done.stdout.split()
    package = os.path.dirname(location)
    assert package.startswith(str(tmp_path)) and core == "toroidal"
    assert {"__init__.pyi", "py.typed", "locale"} <= set(os.listdir(package))
