#!/usr/bin/env python3
"""Cuts the jigsaw puzzles out of the vehicles' own part drawings and writes the jigsaw's
image tables and its cuts for the game.

A puzzle shows its vehicle exactly as the views, the wash and the fuel station show it: the
vehicle's drawing (assets/vehicles/art/) with its parts assembled at their layout positions
(assets/vehicles/layouts/), moved and scaled into the jigsaw's design space so that it stands
centred on the scene's silhouette position. Each piece is a few of the vehicle's parts (or a
part split where one part must make several pieces); it keeps exactly the pixels its parts
show in the assembled picture, so the pieces are disjoint and together make that picture, and
a piece at its place covers its part of the grey silhouette exactly. From this the tool writes

- images.txt: every piece image (the piece's box at one pixel a design point), the second
  frames of the pieces that loop, the thumbnails (the piece filling the panel's slot), the
  silhouettes (the assembled vehicle in grey, in a box centred on the silhouette position) and
  the scene's other images;
- families.txt: the image numbers of the printf patterns the scene uses;
- game/minigames/jigsaw/JigsawCuts.cpp: each puzzle's pieces, places (the middles of their
  boxes, y up) and finale, and where the vehicle's holder stands in the puzzle (the check that
  compares the assembled puzzle with the assembled vehicle puts the vehicle there).

Run it after changing a vehicle's drawing or layout; with --check it only reports whether the
files are up to date (a CTest runs that).
"""

import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "vehicles"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import generated_files  # noqa: E402
import vehicle_layout  # noqa: E402

IMAGES_TABLE = os.path.join(HERE, "images.txt")
FAMILIES_TABLE = os.path.join(HERE, "families.txt")
CUTS_SOURCE = os.path.join(ROOT, "game", "minigames", "jigsaw", "JigsawCuts.cpp")

SCREEN_H = 768
THUMB = 140  # the panel slot marker's width: thumbnails are drawn at the size they show
THUMB_FILL = 132  # the longer side of a piece on its thumbnail: the slot less a thin margin
MARGIN = 3  # points around a piece's parts, for the outline's soft edge
LARGEST_SCALE = 1.3
# Room for the vehicle: right of the panel, under the menu tab's row, above the screen's foot.
ROOM_LEFT, ROOM_RIGHT, ROOM_BOTTOM, ROOM_TOP = 90, 1130, 60, 720

