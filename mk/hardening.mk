# Hardening, speed and packaging: the fuzzer, the endurance run, the benchmarks and the Debian
# package. test-fuzz, test-package and test-reproducible are part of `make test`.
FUZZ_BUILD    ?= build-fuzz
BENCH_BUILD   ?= build-bench
PACKAGE_BUILD ?= build-package
FUZZ_SECONDS  ?= 600
FUZZ_JOBS     ?= 1
FUZZ_CORPUS   ?= $(FUZZ_BUILD)/corpus
FUZZ_FLAGS    := -max_len=512 -len_control=10 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
                 -artifact_prefix=$(FUZZ_BUILD)/findings/
FUZZ_ENV      := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: build-fuzz fuzz fuzz-script fuzz-cli fuzz-sets fuzz-codes test-fuzz bench soak package test-package test-reproducible icon clean-hardening

$(FUZZ_BUILD)/build.ninja:
	cmake --preset fuzz -B $(FUZZ_BUILD)

build-fuzz: test-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target vortana_fuzz vortana_script_fuzz vortana_cli_fuzz vortana_set_fuzz vortana_code_fuzz

# Fuzzes for FUZZ_SECONDS (FUZZ_JOBS processes) from the committed seeds; new inputs gather in
# FUZZ_CORPUS, findings in $(FUZZ_BUILD)/findings/.
fuzz: build-fuzz
	mkdir -p $(FUZZ_CORPUS) $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) timeout -k 10 $$(( $(FUZZ_SECONDS) + 300 )) ./$(FUZZ_BUILD)/vortana_fuzz $(FUZZ_FLAGS) \
		$$( [ $(FUZZ_JOBS) -gt 1 ] && echo -fork=$(FUZZ_JOBS) -ignore_crashes=0 ) \
		-max_total_time=$(FUZZ_SECONDS) $(FUZZ_CORPUS) tests/fuzz/seeds

# The text of key scripts: the streaming reader alone, from the committed text seeds.
SCRIPT_FUZZ_CORPUS ?= $(FUZZ_BUILD)/script-corpus
SCRIPT_FUZZ_FLAGS  := -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
                      -artifact_prefix=$(FUZZ_BUILD)/findings/script-
fuzz-script: build-fuzz
	mkdir -p $(SCRIPT_FUZZ_CORPUS) $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) timeout -k 10 $$(( $(FUZZ_SECONDS) + 300 )) ./$(FUZZ_BUILD)/vortana_script_fuzz $(SCRIPT_FUZZ_FLAGS) \
		-max_total_time=$(FUZZ_SECONDS) $(SCRIPT_FUZZ_CORPUS) tests/fuzz/script_seeds

# The whole command line in process: argument vectors from the words of cli.dict, outputs in a
# scratch folder. Findings go to an absolute place, as the target runs in that folder.
CLI_FUZZ_CORPUS ?= $(FUZZ_BUILD)/cli-corpus
CLI_FUZZ_FLAGS  := -max_len=1024 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -dict=tests/fuzz/cli.dict \
                   -artifact_prefix=$(abspath $(FUZZ_BUILD))/findings/cli-
fuzz-cli: build-fuzz
	mkdir -p $(CLI_FUZZ_CORPUS) $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) timeout -k 10 $$(( $(FUZZ_SECONDS) + 300 )) ./$(FUZZ_BUILD)/vortana_cli_fuzz $(CLI_FUZZ_FLAGS) \
		-max_total_time=$(FUZZ_SECONDS) $(CLI_FUZZ_CORPUS) tests/fuzz/cli_seeds

# Whole sets of exercises, from a description, a name and key bytes, to their results screen and
# its code read back.
SET_FUZZ_CORPUS ?= $(FUZZ_BUILD)/set-corpus
SET_FUZZ_FLAGS  := -max_len=1024 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -dict=tests/fuzz/set.dict \
                   -artifact_prefix=$(FUZZ_BUILD)/findings/set-
fuzz-sets: build-fuzz
	mkdir -p $(SET_FUZZ_CORPUS) $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) timeout -k 10 $$(( $(FUZZ_SECONDS) + 300 )) ./$(FUZZ_BUILD)/vortana_set_fuzz $(SET_FUZZ_FLAGS) \
		-max_total_time=$(FUZZ_SECONDS) $(SET_FUZZ_CORPUS) tests/fuzz/set_seeds

