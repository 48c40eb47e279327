#!/usr/bin/env python3
"""Makes the truck wash's vehicles from the vehicles' own part drawings and writes their rows
of images.txt and the wash's vehicle table, game/minigames/wash/WashVehicles.cpp.

The wash shows the even vehicles big in its bay. Each one is its vehicle's drawing
(assets/vehicles/art/) with the parts assembled at their layout positions
(assets/vehicles/layouts/), scaled and moved into the space of the wash's vehicle node so that
its wheels or tracks stand on the floor (node y 112). The wash moves only a few parts: the
tracks of the tracked vehicles (the vehicle's own tracks part, with its two running frames)
and the wheels (each drawn alone, centred on its axle, so that it spins in place); every other
part of the vehicle is drawn into one body image. So the washed vehicle is the one the child
built and drove, pixel for pixel but for the wash's scale.

From the assembled silhouette the tool also places the soapy film (the water overlay, the
vehicle's silhouette in see-through soapy water), the three splashes of mud (on the body) and
the foam bubbles (spread evenly over the silhouette, so that foamed they cover it; the brush,
which slides at one height and is as tall as the vehicles, passes over every one of them).
Where the wash's rules fix a position (vehicle 2's parts, film, mud and first two bubbles),
the framing is chosen so that those land on the vehicle.

Run it after changing a vehicle's drawing or layout; with --check it only reports whether the
files are up to date (a CTest runs that).
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "vehicles"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "jigsaw"))
import assetlib  # noqa: E402
import generated_files  # noqa: E402
import render_svg  # noqa: E402
import vehicle_layout  # noqa: E402
import vehicle_picture  # noqa: E402
from cut_pieces import Box, Framing, fmt, part_box, placements, vehicle_box  # noqa: E402

IMAGES_TABLE = os.path.join(HERE, "images.txt")
TABLE_SOURCE = os.path.join(ROOT, "game", "minigames", "wash", "WashVehicles.cpp")
VEHICLE_ROWS_MARK = "# The vehicles (written by wash_vehicles.py"

FLOOR = 112  # node y the wheels and tracks stand on
MARGIN = 3
ROOM_HEIGHT = 560  # the brush reaches from the floor to y 648 (it is 560 tall about y 368)
ROOM_WIDTH = 960
LARGEST_SCALE = 1.35
SAMPLE = 4  # design points per pixel of the silhouette the bubbles are placed on

# Per vehicle: the wash's moving parts as the vehicle's part numbers (tracks: one part with a
# second frame; wheels: one part each), the vehicle parts drawn into the body (the rest, in
# the vehicle's order; a moving wheel's part drawn into a later body part is given as such),
# the bubble count, the rub target, the drive-in distance and, where the wash's rules fix
# them, positions and the framing that brings those onto the vehicle.
WASH = {
    2: dict(tracks=8, bubbles=50, rub=45, drive=900, framing=(1.18, (-14, -1)),
            parts=[(572, 378), (404, 212)], overlay=(466, 380),
            dirt=[(930, 530), (468, 346), (280, 296)], first_bubbles=[(178, 166), (238, 150)]),
    4: dict(tracks=8, bubbles=50, rub=45, drive=900),
    6: dict(tracks=8, bubbles=50, rub=45, drive=900),
    8: dict(tracks=9, bubbles=50, rub=45, drive=900),
    10: dict(wheels=[3, 4, 5, 6], bubbles=50, rub=45, drive=1000),
    12: dict(wheels=[3, 4], bubbles=51, rub=45, drive=1000),
    # The grass carrier's second lift wheel stands still with the bed it hangs under.
    14: dict(wheels=[8, 7, 5], bubbles=30, rub=20, drive=900, body_parts=[[1, 2], [3, 6]],
             crane=4),
    16: dict(wheels=[7, 8, 9], bubbles=50, rub=45, drive=1000),
}


def rest_shift(wash):
    """Where the node stands after driving in: x -1000 + the drive-in distance."""
    return -1000 + wash["drive"]


def framing_for(vehicle, wash):
    if "framing" in wash:
        scale, offset = wash["framing"]
        return Framing(scale, offset)
    whole = vehicle_box(vehicle)
    w, h = whole.size()
    scale = round(min(LARGEST_SCALE, ROOM_HEIGHT / h, ROOM_WIDTH / w), 2)
    # Centred in the 1280 points shown (layer x 512) where the node comes to rest.
    cx = 512 - rest_shift(wash)
    return Framing(scale, (round(cx - scale * (whole.x0 + whole.x1) / 2, 1),
                           round(FLOOR - scale * whole.y0, 1)))


def node_box(framing, box):
    return framing.to_scene(box).grown(MARGIN)


def centred(box, centre):
    return box.around(centre).whole() if centre else box.whole()


def images_of(vehicle, wash):
    """The wash's parts: (vehicle part numbers drawn, moving part or None, kind)."""
    n_parts = len(vehicle.parts)
    moving = [wash["tracks"]] if "tracks" in wash else list(wash["wheels"])
    if "body_parts" in wash:
        body, bed = wash["body_parts"]
        result = [(body, None, "cab and chassis"), (bed, None, "bed")]
        result += [([k], k, "wheel") for k in moving]
        result.append(([wash["crane"]], None, "crane"))
        return result
    body = [k for k in range(1, n_parts + 1) if k not in moving]
    result = [(body, None, "body")]
    for k in moving:
        result.append(([k], k, "tracks" if "tracks" in wash else "wheel"))
    return result


