#!/usr/bin/env python3
"""Checks that every #include "..." under src/ points down the game's floors.

The floors, top to bottom:
    app > ui/screens > ui/framework > localisation > game/session >
    game/character > game/level > game/progression > services > engine
A file may include headers of its own floor or of a lower one. Each include of
a higher floor is printed as file:line with both floors; the exit status is 1
when there is any, 0 otherwise.

A quoted include is looked up as the compiler does: beside the including file
first, then from src/. Includes that land outside every floor (third-party
headers written with quotes) are not judged.

Usage: tools/check-includes.py [SRC_DIR]   (default: the repository's src/)
"""
import os
import re
import sys

# Top to bottom; a file's floor is the longest folder prefix of its path.
FLOORS = ["app", "ui/screens", "ui/framework", "localisation", "game/session",
          "game/character", "game/level", "game/progression", "services", "engine"]
HEIGHT = {name: len(FLOORS) - i for i, name in enumerate(FLOORS)}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def floor_of(rel_path):
    rel_path = rel_path.replace(os.sep, "/")
    best = None
    for name in FLOORS:
        if (rel_path == name or rel_path.startswith(name + "/")) and (best is None or len(name) > len(best)):
            best = name
    return best


def resolve(src_dir, including_file, target):
    """Path of an include relative to src_dir (may not exist), or None if outside it."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    candidate = beside if os.path.isfile(beside) else os.path.normpath(os.path.join(src_dir, target))
    rel = os.path.relpath(candidate, src_dir)
    return None if rel.startswith("..") else rel


def check(src_dir):
    """Yields (file, line number, its floor, included floor, include text) per up-include."""
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            mine = floor_of(os.path.relpath(path, src_dir))
            if mine is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    rel = resolve(src_dir, path, m.group(1))
                    theirs = floor_of(rel) if rel is not None else None
                    if theirs is not None and HEIGHT[theirs] > HEIGHT[mine]:
                        yield path, number, mine, theirs, m.group(1)


def main(argv):
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src_dir = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.join(repo, "src")
    if not os.path.isdir(src_dir):
        print(f"check-includes: no folder {src_dir}", file=sys.stderr)
        return 2
    offending_files = set()
    count = 0
    for path, number, mine, theirs, target in check(src_dir):
        shown = os.path.relpath(path, os.path.dirname(src_dir))
        print(f"{shown}:{number}: {mine} includes higher floor {theirs} ({target})")
        offending_files.add(path)
        count += 1
    if count:
        print(f"check-includes: {count} include(s) point up the floors, in {len(offending_files)} file(s)")
        return 1
    print("check-includes: every include points down the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