# Per vehicle: its pieces (each a "+" list of the vehicle's part numbers, a part split with
# ">x", "<x", "^y", "_y" in the vehicle's own design points: see assets/tools/vehicle_picture.py),
# the image number of each piece (shared by identical pieces, a text for a piece whose image has
# its own name), the silhouette's position, the finale (pieces that spin, or the piece that
# loops its part's two frames) and pieces whose place is fixed in advance.
PUZZLES = {
    # Vehicle 1's places are fixed: its pieces are the parts (the boom split into its head and
    # its shaft, the track and its wheels one piece) whose middles come nearest to them.
    1: dict(pieces=["4", "5", "6", "3^620", "3_620", "1", "2+7"], images=[1, 2, 3, 4, 5, 6, 7],
            silhouette=(538, 455), loop=7,
            places={1: (607, 648), 2: (604, 615), 3: (795, 392), 4: (480, 620),
                    5: (587, 446), 6: (395, 390), 7: (463, 212)}),
    # The boom cylinders, mostly behind the cab, go with their booms; where that leaves a
    # piece short, the cab comes off its tracks or its engine house.
    2: dict(pieces=["1", "2", "3+5", "4", "6", "7", "8"], images=[1, 2, 3, 4, 5, 6, 7],
            silhouette=(579, 398), loop=7),
    3: dict(pieces=["1", "2", "3", "4", "5"], images=[1, 2, 3, 4, 4], silhouette=(585, 357),
            spin=[4, 5]),
    4: dict(pieces=["1<396", "2", "3+6", "4", "5", "1>396", "7", "8"], images=list(range(1, 9)),
            silhouette=(586, 452), loop=8),
    5: dict(pieces=[str(k) for k in range(1, 8)], images=[1, 2, 3, 4, 5, 5, 5],
            silhouette=(530, 347), spin=[5, 6, 7]),
    6: dict(pieces=["1", "2", "3+5", "4", "8^226>382<538", "6", "7", "8_226"],
            images=list(range(1, 9)),
            silhouette=(592, 393), loop=8),
    7: dict(pieces=["1", "2", "3", "4", "5+6", "8", "7"], images=list(range(1, 8)),
            silhouette=(527, 452), loop=7),
    8: dict(pieces=["1+2", "3+4", "5+8", "6+7", "9"], images=list(range(1, 6)),
            silhouette=(552, 403), loop=5),
    # The delivery truck's chassis, hidden under its deck and wheels, goes with the deck; its
    # headboard is a piece of its own.
    9: dict(pieces=["1>676+1>648^330", "1>580<614^366", "1<580+1>580<614_366+1>614<676_270+2",
                    "1>614<676^270_330+1>614<648^330", "3", "4", "5"],
            images=[1, 2, 3, "4_1", 5, 5, 5], silhouette=(508, 364),
            spin=[5, 6, 7]),
    10: dict(pieces=["1", "2>632", "2<632", "7", "8", "9", "3", "4", "5", "6"],
             images=[1, 2, 3, 4, 5, 6, 7, 7, 7, 7], silhouette=(517, 353), spin=[7, 8, 9, 10]),
    11: dict(pieces=[str(k) for k in range(1, 8)], images=list(range(1, 8)),
             silhouette=(588, 433), loop=7),
    12: dict(pieces=["1<598", "2", "1>598_508", "1>598^508", "3", "4"],
             images=[1, 2, 3, 4, 5, 5], silhouette=(516, 328), spin=[5, 6]),
    13: dict(pieces=["3", "1^392", "1_392", "2", "4"], images=[1, 2, 3, 4, 5],
             silhouette=(513, 348), spin=[5]),
    14: dict(pieces=["1", "2", "3", "7", "4", "5", "8", "6"], images=[1, 2, 3, 4, 5, 6, 4, 6],
             silhouette=(484, 286), spin=[4, 6, 7, 8], scales={7: 1.35}),
    15: dict(pieces=["1", "2", "3+5", "4", "8^226>382<538", "6", "7", "8_226"],
             images=list(range(1, 9)),
             silhouette=(552, 452), loop=8),
    # The tipper's chassis, under its mudguards, goes with them; its body comes in two.
    16: dict(pieces=["1", "2+6+5", "4<300", "4>300+3", "7", "8", "9"],
             images=[1, 2, 3, 4, 5, 5, 5],
             silhouette=(530, 371), spin=[5, 6, 7]),
}


def fmt(value):
    return f"{round(value, 2):g}"


def cpp_float(value):
    text = fmt(value)
    return text + ("f" if "." in text else ".0f")


class Box:
    """A box in design points, y up."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def union(self, other):
        return Box(min(self.x0, other.x0), min(self.y0, other.y0), max(self.x1, other.x1),
                   max(self.y1, other.y1))

    def grown(self, by):
        return Box(self.x0 - by, self.y0 - by, self.x1 + by, self.y1 + by)

    def centre(self):
        return ((self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2)

    def size(self):
        return (self.x1 - self.x0, self.y1 - self.y0)

    def around(self, centre):
        """The smallest box holding this one whose middle is `centre`."""
        cx, cy = centre
        half_w = max(cx - self.x0, self.x1 - cx)
        half_h = max(cy - self.y0, self.y1 - cy)
        return Box(cx - half_w, cy - half_h, cx + half_w, cy + half_h)

    def whole(self):
        """The box grown to whole points."""
        return Box(math.floor(self.x0), math.floor(self.y0), math.ceil(self.x1),
                   math.ceil(self.y1))


class Framing:
    """Where the vehicle's holder stands in the puzzle: scene = scale * holder + offset."""

    def __init__(self, scale, offset):
        self.scale = scale
        self.offset = offset

    def to_scene(self, box):
        s, (tx, ty) = self.scale, self.offset
        return Box(s * box.x0 + tx, s * box.y0 + ty, s * box.x1 + tx, s * box.y1 + ty)

    def view_box(self, scene_box):
        """The drawing's viewBox (SVG coordinates, y down) that shows `scene_box`."""
        s, (tx, ty) = self.scale, self.offset
        x0, y0 = (scene_box.x0 - tx) / s, (scene_box.y0 - ty) / s
        x1, y1 = (scene_box.x1 - tx) / s, (scene_box.y1 - ty) / s
        return f"x={fmt(x0)} y={fmt(SCREEN_H - y1)} w={fmt(x1 - x0)} h={fmt(y1 - y0)}"


