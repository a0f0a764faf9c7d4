#!/bin/sh
# Self-play SPRT of the working tree against a base commit.
#
#   scripts/sprt.sh BASE_REF
#
# Builds BASE_REF and the working tree (uncommitted changes included) in
# temporary folders and plays them against each other with fastchess, taken
# from $FASTCHESS or the PATH. Settings from the environment:
#   NEW_REF                a commit to play instead of the working tree
#   NEW_STYLE, BASE_STYLE  the Style each side plays (default modern; a base
#                          too old to know the option plays classic anyway)
#   TC                     time control (default 8+0.08)
#   ELO0, ELO1             SPRT hypotheses (default 0 and 5)
#   GAMES                  a fixed number of games instead of an SPRT
#   BOOK                   EPD openings (default ../shared/books/sorlet-8ply.epd)
#   CONCURRENCY            games at once (default: the processors less two)
#   CPUS                   a taskset list to pin the match to (default: none)
#   KEEP                   keep the temporary folder when set
#   LOCK                   a lock file held (flock) while the games run, after
#                          the builds, so that two matches never share the machine
# The result lines of fastchess end the output; the PGN is in the folder.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: scripts/sprt.sh BASE_REF" >&2
  exit 2
fi
BASE_REF=$1
ROOT=$(git rev-parse --show-toplevel)
RUNNER=${FASTCHESS:-$(command -v fastchess || true)}
if [ -z "$RUNNER" ] || [ ! -x "$RUNNER" ]; then
  echo "sprt.sh: no fastchess (set FASTCHESS or put it on the PATH)" >&2
  exit 2
fi
BOOK=${BOOK:-$ROOT/../shared/books/sorlet-8ply.epd}
[ -f "$BOOK" ] || { echo "sprt.sh: no opening book $BOOK (set BOOK)" >&2; exit 2; }
NEW_STYLE=${NEW_STYLE:-modern}
BASE_STYLE=${BASE_STYLE:-modern}
TC=${TC:-8+0.08}
ELO0=${ELO0:-0}
ELO1=${ELO1:-5}
CONCURRENCY=${CONCURRENCY:-$(( $(nproc) > 3 ? $(nproc) - 2 : 1 ))}
JOBS=${JOBS:-6}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorlet-sprt.XXXXXX")
[ -n "${KEEP:-}" ] || trap 'rm -rf "$WORK"' EXIT

build() {  # folder
  cmake -S "$1" -B "$1/build" -DCMAKE_BUILD_TYPE=Release -DSORLET_TESTS=OFF \
    -DSORLET_BENCH=OFF >"$1/build.log" 2>&1 &&
    cmake --build "$1/build" -j "$JOBS" --target sorlet >>"$1/build.log" 2>&1 ||
    { echo "sprt.sh: build failed, see $1/build.log" >&2; KEEP=1; exit 1; }
}

mkdir -p "$WORK/base" "$WORK/new"
git -C "$ROOT" archive "$BASE_REF" | tar -x -C "$WORK/base"
if [ -n "${NEW_REF:-}" ]; then
  git -C "$ROOT" archive "$NEW_REF" | tar -x -C "$WORK/new"
else
  # The working tree as it is: tracked files and new ones not ignored.
  (cd "$ROOT" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf - 2>/dev/null) |
    tar -x -C "$WORK/new"
fi
BASE_NAME=$(git -C "$ROOT" rev-parse --short "$BASE_REF")
echo "sprt.sh: building base $BASE_NAME and the working tree in $WORK"
build "$WORK/base"
build "$WORK/new"
"$WORK/base/build/sorlet" bench 2>/dev/null | grep -E '^(Style|Nodes searched)' | sed 's/^/base /'
"$WORK/new/build/sorlet" bench 2>/dev/null | grep -E '^(Style|Nodes searched)' | sed 's/^/new  /'

if [ -n "${GAMES:-}" ]; then
  LIMIT="-rounds $(( (GAMES + 1) / 2 ))"
else
  LIMIT="-rounds 20000 -sprt elo0=$ELO0 elo1=$ELO1 alpha=0.05 beta=0.05"
fi
PIN=""
[ -n "${CPUS:-}" ] && PIN="taskset -c $CPUS"
[ -n "${LOCK:-}" ] && PIN="flock $LOCK $PIN"
# fastchess leaves its state (config.json) in the folder it runs in.
cd "$WORK"
# shellcheck disable=SC2086
$PIN "$RUNNER" \
  -engine cmd="$WORK/new/build/sorlet" name=new option.Style="$NEW_STYLE" \
  -engine cmd="$WORK/base/build/sorlet" name=base option.Style="$BASE_STYLE" \
  -each proto=uci tc="$TC" option.Hash=16 \
  -openings file="$BOOK" format=epd order=random \
  -repeat -games 2 $LIMIT -concurrency "$CONCURRENCY" \
  -pgnout file="$WORK/games.pgn" 2>&1
