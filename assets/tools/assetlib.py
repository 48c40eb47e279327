"""Readers for the asset tables kept in assets/, shared by the generators and the checks.

Every table is plain text: one entry a line, '# ' starts a comment, blank lines are skipped.
A malformed line stops the build with the file name and line number.
"""

import os
import re


class TableError(Exception):
    pass


# A comment starts with '#' followed by a space (or the line's end), so '#rrggbb' is a colour.
COMMENT = re.compile(r"(?:^|\s)#(?:\s|$)")


def comment_free_lines(path):
    """Yields (line number, text) for the non-blank lines of a table, comments removed."""
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, start=1):
            text = COMMENT.split(raw, 1)[0].strip()
            if text:
                yield number, text


def _table_rows(path, columns, prose_last=False):
    """Rows of a '|'-separated table as lists of stripped cells. Lines starting with '#' are
    comments; inside a row '#' is ordinary text. Cells go to CMake as list items, so they may
    not hold ';', except a last column of prose (prose_last) that only people read."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, start=1):
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            cells = [cell.strip() for cell in text.split("|")]
            if len(cells) != columns:
                raise TableError(f"{path}:{number}: expected {columns} columns, found {len(cells)}")
            if any(";" in cell for cell in (cells[:-1] if prose_last else cells)):
                raise TableError(f"{path}:{number}: ';' is not allowed in a cell")
            rows.append((number, cells))
    return rows


def read_palette(path):
    """The colour names of the palette file: {name: '#rrggbb'}."""
    colours = {}
    for number, text in comment_free_lines(path):
        parts = text.split()
        if len(parts) != 2 or not re.fullmatch(r"#[0-9a-fA-F]{6}", parts[1]):
            raise TableError(f"{path}:{number}: expected 'name #rrggbb'")
        if parts[0] in colours:
            raise TableError(f"{path}:{number}: colour {parts[0]} defined twice")
        colours[parts[0]] = parts[1]
    return colours


def parse_range(text, where):
    """'3' -> [3], '1-16' -> [1..16], '1,3,5' -> [1, 3, 5], 'a,b' -> ['a', 'b']."""
    values = []
    for part in text.split(","):
        match = re.fullmatch(r"(-?\d+)-(-?\d+)", part)
        if match:
            low, high = int(match.group(1)), int(match.group(2))
            if high < low:
                raise TableError(f"{where}: empty range {part}")
            values.extend(range(low, high + 1))
        elif re.fullmatch(r"-?\d+", part):
            values.append(int(part))
        elif part:
            values.append(part)
        else:
            raise TableError(f"{where}: empty value in '{text}'")
    return values


class Image:
    """One row of images.txt after expansion: a PNG drawn from one SVG with parameters."""

    def __init__(self, name, drawing, width, height, params):
        self.name = name
        self.drawing = drawing
        self.width = width
        self.height = height
        self.params = params


def read_images(path):
    """The images table, family rows expanded: a name with one '%d' and a parameter given as a
    range (n=1-16) becomes one image per value, the value going to both."""
    images = []
    for number, (name, drawing, size, params_text, _why) in _table_rows(path, 5, prose_last=True):
        where = f"{path}:{number}"
        match = re.fullmatch(r"(\d+)x(\d+)", size)
        if not match:
            raise TableError(f"{where}: size must be WIDTHxHEIGHT, not '{size}'")
        width, height = int(match.group(1)), int(match.group(2))
        params = {}
        ranged = None
        for item in params_text.split():
            key, sep, value = item.partition("=")
            if not sep or not key:
                raise TableError(f"{where}: parameter '{item}' is not key=value")
            if re.fullmatch(r"-?\d+-\d+|-?\d+(,-?\d+)+", value):
                if ranged:
                    raise TableError(f"{where}: only one parameter may be a range")
                ranged = (key, parse_range(value, where))
            else:
                params[key] = value
        if ("%d" in name) != (ranged is not None):
            raise TableError(f"{where}: a '%d' name needs exactly one range parameter")
        if ranged:
            key, values = ranged
            for value in values:
                images.append(Image(name.replace("%d", str(value)), drawing, width, height,
                                    dict(params, **{key: str(value)})))
        else:
            images.append(Image(name, drawing, width, height, params))
    _refuse_duplicates(path, [image.name for image in images])
    return images


class Sound:
    """One row of sounds.txt: the file and how to make it (voice, sox or tune)."""

    def __init__(self, name, kind, argument):
        self.name = name
        self.kind = kind
        self.argument = argument


SOUND_KINDS = ("voice", "sox", "tune")


def read_sounds(path):
    sounds = []
    for number, (name, recipe) in _table_rows(path, 2):
        kind, _, argument = recipe.partition(" ")
        if kind not in SOUND_KINDS or not argument.strip():
            raise TableError(f"{path}:{number}: recipe must be one of {SOUND_KINDS} and text")
        if not name.endswith(".mp3"):
            raise TableError(f"{path}:{number}: sound names end in .mp3")
        sounds.append(Sound(name, kind, argument.strip()))
    _refuse_duplicates(path, [sound.name for sound in sounds])
    return sounds


def read_names(path):
    """A list of file names, one a line; names may hold spaces."""
    return [text for _, text in comment_free_lines(path)]


# printf conversions the game uses in file names: %d, %02d, %i, %u, %s.
CONVERSION = re.compile(r"%(0?\d*)([dius])")


def read_families(path):
    """families.txt: '"pattern" range range ...', one range per conversion of the pattern.
    Several lines may give the same pattern; their names add up. Returns {pattern: [names]}."""
    families = {}
    for number, text in comment_free_lines(path):
        where = f"{path}:{number}"
        match = re.fullmatch(r'"([^"]+)"\s*(.*)', text)
        if not match:
            raise TableError(f'{where}: expected "pattern" followed by ranges')
        pattern, ranges = match.group(1), match.group(2).split()
        conversions = CONVERSION.findall(pattern)
        if not conversions or len(ranges) != len(conversions):
            raise TableError(f"{where}: {len(conversions)} conversions but {len(ranges)} ranges")
        combos = [()]
        for values in (parse_range(r, where) for r in ranges):
            combos = [combo + (value,) for combo in combos for value in values]
        families.setdefault(pattern, []).extend(format_name(pattern, c) for c in combos)
    return families


def format_name(pattern, values):
    """The file name of a printf-style pattern for the given values."""
    values = iter(values)

    def convert(match):
        value = next(values)
        width, kind = match.group(1), match.group(2)
        if kind == "s":
            return str(value)
        return ("%" + width + "d") % int(value)

    return CONVERSION.sub(convert, pattern)


def _refuse_duplicates(path, names):
    seen = set()
    for name in names:
        if name in seen:
            raise TableError(f"{path}: {name} is made twice")
        seen.add(name)


def write_atomically(path, data):
    """Writes bytes to path through a temporary file in the same folder, so a reader (or a
    second build tree generating the same pack) never sees half a file."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    temporary = f"{path}.tmp{os.getpid()}"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)
