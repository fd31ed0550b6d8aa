# The two commands a new machine needs: `make demo` and `make test`. Every target installs the
# Debian packages it is missing first, so each works on a fresh machine and when run again.

JOBS ?= $(shell nproc)
BUILD := build
RELEASE := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
DEMO := $(BUILD)/demo
PREFIX ?= /usr/local
DOCS_WORK := $(BUILD)/docs
DOCS_WIDTH := 400
DOCS_PALETTE := examples/palette.ldr
# sudo only when the prefix is not ours to write.
INSTALL_SUDO = $(shell [ -w "$(PREFIX)" ] || echo $(SUDO))

PACKAGES := build-essential cmake pkg-config libtinyxml-dev libpolyclipping-dev libglu1-mesa-dev \
            libgtest-dev libbenchmark-dev clang libclang-rt-14-dev librsvg2-bin time \
            libpng-dev leocad xvfb python3 valgrind libsvgpp-dev libboost-dev liblcms2-dev zlib1g-dev \
            chromium libjs-three libfontconfig-dev libfreetype-dev libharfbuzz-dev libfribidi-dev \
            libpango1.0-dev fonts-dejavu-core fonts-noto-core fonts-ipafont-gothic fonts-wqy-microhei \
            tango-icon-theme
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps release sanitize demo test unit-test sanitize-test fuzz fuzz-smoke fuzz-build bench docs install clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

release: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS)

