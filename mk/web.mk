# The web page: `make web` builds it into build-web/site (static files), build-web/vortana.html
# (the page in one file) and build-web/vortana-scorm12.zip (the exercises as a package for a
# learning platform), `make serve` serves that folder on 127.0.0.1, `make test-web` plays it
# in chromium against the native headless program.
WEB_BUILD ?= build-web
WEB_SITE  := $(WEB_BUILD)/site
WEB_SCORM := $(WEB_BUILD)/vortana-scorm12.zip
# The package's set of exercises, as after --desafios, with its pass mark in percent (nota=P):
# make web DESAFIOS="n=8 tipos=monte,conte seed=42 nota=70". Without nota= the platform records
# a finished set as completed.
DESAFIOS  ?= nota=60
WEB_PORT  ?= 8000
# Debian's Emscripten runs its JavaScript tools with whatever node is on PATH; they find their
# modules (acorn) in Debian's folder.
EM_ENV    := NODE_PATH=/usr/share/nodejs

.PHONY: web-npm web-deps web-build-deps web serve test-web web-bench

web-build-deps:
	@scripts/install-deps.sh web
	@$(MAKE) --no-print-directory web-npm

# The npm packages of web/package.json: the page's own libraries (the QR encoder and reader) and
# the browser tests' tools.
web-npm:
	@if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then \
		cd web && npm ci --no-audit --no-fund; fi

web-deps:
	@scripts/install-deps.sh web-test
	@$(MAKE) --no-print-directory web-npm

$(WEB_BUILD)/build.ninja:
	$(EM_ENV) emcmake cmake --preset web -B $(WEB_BUILD)

web: web-build-deps $(WEB_BUILD)/build.ninja
	$(EM_ENV) cmake --build $(WEB_BUILD)
	@cd $(WEB_SITE) && find . -type f -printf '%s\t%P\n' | sort -k2 | awk -F'\t' '{ printf "%8d  %s\n", $$1, $$2 }'
	@python3 web/site_tool.py sizes $(WEB_SITE)
	@printf '%8d  %s (the page in one file, at most 160 000 bytes)\n' $$(stat -c %s $(WEB_BUILD)/vortana.html) $(WEB_BUILD)/vortana.html
	python3 web/scorm_package.py $(WEB_SITE) $(WEB_SCORM) "$(DESAFIOS)"
	@printf '%8d  %s (the package for a learning platform: %s)\n' $$(stat -c %s $(WEB_SCORM)) $(WEB_SCORM) "$(DESAFIOS)"

serve: web
	@echo "Vortana: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C ends)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_SITE)

# The test files run one after another: the camera tests read fake video frames in time, and a
# dozen browsers started at once beside them can starve their decoder of frames.
test-web: web-deps web test-deps $(BUILD)/build.ninja
	cmake --build $(BUILD)
	VORTANA_SITE=$(abspath $(WEB_SITE)) VORTANA_BIN=$(abspath $(BUILD))/vortana node --test --test-concurrency=1 web/e2e.test.mjs web/lessons.test.mjs web/scorm.test.mjs web/desafios.test.mjs web/access.test.mjs web/turma.test.mjs web/turma-record.test.mjs web/turma-sheets.test.mjs web/ear.test.mjs
	python3 tests/docs_examples.py --web-sizes $(WEB_SITE)
	python3 tests/scorm_package_test.py $(WEB_SITE) $(WEB_SCORM)

# The first picture on slow and fast 3G against its floor, then the main thread's load at 1x, 4x,
# 8x and 16x CPU slow-down (figures, not a test).
web-bench: web-deps web
	VORTANA_SITE=$(abspath $(WEB_SITE)) node web/bench.mjs

EXTRA_TESTS += test-web
