#!/bin/sh
# Self-play games for the evaluation tuner. The games go to data/ (kept out of git);
# scripts/extract_positions.py turns the PGN into labelled positions.
#
#   scripts/datagen.sh [ENGINE] [ROUNDS] [BOOK]
#
# Environment: FASTCHESS (default: fastchess on the PATH), NODES_A/NODES_B (node
# budgets of the two players; different budgets make the games of one opening
# differ from pass to pass), CONCURRENCY (default 3), STYLE (an option value
# passed as option.Style when set), OUT (the PGN file).
set -eu
ENGINE=${1:-build/sorlet}
ROUNDS=${2:-2000}
BOOK=${3:-../shared/books/sorlet-8ply.epd}
FASTCHESS=${FASTCHESS:-fastchess}
NODES_A=${NODES_A:-20000}
NODES_B=${NODES_B:-20000}
CONCURRENCY=${CONCURRENCY:-3}
OUT=${OUT:-data/selfplay-$NODES_A-$NODES_B-$(date +%Y%m%d%H%M%S).pgn}
mkdir -p "$(dirname "$OUT")"

STYLE_OPT=""
if [ -n "${STYLE:-}" ]; then STYLE_OPT="option.Style=$STYLE"; fi

# Decided games are cut short by resignation, dead draws by the draw rule;
# the labels stay the game results either way.
# shellcheck disable=SC2086
exec "$FASTCHESS" \
  -engine cmd="$ENGINE" name=a nodes="$NODES_A" \
  -engine cmd="$ENGINE" name=b nodes="$NODES_B" \
  -each tc=inf option.Hash=16 $STYLE_OPT \
  -openings file="$BOOK" format=epd order=random \
  -repeat -games 2 -rounds "$ROUNDS" -concurrency "$CONCURRENCY" \
  -resign movecount=4 score=1000 -draw movenumber=40 movecount=10 score=8 \
  -maxmoves 250 -recover \
  -pgnout file="$OUT" -config outname="${OUT%.pgn}.config.json"
