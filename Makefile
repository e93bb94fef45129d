# The two everyday commands: `make run` plays the park in a window and `make test` builds and
# runs every test. Both install missing packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
RUN_ARGS ?=

.PHONY: all deps configure build run test bench report asan release clean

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

# The bot plays a fresh park to level 6 (1/20 s frames); the report lands in $(BUILD)/report/
# (report.md, report.svg, report.json; the runner's JSON lines in run.jsonl).
# REPORT_ARGS adds runner flags, e.g. REPORT_ARGS="--ads always --seed 3".
REPORT_ARGS ?=
report: build
	@rm -rf $(BUILD)/report $(BUILD)/report-data && mkdir -p $(BUILD)/report
	@$(BUILD)/app/fairground sim --autoplay --data-dir $(BUILD)/report-data --dt 0.05 --stats \
	  --report $(BUILD)/report $(REPORT_ARGS) > $(BUILD)/report/run.jsonl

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
