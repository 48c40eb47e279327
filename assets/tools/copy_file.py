#!/usr/bin/env python3
"""Copies a file into the pack through a temporary file, so it never shows half-written."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: copy_file.py SOURCE DESTINATION")
    try:
        with open(sys.argv[1], "rb") as source:
            assetlib.write_atomically(sys.argv[2], source.read())
    except OSError as error:
        sys.exit(f"copy_file: {error}")