def part_box(vehicle, k):
    """The box part k's drawing covers, in the vehicle's points."""
    left, bottom, width, height = vehicle.parts[k - 1].drawn
    return Box(left, bottom, left + width, bottom + height)


def item_box(vehicle, item):
    """The box (holder space) an item of a piece can show: its part's box, clipped."""
    match = re.fullmatch(r"(\d+)((?:[<>^_]-?[\d.]+)*)", item)
    box = part_box(vehicle, int(match.group(1)))
    for mark, value in re.findall(r"([<>^_])(-?[\d.]+)", match.group(2)):
        v = float(value)
        if mark == ">":
            box.x0 = max(box.x0, v)
        elif mark == "<":
            box.x1 = min(box.x1, v)
        elif mark == "^":
            box.y0 = max(box.y0, v)
        else:
            box.y1 = min(box.y1, v)
    return box


def piece_box(vehicle, piece):
    boxes = [item_box(vehicle, item) for item in piece.split("+")]
    result = boxes[0]
    for box in boxes[1:]:
        result = result.union(box)
    return result


def placements(vehicle, substitute=None):
    """The vehicle's parts as the drawing's placements: each part's image group, moved from
    where the drawing has that image (the first part that shows it) to where the part is."""
    first = {}
    items = []
    for k, part in enumerate(vehicle.parts, start=1):
        first.setdefault(part.image, part.box)
        dx, dy = part.box[0] - first[part.image][0], part.box[1] - first[part.image][1]
        group = substitute.get(k, part.image) if substitute else part.image
        items.append(f"{group}@{fmt(dx)}:{fmt(dy)}" if dx or dy else f"{group}")
    return "+".join(items)


def vehicle_box(vehicle):
    result = part_box(vehicle, 1)
    for k in range(2, len(vehicle.parts) + 1):
        result = result.union(part_box(vehicle, k))
    return result


def framing_for(vehicle, puzzle):
    """The framing that centres the vehicle on the silhouette position, as large as the room
    allows; for a puzzle with fixed places, the one that brings its pieces nearest to them."""
    whole = vehicle_box(vehicle)
    cx, cy = whole.centre()
    w, h = whole.size()
    sx, sy = puzzle["silhouette"]
    if "places" in puzzle:
        return best_fit(vehicle, puzzle)
    largest = min(LARGEST_SCALE, 2 * (sx - ROOM_LEFT) / w, 2 * (ROOM_RIGHT - sx) / w,
                  2 * (sy - ROOM_BOTTOM) / h, 2 * (ROOM_TOP - sy) / h)
    # Identical pieces share one image, so the steps between them must be whole points.
    steps = [d for _, (dx, dy) in shared_steps(vehicle, puzzle).values() for d in (dx, dy)]
    scale = next(s / 100 for s in range(int(largest * 100), 0, -1)
                 if all(abs(s * d / 100 - round(s * d / 100)) < 1e-6 for d in steps))
    return Framing(scale, (round(sx - scale * cx, 1), round(sy - scale * cy, 1)))


