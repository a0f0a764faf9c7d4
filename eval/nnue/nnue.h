// Chief header of the network evaluation: architecture, net and file,
// accumulator, output, code paths, and the start-up step.
#pragma once
#include "eval/nnue/arch.h"
#include "eval/nnue/net.h"
#include "eval/nnue/accumulator.h"
#include "eval/nnue/output.h"
#include "eval/nnue/simd.h"
#include "eval/nnue/embedded.h"

// Start-up: chooses the code path and loads the embedded net. False with
// the reason in message when the embedded net is refused (a broken build).
bool InitNnue(char* message);
