# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench format

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/aromatics

test: build
	@ctest --preset release -j $(JOBS)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	./build/release/bench/aromatics-bench

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')
