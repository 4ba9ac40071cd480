# Short, repeatable commands for building, testing, benchmarking and running trafo.
# Every target installs missing Debian packages first (scripts/deps.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 30
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DTRAFO_WERROR=ON
endif

.PHONY: all deps build debug test test-slurm slurm-deps pictures bench run calc gallery install fuzz \
        fuzz-deps clean

all: build

deps:
	@bash scripts/deps.sh

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build/debug/build.ninja:
	cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRAFO_SANITIZE=ON $(CMAKE_FLAGS)

build/fuzz/build.ninja:
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTRAFO_FUZZ=ON -DTRAFO_TESTS=OFF -DTRAFO_BENCH=OFF $(CMAKE_FLAGS)

build: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)

debug: deps build/debug/build.ninja
	cmake --build build/debug -j $(JOBS)

# Every test, in the sanitizer build.
test: debug
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

slurm-deps:
	@bash scripts/deps.sh slurm

# The Slurm array job of examples/cluster under a one-node Slurm of its own (munged, slurmctld and
# slurmd on 127.0.0.1, everything in build/slurm, stopped at the end), with the trafo-calc of the
# test build. Needs root, as slurmd does. A run that hangs is stopped after 15 minutes (the script
# stops its daemons on TERM; its own wait for the jobs is TRAFO_SLURM_TIMEOUT, 300 s).
test-slurm: slurm-deps debug
	timeout --kill-after=60 900 bash tests/cluster/test_slurm.sh build/debug/tools/trafo-calc build/slurm

# Writes the screen pictures of the dialogs into tests/ui/data after a deliberate change of a
# screen; read the diff before committing. The test only compares with them.
pictures: debug
	cmake --build build/debug --target pictures

# The C++ benchmarks, then the Python module's: calculations per second from one thread and
# from eight at once, trafo.calculate() beside the C++ calculation, a 30000-point sweep's memory
# and two sweeps at once; at the end a short table of the speed figures beside their goals, the
# ratios to a release measured against a build of it (BENCH_REFERENCE, built once into
# build/reference).
BENCH_REFERENCE ?= 590395b
bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_counters_tabular=true; done
	PYTHONPATH=build/release/python /usr/bin/python3 bench/bench_python_threads.py --threads 8
	/usr/bin/python3 bench/bench_python_calculate.py build/release
	/usr/bin/python3 bench/bench_python_sweeps.py build/release
	bash scripts/build_reference.sh $(BENCH_REFERENCE) build/reference $(JOBS)
	/usr/bin/python3 bench/summary.py build/release --reference build/reference/build

fuzz-deps:
	@bash scripts/deps.sh fuzz

# The libFuzzer targets (clang build with ASan and UBSan), each run FUZZ_SECONDS seconds.
fuzz: fuzz-deps build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh build/fuzz

# The interactive program, started in its build folder, where its help file lies; only the
# program is built (the help file is copied there when the build is configured).
run: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target trafo
	cd build/release/ui && ./trafo

# The batch command alone, built and run with ARGS.
calc: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target trafo-calc
	build/release/tools/trafo-calc $(ARGS)

gallery: build
	build/release/examples/gallery

# Installs trafo, trafo-calc, the help file and the manual pages under PREFIX.
PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix $(PREFIX)

clean:
	rm -rf build
