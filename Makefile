# The two everyday commands: `make run` plays the park in a window and `make test` builds and
# runs every test. Both install missing packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
RUN_ARGS ?=

.PHONY: all deps configure build run test bench asan release clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/app/fairground $(RUN_ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/fairground_bench

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan \
	  CMAKE_FLAGS="-DFAIRGROUND_SANITIZE=ON -DFAIRGROUND_BUILD_BENCH=OFF"

# The optimised build a packager makes and the benchmarks are meant for; it only has to compile
# clean (-O3 brings warnings of its own).
release:
	@$(MAKE) --no-print-directory build BUILD=build-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release"

clean:
	@rm -rf build build-asan build-release build.configure.log build-asan.configure.log \
	  build-release.configure.log