def shared_steps(vehicle, puzzle):
    """For each piece k that shows the image of an earlier piece j at the same scale:
    {k: (j, (dx, dy))}, the step from j's part to k's in the vehicle's points."""
    steps = {}
    scales = puzzle.get("scales", {})
    first = {}
    for k, (piece, image) in enumerate(zip(puzzle["pieces"], puzzle["images"]), start=1):
        if k in scales:
            continue
        if image not in first:
            first[image] = k
            continue
        j = first[image]
        here, there = item_box(vehicle, piece.split("+")[0]), item_box(
            vehicle, puzzle["pieces"][j - 1].split("+")[0])
        steps[k] = (j, (here.x0 - there.x0, here.y0 - there.y0))
    return steps


def best_fit(vehicle, puzzle):
    """For fixed places: the scale and offset that bring the pieces' middles nearest to their
    places (least squares over the offset for each scale tried)."""
    centres = [piece_box(vehicle, p).centre() for p in puzzle["pieces"]]
    places = [puzzle["places"][k] for k in range(1, len(centres) + 1)]
    best = None
    for step in range(80, 131):
        s = step / 100
        tx = sum(px - s * cx for (cx, _), (px, _) in zip(centres, places)) / len(places)
        ty = sum(py - s * cy for (_, cy), (_, py) in zip(centres, places)) / len(places)
        worst = max(((s * cx + tx - px) ** 2 + (s * cy + ty - py) ** 2) ** 0.5
                    for (cx, cy), (px, py) in zip(centres, places))
        if best is None or worst < best[0]:
            best = (worst, Framing(s, (round(tx, 1), round(ty, 1))))
    return best[1]


