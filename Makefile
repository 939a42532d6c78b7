# The two commands that matter: `make run` and `make test`.
BUILD     ?= build
JOBS      ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: all deps configure build run test package sanitize tsan demo clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	env -u QT_QPA_PLATFORM $(BUILD)/app/torvak-cps

# The program against a simulated radio on COM1: Read and Write without a radio.
# FLEET=4 starts four simulated radios on COM1..COM4 (several radios at once).
FLEET ?= 1
demo: build
	env -u QT_QPA_PLATFORM FLEET=$(FLEET) scripts/demo $(BUILD)/app

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A .deb of the installation in $(BUILD)/packages/ (CPack; dependencies from dpkg-shlibdeps).
package: build
	cmake --build $(BUILD) --target package

# AddressSanitizer + UndefinedBehaviorSanitizer build running the whole suite.
sanitize: deps
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTORVAK_SANITIZE=address,undefined
	cmake --build build-asan -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# ThreadSanitizer build running the whole suite.
tsan: deps
	cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTORVAK_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-asan build-tsan
