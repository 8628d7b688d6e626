# Front door of the suite. Every target installs what it needs first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
XVFB       := xvfb-run -a -s "-screen 0 1280x1024x24"
CTEST_ARGS ?=
# Set-up steps print one line each; their output goes to logs in the build tree.
STEP       := bash scripts/run-step.sh
LOGS        = $(abspath $(BUILD))/logs

.PHONY: all deps configure build demo test run bench asan fuzz fuzz-build fuzz-smoke fuzz-long install clean

all: build

deps:
	@DEPS_LOG=$(LOGS)/install-deps.log bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	@$(STEP) $(LOGS)/configure.log "configure: $(BUILD)/ (RelWithDebInfo)" \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The demo builds only the generator and the libraries under it.
demo: configure
	@$(STEP) $(LOGS)/build-demo.log "build: usergen and its libraries ($(BUILD)/bin/usergen)" \
	  cmake --build $(BUILD) -j $(JOBS) --target usergen
	@bash scripts/demo.sh $(BUILD)/bin

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

run: build
	$(BUILD)/bin/usergen

bench: build
	@for b in $(BUILD)/bin/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSUITE_FUZZ=ON -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF -DSUITE_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Only the fuzz targets and the libraries under them.
fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Every target for 30 s from its committed corpus; fails on any finding.
fuzz-smoke: fuzz-build
	@JOBS=$(JOBS) bash scripts/fuzz.sh smoke $(FUZZ_BUILD) $(or $(SECONDS),30)

# make fuzz-long HOURS=N: N hours of wall time shared by all targets over the
# cores; new inputs are merged back into fuzz/corpus/<target>.
fuzz-long: fuzz-build
	@JOBS=$(JOBS) bash scripts/fuzz.sh long $(FUZZ_BUILD) $(HOURS)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
