# The two entry points of the README. Each one installs what it needs first.
.PHONY: setup run test test-under-load bench format clean

JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

# An optimised build without sanitizers: what a user runs.
run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target halvo halvo-sim
	./build/release/src/halvo

# The optimised (-O2) sanitizer build from nothing, in unity units (see HALVO_UNITY_BUILD)
# with line-table debug information only (-g1: sanitizer backtraces keep functions, files
# and lines, but compiling and linking write far less); developers rebuild build/ci with the
# `ci` preset.
test: setup
	cmake --preset ci-unity
	cmake --build --preset ci-unity -j $(JOBS)
	ctest --preset ci-unity -j $(JOBS)

# The same suite LOAD_RUNS times in a row beside LOAD_FACTOR busy workers per core.
LOAD_FACTOR ?= 3
LOAD_RUNS ?= 3
test-under-load: setup
	cmake --preset ci-unity
	cmake --build --preset ci-unity -j $(JOBS)
	bash scripts/test-under-load.sh $(LOAD_FACTOR) $(LOAD_RUNS) $(JOBS)

bench:
	@bash scripts/setup.sh bench
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target run-benchmarks

# Rewrites the sources in the style of .clang-format.
format:
	@command -v clang-format >/dev/null || { echo "format: needs clang-format (apt-get install clang-format)"; exit 1; }
	find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i --style=file

clean:
	rm -rf build
