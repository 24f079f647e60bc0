# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: setup build play test test-shuffle test-asan bench clean server play-online

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/zorvane

test: build
	@ctest --preset release -j $(JOBS)

# The whole suite once more in one process, in a shuffled order: a test that leans on what another left
# behind fails here. SEED=n repeats an order; the seed is printed first so a failure can be replayed.
test-shuffle: build
	@seed=$(or $(SEED),$$(shuf -i 1-99999 -n 1)); \
	echo "test-shuffle: seed $$seed (make test-shuffle SEED=$$seed repeats this order)"; \
	cd build && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./zorvane_tests --gtest_shuffle --gtest_random_seed=$$seed --gtest_brief=1

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# --- performance and reliability ---
# bench: the benchmarks, then the long headless runs' figures as shares of the 16.7 ms frame.
# soak: many autoplay runs of every mode under the sanitizers, each checked (scripts/soak).
# fuzz: the libFuzzer targets (clang, ASan, UBSan), each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/*.cpp)))

.PHONY: soak fuzz

bench: build
	./build/zorvane_bench
	scripts/bench-run

soak: setup
	@JOBS=$(JOBS) scripts/soak

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS) -- --no-print-directory
	@fuzz/run $(FUZZ_SECONDS) $(FUZZ_TARGETS)
# --- end performance and reliability ---

# --- online service ---
# server: zorvane-server on loopback, its database and log in the user's data folder.
# play-online: that server in the background and the game pointed at it; the server stops with the game.
# GAME_ARGS adds the game's own flags (make play-online GAME_ARGS="--mode hard").
SERVER_DATA ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/zorvane-server
SERVER_LISTEN ?= 127.0.0.1:8270
SERVER_ARGS = --db sqlite:$(SERVER_DATA)/server.sqlite3 --listen $(SERVER_LISTEN) --log $(SERVER_DATA)/server.log

server: build
	@mkdir -p "$(SERVER_DATA)"
	./build/zorvane-server $(SERVER_ARGS)

play-online: build
	@mkdir -p "$(SERVER_DATA)"
	@./build/zorvane-server $(SERVER_ARGS) & server=$$!; \
	trap 'kill $$server 2>/dev/null; wait $$server 2>/dev/null' EXIT; \
	./build/zorvane --server http://$(SERVER_LISTEN) $(GAME_ARGS)
# --- end online service ---

# --- online service on PostgreSQL, load and faults ---
# test-pg: the server's suite and its fault runs on a throw-away PostgreSQL cluster (scripts/test-pg).
# load: the server on each engine under wrk, 64 connections for LOAD_SECONDS (scripts/server-load).
LOAD_SECONDS ?= 30
.PHONY: test-pg load

test-pg: build
	@JOBS=$(JOBS) scripts/test-pg

load: build
	@scripts/server-load --seconds $(LOAD_SECONDS)
# --- end online service on PostgreSQL, load and faults ---

clean:
	rm -rf build build-debug build-asan build-fuzz
