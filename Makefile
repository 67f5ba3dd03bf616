# Everything a developer or CI needs, from a fresh Debian 12 machine (there,
# ./make first: it installs make with the rest and runs it).
#   make run    install missing packages, build, start Motiloom
#   make test   install missing packages, build, run every test but the
#               check that each source compiles alone (test-asan runs it)
#   make bench  build and run the benchmarks (not part of CI)
#   make fuzz   build the libFuzzer targets with clang (not part of CI)
#   make test-asan  build and run the tests under AddressSanitizer/UBSan

BUILD     ?= build
JOBS      ?= $(shell nproc)
# Tests spend part of their time waiting on timers and the window system:
# four more at once than there are cores keeps the cores busy (on two cores,
# two more left a sixth of their time idle).
CTEST_JOBS ?= $(shell expr $(JOBS) + 4)
CMAKE_ARGS ?=

.PHONY: all deps configure build run test test-asan bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-motiloom $(BUILD)/bin/motiloom

# Tests find no session bus, nor the desktop's when run in one: where there
# is none the bus library forks a launcher from the threaded program, and
# under the sanitizers that child can hang on the allocator's locks.
CTEST = DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 600

# The check that each source compiles alone (label "sources") costs as much
# processor time as the rest: test-asan and make fuzz's build run it.
test: build
	@cd $(BUILD) && $(CTEST) -j $(CTEST_JOBS) -LE '^sources$$'

# Leaks of system libraries that keep their allocations to the end.
ASAN_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp
# The runtime's hook on dynamic thread-local storage guesses a block's
# extent from a header this C library no longer writes: a block that starts
# 16 bytes past a page boundary gives a range of garbage, and the leak check
# at exit dies scanning it ("Tracer caught signal 11"), in whichever test
# such a block happens to fall. Its other guesses record no extent at all,
# so the hook adds no root to the check.
ASAN_BASE_OPTIONS = intercept_tls_get_addr=0
# Tests that need options of their own run on their own, first
# (test=options). What the program does on a fatal signal, a trapping
# division and a refused allocation: the sanitizers take those over by
# default.
ASAN_OWN_OPTIONS = \
  MoException.SignalCallbackRunsOnlyOnTheUserInterfaceThread=handle_segv=0:handle_abort=0 \
  MoFloatExceptionMask.DecidesWhetherDivisionByZeroTraps=handle_sigfpe=0 \
  CellList.ABackBufferThatCannotBeMadeIsReportedOnce=allocator_may_return_null=1
ASAN_OWN_TESTS = $(subst $(eval) ,|,$(foreach entry,$(ASAN_OWN_OPTIONS),$(firstword $(subst =, ,$(entry)))))

test-asan:
	@$(MAKE) build BUILD=build-asan CMAKE_ARGS="-DMO_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug"
	@cd build-asan && status=0; \
	for entry in $(ASAN_OWN_OPTIONS); do \
	  $(ASAN_ENV) ASAN_OPTIONS=$(ASAN_BASE_OPTIONS):$${entry#*=} $(CTEST) -R "^$${entry%%=*}\$$" || status=1; \
	done; \
	$(ASAN_ENV) ASAN_OPTIONS=$(ASAN_BASE_OPTIONS) $(CTEST) -j $(CTEST_JOBS) -E "^($(ASAN_OWN_TESTS))\$$" || status=1; \
	exit $$status

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMO_BUILD_BENCH=ON -DMO_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@scripts/run-benchmarks build-bench

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMO_BUILD_FUZZ=ON -DMO_BUILD_TESTS=OFF -DMO_SANITIZE=address,undefined >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

clean:
	@rm -rf build build-asan build-bench build-fuzz