# The teacher's reading of result codes (the class report, the code writer, the replay), from
# texts as a camera reads them and from payloads given a right check value.
CODE_FUZZ_CORPUS ?= $(FUZZ_BUILD)/code-corpus
CODE_FUZZ_FLAGS  := -max_len=512 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -dict=tests/fuzz/code.dict \
                    -artifact_prefix=$(FUZZ_BUILD)/findings/code-
fuzz-codes: build-fuzz
	mkdir -p $(CODE_FUZZ_CORPUS) $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) timeout -k 10 $$(( $(FUZZ_SECONDS) + 300 )) ./$(FUZZ_BUILD)/vortana_code_fuzz $(CODE_FUZZ_FLAGS) \
		-max_total_time=$(FUZZ_SECONDS) $(CODE_FUZZ_CORPUS) tests/fuzz/code_seeds

# Every seed and every past finding once, then a short fuzzing run of each target.
test-fuzz: build-fuzz
	mkdir -p $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) timeout -k 10 300 ./$(FUZZ_BUILD)/vortana_fuzz $(FUZZ_FLAGS) tests/fuzz/seeds/* $(wildcard tests/fuzz/regressions/*)
	$(FUZZ_ENV) timeout -k 10 300 ./$(FUZZ_BUILD)/vortana_script_fuzz $(SCRIPT_FUZZ_FLAGS) tests/fuzz/script_seeds/*
	$(FUZZ_ENV) timeout -k 10 300 ./$(FUZZ_BUILD)/vortana_cli_fuzz $(CLI_FUZZ_FLAGS) tests/fuzz/cli_seeds/*
	$(FUZZ_ENV) timeout -k 10 300 ./$(FUZZ_BUILD)/vortana_set_fuzz $(SET_FUZZ_FLAGS) tests/fuzz/set_seeds/*
	$(FUZZ_ENV) timeout -k 10 300 ./$(FUZZ_BUILD)/vortana_code_fuzz $(CODE_FUZZ_FLAGS) tests/fuzz/code_seeds/*
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=50 FUZZ_JOBS=1
	$(MAKE) --no-print-directory fuzz-script FUZZ_SECONDS=20
	$(MAKE) --no-print-directory fuzz-cli FUZZ_SECONDS=30
	$(MAKE) --no-print-directory fuzz-sets FUZZ_SECONDS=20
	$(MAKE) --no-print-directory fuzz-codes FUZZ_SECONDS=20

$(BENCH_BUILD)/build.ninja:
	cmake --preset bench -B $(BENCH_BUILD)

bench: test-deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD)
	./$(BENCH_BUILD)/vortana_bench $(ARGS)

soak: test-deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target vortana_soak
	./$(BUILD)/vortana_soak $(ARGS)

# The package is compiled with the flags of the distribution's own builds (dpkg-buildflags:
# fortified functions, stack protector, read-only relocations; hardening=+all adds immediate
# binding, and g++ makes position-independent executables by default). Configured on every run, so
# that the flags are always today's.
PACKAGE_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# The files of the package carry the time of the newest release in CHANGELOG.md (noon UTC of its
# date, as in the Debian changelog) unless SOURCE_DATE_EPOCH is given, so that every build of one
# source makes the same .deb, bit for bit.
PACKAGE_VERSION := $(shell sed -n 's/^project.vortana VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
SOURCE_DATE_EPOCH ?= $(shell date -u -d "$$(bash packaging/release-notes.sh release-date CHANGELOG.md $(PACKAGE_VERSION)) 12:00" +%s)

package: test-deps
	@[ -n "$(SOURCE_DATE_EPOCH)" ] || { echo "no release date in CHANGELOG.md for $(PACKAGE_VERSION)" >&2; exit 1; }
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --preset package -B $(PACKAGE_BUILD) \
		-DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)"
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --build $(PACKAGE_BUILD)
	cd $(PACKAGE_BUILD) && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB

test-package: package
	scripts/test-package.sh $(PACKAGE_BUILD)

# Two builds of the package from two copies of the source in two folders give the same bytes.
test-reproducible: test-deps
	scripts/test-reproducible.sh

# Redraws the committed icons (packaging/icons, web/icons) with the program's own graphics layer.
icon: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target vortana_icon
	packaging/icons.sh ./$(BUILD)/vortana_icon write

clean-hardening:
	rm -rf $(FUZZ_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD)
clean: clean-hardening

EXTRA_TESTS += test-fuzz test-package test-reproducible
