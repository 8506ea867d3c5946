# Quib: `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(SANITIZE),1)
  BUILD := build-sanitize
  CMAKE_FLAGS += -DQUIB_SANITIZE=ON
endif

.PHONY: all setup build run test assets bench package clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./quib

# The tests run with their own PulseAudio server (null sink), started and
# stopped around the whole run.
test: build
	bash scripts/with-pulse.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

assets: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target picgen -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/picgen assets/pictures
	bash tools/make-sounds.sh assets/sounds

bench: build
	bash scripts/with-pulse.sh bash bench/run.sh $(BUILD)

# A Debian package of an optimised build installed under /usr.
package: setup
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQUIB_BUILD_TESTS=OFF
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack
	@ls build-package/*.deb

clean:
	rm -rf $(BUILD) build-package