def cut(vehicle_number, vehicle, puzzle, row, families):
    """The rows of one puzzle; returns (places, framing)."""
    framing = framing_for(vehicle, puzzle)
    drawing = f"../../vehicles/art/{vehicle.drawing}"
    kind = vehicle.kind
    extra = f" {vehicle.params}" if vehicle.params else ""
    assembled = placements(vehicle)
    fixed = puzzle.get("places", {})
    pieces = puzzle["pieces"]
    boxes, places, own_boxes = [], [], []
    shared = shared_steps(vehicle, puzzle)
    for k, piece in enumerate(pieces, start=1):
        box = framing.to_scene(piece_box(vehicle, piece)).grown(MARGIN).whole()
        if k in shared:
            # The earlier piece's box, moved by the (whole) step between their parts.
            j, (dx, dy) = shared[k]
            first_box = own_boxes[j - 1]
            sdx, sdy = round(framing.scale * dx), round(framing.scale * dy)
            box = Box(first_box.x0 + sdx, first_box.y0 + sdy, first_box.x1 + sdx,
                      first_box.y1 + sdy)
        own_boxes.append(box)
        if k in fixed:
            box = box.around(fixed[k])
        boxes.append(box)
        places.append(box.centre())
    made = set()
    loop = puzzle.get("loop", 0)
    for k, (piece, image) in enumerate(zip(pieces, puzzle["images"]), start=1):
        if image in made:
            continue
        made.add(image)
        box = boxes[k - 1]
        w, h = box.size()
        suffix = f"{vehicle_number}_{image}"
        if isinstance(image, int):
            for pattern in ("Jigsaw_UseItms_%d_%d.png", "Jigsaw_Thumb_%d_%d.png"):
                families.setdefault(pattern, {}).setdefault(vehicle_number, []).append(image)
        sharing = [j for j, i in enumerate(puzzle["images"], start=1) if i == image]
        where = (f"its place ({fmt(places[k - 1][0])}, {fmt(places[k - 1][1])})"
                 if len(sharing) == 1 else "the places of pieces " + ", ".join(map(str, sharing)))
        parts_named = "part" + ("s " if "+" in piece else " ") + piece.replace("+", ", ")
        row(f"Jigsaw_UseItms_{suffix}.png", drawing, f"{fmt(w)}x{fmt(h)}",
            f"{framing.view_box(box)} parts={assembled} piece={piece}{extra}",
            f"{kind.capitalize()}, piece {k}: what {parts_named} of the assembled vehicle show, "
            f"at one pixel a point, so shown at {where} it covers its part of the silhouette "
            "exactly.")
        if loop == k:
            # The piece's part that has a second running frame shows that frame.
            parts = [int(re.match(r"\d+", item).group()) for item in piece.split("+")]
            first_part, second = next(
                (j, frame) for j in parts for frame, (shown, _) in vehicle.frames.items()
                if shown == vehicle.parts[j - 1].image)
            families.setdefault("Jigsaw_UseItms_%d_%d_2.png", {}).setdefault(
                vehicle_number, []).append(image)
            row(f"Jigsaw_UseItms_{suffix}_2.png", drawing, f"{fmt(w)}x{fmt(h)}",
                f"{framing.view_box(box)} parts={placements(vehicle, {first_part: second})} "
                f"piece={piece}{extra}",
                f"{kind.capitalize()}, piece {k}, second frame: the same box with the vehicle's "
                f"second running frame (image {second}); the two frames loop while it drives "
                "off.")
        # The thumbnail: the piece's own box (without the room a fixed place adds) filling the
        # slot, its longer side THUMB_FILL of the THUMB points.
        own = own_boxes[k - 1]
        ow, oh = own.size()
        side = max(ow, oh) * THUMB / THUMB_FILL
        ocx, ocy = own.centre()
        square = Box(ocx - side / 2, ocy - side / 2, ocx + side / 2, ocy + side / 2)
        row(f"Jigsaw_Thumb_{suffix}.png", drawing, f"{THUMB}x{THUMB}",
            f"{framing.view_box(square)} parts={assembled} piece={piece}{extra}",
            f"{kind.capitalize()}, piece {k} on the panel: the piece filling the slot marker's "
            f"width ({THUMB}), its longer side {THUMB_FILL}, so it shows at scale 1.")

    sx, sy = puzzle["silhouette"]
    shadow = own_boxes[0]
    for box in own_boxes[1:]:
        shadow = shadow.union(box)
    shadow = shadow.around((sx, sy)).whole()
    w, h = shadow.size()
    shadows = families.setdefault("Jigsaw_Shadow_Truck_%d.png", {})
    shadows.setdefault(vehicle_number, []).append(None)
    row(f"Jigsaw_Shadow_Truck_{vehicle_number}.png", drawing, f"{fmt(w)}x{fmt(h)}",
        f"{framing.view_box(shadow)} parts={assembled} look=grey{extra}",
        f"{kind.capitalize()} in grey: the assembled vehicle through the grey look, in a box "
        f"centred on the silhouette's position ({sx}, {sy}) and just large enough for every "
        "piece, so each piece at its place lies on its own grey shape.")
    return places, framing


SCENE_ROWS = [
    ("Jigsaw_Background.png", "background.svg", "1280x768", "",
     "At (512, 384), scale y 1.15, under the 0.8 squeeze: 1280 covers the 1280 points shown "
     "and 768 x 1.15 the height; the road's top edge is where the vehicles' wheels stand "
     "(design y 165)."),
    ("Jigsaw_Panel_1.png", "panel.svg", "180x620", "",
     "At (81 - 130, 391): x -139 to 41 and y 81 to 701 on the left edge of the squeezed view "
     "(which starts at -128); its three cream slots, 146 wide, are centred on the slot points "
     "(84 - 130; 584, 394, 189) and hold the 140-wide thumbnails."),
    ("Dummy_PanelTool.png", "nothing.svg", f"{THUMB}x{THUMB}", "",
     "Unseen slot marker under the panel: its width is the width every thumbnail is scaled "
     "to, so 140 makes the thumbnails fit the panel's 146-wide slots."),
]

IMAGES_HEADER = """\
# The jigsaw's images. Written by cut_pieces.py from the vehicles' part drawings
# (../vehicles/art/) and layouts: do not edit the piece rows by hand, change the vehicle and run
# the tool again. Each puzzle is its vehicle assembled as the game assembles it, moved and
# scaled onto the silhouette's position; a piece keeps the pixels its parts show there, at one
# pixel a design point, so a piece at its place covers its part of the grey silhouette exactly.
# The scene squeezes its layer to 0.8 (1280 design points show across). The probe under the
# finger, Dummy.png, is shared with the fuel station and drawn with its images (20 x 20: a
# drop within 10 points of a place counts).
#
"""


