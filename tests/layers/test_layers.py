"""The layer checker on the engine's own sources and on small made-up trees."""
import os

import pytest

import check_layers

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def test_engine_sources_lean_only_on_lower_layers():
    problems = check_layers.check(ROOT)
    assert not problems, "\n".join(problems)


def make_tree(root, files):
    for rel, text in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


# Each case: the files of a tree, the accepted exceptions, the problems expected.
CASES = {
    "own and lower layers": (
        {"search/a.cpp": '#include "search/a.h"\n#include "eval/e.h"\n#include "shell/s.h"\n',
         "search/a.h": '#include "board/types.h"\n#include <cstdint>\n',
         "frontend/f.cpp": '#include "tools/t.h"\n'},
        {}, []),
    "upward include": (
        {"eval/e.cpp": '#include "eval/e.h"\n  #  include "search/tt.h"\n'},
        {}, ['upward: eval/e.cpp:2 #  include "search/tt.h"']),
    "nested folder belongs to its layer": (
        {"board/deep/x.h": '#include "movegen/m.h"\n'},
        {}, ['upward: board/deep/x.h:1 #include "movegen/m.h"']),
    "tests and bench sit above the engine": (
        {"shell/s.cpp": '#include "tests/fuzz/harness.h"\n#include "bench/b.h"\n'},
        {}, ['upward: shell/s.cpp:1 #include "tests/fuzz/harness.h"',
             'upward: shell/s.cpp:2 #include "bench/b.h"']),
    "known exception accepted, others still fail": (
        {"shell/s.cpp": '#include "frontend/state.h"\n#include "search/tt.h"\n'},
        {("shell/s.cpp", "frontend/state.h"): "why"},
        ['upward: shell/s.cpp:2 #include "search/tt.h"']),
    "exception that no longer occurs": (
        {"shell/s.cpp": '#include "shell/s.h"\n'},
        {("shell/s.cpp", "frontend/state.h"): "why"},
        ["no longer upward, remove from KNOWN_UPWARD: shell/s.cpp -> frontend/state.h"]),
    "declared low, defined only above": (
        {"search/search.h": "void CheckInput();\nint Think(int depth,\n          int mode);\n",
         "search/think.cpp": "int Think(int depth,\n          int mode) {\n  return 0;\n}\n",
         "frontend/poll.cpp": "void CheckInput() {\n}\n"},
        {}, ["upward: search/search.h declares CheckInput, defined in frontend/"]),
    "the styles apart": (
        {"search/classic/root.cpp": '#include "search/classic/alphabeta.h"\n'
                                    '#include "eval/classic/evaluate.h"\n#include "search/score.h"\n'
                                    '#include "search/modern/table.h"\n',
         "eval/modern/evaluate.cpp": '#include "eval/classic/pawns.h"\n#include "eval/fill.h"\n',
         "search/worker.h": '#include "search/classic/state.h"\n#include "search/modern/state.h"\n'},
        {}, ['apart: eval/modern/evaluate.cpp:1 #include "eval/classic/pawns.h"',
             'apart: search/classic/root.cpp:4 #include "search/modern/table.h"']),
    "defined in its own layer as well as above, or outside the layers": (
        {"eval/e.h": "int Evaluate(const Position* pos);\nvoid Start();\n"
                     "inline int Twice(int x) { return 2 * x; }\n",
         "eval/e.cpp": "int Evaluate(const Position* pos) { return 0; }\n",
         "tools/t.cpp": "static int Evaluate(const Position* pos) {\n  return 1;\n}\n",
         "main.cpp": "void Start() {}\n"},
        {}, []),
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_made_up_trees(tmp_path, name):
    files, known, expected = CASES[name]
    make_tree(tmp_path, files)
    assert check_layers.check(str(tmp_path), known) == expected
