#!/bin/sh
# Plays Sorlet against fairymax or phalanx (--opponent) under xboard (xboard protocol).
# Usage: scripts/match_xboard.sh ENGINE [GAMES] [more options of match.py]
# Prints wins/draws/losses for Sorlet and the PGN path; exit 0 when every game ended regularly.
if [ $# -lt 1 ]; then
  echo "usage: $0 path/to/sorlet [games] [--opponent fairymax|phalanx] [--tc M:SS] [--inc S | --mps N] [--out DIR] ..." >&2
  exit 2
fi
engine=$1; shift
games=20
case $1 in [0-9]*) games=$1; shift;; esac
exec python3 "$(dirname "$0")/match.py" --protocol xboard --games "$games" "$@" "$engine"
