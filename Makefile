# Thin wrapper over the CMake presets. WERROR=ON turns warnings into errors (the CI build).
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
WERROR ?= OFF
FUZZ_SECONDS ?= 30

.PHONY: deps build run test fuzz bench format format-check package install web serve-web sheet

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset release -DAROMATICS_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/aromatics

test: build web
	@ctest --preset release -j $(JOBS)
	@cmake --preset asan -DAROMATICS_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz
	@ctest --preset web

# The browser edition: the folder build/web/, whose index.html also works alone. The glyph tables,
# the app's icons, the key legend and the pad come from the native build's generators.
web: deps
	@cmake --preset release -DAROMATICS_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release --target aromatics_font_data aromatics_web_icons aromatics_key_legend -j $(JOBS)
	@cmake --preset web -DAROMATICS_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The folder as a well-configured web space sends it, on http://127.0.0.1:8098/.
serve-web: web
	python3 tools/serve-web/serve_web.py --port 8098 build/web

# The printable compound sheet and the learners' worksheet: build/aromatics-sheet.pdf and
# build/aromatics-worksheet.pdf (A4).
sheet: build
	@./build/release/tools/sheet/aromatics-sheet build/aromatics-sheet.pdf build/aromatics-worksheet.pdf
	@echo "build/aromatics-sheet.pdf build/aromatics-worksheet.pdf"

# The Debian package: build/release/aromatics_<version>_<arch>.deb.
package: build
	@cmake --build --preset release --target package

# Installs the program, its menu entry, icons, metadata and manual page under PREFIX
# (DESTDIR is honoured for staged installs).
install: build
	@cmake --install build/release --prefix "$(PREFIX)"

bench: build
	./build/release/bench/aromatics-bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

# The libFuzzer targets of the key-script parser and the whole replay, each run for a bounded
# time (clang; skipped where it is not installed): FUZZ_SECONDS each, 30 unless given.
fuzz: deps
	@if command -v clang++ >/dev/null; then \
	  cmake --preset fuzz -DAROMATICS_WERROR=$(WERROR) -DAROMATICS_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null && \
	  cmake --build --preset fuzz -j $(JOBS) && ctest --preset fuzz -j $(JOBS) && cat build/fuzz/tests/fuzz/*-run/summary; \
	else echo "clang++ is not installed: the fuzz targets are not built"; fi

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	@./scripts/check-format.sh