def assembled(vehicle, parts, substitute=None):
    """The placements of `parts` only, each where the whole vehicle has it."""
    every = placements(vehicle, substitute).split("+")
    return "+".join(every[k - 1] for k in parts)


def silhouette_points(vehicle, framing, drawing_path, params, box):
    """Node points (every SAMPLE points) inside the vehicle's silhouette, within `box`."""
    w = int((box.x1 - box.x0) / SAMPLE)
    h = int((box.y1 - box.y0) / SAMPLE)
    scene = Box(box.x0, box.y0, box.x0 + w * SAMPLE, box.y0 + h * SAMPLE)
    values = dict(params)
    for item in framing.view_box(scene).split():
        key, _, value = item.partition("=")
        values[key] = value
    values["parts"] = placements(vehicle)
    with open(drawing_path, encoding="utf-8") as drawing:
        svg = render_svg.expand(drawing.read(), values, w, h, drawing_path)
    png = subprocess.run(["rsvg-convert", "--format", "png", "-w", str(w), "-h", str(h)],
                         input=svg.encode(), capture_output=True, check=True).stdout
    width, height, alpha = vehicle_picture.read_alpha(png)
    points = []
    for j in range(height):
        for i in range(width):
            if alpha[j * width + i] >= 250:
                points.append((scene.x0 + (i + 0.5) * SAMPLE, scene.y1 - (j + 0.5) * SAMPLE))
    return points


