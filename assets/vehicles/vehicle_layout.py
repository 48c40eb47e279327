#!/usr/bin/env python3
"""The layout of the sixteen vehicles: where each part image is cut from its vehicle's drawing
and so where the game puts it.

Each vehicle is drawn whole, at rest, in one drawing (art/vehicleNN.svg) in the coordinates of
its holder layer (design points, y up, origin at the holder's lower left corner). The tables
in layouts/ (one module per drawing, each with its list VEHICLES) give, part by part in the game's part order, the box of the drawing that the part shows
(left, bottom, width, height in those coordinates), the part it hangs from and its anchor
point: both as game/vehicles/VehicleDesign.cpp builds the vehicle (the vehicle tests check the
positions against that design). From the tables this script writes
- assets/vehicles/images.txt, one row per image: the drawing, the box as the viewBox
  parameters x, y, w, h (x, y: the box's top left corner in the drawing's SVG coordinates,
  y down) and n, the image number that picks the image's group of the drawing;
- assets/vehicles/families.txt, the image numbers of "PA_Truck%d_%d.png" for the manifest
  check;
- game/vehicles/VehicleLayout.cpp, the position of each part in the space of the node it is
  added to: its anchor point, measured from the lower left corner of its parent part's box (or
  from the holder's origin). Assembled there, every part sits exactly where it was cut out, so
  the parts join.

Run it after changing a table; with --check it only reports whether the files are up to date
(a CTest runs that).
"""

import os
import runpy
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LAYOUTS = os.path.join(HERE, "layouts")
IMAGES_TABLE = os.path.join(HERE, "images.txt")
FAMILIES_TABLE = os.path.join(HERE, "families.txt")
LAYOUT_SOURCE = os.path.join(ROOT, "game", "vehicles", "VehicleLayout.cpp")

sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import generated_files  # noqa: E402
from vehicle_model import DRAWING_HEIGHT  # noqa: E402


def load_vehicles():
    """Every vehicle of the layout modules, by number."""
    vehicles = {}
    for file_name in sorted(os.listdir(LAYOUTS)):
        if not file_name.endswith(".py"):
            continue
        for vehicle in runpy.run_path(os.path.join(LAYOUTS, file_name))["VEHICLES"]:
            if vehicle.number in vehicles:
                raise ValueError(f"vehicle {vehicle.number} is in two layout modules")
            vehicles[vehicle.number] = vehicle
    return dict(sorted(vehicles.items()))


def image_name(vehicle, image):
    return f"PA_Truck{vehicle}_{image}.png"


def number(value):
    """A coordinate as C++ and the tables write it: 12 or 12.5."""
    return f"{value:g}"


# --- the two files ----------------------------------------------------------------------------

def crop_params(box):
    left, bottom, width, height = box
    top = DRAWING_HEIGHT - (bottom + height)
    return f"x={number(left)} y={number(top)} w={number(width)} h={number(height)}"


def image_rows(vehicle):
    """(name, drawing, size, parameters, why) of every image of the vehicle."""
    rows = []
    boxes = {}
    for k, part in enumerate(vehicle.parts, start=1):
        if part.image in boxes:
            if boxes[part.image][2:] != part.box[2:]:
                raise ValueError(f"vehicle {vehicle.number}: part {k} shows image "
                                 f"{part.image} at another size")
            continue
        boxes[part.image] = part.box
        ax, ay = part.anchor
        px, py = part.anchor_point()
        where = "" if part.parent == 0 else f", on part {part.parent}"
        repeats = [str(j) for j, p in enumerate(vehicle.parts, start=1)
                   if p.image == part.image and j != k]
        also = f" Also parts {', '.join(repeats)}." if repeats else ""
        rows.append((image_name(vehicle.number, part.image), part.box, part.image,
                     f"As part {k}{where}, anchor ({number(ax)}, {number(ay)}) at "
                     f"({number(px)}, {number(py)}): {part.role}{also}"))
    for image, (first, role) in sorted(vehicle.frames.items()):
        k = next(j for j, p in enumerate(vehicle.parts, start=1) if p.image == first)
        rows.append((image_name(vehicle.number, image), boxes[first], image,
                     f"Second frame of part {k}'s animation, the box of "
                     f"{image_name(vehicle.number, first)}: {role}."))
    for name, (first, n, role) in sorted(vehicle.extras.items()):
        rows.append((name, boxes[first], n, f"The box of "
                     f"{image_name(vehicle.number, first)}: {role}"))
    result = []
    for name, box, n, why in rows:
        params = f"n={n} {crop_params(box)}"
        if vehicle.params:
            params += " " + vehicle.params
        result.append((name, vehicle.drawing, f"{box[2]}x{box[3]}", params, why))
    return result


