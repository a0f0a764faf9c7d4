"""Fails when the engine's sources lean on a higher layer, or one playing
style on the other.

The layers, lowest first: shell, board, movegen, eval, search, tools,
frontend. A file may include headers of its own layer and of the layers
below it; main.cpp, the tests and the benchmarks sit above everything.
A header may only declare functions that its own layer or a lower one
defines: a lower layer calls up only through functions handed to it.

The styles' folders (search/classic/, eval/classic/, search/modern/,
eval/modern/) never include a file of the other style's folders, so that
one style's code cannot reach the other's.

Run by hand from anywhere: python3 tests/layers/check_layers.py [root]
"""
import os
import re
import sys

LAYERS = ["shell", "board", "movegen", "eval", "search", "tools", "frontend"]
STYLES = ("classic", "modern")

# Upward dependencies that are known and being removed: every entry is a
# (file, what it reaches up for) pair with the reason. A new upward
# dependency fails, and so does an entry that no longer occurs, so the list
# only ever shrinks. It is empty: every arrow runs down.
KNOWN_UPWARD = {}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A function named at the start of a line, after its return type: the
# engine's free functions are MixedCase and start in column 0.
FUNCTION = re.compile(r"^(?!static\b|inline\b|template\b|constexpr\b|typedef\b|using\b|return\b)"
                      r"[A-Za-z_][\w:<>]*(?:\s+[\w:<>]+)*[\s*&]+([A-Z]\w*)\s*\(", re.M)


def layer_of(path):
    """The layer index of a path such as "search/tt.h", or None outside them."""
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS and "/" in path else None


def style_of(path):
    """The style whose folder holds a path ("search/modern/node.cpp": "modern"), or None."""
    folders = [part for part in path.split("/")[:-1] if part in STYLES]
    return folders[0] if folders else None


def source_files(root):
    for layer in LAYERS:
        folder = os.path.join(root, layer)
        if not os.path.isdir(folder):
            continue
        for here, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(here, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def functions_in(text, definitions):
    """Names of the column-0 functions a text declares (or defines)."""
    found = set()
    for m in FUNCTION.finditer(text):
        rest = text[m.end():]
        ends = [i for i in (rest.find(";"), rest.find("{")) if i >= 0]
        if ends and (rest[min(ends)] == "{") == definitions:
            found.add(m.group(1))
    return found


def upward_dependencies(root):
    """Every upward dependency as ((file, target), line text)."""
    found = []
    declared = {}  # name -> headers declaring it
    defined = {}   # name -> layers of the sources defining it
    for rel, full in source_files(root):
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        own = layer_of(rel)
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            layer = layer_of(target)
            # Anything that is not a layer's header (tests, bench) sits above all.
            if layer is None or layer > own:
                found.append(((rel, target), "%s:%d %s" % (rel, number, line.strip())))
        if rel.endswith(".h"):
            for name in functions_in(text, False):
                declared.setdefault(name, []).append(rel)
        for name in functions_in(text, True):
            defined.setdefault(name, set()).add(own)
    for name, headers in sorted(declared.items()):
        layers = defined.get(name)
        if not layers:
            continue  # defined outside the layers (main.cpp) or nowhere
        for header in headers:
            if min(layers) > layer_of(header):
                where = LAYERS[min(layers)]
                found.append(((header, name), "%s declares %s, defined in %s/" % (header, name, where)))
    return found


def style_crossings(root):
    """Every include of one style's file from the other style's folders."""
    found = []
    for rel, full in source_files(root):
        own = style_of(rel)
        if own is None:
            continue
        with open(full, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f.read().splitlines(), 1):
                m = INCLUDE.match(line)
                if m and style_of(m.group(1)) not in (None, own):
                    found.append("apart: %s:%d %s" % (rel, number, line.strip()))
    return found


def check(root, known=KNOWN_UPWARD):
    """The lines to report: new upward dependencies, stale exceptions, and
    one style including the other's files."""
    problems = style_crossings(root)
    seen = set()
    for key, text in upward_dependencies(root):
        seen.add(key)
        if key not in known:
            problems.append("upward: " + text)
    for key in sorted(set(known) - seen):
        problems.append("no longer upward, remove from KNOWN_UPWARD: %s -> %s" % key)
    return problems


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..")
    problems = check(root)
    for p in problems:
        print(p)
    print("%d problems, %d known upward dependencies" % (len(problems), len(KNOWN_UPWARD)))
    sys.exit(1 if problems else 0)
