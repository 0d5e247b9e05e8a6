# The second compiler: the program and every test built with clang++ at Release (the clang
# preset, warnings as errors) and run. Part of `make test`, beside the g++ builds.
CLANG_BUILD ?= build-clang

.PHONY: build-clang test-clang clean-clang

$(CLANG_BUILD)/build.ninja:
	cmake --preset clang -B $(CLANG_BUILD)

build-clang: test-deps $(CLANG_BUILD)/build.ninja
	cmake --build $(CLANG_BUILD)

test-clang: build-clang
	cd $(CLANG_BUILD) && ctest --output-on-failure -j$$(nproc)

clean-clang:
	rm -rf $(CLANG_BUILD)
clean: clean-clang

EXTRA_TESTS += test-clang
