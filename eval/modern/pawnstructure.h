// The pawn-structure terms: what the pawns alone decide, cached per thread.
#pragma once
#include "board/position.h"
#include "eval/modern/evalcache.h"
#include "eval/modern/terms.h"

// Fills entry (all but the key) from the pawns of pos, adding the terms to
// sum (and its trace with TRACE).
template <bool TRACE>
void EvaluatePawnStructure(const Position* pos, ModernPawnEntry* entry, TermSum& sum);
