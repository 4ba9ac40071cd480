"""cmake --install --component python puts a package that imports on its own where the
interpreter looks for packages under the prefix."""

import os
import site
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


def test_under_the_systems_prefix_it_goes_where_the_interpreter_looks(tmp_path):
    # Debian's interpreter looks under /usr/local in lib/python3.X/dist-packages, not in
    # site-packages; DESTDIR keeps the system's folders untouched.
    stage = tmp_path / "stage"
    subprocess.run(["cmake", "--install", os.environ["TRAFO_BUILD"], "--component", "python",
                    "--prefix", "/usr/local"], env=dict(os.environ, DESTDIR=str(stage)),
                   check=True, capture_output=True)
    found = [f for f in site.getsitepackages() if f.startswith("/usr/local/")
             and os.path.isdir(str(stage) + f + "/trafo")]
    assert len(found) == 1, os.listdir(stage / "usr/local/lib")
    env = dict(os.environ, PYTHONPATH=str(stage) + found[0])
    done = subprocess.run([sys.executable, "-c", "import trafo; print(trafo.__file__); "
                           "print(trafo.calculate(search='thorough')['search']['method'])"],
                          env=env, cwd=tmp_path, capture_output=True, text=True, check=True)
    assert done.stdout.split() == [str(stage) + found[0] + "/trafo/__init__.py", "thorough"]
