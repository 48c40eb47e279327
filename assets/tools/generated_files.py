"""Files that a tool writes from the asset tables and drawings (image tables, the game's
layout sources): written when they change, or, with --check, only compared (a CTest runs the
check, so a table changed without rerunning its tool fails the tests)."""

import argparse
import os
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def clang_formatted(source, path):
    """C++ source as the repository's clang-format lays it out (unchanged without it)."""
    tool = shutil.which("clang-format")
    if tool is None:
        return source
    return subprocess.run([tool, f"--assume-filename={path}",
                           f"--style=file:{ROOT}/.clang-format"],
                          input=source, capture_output=True, text=True, check=True).stdout


def write_or_check(outputs, check, tool):
    """Writes each {path: text} that differs, or with `check` writes nothing and names the
    stale ones; returns the exit status (1 when any is stale)."""
    stale = []
    for path, text in outputs.items():
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        if check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
            print(f"wrote {os.path.relpath(path, ROOT)}")
    for path in stale:
        print(f"{os.path.relpath(path, ROOT)} is not what its sources make: run {tool}",
              file=sys.stderr)
    return 1 if stale else 0


def main(description, outputs, tool):
    """The command line of a generating tool: makes {path: text} with `outputs()` and writes
    them, or with --check only compares them."""
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a file differs from what the tool makes")
    args = parser.parse_args()
    return write_or_check(outputs(), args.check, tool)
