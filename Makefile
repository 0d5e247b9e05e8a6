# Vortana: `make run` plays the activity, `make check` builds and runs the unit tests (quick),
# `make test` runs every test. They install what is missing first. Each build tree is a preset of
# CMakePresets.json.
BUILD      ?= build
ASAN_BUILD ?= build-asan
ARGS       ?=

.PHONY: all deps test-deps build build-asan run check test test-native test-asan format clean

all: build

deps:
	@scripts/install-deps.sh run

test-deps:
	@scripts/install-deps.sh test

$(BUILD)/build.ninja:
	cmake --preset default -B $(BUILD)

$(ASAN_BUILD)/build.ninja:
	cmake --preset sanitizers -B $(ASAN_BUILD)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

build-asan: test-deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD)

run: build
	./$(BUILD)/vortana $(ARGS)

# The native build and its unit tests, without the tests that run the program as a command.
check: test-deps
	cmake --preset default -B $(BUILD) >/dev/null
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc) --label-exclude program

test-native: test-deps
	cmake --preset default -B $(BUILD) >/dev/null
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$$(nproc)

# Further test suites (browser, fuzzing, package) add themselves to EXTRA_TESTS in mk/*.mk.
EXTRA_TESTS :=
-include mk/*.mk

test: test-native test-asan $(EXTRA_TESTS)

# Lays out every C++ file as .clang-format says (hand-laid tables are marked to be kept).
format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
