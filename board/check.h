// The position checker: every redundant field of a record rebuilt from the
// board and compared. Debug and sanitizer builds assert it after each change
// of a position; tests and fuzz targets call it directly.
#pragma once

struct Position;

// The first broken invariant as a short text, or nullptr when all hold.
const char* PositionFault(const Position* pos);
inline bool PositionOk(const Position* pos) { return PositionFault(pos) == nullptr; }
