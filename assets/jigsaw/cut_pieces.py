#!/usr/bin/env python3
"""Cuts the jigsaw puzzles out of the vehicle drawings and writes the jigsaw's image tables.

Each drawing art/vehicle_N.svg shows one whole vehicle in the jigsaw's design space (1024 x 768
design points, y down, the road at y 603), every piece a group of class "piece show-K". This
tool draws each piece alone, measures the box its pixels cover, and from those boxes writes:

- images.txt: every piece image (the drawing's box around the piece, one pixel per design
  point, so a piece shown at its place covers its part of the silhouette exactly), the second
  frames of the vehicles whose tracks loop, the thumbnails (the piece in a square, for the
  panel), the silhouettes (the whole vehicle through the grey filter, in a box centred on the
  scene's silhouette position) and the scene's other images;
- families.txt: the image numbers of the printf patterns the scene uses;
- on standard output, the place of every piece for game/minigames/jigsaw/JigsawPuzzles.cpp
  (the middle of its box, in design points, y up).

Run it after changing a drawing:  python3 assets/jigsaw/cut_pieces.py > /tmp/places.txt
"""

import os
import subprocess
import sys
import zlib
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import assetlib  # noqa: E402
import render_svg  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
THUMB = 140  # the panel slot marker's width: thumbnails are drawn at the size they show
THUMB_ROOM = 1.1  # a thumbnail's square is this much larger than its piece

# Per vehicle: its name in the tables, the image number of each piece (a text for a piece
# whose image has its own name), the silhouette's position (design points, y up), the piece
# whose tracks loop two frames (0 for none), and pieces whose place is fixed in advance.
VEHICLES = {
    1: dict(name="log loader", images=[1, 2, 3, 4, 5, 6, 7], silhouette=(538, 455), loop=7,
            places={1: (607, 648), 2: (604, 615), 3: (795, 392), 4: (480, 620),
                    5: (587, 446), 6: (395, 390), 7: (463, 212)}),
    2: dict(name="hydraulic hammer", images=[1, 2, 3, 4, 5, 6, 7], silhouette=(579, 398), loop=7),
    3: dict(name="bulldozer", images=[1, 2, 3, 4, 4], silhouette=(585, 357)),
    4: dict(name="excavator", images=[1, 2, 3, 4, 5, 6, 7, 8], silhouette=(586, 452), loop=8),
    5: dict(name="truck crane", images=[1, 2, 3, 4, 5, 5, 5], silhouette=(530, 347)),
    6: dict(name="compactor", images=[1, 2, 3, 4, 5, 6, 7, 8], silhouette=(592, 393),
            loop=8),
    7: dict(name="trencher", images=[1, 2, 3, 4, 5, 6, 7], silhouette=(527, 452), loop=7),
    8: dict(name="pile driver", images=[1, 2, 3, 4, 5], silhouette=(552, 403), loop=5),
    9: dict(name="delivery truck", images=[1, 2, 3, "4_1", 5, 5, 5], silhouette=(508, 364)),
    10: dict(name="concrete mixer", images=[1, 2, 3, 4, 5, 6, 7, 7, 7, 7], silhouette=(517, 353)),
    11: dict(name="crane truck", images=[1, 2, 3, 4, 5, 6, 7], silhouette=(588, 433), loop=7),
    12: dict(name="dump truck", images=[1, 2, 3, 4, 5, 5], silhouette=(516, 328)),
    13: dict(name="road roller", images=[1, 2, 3, 4, 5], silhouette=(513, 348)),
    14: dict(name="grass carrier", images=[1, 2, 3, 4, 5, 6, 4, 6], silhouette=(484, 286)),
    15: dict(name="mini excavator", images=[1, 2, 3, 4, 5, 6, 7, 8], silhouette=(552, 452),
             loop=8),
    16: dict(name="tipper truck", images=[1, 2, 3, 4, 5, 5, 5], silhouette=(530, 371)),
}


def read_png(data):
    """(width, height, rgba rows) of an 8-bit RGBA PNG as rsvg-convert writes it."""
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", data[pos + 8:pos + 18])
            if depth != 8 or colour != 6:
                raise SystemExit("expected an 8-bit RGBA PNG")
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def draw(svg_path, values, width, height):
    with open(svg_path, encoding="utf-8") as drawing:
        svg = render_svg.expand(drawing.read(), values, width, height, svg_path)
    result = subprocess.run(["rsvg-convert", "--format", "png", "-w", str(width), "-h",
                             str(height)], input=svg.encode(), capture_output=True, check=True)
    return result.stdout


