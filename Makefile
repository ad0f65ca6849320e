# Entry points for people and CI: each target installs what is missing first.
# The build folders and their settings are the presets of CMakePresets.json.
JOBS ?= $(shell nproc)
# Extra cache settings for the release and sanitizer builds, such as
# CMAKE_FLAGS=-DMRD_WERROR=ON.
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-sanitize package bench corpus fuzz clean

all: build

deps:
	scripts/install-deps

build: deps
	cmake --preset release $(CMAKE_FLAGS)
	cmake --build --preset release -j $(JOBS)

# Runs the tool in run/, where it leaves its four files.
run: build
	@cmake --build --preset release --target run -- --no-print-directory

test: build
	ctest --preset release -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake --preset sanitize $(CMAKE_FLAGS)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Debian packages of the programs and of the library's development files,
# made from a build of their own with the settings in cmake/package-build.cmake.
package: deps
	cmake --preset package $(CMAKE_FLAGS)
	cmake --build --preset package -j $(JOBS)
	@made=$$(cpack --preset package) || { echo "$$made"; exit 1; }; \
	  echo "Debian packages (install with: apt install ./FILE.deb):"; \
	  echo "$$made" | sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p'

# Speed and memory figures; never part of the tests.
bench:
	scripts/bench

# Every real model of CORPUS (default ../shared/corpus, where it exists)
# solved and compared with what other open solvers settle on; never part of
# the tests. See scripts/corpus.
CORPUS ?= ../shared/corpus
corpus: build
	scripts/corpus $(CORPUS)

# Every fuzz target for FUZZ_SECONDS each (default 300).
fuzz:
	scripts/fuzz

# Removes every build folder and run/: what .gitignore lists.
clean:
	git clean -fdX
