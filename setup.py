"""Builds the Python module trafo with CMake, for pip install --no-build-isolation .

The extension trafo._core is the CMake target trafo_python (a Release build in
build/python-wheel, without the tests and benchmarks, for the interpreter running this script);
the package's Python files come from python/trafo. With TRAFO_CMAKE_BUILD set to a CMake build
folder already configured for this interpreter (build/release), the module is built there instead.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(trafo VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        jobs = os.environ.get("JOBS", str(os.cpu_count() or 2))
        if os.environ.get("TRAFO_CMAKE_BUILD"):
            build = Path(os.environ["TRAFO_CMAKE_BUILD"]).resolve()
        else:
            build = ROOT / "build" / "python-wheel"
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                            "-DCMAKE_BUILD_TYPE=Release", "-DTRAFO_TESTS=OFF",
                            "-DTRAFO_BENCH=OFF", f"-DPython_EXECUTABLE={sys.executable}"],
                           check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "trafo_python", "-j", jobs],
                       check=True)
        built = next((build / "python" / "trafo").glob("_core*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)
        shutil.copytree(built.parent / "locale", target.parent / "locale", dirs_exist_ok=True)
        print(f"trafo: the module is built for {sys.executable} (Python "
              f"{sys.version_info.major}.{sys.version_info.minor}); import it with that "
              "interpreter", file=sys.stderr)


setup(
    name="trafo",
    version=version(),
    description="Optimal design of a single-phase power transformer (shell-type or toroidal)",
    packages=["trafo"],
    package_dir={"trafo": "python/trafo"},
    package_data={"trafo": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("trafo._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    zip_safe=False,
)