def images_text(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(3)]
    lines = [IMAGES_HEADER]
    headers = ("# name", "drawing", "size")
    lines.append(" | ".join(h.ljust(w) for h, w in zip(headers, widths))
                 + " | parameters | why this size\n")
    for name, drawing, size, params, why in rows:
        cells = (name, drawing, size)
        lines.append(" | ".join(c.ljust(w) for c, w in zip(cells, widths))
                     + f" | {params} | {why}\n")
    return "".join(lines)


def families_text(families):
    lines = ["# The jigsaw's numbered names (written by cut_pieces.py): vehicle, then its image "
             "numbers.\n"]
    for pattern, per_vehicle in families.items():
        for vehicle, numbers in per_vehicle.items():
            if numbers != [None]:
                lines.append(f'"{pattern}" {vehicle} {",".join(map(str, numbers))}\n')
        vehicles = [v for v, n in per_vehicle.items() if n == [None]]
        if vehicles:
            lines.append(f'"{pattern}" {",".join(map(str, vehicles))}\n')
    return "".join(lines)


CUTS_HEAD = """\
#include "game/minigames/jigsaw/JigsawCuts.h"

#include <array>

// Written by assets/jigsaw/cut_pieces.py from the vehicles' part drawings and layouts; change
// those and run it again. Each place is the middle of its piece's box in the puzzle; the
// framing is where the vehicle's holder stands in the puzzle, at what scale, when the pieces
// are cut from it.
const JigsawCut* jigsawCut(int n) {
    static const std::array<JigsawCut, 17> cuts = {{
        {},
"""

CUTS_TAIL = """\
    }};
    if (n < 1 || n > 16)
        return nullptr;
    return &cuts[static_cast<size_t>(n)];
}
"""


def cuts_text(results):
    lines = [CUTS_HEAD]
    for n in range(1, 17):
        puzzle, places, framing, kind = results[n]
        images = ", ".join("0" if isinstance(i, str) else str(i) for i in puzzle["images"])
        point_list = ", ".join(f"{{{fmt(x)}, {fmt(y)}}}" for x, y in places)
        spin = ", ".join(map(str, puzzle.get("spin", [])))
        scales = ", ".join(f"{{{k}, {cpp_float(v)}}}" for k, v in puzzle.get("scales", {}).items())
        sx, sy = puzzle["silhouette"]
        lines.append(f"        // {n}: the {kind}\n")
        lines.append(f"        {{{{{sx}, {sy}}},\n")
        lines.append(f"         {{{images}}},\n")
        lines.append(f"         {{{point_list}}},\n")
        lines.append(f"         {{{spin}}},\n")
        lines.append(f"         {puzzle.get('loop', 0)},\n")
        lines.append(f"         {{{scales}}},\n")
        lines.append(f"         {{{{{fmt(framing.offset[0])}, {fmt(framing.offset[1])}}}, "
                     f"{cpp_float(framing.scale)}}}}},\n")
    lines.append(CUTS_TAIL)
    return "".join(lines)


def outputs():
    """Every file the tool writes, {path: text}."""
    vehicles = vehicle_layout.load_vehicles()
    rows = list(SCENE_ROWS)
    families = {}
    results = {}
    for n, puzzle in PUZZLES.items():
        places, framing = cut(n, vehicles[n], puzzle, lambda *r: rows.append(r), families)
        results[n] = (puzzle, places, framing, vehicles[n].kind)
    return {IMAGES_TABLE: images_text(rows), FAMILIES_TABLE: families_text(families),
            CUTS_SOURCE: generated_files.clang_formatted(cuts_text(results), CUTS_SOURCE)}


if __name__ == "__main__":
    sys.exit(generated_files.main(__doc__, outputs, "assets/jigsaw/cut_pieces.py"))
