# Quib: `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(SANITIZE),1)
  BUILD := build-sanitize
  override CMAKE_FLAGS += -DQUIB_SANITIZE=ON
  # Stop at the first fault; leaks are checked as each process ends (the
  # program's own end runs the check, see EndProcess), with the library
  # globals listed in tests/lsan.supp set aside.
  TEST_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
endif
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
MONKEY_EVENTS ?= 100000

.PHONY: all setup build run test layouts translations assets bench fuzz monkey leakcheck package lint-package format clean

all: build

setup:
	@bash scripts/setup.sh

# The configuration is made again whenever CMAKE_FLAGS differ from the ones
# the build folder was last configured with (kept in cmake-flags.txt there),
# so a flag given is never ignored by an existing cache (a flag left out
# keeps its cached value).
$(BUILD)/cmake-flags.txt: FORCE
	@mkdir -p $(BUILD)
	@echo '$(CMAKE_FLAGS)' | cmp -s - $@ || echo '$(CMAKE_FLAGS)' > $@

$(BUILD)/CMakeCache.txt: $(BUILD)/cmake-flags.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	@touch $@

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./quib

# The tests run with their own PulseAudio server (null sink), started and
# stopped around the whole run.
test: build
	$(TEST_ENV) bash scripts/with-pulse.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Writes tests/fixtures/layouts.txt (Russian) and layouts.<code>.txt (each
# translation) anew from the screens as built; review their difference
# before committing them.
layouts: build
	QUIB_WRITE_LAYOUTS=1 bash scripts/with-pulse.sh ctest --test-dir $(BUILD) -R '^layout/' --output-on-failure

# Brings translations/quib_*.ts up to date with the strings the code marks
# (lupdate); finish the new ones in Qt Linguist, and the build compiles them.
translations: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target update_translations

assets: setup $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DQUIB_BUILD_TOOLS=ON
	cmake --build $(BUILD) --target picgen -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/picgen assets/pictures
	bash tools/make-sounds.sh assets/sounds

# The benchmarks in a build folder of their own, so neither the product's
# build nor the tests' ever carry Google Benchmark.
BENCH_BUILD ?= build-bench
bench: setup
	@bash scripts/setup.sh libbenchmark-dev
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_BUILD_BENCH=ON $(CMAKE_FLAGS)
	bash scripts/with-pulse.sh bash bench/run.sh $(BENCH_BUILD)

# Every fuzz target for FUZZ_SECONDS (clang, libFuzzer, ASan + UBSan, in
# $(FUZZ_BUILD)).
fuzz:
	@bash scripts/setup.sh clang libclang-rt-dev
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUIB_FUZZ=ON -DQUIB_BUILD_TESTS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	bash scripts/with-pulse.sh bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The long monkey run: MONKEY_EVENTS random user events on the real screens
# (about 35 minutes for the default count).
monkey: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$(abspath $(BUILD))/test-config \
	  QUIB_MONKEY_EVENTS=$(MONKEY_EVENTS) QTEST_FUNCTION_TIMEOUT=86400000 $(TEST_ENV) \
	  bash $(CURDIR)/scripts/with-pulse.sh tests/monkey_tst_monkey

# Whole visits of the program (the tour test's two endings) under valgrind's
# memcheck: no byte definitely lost, no invalid access.
leakcheck: build
	@bash scripts/setup.sh valgrind
	bash scripts/with-pulse.sh bash scripts/leakcheck.sh $(BUILD)

# A Debian package of an optimised build installed under /usr, built with
# Debian's build flags (all hardening features) and nothing but what it
# holds. The last commit's time stands for the build time (resource and
# archive member times) unless SOURCE_DATE_EPOCH is set, so the same commit
# gives the same .deb wherever it is built.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# ccache's base_dir would hand the compiler relative source paths, which end up
# in the debug information and so in the build id: the package build keeps
# the paths the build itself gives (mapped away by -ffile-prefix-map).
PACKAGE_ENV = CCACHE_BASEDIR= $(if $(SOURCE_DATE_EPOCH),SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH))
package: setup
	$(PACKAGE_ENV) cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DQUIB_BUILD_TESTS=OFF -DQUIB_BUILD_TOOLS=OFF -DQUIB_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(shell $(DEB_FLAGS) CPPFLAGS) $(shell $(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(shell $(DEB_FLAGS) LDFLAGS)"
	$(PACKAGE_ENV) cmake --build build-package -j $(JOBS)
	cd build-package && $(PACKAGE_ENV) cpack
	@ls build-package/*.deb

# The package and the tree as a distribution checks them: lintian with every
# tag shown (no error or warning may remain) and the tree's licensing (REUSE).
lint-package: package
	@bash scripts/setup.sh lintian reuse
	lintian -EvIL +pedantic --fail-on error,warning build-package/*.deb
	reuse lint

# Every C++ file of the tree in the style of .clang-format (the screens'
# layout tables are fenced off: one control a line, as the designer has them).
format:
	@bash scripts/setup.sh clang-format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

FORCE:

clean:
	rm -rf $(BUILD) build-package $(FUZZ_BUILD) $(BENCH_BUILD)
