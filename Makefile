# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up commands: `make run`, `make test` and the others in README.md.
# The folders and flags of the three configurations are CMake presets
# (CMakePresets.json: ship in build/, sanitize in build/sanitize, fuzz in
# build/fuzz), which an IDE or `cmake --workflow --preset <name>` uses too;
# the folders are theirs, so BUILD_DIR cannot be moved from the command line.
override BUILD_DIR := build
SANITIZE_DIR := $(BUILD_DIR)/sanitize
FUZZ_DIR := $(BUILD_DIR)/fuzz
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
STARTUP_RUNS ?= 10

.PHONY: all deps test-deps configure build program run test test-stages unit-tests sanitize-build \
        sanitize sanitize-e2e fuzz-build qt-free-build qt-free-tests fuzz-short fuzz format \
        format-check bench bench-startup bench-web web web-tests package clean

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

# The program as it ships (preset ship): the system's compiler (GCC on
# Debian), with Debian's hardening flags where dpkg-buildflags is installed,
# line tables and function names only (-g1): what a backtrace needs, a
# quarter quicker than full debug information. Pass
# CMAKE_FLAGS=-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" for more.
configure: deps
	@cmake --preset ship $(CMAKE_FLAGS) >/dev/null

# Everything, and the programs run by hand (tolvane_tools), so that they keep
# compiling.
build: configure
	@cmake --build --preset ship -j $(JOBS)

# The program and its help document only: `make run` builds no test.
program: configure
	@cmake --build --preset program -j $(JOBS)

run: program
	$(BUILD_DIR)/app/tolvane

# Every test, headless. After the format check, the three configurations of
# the presets are built side by side, and each runs its tests as soon as it
# is built:
#   build/           GCC, the program as it ships: every test, with the
#                    end-to-end, printing and packaging tests;
#   build/sanitize/  clang, AddressSanitizer and UndefinedBehaviorSanitizer:
#                    the tests with Qt (widgets, help, layout), and beside
#                    them the end-to-end session over the sanitized program;
#   build/fuzz/      clang, the same sanitizers and no Qt at all, which proves
#                    that the engine, the output and their tests need none:
#                    the fuzz target first, so that a short fuzzing run goes
#                    on beside everything else, then the Qt-free tests.
# Each stage's output is shown whole when the stage ends.
test: test-deps
	@$(MAKE) --no-print-directory format-check
	@echo "Building $(BUILD_DIR), $(SANITIZE_DIR) and $(FUZZ_DIR) side by side; each stage reports when it ends."
	@$(MAKE) --no-print-directory -j 5 --output-sync=target test-stages

test-stages: fuzz-short qt-free-tests sanitize sanitize-e2e unit-tests web-tests

# The web edition in build/web (preset web, built in build/web-build): the
# engine, the output and the plane in WebAssembly with Debian's emscripten,
# the page and the help pages. emscripten's optimiser needs Debian's
# node-acorn, which a Node.js of its own earlier on the PATH does not see.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

web:
	@scripts/install-deps.sh --web
	@$(WEB_ENV) cmake --preset web >/dev/null
	@$(WEB_ENV) cmake --build --preset web -j $(JOBS)

# The engine's tests in WebAssembly under Node.js, then the page in headless
# Chromium held against the command line of build/.
web-tests: web build
	@$(WEB_ENV) ctest --preset web

# The tree follows .clang-format; `make format` rewrites what does not.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format:
	@clang-format -i $(CXX_SOURCES)

format-check:
	@unformatted=$$(git ls-files -z '*.cpp' '*.h' | xargs -0 -r -n 8 -P $(JOBS) \
	    sh -c 'for f; do clang-format "$$f" | cmp -s - "$$f" || echo "$$f"; done' sh | sort); \
	if [ -n "$$unformatted" ]; then \
	    echo "These files do not follow .clang-format:"; echo "$$unformatted" | sed 's/^/  /'; \
	    echo "Run 'make format' to fix them."; exit 1; fi

unit-tests: build
	ctest --preset ship -j $(JOBS)

# Line tables are all that the sanitizers' reports need of debug information.
sanitize-build:
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)

# The tests that drive outside programs (label system) run in build/, all
# but the end-to-end session, which sanitize-e2e runs here too.
sanitize: sanitize-build
	ctest --preset sanitize -j $(JOBS)

# The end-to-end session once over the sanitized program itself: a finding
# aborts the program, so the session fails, and any report in the log files
# (the preset's log_path) fails the stage too and is shown.
SANITIZE_LOG = $(SANITIZE_DIR)/e2e-sanitizer

sanitize-e2e: sanitize-build
	@rm -f $(SANITIZE_LOG).*
	@ctest --preset sanitize-e2e; \
	    status=$$?; for report in $(SANITIZE_LOG).*; do [ -e "$$report" ] || continue; \
	        echo "== $$report"; cat "$$report"; status=1; done; exit $$status

# The fuzz target first, so that the short fuzzing run starts early.
fuzz-build:
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz-target -j $(JOBS)

qt-free-build: fuzz-build
	@cmake --build --preset fuzz -j $(JOBS)

qt-free-tests: qt-free-build
	ctest --preset fuzz -j $(JOBS)

fuzz-short: fuzz-build
	@mkdir -p $(FUZZ_DIR)/corpus
	@$(FUZZ_DIR)/fuzz/engine_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(FUZZ_DIR)/corpus > $(FUZZ_DIR)/fuzz.log 2>&1; status=$$?; \
	    tail -n 20 $(FUZZ_DIR)/fuzz.log; exit $$status

fuzz:
	$(MAKE) fuzz-short FUZZ_SECONDS=1800

# The engine, exam and Q & A benchmarks, then start-up and memory against a
# minimal Qt program in an X server of its own.
bench: build bench-startup bench-web
	@for b in $$(find $(BUILD_DIR) -path '$(BUILD_DIR)/*/bench/*_bench' -type f -perm -u+x); do \
	    echo "== $$b"; $$b; done

bench-startup: build
	@scripts/install-deps.sh --bench
	@/usr/bin/python3 bench/startup/startup_bench.py --build-dir $(BUILD_DIR) --runs $(STARTUP_RUNS)

# The web page's size, its time from load to the first interpretation, and a
# 1,000-case export in the page against the command line's.
bench-web: web build
	@/usr/bin/python3 web/bench/web_bench.py --web $(BUILD_DIR)/web --program $(BUILD_DIR)/app/tolvane

# The Debian package build/tolvane_<version>_<arch>.deb.
package: build
	@cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf $(BUILD_DIR)
