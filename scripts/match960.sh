#!/bin/sh
# Chess960 games, two ways:
#   scripts/match960.sh fastchess ENGINE [GAMES] [CONCURRENCY]
#       fastchess (-variant fischerandom) against Debian's stockfish at a low
#       Skill Level, both with UCI_Chess960, from the Chess960 starts of
#       tests/data/chess960.epd, each start played with both colours.
#   scripts/match960.sh xboard ENGINE [GAMES] [more options of match.py]
#       the real xboard (-variant fischerandom, a start shuffled per game)
#       against a second Sorlet, through scripts/match.py.
# Defaults: 40 games with fastchess, 20 under xboard. Prefix with
# "taskset -c N" to pin the engines. The PGN and logs go to OUT
# (default: a new directory under /tmp); exit 0 when no game ended on an
# illegal move, a crash or a time loss.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
if [ $# -lt 2 ]; then
  echo "usage: $0 fastchess|xboard path/to/sorlet [games] [...]" >&2
  exit 2
fi
mode=$1; engine=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2
case $mode in
fastchess)
  games=${1:-40}
  concurrency=${2:-1}
  fastchess=${FASTCHESS:-/work/shared/tools/fastchess/fastchess}
  stockfish=${STOCKFISH:-/usr/games/stockfish}
  skill=${SKILL:-3}
  tc=${TC:-10+0.1}
  out=${OUT:-$(mktemp -d /tmp/sorlet-960-XXXXXX)}
  mkdir -p "$out"
  echo "match960: $games games Sorlet vs stockfish (Skill Level $skill), tc $tc, output in $out"
  # fastchess keeps its config.json in the directory it runs in.
  (cd "$out" && "$fastchess" \
    -engine cmd="$engine" name=Sorlet \
    -engine cmd="$stockfish" name=Stockfish "option.Skill Level=$skill" option.Threads=1 option.Hash=16 \
    -each proto=uci tc="$tc" option.UCI_Chess960=true \
    -variant fischerandom \
    -openings file="$root/tests/data/chess960.epd" format=epd order=sequential \
    -rounds $((games / 2)) -repeat -concurrency "$concurrency" \
    -pgnout file="$out/games.pgn" notation=san \
    -log file="$out/fastchess.log" level=warn \
    > "$out/fastchess.out" 2>&1) || true
  grep -E "Results of|Elo|Games|Ptnml|WLD|disconnect|illegal|timeout|loses on time" "$out/fastchess.out" || true
  # fastchess names an illegal move, a crash (disconnect) and a time loss in
  # the game's termination.
  played=$(grep -c '^\[Result ' "$out/games.pgn" || true)
  faults=$(grep -E -i -c 'illegal|disconnect|abandoned|stall|time forfeit|loses on time|timeout' "$out/games.pgn" || true)
  echo "match960: $played of $games games in $out/games.pgn, $faults ended on a fault"
  [ "$played" -eq "$games" ] && [ "$faults" -eq 0 ]
  ;;
xboard)
  games=20
  case $1 in [0-9]*) games=$1; shift;; esac
  exec python3 "$here/match.py" --protocol xboard --variant fischerandom --opponent sorlet \
    --games "$games" "$@" "$engine"
  ;;
*)
  echo "usage: $0 fastchess|xboard path/to/sorlet [games] [...]" >&2
  exit 2
  ;;
esac