def piece_box(svg_path, palette, piece):
    """The box (x0, y0, x1, y1) the piece's pixels cover on the screen, in whole points."""
    values = dict(palette, bx="0", by="0", bw=str(SCREEN_W), bh=str(SCREEN_H), show=str(piece),
                  frame="1", look="none")
    width, height, rows = read_png(draw(svg_path, values, SCREEN_W, SCREEN_H))
    x0, y0, x1, y1 = width, height, -1, -1
    for y, row in enumerate(rows):
        alphas = row[3::4]
        if any(alphas):
            y0, y1 = min(y0, y), y
            first = next(i for i, a in enumerate(alphas) if a)
            last = len(alphas) - 1 - next(i for i, a in enumerate(reversed(alphas)) if a)
            x0, x1 = min(x0, first), max(x1, last)
    if x1 < 0:
        raise SystemExit(f"{svg_path}: piece {piece} draws nothing")
    return x0, y0, x1 + 1, y1 + 1


def around(box, centre):
    """The smallest box holding `box` whose middle is `centre` (x, y down)."""
    x0, y0, x1, y1 = box
    cx, cy = centre
    half_w = max(cx - x0, x1 - cx)
    half_h = max(cy - y0, y1 - cy)
    return cx - half_w, cy - half_h, cx + half_w, cy + half_h


def fmt(value):
    return f"{value:g}"


def box_param(box):
    """The drawing's parameters for a box: its left, top, width and height (one parameter
    each, since the images table reads a comma list as a range of numbers)."""
    x0, y0, x1, y1 = box
    return " ".join(f"{key}={fmt(value)}" for key, value in
                    zip(("bx", "by", "bw", "bh"), (x0, y0, x1 - x0, y1 - y0)))


