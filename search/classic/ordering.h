// Move ordering: the value of each list entry, lazy selection, and the
// killer and history tables the searches feed back into.
#pragma once
#include "board/types.h"

struct MoveList;
struct SearchWorker;

const int HASH_MOVE_VALUE = 50000;
const int TACTICAL_BASE = 40000;
const int KILLER_VALUE = 20000;
// Above this the whole history table is halved.
const int HISTORY_LIMIT = 8192;
// Quiet moves whose history is at most this may be searched a ply shallower.
const int REDUCTION_HISTORY_LIMIT = 2048;

void ScoreMoves(const SearchWorker* w, MoveList* list, Move hashMove, int ply);
// ScoreMoves without a hash move for a list of captures and promotions only
// (GenerateCaptures): every entry takes the capture rule.
void ScoreCaptures(MoveList* list);
// Brings the best entry of i..end to position i (ties keep list order).
Move SelectNext(MoveList* list, int i);
// A quiet move (or plain promotion) that raised alpha at remaining depth d.
void UpdateHistory(SearchWorker* w, Move m, int depth);
// A quiet move that caused a beta cutoff at this ply.
void UpdateKiller(SearchWorker* w, Move m, int ply);
