# Wrappers around CMake. Each target installs what it is missing first: `make run` only what
# building and running the programs needs, `make test` the test tools too.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CORPUS     ?= $(firstword $(wildcard ../shared/bench/corpus.txt) engine/bench/sample-corpus.txt)
GENERATOR  := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
PROGRAMS   := Zerafin Pelbar zerafin-calc
PREFIX     ?= /usr/local
DESTDIR    ?=

# Configures $(BUILD) with the tests on or off. A build folder that exists keeps its generator,
# and `make run` leaves the tests as they are there.
configure = cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(GENERATOR) \
              -DCMAKE_BUILD_TYPE=RelWithDebInfo) $(1)

.PHONY: deps deps-test deps-deb programs build run run-pelbar install deb test test-unit test-asan \
        test-fuzz bench format clean

deps:
	@bash scripts/deps.sh run

deps-test:
	@bash scripts/deps.sh test

deps-deb:
	@bash scripts/deps.sh deb

# The programs alone, without the test programs.
programs: deps
	@$(if $(wildcard $(BUILD)/CMakeCache.txt),true,$(call configure,-DZERAFIN_TESTS=OFF))
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# Everything, the tests included.
build: deps-test
	$(call configure,-DZERAFIN_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the run script says so in one line (status 3), and that is all.
run: programs
	@bash scripts/run-zerafin.sh $(BUILD); status=$$?; [ $$status -eq 3 ] || exit $$status

run-pelbar: programs
	@bash scripts/run-gui.sh $(BUILD)/formatter/Pelbar; status=$$?; [ $$status -eq 3 ] || exit $$status

# The programs, their manual, launchers, icons, metainfo and manual page under $(DESTDIR)$(PREFIX).
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of both programs, written into $(BUILD)/ (zerafin_VERSION_ARCH.deb); install
# it with `apt install ./$(BUILD)/zerafin_*.deb`.
deb: deps-deb programs
	cd $(BUILD) && cpack -G DEB --config CPackConfig.cmake

test: build
	$(MAKE) test-unit test-asan test-fuzz

test-unit:
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DZERAFIN_GUI=OFF -DZERAFIN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test-fuzz: deps-test
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DZERAFIN_GUI=OFF -DZERAFIN_TESTS=OFF -DZERAFIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target engine_fuzz
	bash engine/fuzz/run.sh $(FUZZ_BUILD)/engine/fuzz/engine_fuzz $(FUZZ_SECONDS)

bench: deps-test
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DZERAFIN_GUI=ON -DZERAFIN_TESTS=OFF -DZERAFIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash scripts/bench.sh $(BENCH_BUILD) $(CORPUS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
