# The two commands a new machine needs: `make demo` and `make test`. Every target installs the
# Debian packages it is missing first, so each works on a fresh machine and when run again.

JOBS ?= $(shell nproc)
BUILD := build
RELEASE := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
DEMO := $(BUILD)/demo
PREFIX ?= /usr/local

PACKAGES := build-essential cmake pkg-config libtinyxml-dev libpolyclipping-dev libglu1-mesa-dev \
            libgtest-dev libbenchmark-dev clang libclang-rt-14-dev librsvg2-bin time
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps release sanitize demo test unit-test sanitize-test fuzz fuzz-smoke bench docs install clean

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
	@rm -rf $(DEMO) && mkdir -p $(DEMO)
	@cp examples/*.svg $(DEMO)/
	@for f in $(DEMO)/*.svg; do $(RELEASE)/Korvane "$$f" || exit 1; \
	  echo "$$f -> $${f%.svg}.ldr"; done
	@echo "The LDraw files are in $(DEMO)/"

unit-test: release
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

sanitize-test: sanitize
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

test: unit-test sanitize-test

clean:
	rm -rf $(BUILD)
