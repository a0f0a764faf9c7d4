#!/bin/sh
# Plays one Sorlet build against the reference engines installed here.
#
#   scripts/gauntlet.sh ENGINE [OPPONENT ...]
#
# OPPONENT is any of ethereal, stockfish (UCI_LimitStrength at $SF_ELO),
# toga (own book off); default all three. Each opponent plays ROUNDS pairs
# of games (each opening with both colours) from our openings, one thread
# and Hash 64 MB on both sides. Settings from the environment:
#   TC           time control (default 10+0.1)
#   ROUNDS       game pairs against each opponent (default 60)
#   SF_ELO       Stockfish's UCI_Elo (default 2850)
#   STYLE        Sorlet's Style (default modern)
#   OPTIONS      more -engine options for Sorlet, e.g. "option.Use NNUE=false"
#   CONCURRENCY  games at once (default: the processors less three)
#   BOOK         EPD openings (default ../shared/books/sorlet-8ply.epd)
#   OUT          folder for the PGN and the log (default a temporary one)
#   LOCK         a lock file to hold while playing (flock), so that two
#                matches never share the machine
set -eu

if [ $# -lt 1 ]; then
  echo "usage: scripts/gauntlet.sh ENGINE [ethereal|stockfish|toga ...]" >&2
  exit 2
fi
ENGINE=$(realpath "$1"); shift
[ -x "$ENGINE" ] || { echo "gauntlet.sh: $ENGINE is not a program" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNNER=${FASTCHESS:-$ROOT/../shared/tools/fastchess/fastchess}
[ -x "$RUNNER" ] || RUNNER=$(command -v fastchess || true)
[ -n "$RUNNER" ] || { echo "gauntlet.sh: no fastchess (set FASTCHESS)" >&2; exit 2; }
BOOK=${BOOK:-$ROOT/../shared/books/sorlet-8ply.epd}
TC=${TC:-10+0.1}
ROUNDS=${ROUNDS:-60}
SF_ELO=${SF_ELO:-2850}
STYLE=${STYLE:-modern}
CONCURRENCY=${CONCURRENCY:-$(( $(nproc) > 4 ? $(nproc) - 3 : 1 ))}
OUT=${OUT:-$(mktemp -d /tmp/gauntlet.XXXXXX)}
mkdir -p "$OUT"

[ $# -gt 0 ] || set -- ethereal stockfish toga
opponents=""
for o in "$@"; do
  case $o in
    ethereal) opponents="$opponents -engine cmd=/usr/games/ethereal-chess name=Ethereal";;
    stockfish) opponents="$opponents -engine cmd=/usr/games/stockfish name=Stockfish-$SF_ELO option.UCI_LimitStrength=true option.UCI_Elo=$SF_ELO";;
    toga) opponents="$opponents -engine cmd=/usr/games/toga2 name=Toga option.OwnBook=false";;
    *) echo "gauntlet.sh: unknown opponent $o" >&2; exit 2;;
  esac
done

# shellcheck disable=SC2086
set -- "$RUNNER" -tournament gauntlet -seeds 1 \
  -engine cmd="$ENGINE" name=Sorlet option.Style="$STYLE" ${OPTIONS:+"$OPTIONS"} \
  $opponents \
  -each tc="$TC" option.Hash=64 option.Threads=1 \
  -openings file="$BOOK" format=epd order=random \
  -repeat -games 2 -rounds "$ROUNDS" -concurrency "$CONCURRENCY" -recover \
  -pgnout file="$OUT/games.pgn"
echo "gauntlet.sh: $OUT" >&2
if [ -n "${LOCK:-}" ]; then
  exec flock "$LOCK" "$@"
fi
exec "$@"
