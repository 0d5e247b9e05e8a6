# Vortana: `make run` plays the activity, `make test` runs every test. Both install what is
# missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CMAKE_GEN  := -G Ninja
ARGS       ?=

.PHONY: all deps test-deps build build-asan run test test-native test-asan clean

all: build

deps:
	@scripts/install-deps.sh run

test-deps:
	@scripts/install-deps.sh test

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVORTANA_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

build-asan: test-deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD)

run: build
	./$(BUILD)/vortana $(ARGS)

test-native: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$$(nproc)

# Further test suites (browser, fuzzing, package) add themselves to EXTRA_TESTS in mk/*.mk.
EXTRA_TESTS :=
-include mk/*.mk

test: test-native test-asan $(EXTRA_TESTS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
