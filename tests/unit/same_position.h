// The comparison of two positions field by field, for the tests that make
// and take back moves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "board/position.h"

// Every field the board code keeps, compared as a whole (last_move aside).
inline void ExpectSameState(const Position* a, const Position* b) {
  EXPECT_EQ(0, memcmp(a->bitboards, b->bitboards, sizeof a->bitboards));
  EXPECT_EQ(0, memcmp(a->board, b->board, sizeof a->board));
  EXPECT_EQ(0, memcmp(a->count, b->count, sizeof a->count));
  EXPECT_EQ(a->castling, b->castling);
  EXPECT_EQ(a->ep, b->ep);
  EXPECT_EQ(a->fifty, b->fifty);
  EXPECT_EQ(a->hash, b->hash);
  EXPECT_EQ(a->king[0], b->king[0]);
  EXPECT_EQ(a->king[1], b->king[1]);
  EXPECT_EQ(a->material[0], b->material[0]);
  EXPECT_EQ(a->material[1], b->material[1]);
  EXPECT_EQ(a->side, b->side);
  EXPECT_EQ(a->opp, b->opp);
  EXPECT_EQ(a->ply, b->ply);
  EXPECT_EQ(a->undo_count, b->undo_count);
}
