# Builds the release engine through CMake and copies it to ./$(EXE), the way
# distributed testers (OpenBench, fishtest-style workers) build an engine:
#   make EXE=sorlet-dev && ./sorlet-dev bench
# CXX, when given (make CXX=clang++), selects the compiler.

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

clean:
	rm -rf $(BUILD_DIR)
