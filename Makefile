# SPDX-License-Identifier: GPL-3.0-or-later
# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
ENGINE_ONLY_DIR := $(BUILD_DIR)/engine-only
SANITIZE_DIR := $(BUILD_DIR)/sanitize
FUZZ_DIR := $(BUILD_DIR)/fuzz
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
STARTUP_RUNS ?= 10

SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined,float-divide-by-zero \
              -fno-sanitize-recover=all -fno-omit-frame-pointer

.PHONY: all deps test-deps configure build run test unit-tests engine-only sanitize format format-check \
        fuzz-build fuzz-short fuzz bench bench-startup package clean

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/tolvane

# Every test, headless: the normal build, the engine alone with no Qt on its
# include path, everything again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the end-to-end session too, over the sanitized
# program), and a short fuzzing run of the engine.
test: test-deps format-check build engine-only unit-tests sanitize fuzz-short

# The tree follows .clang-format; `make format` rewrites what does not.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format:
	@clang-format -i $(CXX_SOURCES)

format-check:
	@unformatted=$$(for f in $(CXX_SOURCES); do clang-format "$$f" | cmp -s - "$$f" || echo "$$f"; done); \
	if [ -n "$$unformatted" ]; then \
	    echo "These files do not follow .clang-format:"; echo "$$unformatted" | sed 's/^/  /'; \
	    echo "Run 'make format' to fix them."; exit 1; fi

unit-tests: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

engine-only:
	@cmake -S . -B $(ENGINE_ONLY_DIR) -G Ninja -DTOLVANE_ENGINE_ONLY=ON -DTOLVANE_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ENGINE_ONLY_DIR) -j $(JOBS)
	ctest --test-dir $(ENGINE_ONLY_DIR) --output-on-failure -j $(JOBS)

# The widget tests, then the end-to-end session once over the sanitized
# program itself: a finding aborts the program (the session then fails), and
# any report written to the log files fails the stage too.
SANITIZE_LOG = $(CURDIR)/$(SANITIZE_DIR)/e2e-sanitizer

sanitize:
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_BENCHMARKS=OFF \
	    -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) -LE 'system'
	@rm -f $(SANITIZE_LOG).*
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:log_path=$(SANITIZE_LOG) \
	LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(SANITIZE_LOG) \
	    ctest --test-dir $(SANITIZE_DIR) --output-on-failure -R '^e2e_user_session$$'; \
	    status=$$?; for report in $(SANITIZE_LOG).*; do [ -e "$$report" ] || continue; \
	        echo "== $$report"; cat "$$report"; status=1; done; exit $$status

fuzz-build:
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTOLVANE_ENGINE_ONLY=ON -DTOLVANE_FUZZ=ON -DTOLVANE_BENCHMARKS=OFF \
	    -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target engine_fuzz

fuzz-short: fuzz-build
	@mkdir -p $(FUZZ_DIR)/corpus
	@$(FUZZ_DIR)/fuzz/engine_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(FUZZ_DIR)/corpus > $(FUZZ_DIR)/fuzz.log 2>&1; status=$$?; \
	    tail -n 20 $(FUZZ_DIR)/fuzz.log; exit $$status

fuzz:
	$(MAKE) fuzz-short FUZZ_SECONDS=1800

# The engine, exam and Q & A benchmarks, then start-up and memory against a
# minimal Qt program in an X server of its own.
bench: build bench-startup
	@for b in $$(find $(BUILD_DIR) -path '$(BUILD_DIR)/*/bench/*_bench' -type f -perm -u+x); do \
	    echo "== $$b"; $$b; done

bench-startup: build
	@scripts/install-deps.sh --bench
	@/usr/bin/python3 bench/startup/startup_bench.py --build-dir $(BUILD_DIR) --runs $(STARTUP_RUNS)

# The Debian package build/tolvane_<version>_<arch>.deb.
package: build
	@cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf $(BUILD_DIR)