demo: release
	@rm -rf $(DEMO) && mkdir -p $(DEMO)/full-svg
	@cp examples/*.svg $(DEMO)/
	@cp examples/full-svg/*.svg $(DEMO)/full-svg/
	@for f in $(DEMO)/*.svg $(DEMO)/full-svg/*.svg; do \
	  case $$f in */full-svg/*) reading=--full-svg ;; *) reading= ;; esac; \
	  $(RELEASE)/Korvane $$reading "$$f" || exit 1; \
	  $(RELEASE)/KorvanePreview "$${f%.svg}.ldr" || exit 1; \
	  echo "$$f -> $${f%.svg}.ldr, $${f%.svg}.preview.svg"; done
	@echo "The LDraw files and their previews are in $(DEMO)/ (open the .preview.svg files in a browser)"

# The pictures the README shows: each bundled example and the mesh it converts to, as PNG.
docs: release
	@rm -rf $(DOCS_WORK) && mkdir -p $(DOCS_WORK) docs
	@# Each example also in the numbered colours of the sample palette (--colours).
	@for f in examples/*.svg; do name=$$(basename "$${f%.svg}"); \
	  cp "$$f" $(DOCS_WORK)/ && $(RELEASE)/Korvane $(DOCS_WORK)/$$name.svg && \
	  $(RELEASE)/KorvanePreview $(DOCS_WORK)/$$name.ldr && \
	  $(RELEASE)/Korvane --colours $(DOCS_PALETTE) -o $(DOCS_WORK)/$$name.palette.ldr "$$f" && \
	  $(RELEASE)/KorvanePreview --colours $(DOCS_PALETTE) $(DOCS_WORK)/$$name.palette.ldr && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/$$name.png "$$f" && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/$$name.mesh.png $(DOCS_WORK)/$$name.preview.svg && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/$$name.palette.mesh.png \
	    $(DOCS_WORK)/$$name.palette.preview.svg || exit 1; \
	  echo "docs/$$name.png docs/$$name.mesh.png docs/$$name.palette.mesh.png"; done
	@# The full-reading examples also show what the subset makes of them.
	@for f in examples/full-svg/*.svg; do name=$$(basename "$${f%.svg}"); \
	  cp "$$f" $(DOCS_WORK)/$$name.svg && cp "$$f" $(DOCS_WORK)/$$name.subset.svg && \
	  $(RELEASE)/Korvane --full-svg $(DOCS_WORK)/$$name.svg && \
	  $(RELEASE)/Korvane $(DOCS_WORK)/$$name.subset.svg && \
	  $(RELEASE)/KorvanePreview $(DOCS_WORK)/$$name.ldr && \
	  $(RELEASE)/KorvanePreview $(DOCS_WORK)/$$name.subset.ldr && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/$$name.png "$$f" && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/$$name.mesh.png $(DOCS_WORK)/$$name.preview.svg && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/$$name.subset.mesh.png \
	    $(DOCS_WORK)/$$name.subset.preview.svg || exit 1; \
	  echo "docs/$$name.png docs/$$name.mesh.png docs/$$name.subset.mesh.png"; done
	@# Gradients: the meshes in direct colours filled without outlines, which would hide bands a
	@# unit wide (at the default step and at 32); the one in numbered colours outlined.
	@f=tests/fixtures/full_svg/gradients.svg; w=$(DOCS_WORK)/gradients; \
	  tool=$(RELEASE)/tests/fidelity/korvane_fidelity_tool; \
	  $(RELEASE)/Korvane --full-svg -o $$w.ldr $$f && \
	  $(RELEASE)/Korvane --full-svg --colour-step 32 -o $$w.step32.ldr $$f && \
	  $(RELEASE)/Korvane --full-svg --colours $(DOCS_PALETTE) -o $$w.palette.ldr $$f && \
	  $$tool mesh $$w.ldr $$f $$w.filled.svg && $$tool mesh $$w.step32.ldr $$f $$w.step32.filled.svg && \
	  $(RELEASE)/KorvanePreview --colours $(DOCS_PALETTE) $$w.palette.ldr && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/gradients.png $$f && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/gradients.mesh.png $$w.filled.svg && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/gradients.step32.mesh.png $$w.step32.filled.svg && \
	  rsvg-convert -w $(DOCS_WIDTH) -o docs/gradients.palette.mesh.png $$w.palette.preview.svg && \
	  echo "docs/gradients.png docs/gradients.mesh.png docs/gradients.step32.mesh.png docs/gradients.palette.mesh.png"
	@# A real icon over white: as drawn, its mesh with every opacity taken as 1 (translucency
	@# drawn opaque, as the full reading once did), and its mesh composited.
	@f=tests/fixtures/icons/tango/actions-go-home.svg; w=$(DOCS_WORK)/icon; \
	  tool=$(RELEASE)/tests/fidelity/korvane_fidelity_tool; \
	  sed -E 's/((fill-|stroke-|stop-)?opacity):[0-9.eE+-]+/\1:1/g; s/((fill-|stroke-|stop-)?opacity)="[^"]*"/\1="1"/g' \
	    $$f >$$w.opaque.svg && \
	  $(RELEASE)/Korvane --full-svg --background white -o $$w.ldr $$f && \
	  $(RELEASE)/Korvane --full-svg --background white -o $$w.opaque.ldr $$w.opaque.svg && \
	  $$tool mesh $$w.ldr $$f $$w.filled.svg && $$tool mesh $$w.opaque.ldr $$f $$w.opaque.filled.svg && \
	  rsvg-convert -b white -w $(DOCS_WIDTH) -o docs/icon.png $$f && \
	  rsvg-convert -b white -w $(DOCS_WIDTH) -o docs/icon.opaque.mesh.png $$w.opaque.filled.svg && \
	  rsvg-convert -b white -w $(DOCS_WIDTH) -o docs/icon.mesh.png $$w.filled.svg && \
	  echo "docs/icon.png docs/icon.opaque.mesh.png docs/icon.mesh.png"
	@# A pattern part on two tiles, rendered by LeoCAD (the README's section for LDraw users).
	@tests/client/tile_picture.sh $(RELEASE)/Korvane tests/fixtures/client/tile/tile.dat \
	  $(DOCS_PALETTE) tests/fixtures/client/tile/pattern.svg docs/tile-pattern.png

# Installs Korvane, KorvanePreview and the man page below PREFIX (bin/, share/man/man1/).
install: release
	$(INSTALL_SUDO) cmake --install $(RELEASE) --prefix $(PREFIX)

unit-test: release
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

sanitize-test: sanitize
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

test: unit-test sanitize-test fuzz-smoke

# Fuzzing: clang with libFuzzer, ASan and UBSan, in a build directory of its own. `make fuzz`
# runs every target at once for FUZZ_SECONDS; `make test` runs each for FUZZ_SMOKE_SECONDS.
FUZZ := $(BUILD)/fuzz
FUZZ_SECONDS ?= 180
FUZZ_SMOKE_SECONDS ?= 30

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF >/dev/null
	cmake --build $(FUZZ) -j $(JOBS) --target korvane_fuzzers

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	fuzz/run.sh $(FUZZ) $(FUZZ_SMOKE_SECONDS)

# Generated drawings timed on all cores and on two; bench/run_bench.py prints the table.
BENCH := $(BUILD)/bench
bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKORVANE_BENCH=ON >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target Korvane generate_drawing generate_contour floor_run \
	  stroke_outline_bench counting_allocator generate_hostile uncleaned_run
	python3 bench/run_bench.py --binary $(RELEASE)/Korvane \
	  --generator $(RELEASE)/bench/generate_drawing --floor $(RELEASE)/bench/floor_run --dir $(BENCH) \
	  --allocator $(RELEASE)/bench/libcounting_allocator.so --uncleaned $(RELEASE)/bench/uncleaned_run
	python3 bench/run_contour_bench.py --binary $(RELEASE)/Korvane \
	  --generator $(RELEASE)/bench/generate_contour --dir $(BENCH)
	python3 bench/run_reading_bench.py --binary $(RELEASE)/Korvane \
	  --generator $(RELEASE)/bench/generate_drawing --corpus tests/corpus --dir $(BENCH)
	python3 bench/run_gradient_bench.py --binary $(RELEASE)/Korvane --dir $(BENCH)
	python3 bench/run_hostile_bench.py --binary $(RELEASE)/Korvane \
	  --generator $(RELEASE)/bench/generate_hostile --dir $(BENCH)
	$(RELEASE)/bench/stroke_outline_bench

clean:
	rm -rf $(BUILD)
