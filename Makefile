# The two commands of the README.
#   make play   builds the player and runs the demo level
#   make test   checks the layering of includes, then builds and runs every test: release (and its
#               install and Debian package, the installed player run from elsewhere), then
#               AddressSanitizer + UBSan, then the particle tests and the game tests of worker-called
#               handlers under ThreadSanitizer, then the fuzz targets
JOBS  ?= $(shell nproc)
CMAKE ?= cmake
ARGS  ?=

.PHONY: play test deps

deps:
	@bash scripts/deps.sh

build/release/build.ninja: | deps
	$(CMAKE) -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release

play: deps build/release/build.ninja
	$(CMAKE) --build build/release --target trackway -j $(JOBS)
	./build/release/apps/trackway/trackway $(ARGS)

# Each phase's time is noted and printed at the end (and up to a phase that fails).
PHASES := build/test-phases.txt
PHASE   = bash scripts/test-phase.sh $(PHASES)

test: deps
	@mkdir -p build && : >$(PHASES)
	@$(PHASE) layering 'bash scripts/check-layering.sh'
	@$(PHASE) release-build '$(CMAKE) -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && $(CMAKE) --build build/release -j $(JOBS)'
	@$(PHASE) release-tests 'cd build/release && ctest --output-on-failure -j $(JOBS)'
	@$(PHASE) install 'bash scripts/check-install.sh build/release'
	@$(PHASE) asan-build '$(CMAKE) -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRACKWAY_SANITIZE=ON -DTRACKWAY_BENCH=OFF && $(CMAKE) --build build/asan -j $(JOBS)'
	@$(PHASE) asan-tests 'cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)'
	@$(PHASE) tsan 'bash scripts/run-tsan.sh build/tsan $(JOBS)'
	@$(PHASE) fuzz-build 'CXX=clang++ $(CMAKE) -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACKWAY_FUZZ=ON -DTRACKWAY_TESTS=OFF -DTRACKWAY_BENCH=OFF -DTRACKWAY_APPS=OFF && $(CMAKE) --build build/fuzz -j $(JOBS)'
	@$(PHASE) fuzz-run 'bash scripts/run-fuzzers.sh build/fuzz'
	@bash scripts/test-phase.sh --report $(PHASES)
