#!/usr/bin/env python3
"""Checks that the asset pack holds every file the game can ask for.

Names asked for come from:
- string literals in the game's C++ sources that end in .png, .plist, .mp3 or .ttf; a literal
  with a printf conversion ("SubLevelScreen_L1_%d.png") is a family whose numbers come from
  the families table, and a family missing from the table is an error;
- the required-names list (names of the screens whose code is not written yet; it may also
  name families);
- the textureFileName of every particle file in the pack.

Exit status 1 when any name is missing from the pack or cannot be expanded. Files of the pack
that nothing asks for, and required names that the sources never mention, are printed as
warnings only.
"""

import argparse
import bisect
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402

ASSET_SUFFIXES = (".png", ".plist", ".mp3", ".ttf")
SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp", ".inl")
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?",
           "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
NUMBER = re.compile(r"[0-9](?:[0-9a-zA-Z_.]|'(?=[0-9a-zA-Z]))*")
WORD = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
PREFIXES = ("u8", "u", "U", "L")
RAW_PREFIXES = ("R", "u8R", "uR", "UR", "LR")
RAW_OPENING = re.compile(r'"([^()\\ ]{0,16})\(')
HEX_DIGITS = re.compile(r"[0-9a-fA-F]+")
OCTAL_DIGITS = re.compile(r"[0-7]{1,3}")


def string_literals(code):
    """The string literals of C++ source text as (text, line number), in order, adjacent
    literals joined as the compiler joins them. Comments, character literals and raw strings
    are handled."""
    line_starts = [0] + [m.end() for m in re.finditer("\n", code)]
    literals = []
    i, n = 0, len(code)
    joinable = False  # the previous token was a string literal
    while i < n:
        c = code[i]
        if c.isspace():
            i += 1
        elif code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            end = code.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == '"':
            line = bisect.bisect_right(line_starts, i)
            text, i = _quoted(code, i + 1, '"')
            _add(literals, text, line, joinable)
            joinable = True
        elif c == "'":
            _, i = _quoted(code, i + 1, "'")
            joinable = False
        elif c.isdigit():  # a number, digit separators (1'000) included
            i = NUMBER.match(code, i).end()
            joinable = False
        elif c.isalpha() or c == "_":
            word = WORD.match(code, i).group(0)
            i += len(word)
            raw = RAW_OPENING.match(code, i) if word in RAW_PREFIXES else None
            if raw:
                close = ")" + raw.group(1) + '"'
                end = code.find(close, raw.end())
                end = n if end < 0 else end
                line = bisect.bisect_right(line_starts, i)
                _add(literals, code[raw.end():end], line, joinable)
                joinable = True
                i = end + len(close)
            elif word not in PREFIXES or not code.startswith('"', i):
                joinable = False
        else:
            joinable = False
            i += 1
    return literals


def _quoted(code, i, quote):
    out = []
    while i < len(code) and code[i] != quote and code[i] != "\n":
        if code[i] == "\\" and i + 1 < len(code):
            nxt = code[i + 1]
            if nxt == "x":
                match = HEX_DIGITS.match(code, i + 2)
                if match:
                    out.append(chr(int(match.group(0), 16)))
                    i = match.end()
                    continue
            elif nxt in "01234567":
                match = OCTAL_DIGITS.match(code, i + 1)
                out.append(chr(int(match.group(0), 8)))
                i = match.end()
                continue
            out.append(ESCAPES.get(nxt, nxt))
            i += 2
        else:
            out.append(code[i])
            i += 1
    return "".join(out), i + 1


def _add(literals, text, line, joinable):
    if joinable and literals:
        literals[-1] = (literals[-1][0] + text, literals[-1][1])
    else:
        literals.append((text, line))


def is_asset_name(literal):
    """A literal names an asset when it ends in an asset suffix and has a name before it."""
    return any(literal.endswith(suffix) and len(literal) > len(suffix)
               for suffix in ASSET_SUFFIXES)


