// What the network's tests share: nets of known or pseudo-random weights,
// and random legal play that seeks out the moves the accumulator must
// follow (castling, en passant, promotions).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "tests/unit/xorshift.h"

// A net of zero weights, on the heap (it is large).
inline std::unique_ptr<Net> ZeroNet() { return std::unique_ptr<Net>(new Net()); }

// Uniform weights in the given ranges; the output weights within the
// loader's bound.
std::unique_ptr<Net> RandomNet(uint64_t seed, int ftRange, int biasRange, int outRange);

// The file's bytes of a net.
std::vector<uint8_t> NetBytes(const Net* net);

// The legal moves of pos.
std::vector<Move> LegalMoves(Position* pos);

// What kind of change a move makes to the inputs, for the coverage checks.
enum MoveKind { PLAIN, CAPTURE, EN_PASSANT, PROMOTION, PROMOTION_CAPTURE, CASTLE, KINDS };
MoveKind KindOf(const Position* pos, Move m);

// A legal move of pos, the rarer kinds preferred when there are any; 0 when
// there is no legal move.
Move PickMove(Position* pos, XorShift& rng);

// The starts of the random games: the standard one, Chess960 starts and
// castling positions (tests/data/perft960.txt), and positions rich in
// promotions and en passant.
std::vector<std::string> GameStarts();

// The FEN of pos, for messages.
std::string FenOf(const Position* pos);
