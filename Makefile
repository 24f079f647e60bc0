# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: setup build play test test-asan bench clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/zorvane

test: build
	@ctest --preset release -j $(JOBS)

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	./build/zorvane_bench

clean:
	rm -rf build build-debug build-asan
