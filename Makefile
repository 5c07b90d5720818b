# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
ENGINE_ONLY_DIR ?= $(BUILD_DIR)/engine-only
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps test-deps configure build run test bench clean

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

# Every test, headless. The engine is also built and tested alone, with no
# Qt on its include path.
test: test-deps build
	@cmake -S . -B $(ENGINE_ONLY_DIR) -G Ninja -DTOLVANE_ENGINE_ONLY=ON -DTOLVANE_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ENGINE_ONLY_DIR) -j $(JOBS)
	ctest --test-dir $(ENGINE_ONLY_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/*/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
