# The two entry points of the README. Each one installs what it needs first.
.PHONY: setup run test bench clean

JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

# An optimised build without sanitizers: what a user runs.
run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target halvo
	./build/release/src/halvo

test: setup
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target run-benchmarks

clean:
	rm -rf build
