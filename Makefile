# Thin wrapper around CMake: `make run` and `make test` do all the set-up.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
WERROR  ?= OFF
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

# The sanitizer run, in a folder of its own: the game library, its headless
# tests, the simulation and the whole program built with AddressSanitizer
# (LeakSanitizer included) and UBSan. The headless tests run in one process;
# then 500 whole games of the simulation, every turn checked; then the exit
# check: the program ended from each of its waits through the real window (the
# runs labelled "uscita"; third-party leaks would be suppressed in
# tests/uscite/lsan.supp, which lists none).
ASAN_BUILD   ?= build-asan
ASAN_TARGETS ?= core_tests gavorello-sim gavorello-uscita
ASAN_EXTRA   ?= $(ASAN_BUILD)/bench/gavorello-sim --games 500 --seed 1 ;
ASAN_ENV     := ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# The exit runs mostly wait on the game's own pauses, so twice as many as there
# are jobs share the cores well.
USCITA_JOBS  ?= $(shell expr $(JOBS) \* 2)

# The options-file fuzzer, built with clang in a folder of its own. `make test`
# runs it for FUZZ_SECONDS; `make test-fuzz FUZZ_ARGS=-runs=1000000` for a count.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_ARGS    ?= -max_total_time=$(FUZZ_SECONDS)

.PHONY: all deps configure build run test test-main configure-asan asan test-asan configure-fuzz fuzz test-fuzz \
        bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DGAVORELLO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

run: build
	@$(BUILD)/gavorello

# One after the other, even under make -j: each step already builds in parallel.
test:
	@$(MAKE) --no-print-directory test-main
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz

test-main: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j $(JOBS)

configure-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGAVORELLO_SANITIZE=ON -DGAVORELLO_WERROR=$(WERROR) \
		>/dev/null

asan: configure-asan
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TARGETS) -- --no-print-directory

test-asan: asan
	@echo "Headless tests under AddressSanitizer and UBSan"
	@cd $(ASAN_BUILD) && $(ASAN_ENV) tests/core_tests --gtest_brief=1
	@set -e; export $(ASAN_ENV); $(ASAN_EXTRA) :
	@echo "The program ended from each of its waits, under AddressSanitizer and LeakSanitizer"
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(USCITA_JOBS) -L uscita

configure-fuzz: deps
	@cmake -S tests/fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DGAVORELLO_WERROR=$(WERROR) >/dev/null

fuzz: configure-fuzz
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) -- --no-print-directory

# New inputs go to a corpus in the build folder; the seeds stay as committed.
# The fuzzer's chatter goes to a log, shown whole only when it finds something.
test-fuzz: fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus
	@echo "Fuzzing the options-file reader ($(FUZZ_ARGS))"
	@$(FUZZ_BUILD)/fuzz_opzioni $(FUZZ_ARGS) -timeout=10 -print_final_stats=1 -dict=tests/fuzz/opzioni.dict \
		-artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus tests/fuzz/semi >$(FUZZ_BUILD)/fuzz.log 2>&1 \
		|| { cat $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E '^(Done |stat::number_of_executed_units)' $(FUZZ_BUILD)/fuzz.log

bench: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
		sh -c 'for b in bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done'

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
