# Thin wrapper around CMake: `make run` and `make test` do all the set-up.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
WERROR  ?= OFF
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DGAVORELLO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

run: build
	@$(BUILD)/gavorello

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j $(JOBS)

bench: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
		sh -c 'for b in bench/*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done'

clean:
	@rm -rf $(BUILD)