def names_in_sources(folder):
    """The names asked for by the sources under folder: ({name or family pattern: [where]},
    [places where a name is glued together from pieces the check cannot see])."""
    found, pieces = {}, []
    if not os.path.isdir(folder):
        return found, pieces
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, file)
            with open(path, encoding="utf-8", errors="replace") as source:
                for literal, line in string_literals(source.read()):
                    if is_asset_name(literal):
                        found.setdefault(literal, []).append(f"{path}:{line}")
                    elif literal in ASSET_SUFFIXES:
                        pieces.append(f"{path}:{line}")
    return found, pieces


def texture_names(pack):
    """{texture name: [particle files naming it]} for the .plist files of the pack."""
    found = {}
    for file in sorted(os.listdir(pack)):
        if not file.endswith(".plist"):
            continue
        path = os.path.join(pack, file)
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as error:
            raise assetlib.TableError(f"{path}: not a readable property list: {error}")
        entries = list(root.find("dict") if root.find("dict") is not None else [])
        for key, value in zip(entries, entries[1:]):
            if key.tag == "key" and key.text == "textureFileName" and value.text:
                found.setdefault(value.text, []).append(file)
    return found


def expand(name, families, problems, where):
    """The file names a name or family pattern stands for."""
    if not assetlib.CONVERSION.search(name):
        return [name]
    if name not in families:
        problems.append(f"{where}: family {name!r} has no numbers in the families table")
        return []
    return families[name]


def check(pack, sources, families_paths, required_paths):
    families = {}
    for families_path in families_paths:
        for pattern, names in assetlib.read_families(families_path).items():
            families.setdefault(pattern, []).extend(names)
    families_path = " or ".join(families_paths)
    required = []
    for required_path in required_paths:
        required += [(name, required_path) for name in assetlib.read_names(required_path)]
    in_sources, pieces = names_in_sources(sources)
    textures = texture_names(pack)

    problems = []
    asked = {}  # file name -> who asks for it
    for name, files in in_sources.items():
        for file_name in expand(name, families, problems, files[0]):
            asked.setdefault(file_name, files[0])
    named_in_sources = set(asked)
    required_unseen = []  # required names of which the sources name no file (yet)
    for name, required_path in required:
        file_names = expand(name, families, problems, required_path)
        if not named_in_sources.intersection(file_names):
            required_unseen.append(name)
        for file_name in file_names:
            asked.setdefault(file_name, required_path)
    for name, plists in textures.items():
        asked.setdefault(name, plists[0])

    present = set(os.listdir(pack))
    missing = sorted(name for name in asked if name not in present)
    for name in missing:
        problems.append(f"missing from the pack: {name!r} (asked for by {asked[name]})")

    warnings = [f"{where}: a file name is glued together from pieces, so this check cannot see "
                f"it; write it as one printf pattern (\"Name_%d.png\") and list its numbers in "
                f"{families_path}" for where in pieces]
    for name in sorted(present):
        if name.endswith(ASSET_SUFFIXES) and name not in asked:
            warnings.append(f"nothing asks for {name!r}")
    if in_sources and required_unseen:
        warnings.append(f"{len(required_unseen)} required names are not named in {sources} "
                        f"(yet?): " + ", ".join(repr(name) for name in required_unseen))
    return asked, problems, warnings


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pack", required=True, help="the generated asset folder")
    parser.add_argument("--sources", required=True, help="the game's source folder")
    parser.add_argument("--families", required=True, action="append",
                        help="a families table (may be repeated)")
    parser.add_argument("--required", required=True, action="append",
                        help="a list of required names (may be repeated)")
    args = parser.parse_args()

    if not os.path.isdir(args.pack):
        sys.exit(f"check_manifest: no asset pack at {args.pack}: build the 'assets' target")
    asked, problems, warnings = check(args.pack, args.sources, args.families, args.required)
    for warning in warnings:
        print(f"warning: {warning}")
    for problem in problems:
        print(f"error: {problem}")
    print(f"{len(asked)} names asked for, {len(problems)} problems, {len(warnings)} warnings")
    return 1 if problems else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (assetlib.TableError, OSError) as error:
        sys.exit(f"check_manifest: {error}")
