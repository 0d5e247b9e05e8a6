# The second compiler: the program and every test built with clang++ at Release, warnings as
# errors, and run. Part of `make test`, beside the g++ builds.
CLANG_BUILD ?= build-clang

.PHONY: build-clang test-clang

$(CLANG_BUILD)/build.ninja:
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++

build-clang: test-deps $(CLANG_BUILD)/build.ninja
	cmake --build $(CLANG_BUILD)

test-clang: build-clang
	cd $(CLANG_BUILD) && ctest --output-on-failure -j$$(nproc)

clean-clang:
	rm -rf $(CLANG_BUILD)
clean: clean-clang

EXTRA_TESTS += test-clang