def spread(points, count, first=()):
    """`count` points of `points` spread evenly: each next one the farthest from those
    chosen, starting from `first` (or from the lowest left point)."""
    chosen = list(first) or [min(points, key=lambda p: (p[1], p[0]))]
    nearest = [min((p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2 for c in chosen) for p in points]
    while len(chosen) < count:
        i = max(range(len(points)), key=lambda k: nearest[k])
        chosen.append(points[i])
        p = points[i]
        nearest = [min(d, (q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2) for d, q in zip(nearest, points)]
    return [(round(x), round(y)) for x, y in chosen]


def make(n, vehicle, wash, palette):
    """The rows and the table entry of one wash vehicle."""
    framing = framing_for(vehicle, wash)
    drawing = f"../../vehicles/art/{vehicle.drawing}"
    drawing_path = os.path.join(HERE, "art", drawing)
    params = dict(palette)
    for item in vehicle.params.split():
        key, _, value = item.partition("=")
        params[key] = palette[value[1:]] if value.startswith("@") else value
    extra = f" {vehicle.params}" if vehicle.params else ""
    kind = vehicle.kind
    fixed_parts = wash.get("parts", [])
    rows, positions, spinning = [], [], []
    for k, (parts, moving, what) in enumerate(images_of(vehicle, wash), start=1):
        box = part_box(vehicle, parts[0])
        for j in parts[1:]:
            box = box.union(part_box(vehicle, j))
        box = centred(node_box(framing, box), fixed_parts[k - 1] if k <= len(fixed_parts) else None)
        positions.append(box.centre())
        size = f"{fmt(box.x1 - box.x0)}x{fmt(box.y1 - box.y0)}"
        view = framing.view_box(box)
        cx, cy = box.centre()
        if moving and "tracks" in wash:
            second = next(frame for frame, (shown, _) in vehicle.frames.items()
                          if shown == vehicle.parts[moving - 1].image)
            rows.append((f"TruckWashView_Truck{n}_{k}.png", drawing, size,
                         f"{view} parts={assembled(vehicle, parts)}{extra}",
                         f"The {kind}'s tracks (its part {moving}), part {k} at ({fmt(cx)}, "
                         f"{fmt(cy)}) on the vehicle node, at the wash's scale "
                         f"{fmt(framing.scale)}: second frame of the rolling loop."))
            rows.append((f"TruckWashView_Truck{n}_{k}_1.png", drawing, size,
                         f"{view} parts={assembled(vehicle, parts, {moving: second})}{extra}",
                         f"The {kind}'s tracks in their second running frame (image {second}): "
                         "first frame of the rolling loop, same box."))
            continue
        if moving:
            spinning.append(k)
        named = ", ".join(map(str, parts))
        rows.append((f"TruckWashView_Truck{n}_{k}.png", drawing, size,
                     f"{view} parts={assembled(vehicle, parts)}{extra}",
                     f"The {kind}'s {what} (its part{'s' if len(parts) > 1 else ''} {named}), "
                     f"part {k} at ({fmt(cx)}, {fmt(cy)}) on the vehicle node at the wash's "
                     f"scale {fmt(framing.scale)}" + (", centred on its axle so it spins in place."
                                                     if moving else ".")))

    # The film: the whole silhouette, in the layer where the vehicle stands.
    shift = rest_shift(wash)
    whole = node_box(framing, vehicle_box(vehicle))
    layer_box = Box(whole.x0 + shift, whole.y0, whole.x1 + shift, whole.y1)
    film = centred(layer_box, wash.get("overlay"))
    film_node = Box(film.x0 - shift, film.y0, film.x1 - shift, film.y1)
    rows.append((f"TruckWash_WaterIMG{n}.png", drawing,
                 f"{fmt(film.x1 - film.x0)}x{fmt(film.y1 - film.y0)}",
                 f"{framing.view_box(film_node)} parts={placements(vehicle)} look=film "
                 f"film=@dirt_dark grime=wash_grime.svg{extra}",
                 f"Soapy film of the {kind}, at ({fmt(film.centre()[0])}, "
                 f"{fmt(film.centre()[1])}) in the layer where the vehicle stands: mud, drips and "
                 "suds over a thin dull film on its whole silhouette, which the rinse washes "
                 "off while the vehicle keeps its colours."))

    points = silhouette_points(vehicle, framing, drawing_path, params, whole)
    dirt = wash.get("dirt") or spread(
        [p for p in points if p[1] > FLOOR + 120 * framing.scale], 3)
    bubbles = spread(points, wash["bubbles"], wash.get("first_bubbles", ()))
    entry = dict(parts=positions, overlay=film.centre(), dirt=dirt, shift=shift,
                 bubble_shift=-100 if "tracks" in wash else 0,
                 bubbles=bubbles, drive=wash["drive"], rub=wash["rub"],
                 rolling="tracks" in wash, spinning=spinning, kind=kind)
    return rows, entry


TABLE_HEAD = """\
#include "game/minigames/wash/WashVehicles.h"

namespace {

// Written by assets/wash/wash_vehicles.py from the vehicles' part drawings and layouts; change
// those and run it again. Each part sits where its image's middle is on the vehicle node; the
// film covers the vehicle's silhouette where it stands; the mud lies on its body; the bubbles
// are spread evenly over its silhouette, so that foamed they cover it and the brush, which
// slides at one height, passes over every one of them.
std::array<WashVehicle, 17> buildTable() {
    std::array<WashVehicle, 17> table;
"""

TABLE_TAIL = """\
    return table;
}

} // namespace

const WashVehicle* washVehicle(int n) {
    static const std::array<WashVehicle, 17> table = buildTable();
    if (n < 2 || n > 16 || n % 2 != 0)
        return nullptr;
    return &table[static_cast<size_t>(n)];
}
"""


def point(p):
    return f"{{{fmt(p[0])}, {fmt(p[1])}}}"


def table_text(entries):
    lines = [TABLE_HEAD]
    for n, e in entries.items():
        shift_x = fmt(e["bubble_shift"])
        lines.append(f"    // {n}: the {e['kind']}\n")
        lines.append(f"    table[{n}] = {{\n")
        lines.append(f"        .parts = {{{', '.join(point(p) for p in e['parts'])}}},\n")
        lines.append(f"        .overlay = {point(e['overlay'])},\n")
        lines.append(f"        .dirt = {{{{{', '.join(point(p) for p in e['dirt'])}}}}},\n")
        lines.append(f"        .bubbleShiftX = {shift_x},\n")
        # Bubbles are written in the layer's space less the shift the wash adds to them.
        bubbles = [(x + e["shift"] - e["bubble_shift"], y) for x, y in e["bubbles"]]
        lines.append(f"        .bubbles = {{{', '.join(point(p) for p in bubbles)}}},\n")
        lines.append(f"        .driveIn = {e['drive']},\n")
        lines.append(f"        .rubTarget = {e['rub']},\n")
        lines.append(f"        .rolling = {'true' if e['rolling'] else 'false'},\n")
        lines.append(f"        .spinningParts = {{{', '.join(map(str, e['spinning']))}}},\n")
        lines.append("    };\n")
    lines.append(TABLE_TAIL)
    return "".join(lines)


def images_text(rows):
    current = open(IMAGES_TABLE, encoding="utf-8").read()
    head = current[:current.index(VEHICLE_ROWS_MARK)] if VEHICLE_ROWS_MARK in current else (
        current[:current.index("# The vehicles: parts")])
    widths = [max(len(r[i]) for r in rows) for i in range(3)]
    lines = [head, VEHICLE_ROWS_MARK + " from the vehicles' part drawings: do not edit by\n"
             "# hand). Parts at their positions on the vehicle node, wheels centred on their "
             "axles, the\n# soapy film where the vehicle stands after driving in.\n"]
    for name, drawing, size, params, why in rows:
        cells = (name, drawing, size)
        lines.append(" | ".join(c.ljust(w) for c, w in zip(cells, widths))
                     + f" | {params} | {why}\n")
    return "".join(lines)


def outputs():
    """Every file the tool writes, {path: text}."""
    palette = assetlib.read_palette(os.path.join(HERE, "..", "palette.txt"))
    vehicles = vehicle_layout.load_vehicles()
    rows, entries = [], {}
    for n, wash in WASH.items():
        vehicle_rows, entries[n] = make(n, vehicles[n], wash, palette)
        rows += vehicle_rows
    return {IMAGES_TABLE: images_text(rows),
            TABLE_SOURCE: generated_files.clang_formatted(table_text(entries),
                                                          TABLE_SOURCE)}


if __name__ == "__main__":
    sys.exit(generated_files.main(__doc__, outputs, "assets/wash/wash_vehicles.py"))
