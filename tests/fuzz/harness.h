// What the fuzz targets share: the engine's start-up, a quiet standard
// output, a standard input that never ends, and checks that abort loudly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct Position;

// Start-up as main does it, without the command loop. Standard output goes
// to /dev/null; standard input becomes a pipe that stays open and empty
// unless QueueStopLine writes to it, so a poll never reads the end of input.
void FuzzSetUp();
// Writes one line for the searches' poll to read ("stop" ends a search in
// every mode), unless a line is already waiting.
void QueueStopLine();
// The input as a terminated string, cut at max bytes.
std::string FuzzText(const uint8_t* data, size_t size, size_t max);
// Aborts with the position's first broken invariant and the context.
void RequirePositionOk(const Position* pos, const char* context);
// Aborts with the message when ok is false.
void RequireTrue(bool ok, const char* message);