def main():
    palette = assetlib.read_palette(os.path.join(HERE, "..", "palette.txt"))
    rows = []
    families = {}
    places_out = []

    def row(name, drawing, size, params, why):
        rows.append((name, drawing, size, params, why))

    row("Jigsaw_Background.png", "background.svg", "1280x768", "",
        "At (512, 384), scale y 1.15, under the 0.8 squeeze: 1280 covers the 1280 points shown "
        "and 768 x 1.15 the height; the road's top edge is where the vehicles' wheels stand "
        "(design y 165).")
    row("Jigsaw_Panel_1.png", "panel.svg", "180x620", "",
        "At (81 - 130, 391): x -139 to 41 and y 81 to 701 on the left edge of the squeezed view "
        "(which starts at -128); its three cream slots, 146 wide, are centred on the slot points "
        "(84 - 130; 584, 394, 189) and hold the 140-wide thumbnails.")
    row("Dummy_PanelTool.png", "nothing.svg", f"{THUMB}x{THUMB}", "",
        "Unseen slot marker under the panel: its width is the width every thumbnail is scaled "
        "to, so 140 makes the thumbnails fit the panel's 146-wide slots.")

    for vehicle, puzzle in VEHICLES.items():
        drawing = f"vehicle_{vehicle}.svg"
        svg_path = os.path.join(HERE, "art", drawing)
        name = puzzle["name"]
        images = puzzle["images"]
        fixed = puzzle.get("places", {})
        boxes = {}
        for piece in range(1, len(images) + 1):
            box = piece_box(svg_path, palette, piece)
            if piece in fixed:
                x, y = fixed[piece]
                box = around(box, (x, SCREEN_H - y))
            boxes[piece] = box
        places = []
        for piece in range(1, len(images) + 1):
            x0, y0, x1, y1 = boxes[piece]
            places.append(((x0 + x1) / 2, SCREEN_H - (y0 + y1) / 2))
        places_out.append((vehicle, places))

        made = set()
        for piece, image in enumerate(images, start=1):
            if image in made:
                continue
            made.add(image)
            x0, y0, x1, y1 = boxes[piece]
            w, h = x1 - x0, y1 - y0
            cx, cy = places[piece - 1]
            suffix = f"{vehicle}_{image}"
            if isinstance(image, int):
                families.setdefault("Jigsaw_UseItms_%d_%d.png", {}).setdefault(vehicle, []).append(image)
                families.setdefault("Jigsaw_Thumb_%d_%d.png", {}).setdefault(vehicle, []).append(image)
            sharing = [k for k, i in enumerate(images, start=1) if i == image]
            where = (f"its place ({fmt(cx)}, {fmt(cy)})" if len(sharing) == 1 else
                     "the places of pieces " + ", ".join(map(str, sharing)))
            row(f"Jigsaw_UseItms_{suffix}.png", drawing, f"{w}x{h}",
                f"{box_param(boxes[piece])} show={piece} frame=1 look=none",
                f"{name.capitalize()}, piece {piece}: the drawing's box x {x0}-{x1}, y {y0}-{y1} "
                f"at one pixel a point, so shown at {where} it covers its part of the "
                "silhouette exactly.")
            if puzzle.get("loop") == piece:
                families.setdefault("Jigsaw_UseItms_%d_%d_2.png", {}).setdefault(vehicle, []).append(image)
                row(f"Jigsaw_UseItms_{suffix}_2.png", drawing, f"{w}x{h}",
                    f"{box_param(boxes[piece])} show={piece} frame=2 look=none",
                    f"{name.capitalize()}, piece {piece}, second frame: the same box with the "
                    "treads moved on half a link; the two frames loop while it drives off.")
            side = max(w, h) * THUMB_ROOM
            thumb = (cx - side / 2, (SCREEN_H - cy) - side / 2,
                     cx + side / 2, (SCREEN_H - cy) + side / 2)
            row(f"Jigsaw_Thumb_{suffix}.png", drawing, f"{THUMB}x{THUMB}",
                f"{box_param(thumb)} show={piece} frame=1 look=none",
                f"{name.capitalize()}, piece {piece} on the panel: the piece in a square a tenth "
                f"larger than it, drawn at the slot marker's width ({THUMB}) so it shows at "
                "scale 1.")

        sx, sy = puzzle["silhouette"]
        sy_down = SCREEN_H - sy
        half_w = max(max(abs(b[0] - sx), abs(b[2] - sx)) for b in boxes.values()) + 4
        half_h = max(max(abs(b[1] - sy_down), abs(b[3] - sy_down)) for b in boxes.values()) + 4
        half_w, half_h = int(half_w + 0.999), int(half_h + 0.999)
        shadow = (sx - half_w, sy_down - half_h, sx + half_w, sy_down + half_h)
        families.setdefault("Jigsaw_Shadow_Truck_%d.png", {}).setdefault(vehicle, []).append(None)
        row(f"Jigsaw_Shadow_Truck_{vehicle}.png", drawing, f"{2 * half_w}x{2 * half_h}",
            f"{box_param(shadow)} show=all frame=1 look=url(#shadow)",
            f"{name.capitalize()} in grey: the whole drawing through the grey filter, in a box "
            f"centred on the silhouette's position ({sx}, {sy}) and just large enough for every "
            "piece, so each piece at its place lies on its own grey shape.")

    write_images(rows)
    write_families(families)
    for vehicle, places in places_out:
        print(f"// {vehicle}: " + ", ".join(f"{{{fmt(x)}, {fmt(y)}}}" for x, y in places))


def write_images(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    with open(os.path.join(HERE, "images.txt"), "w", encoding="utf-8") as table:
        table.write(
            "# The jigsaw's images. Written by cut_pieces.py from the vehicle drawings in art/: do\n"
            "# not edit the piece rows by hand, change the drawing and run the tool again.\n"
            "# Pieces are cut from the drawing of their whole vehicle at one pixel a design point,\n"
            "# so a piece at its place covers its part of the grey silhouette exactly. The scene\n"
            "# squeezes its layer to 0.8 (1280 design points show across). The probe under the\n"
            "# finger, Dummy.png, is shared with the fuel station and drawn with its images\n"
            "# (20 x 20: a drop within 10 points of a place counts).\n#\n")
        headers = ("# name", "drawing", "size", "parameters")
        table.write(" | ".join(h.ljust(w) for h, w in zip(headers, widths)) + " | why this size\n")
        for name, drawing, size, params, why in rows:
            cells = (name, drawing, size, params)
            table.write(" | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " | " + why + "\n")


def write_families(families):
    with open(os.path.join(HERE, "families.txt"), "w", encoding="utf-8") as table:
        table.write("# The jigsaw's numbered names (written by cut_pieces.py): vehicle, then its "
                    "image numbers.\n")
        for pattern, per_vehicle in families.items():
            for vehicle, numbers in per_vehicle.items():
                if numbers == [None]:
                    continue
                table.write(f'"{pattern}" {vehicle} {",".join(map(str, numbers))}\n')
            vehicles = [v for v, n in per_vehicle.items() if n == [None]]
            if vehicles:
                table.write(f'"{pattern}" {",".join(map(str, vehicles))}\n')


if __name__ == "__main__":
    main()
