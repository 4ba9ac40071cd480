"""cmake --install --component python puts a package that imports on its own where the
interpreter looks for packages under the prefix."""

import os
import shutil
import site
import subprocess
import sys


def test_the_installed_package_imports_and_calculates(tmp_path):
    installed = subprocess.run(["cmake", "--install", os.environ["TRAFO_BUILD"], "--component",
                                "python", "--prefix", tmp_path], check=True, capture_output=True,
                               text=True)
    # It names the interpreter the module is for.
    assert f"built for {sys.executable} (Python {sys.version_info[0]}.{sys.version_info[1]})" in \
        installed.stdout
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


def test_pip_installs_it_offline_into_a_virtual_environment(tmp_path):
    # What pip needs of the checkout, copied so that its build leaves the source tree alone; the
    # extension comes from the test build (setup.py's TRAFO_CMAKE_BUILD) rather than a second
    # build of everything.
    source, venv = tmp_path / "source", tmp_path / "venv"
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    source.mkdir()
    for name in ("setup.py", "pyproject.toml", "CMakeLists.txt"):
        shutil.copy(os.path.join(root, name), source)
    shutil.copytree(os.path.join(root, "python", "trafo"), source / "python" / "trafo")
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", venv], check=True,
                   capture_output=True)
    env = dict(os.environ, TRAFO_CMAKE_BUILD=os.environ["TRAFO_BUILD"], PIP_CONFIG_FILE=os.devnull,
               PIP_NO_CACHE_DIR="1", PIP_DISABLE_PIP_VERSION_CHECK="1")
    env.pop("PYTHONPATH")
    done = subprocess.run([venv / "bin" / "python", "-m", "pip", "install", "--no-build-isolation",
                           "--no-index", source], env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    done = subprocess.run([venv / "bin" / "python", "-c", "import trafo; print(trafo.__file__); "
                           "print(trafo.calculate(voltages=(230, 12))['windings']['fill'] > 0)"],
                          env=env, cwd=tmp_path, capture_output=True, text=True, check=True)
    location, calculated = done.stdout.split()
    package = os.path.dirname(location)
    assert package.startswith(str(venv)) and calculated == "True"
    assert {"__init__.pyi", "py.typed", "locale"} <= set(os.listdir(package))
    assert os.path.isfile(os.path.join(package, "locale", "ru", "LC_MESSAGES", "trafo-calc.mo"))