IMAGES_HEADER = """\
# The vehicles' part images, written by vehicle_layout.py from its layout tables: change those
# and run it again. Each vehicle is one drawing (art/vehicleNN.svg) in the coordinates of the
# vehicle's holder layer; an image is the drawing's group for its number n, cut out by the
# viewBox x y w h (SVG coordinates, y down from the top of the 768-point design screen). The
# pixel size is the box's size in design points: the house views show the vehicles at scale
# 1, the fuel station at 1.2 or 1.3. The game adds each part at its anchor point, where it was
# cut out, so the parts join.
#
# name | drawing | size | parameters | why this size
"""


def images_text(vehicles):
    lines = [IMAGES_HEADER]
    for vehicle in vehicles.values():
        lines.append(f"# {vehicle.number}: {vehicle.kind}\n")
        for name, drawing, size, params, why in image_rows(vehicle):
            lines.append(f"{name} | {drawing} | {size} | {params} | {why}\n")
    return "".join(lines)


FAMILIES_HEADER = """\
# The vehicles' part images for the manifest check, written by vehicle_layout.py: each
# vehicle's number, then the numbers of its "PA_Truck%d_%d.png" images.
"""


def families_text(vehicles):
    lines = [FAMILIES_HEADER]
    for vehicle in vehicles.values():
        numbers = sorted({part.image for part in vehicle.parts} | set(vehicle.frames))
        lines.append(f'"PA_Truck%d_%d.png" {vehicle.number} '
                     f'{",".join(str(k) for k in numbers)}\n')
    return "".join(lines)


def positions(vehicle):
    result = []
    for part in vehicle.parts:
        x, y = part.anchor_point()
        if part.parent:
            left, bottom, _, _ = vehicle.parts[part.parent - 1].box
            x, y = x - left, y - bottom
        result.append((x, y))
    return result


LAYOUT_HEAD = """\
#include "game/vehicles/VehicleDesign.h"

#include <array>

// Written by assets/vehicles/vehicle_layout.py from the vehicles' layout tables; change those
// and run it again. Each part sits where its image was cut from the vehicle's drawing: its
// anchor point, in the space of the node it is added to (the holder, or its parent part, whose
// origin is that part's lower left corner). So the parts join: wheels on the chassis, booms at
// their pivots, buckets at the ends of the arms.
const std::vector<engine::Vec2>& vehiclePartPositions(int n) {
    static const std::array<std::vector<engine::Vec2>, 17> positions = {{
        {},
"""

LAYOUT_TAIL = """\
    }};
    static const std::vector<engine::Vec2> none;
    if (n < 1 || n > 16)
        return none;
    return positions[static_cast<size_t>(n)];
}
"""


def braced_list(items, indent, limit=100):
    """The lines of "{item, item, ...}," packed on lines of at most `limit` columns, the way
    clang-format packs a braced list."""
    lines, line = [], indent + "{"
    for i, item in enumerate(items):
        text = item + ("," if i < len(items) - 1 else "},")
        if i and len(line) + 1 + len(text) > limit:
            lines.append(line)
            line = indent + " " + text
        else:
            line += (" " if i else "") + text
    lines.append(line)
    return lines


def layout_text(vehicles):
    lines = [LAYOUT_HEAD]
    for n in range(1, 17):
        vehicle = vehicles.get(n)
        if vehicle is None:
            lines.append("        {},\n")
            continue
        lines.append(f"        // {n}: {vehicle.kind}\n")
        points = [f"{{{number(x)}, {number(y)}}}" for x, y in positions(vehicle)]
        lines.extend(line + "\n" for line in braced_list(points, "        "))
    lines.append(LAYOUT_TAIL)
    return "".join(lines)


def outputs():
    """Every file the tool writes, {path: text}."""
    vehicles = load_vehicles()
    return {IMAGES_TABLE: images_text(vehicles), FAMILIES_TABLE: families_text(vehicles),
            LAYOUT_SOURCE: generated_files.clang_formatted(layout_text(vehicles),
                                                           LAYOUT_SOURCE)}


if __name__ == "__main__":
    sys.exit(generated_files.main(__doc__, outputs, "assets/vehicles/vehicle_layout.py"))
