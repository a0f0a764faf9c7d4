# Builds the release engine through CMake and copies it to ./$(EXE), the way
# distributed testers (OpenBench, fishtest-style workers) build an engine:
#   make EXE=sorlet-dev && ./sorlet-dev bench
# CXX, when given (make CXX=clang++), selects the compiler. In a git work
# tree the copy is added to the repository's own ignore list (info/exclude,
# which is not versioned), whatever EXE names, so that it never shows as a
# new file.

EXE ?= sorlet
BUILD_DIR ?= build-make
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Release -DSORLET_TESTS=OFF -DSORLET_BENCH=OFF
ifneq ($(origin CXX),default)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: all clean

all:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target sorlet -j $(JOBS)
	cp $(BUILD_DIR)/sorlet $(EXE)
	@f=$$(git ls-files --others --exclude-standard --full-name -- '$(EXE)' 2>/dev/null) && \
	  if [ -n "$$f" ]; then \
	    x=$$(git rev-parse --git-path info/exclude) && mkdir -p "$$(dirname "$$x")" && \
	    echo "/$$f" >> "$$x" && echo "git ignores $$f (in $$x)"; \
	  fi || true

clean:
	rm -rf $(BUILD_DIR)
