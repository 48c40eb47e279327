"""The house's parts join: in each building view, the site images placed where the game puts
them (position, anchor, drawing order) must make the finished house's drawing at that view's
stage, rendered whole. A part moved, anchored wrongly or drawn from another source leaves a
seam, a gap or a stranger's paint, and the check fails. The pictures are drawn one pixel a
site point, as the game shows them, and kept in $HOUSE_ART_DIR when that is set."""

import base64
import os
import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
TOOLS = os.environ.get("GAME_ASSET_TOOLS", os.path.join(ASSETS, "tools"))
sys.path.insert(0, TOOLS)

import assetlib  # noqa: E402
import render_svg  # noqa: E402

HOUSE = os.path.join(ASSETS, "house")
DRAWING = os.path.join(HOUSE, "art", "house_finished.svg")
PALETTE = assetlib.read_palette(os.path.join(ASSETS, "palette.txt"))

# The part of the scene the pictures show: x -128 to 1152 (the squeezed screen), y 0 to 768.
LEFT, TOP, WIDTH, HEIGHT = -128, 768, 1280, 768
# A channel differing by more than this is another colour, not a soft edge rounded apart.
COLOUR_TOLERANCE = 40
# At most this share of the house's pixels may differ (where pieces overlap, their soft
# edges add up a little differently than the whole drawing's).
MOST_DIFFERING = 0.0025

CHIMNEY = (0.18, 0.32)

# The house's things in each view as the game places them, in the order it draws them (by
# z-order, then as created): (image, position, anchor); the view's stage of the drawing (its
# pieces) and how far right of the drawing's own points the view sets them.
POSTS = [(911, 304), (771, 304), (620, 304), (480, 304), (931, 227), (771, 227), (620, 227),
         (460, 227)]
PILLARS = [(898, 318), (760, 318), (611, 318), (470, 318), (929, 229), (771, 229), (607, 230),
           (447, 231)]

VIEWS = {
    "pit dug": ((10, 0), [("HSV_HoleInGroundBack.png", (669, 246)),
                          ("HSV_HoleInGroundUp.png", (669, 246))], ["pit_back", "pit_front"]),
    "pit filled": ((10, 0), [
        ("HSV_HoleInGroundBack.png", (669, 246)), ("HSV_HoleInGroundSand.png", (669, 218),
                                                   (0.5, 0.35)),
        ("HSV_HoleInGroundUp.png", (669, 246))], ["pit_back", "pit_sand", "pit_front"]),
    "post holes dug": ((10, 0), [("HSV_SandFull.png", (669, 226))] +
                       [("HSV_SandHall.png", at) for at in POSTS],
                       ["sand_old"] + [f"post_hole{k}" for k in range(1, 9)]),
    "pillars set": ((10, 0), [("HSV_SandFullWithHoleRound.png", (669, 226))] +
                    [(f"HSV_SandPillarCut{k}.png", at) for k, at in enumerate(PILLARS, 1)],
                    ["sand_old", "holes"] + [f"pillar{k}" for k in range(1, 9)]),
    "formwork, start": ((10, 0), [("HSV_SandFull1_WithPillar.png", (644, 200))],
                        ["sand_in_frame"]),
    "formwork, both laid": ((10, 0), [
        ("HSV_WoodRCC_Wood1.png", (669, 236)), ("HSV_WoodRCC_IrodnPipe2.png", (670, 239)),
        ("HSV_SandFull2_WithPillar.png", (644, 200)), ("HSV_WoodRCC_IrodnPipe1.png", (670, 239)),
        ("HSV_WoodRCC_Wood2.png", (669, 236))],
        ["wood_back", "steel_grid", "sand_in_frame", "stakes", "starters", "wood_front"]),
    "concrete poured": ((0, 0), [
        ("HSV_WoodRCC_Wood1.png", (659, 236)), ("HSV_WoodRCC_IrodnPipe2.png", (660, 239)),
        ("HSV_WoodRCC_Sand.png", (658, 241)), ("HSV_RCCPillar2.png", (658, 245)),
        ("HSV_WoodRCC_Pillar.png", (658, 241)), ("HSV_WoodRCC_IrodnPipe1.png", (660, 239)),
        ("HSV_WoodRCC_Wood2.png", (659, 236))],
        ["wood_back", "steel_grid", "sand_in_frame", "stakes", "wet_concrete", "stubs",
         "starters", "wood_front"]),
    "walls raised": ((0, 0), [
        ("HSV_RCCPillar3.png", (659, 236)), ("HSV_RCCPillarSand.png", (659, 236)),
        ("HSV_HomeChimney.png", (434, 325), CHIMNEY), ("HSV_WallSteelFull.png", (661, 452))],
        ["sand_old", "apron", "slab", "chimney", "frame"]),
    "roof set": ((0, 0), [
        ("HSV_RCCPillarSand.png", (659, 236)), ("HSV_HomeChimney.png", (434, 325), CHIMNEY),
        ("HSV_WallSteelFull.png", (661, 452)), ("HSV_HomeUpRoof.png", (644, 427))],
        ["apron", "slab", "chimney", "frame", "roof"]),
    "house parts laid": ((0, 0), [
        ("HSV_RCCPillarSand.png", (659, 236)), ("HSV_HomeCimentBlock.png", (655, 427)),
        ("HSV_HomeCimentBlock2.png", (655, 427)), ("HSV_WallBack.png", (659, 396)),
        ("HSV_HomeChimney.png", (434, 325), CHIMNEY), ("HSV_WallSteelFull.png", (661, 452)),
        ("HSV_WallUp.png", (659, 396)), ("HSV_HomeWindow.png", (657, 429)),
        ("HSV_HomeDoor.png", (657, 429)), ("HSV_HomeUpRoof.png", (644, 427)),
        ("HSV_HomeUpHouse.png", (657, 429)), ("HSV_HomeStairs.png", (809, 149))],
        ["apron", "slab", "blocks_low", "blocks_up", "wall_back", "chimney", "frame", "wall_up",
         "windows", "door", "roof", "gable", "stairs"]),
    "walls painted": ((0, 0), [
        ("HSV_HomeJoint.png", (655, 427)), ("HSV_HomeWallColor.png", (655, 427)),
        ("HSV_HomeUpRoof.png", (644, 427)), ("HSV_HomeUpHouse.png", (657, 429)),
        ("HSV_HomeWindow.png", (657, 429)), ("HSV_HomeDoor.png", (657, 429)),
        ("HSV_HomeStairs.png", (809, 149))],
        ["apron", "slab", "blocks_low", "blocks_up", "wall_back", "chimney", "frame", "wall_up",
         "paint", "windows", "door", "roof", "gable", "stairs"]),
    # Until the lawn is laid the painted house stands on the sand of the walls view.
    "garden, before the lawn": ((0, 0), [
        ("HSV_RCCPillarSand.png", (659, 236)), ("HSV_HomeFullWithColor.png", (655, 427)),
        ("HSV_HomeStairs.png", (809, 149))],
        ["apron", "slab", "blocks_low", "blocks_up", "wall_back", "chimney", "frame", "wall_up",
         "paint", "windows", "door", "roof", "gable", "stairs"]),
    "garden laid": ((0, 0), [
        ("HSV_GroundDecoration1.png", (512, 527)), ("HSV_GroundDecoration8.png", (341, 547)),
        ("HSV_GroundDecoration8.png", (111, 552)), ("HSV_GroundDecoration9.png", (58, 588)),
        ("HSV_GroundDecoration9.png", (974, 616)), ("HSV_HomeFullWithColor.png", (655, 427)),
        ("HSV_HomeStairs.png", (809, 149)), ("HSV_GroundDecoration7.png", (945, 194)),
        ("HSV_GroundDecoration7.png", (696, 194))],
        ["hedge", "bush_far", "bush_near", "tree_left", "tree_right", "slab",
         "blocks_low", "blocks_up", "wall_back", "chimney", "frame", "wall_up", "paint",
         "windows", "door", "roof", "gable", "stairs", "pot_left", "pot_right"]),
    "flower box set": ((0, 0), [
        ("HSV_GroundDecoration6.png", (163, 534)), ("HSV_GroundDecoration2.png", (255, 486)),
        ("HSV_GroundDecoration3.png", (78, 323)), ("HSV_HomeFullWithColor.png", (655, 427)),
        ("HSV_HomeStairs.png", (809, 149)), ("HSV_GroundDecoration5.png", (700, 110)),
        ("HSV_HomeWindowFlower.png", (655, 427)), ("HSV_GroundDecoration4.png", (1000, 92))],
        ["kennel", "swing", "mailbox", "slab", "blocks_low", "blocks_up", "wall_back",
         "chimney", "frame", "wall_up", "paint", "windows", "door", "roof", "gable", "stairs",
         "rose_bush", "flower_box", "tulips"]),
}


# What each load on a truck becomes where the child lays it (the part the game shows then).
LOADS = {
    "HSV_TruckObject24.png": "HSV_WoodRCC_Wood2.png", "HSV_TruckObject15.png":
    "HSV_WoodRCC_IrodnPipe1.png", "HSV_TruckObject2.png": "HSV_RCCPillarSand.png",
    "HSV_TruckObject4.png": "HSV_HomeChimney.png", "HSV_TruckObject17.png":
    "HSV_WallSteelFull.png", "HSV_TruckObject25.png": "HSV_HomeUpRoof.png",
    "HSV_TruckObject6.png": "HSV_HomeCimentBlock2.png", "HSV_TruckObject22.png":
    "HSV_WallUp.png", "HSV_TruckObject5.png": "HSV_HomeDoor.png", "HSV_TruckObject23.png":
    "HSV_HomeWindow.png", "HSV_TruckObject21.png": "HSV_HomeUpHouse.png",
    "HSV_TruckObject16.png": "HSV_HomeStairs.png", "HSV_TruckObject14.png":
    "HSV_GroundDecoration7.png", "HSV_TruckObject18.png": "HSV_GroundDecoration8.png",
    "HSV_TruckObject19.png": "HSV_GroundDecoration9.png", "HSV_TruckObject1.png":
    "HSV_TruckObject9.png", "HSV_TruckObject20.png": "HSV_GroundDecoration6.png",
    "HSV_TruckObject3.png": "HSV_GroundDecoration2.png", "HSV_TruckObject13.png":
    "HSV_GroundDecoration3.png", "HSV_TruckObject7.png": "HSV_GroundDecoration4.png",
    "HSV_TruckObject8.png": "HSV_GroundDecoration5.png",
}

SVG = "{http://www.w3.org/2000/svg}"
HREF = "{http://www.w3.org/1999/xlink}href"
REFERENCE = re.compile(r"url\(#([^)]+)\)")


def drawn_from(root, shows):
    """The ids of the drawing's shapes that the pieces named by `shows` (".a,.b") draw, found
    through their uses, fills, clips and masks."""
    by_id = {element.get("id"): element for element in root.iter() if element.get("id")}
    classes = {name.lstrip(".") for name in shows.split(",")}
    todo = [group for group in root.iter(f"{SVG}g")
            if classes & set(group.get("class", "").split())]
    seen = set()
    while todo:
        element = todo.pop()
        for node in element.iter():
            refs = [node.get(HREF, "").lstrip("#")]
            for value in node.attrib.values():
                refs += REFERENCE.findall(value)
            for ref in refs:
                if ref in by_id and ref not in seen:
                    seen.add(ref)
                    todo.append(by_id[ref])
    return seen


def rsvg(svg):
    return subprocess.run(["rsvg-convert", "--format", "png"], input=svg.encode(),
                          capture_output=True, check=True).stdout


def pixels(png):
    """(width, height, channels, the bytes row by row) of an 8-bit RGB or RGBA PNG as
    rsvg-convert writes it."""
    width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
    assert depth == 8 and colour in (2, 6), "expected an 8-bit RGB or RGBA picture"
    step = 3 if colour == 2 else 4
    chunks, pos = [], 8
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        if kind == b"IDAT":
            chunks.append(png[pos + 8:pos + 8 + length])
        pos += 12 + length
    raw, stride = zlib.decompress(b"".join(chunks)), width * step
    rows, above = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - step] if x >= step else 0
            corner = above[x - step] if x >= step else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + above[x]) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + above[x]) // 2) & 255
            elif kind == 4:
                guess = left + above[x] - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - above[x]), 1, above[x]),
                              (abs(guess - corner), 2, corner))
                row[x] = (row[x] + nearest[2]) & 255
        rows.append(bytes(row))
        above = row
    return width, height, step, b"".join(rows)


def on_white(content):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">'
            f'<rect width="{WIDTH}" height="{HEIGHT}" fill="#ffffff"/>{content}</svg>')


class HouseArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = {image.name: image
                    for image in assetlib.read_images(os.path.join(HOUSE, "images.txt"))}
        with open(DRAWING, encoding="utf-8") as drawing:
            cls.drawing = drawing.read()
        cls.images = {}
        cls.folder = os.environ.get("HOUSE_ART_DIR")
        if cls.folder:
            os.makedirs(cls.folder, exist_ok=True)

    def image(self, name):
        """The PNG of an image of the house's table, drawn as the pack draws it."""
        if name not in self.images:
            row = self.rows[name]
            values = dict(PALETTE, **row.params)
            with open(os.path.join(HOUSE, "art", row.drawing), encoding="utf-8") as drawing:
                svg = render_svg.expand(drawing.read(), values, row.width, row.height, name)
            self.images[name] = (rsvg(svg), row.width, row.height)
        return self.images[name]

    def placed(self, things, moved=None, drawn_as=None, anchored=None):
        """The things drawn where the game puts them; `moved` = (image, offset) shifts one of
        them, `drawn_as` = (image, other) draws one with another image's picture and
        `anchored` = (image, anchor) places one by another anchor."""
        content = []
        for name, (x, y), *anchor in things:
            ax, ay = anchor[0] if anchor else (0.5, 0.5)
            if anchored and anchored[0] == name:
                ax, ay = anchored[1]
            picture = drawn_as[1] if drawn_as and drawn_as[0] == name else name
            png, w, h = self.image(picture)
            if moved and moved[0] == name:
                x, y = x + moved[1][0], y + moved[1][1]
            left, top = x - ax * w - LEFT, TOP - (y + (1 - ay) * h)
            encoded = base64.b64encode(png).decode()
            content.append(f'<image x="{left:g}" y="{top:g}" width="{w}" height="{h}" '
                           f'xlink:href="data:image/png;base64,{encoded}"/>')
        return rsvg(on_white("".join(content)))

    def whole(self, offset, pieces):
        """The finished house's drawing at one stage, its points set `offset` right and up."""
        values = dict(PALETTE, n="0", clip="full", vw=str(WIDTH), vh=str(HEIGHT),
                      cut=f"translate({offset[0] - LEFT},{TOP - offset[1]})scale(1,-1)",
                      show=",".join("." + piece for piece in pieces))
        svg = render_svg.expand(self.drawing, values, WIDTH, HEIGHT, DRAWING)
        return rsvg(svg.replace("<defs>", f'<rect width="{WIDTH}" height="{HEIGHT}" '
                                          'fill="#ffffff"/><defs>', 1))

    def differing(self, view, **spoiling):
        """The share of the house's pixels where the placed things and the whole drawing
        differ in colour."""
        offset, things, pieces = VIEWS[view]
        placed, whole = self.placed(things, **spoiling), self.whole(offset, pieces)
        if self.folder:
            stem = os.path.join(self.folder, view.replace(" ", "_").replace(",", ""))
            for suffix, png in (("placed", placed), ("whole", whole)):
                with open(f"{stem}_{suffix}.png", "wb") as out:
                    out.write(png)
        a, b = pixels(placed)[3], pixels(whole)[3]
        house = differ = 0
        for i in range(0, len(a), 3):
            pa, pb = a[i:i + 3], b[i:i + 3]
            if pa == b"\xff\xff\xff" and pb == b"\xff\xff\xff":
                continue
            house += 1
            differ += max(abs(pa[0] - pb[0]), abs(pa[1] - pb[1]),
                          abs(pa[2] - pb[2])) > COLOUR_TOLERANCE
        self.assertGreater(house, 20000, f"{view}: the house is hardly drawn")
        return differ / house

    def test_every_view_placed_is_the_house_drawn_whole(self):
        for view in VIEWS:
            with self.subTest(view):
                self.assertLessEqual(self.differing(view), MOST_DIFFERING)

    def test_every_load_is_cut_to_the_least_box_round_it(self):
        # A truck's load is picked up by its box: a box larger than the load lets the child
        # pick it up far from where it shows (and wastes memory). The box has the load's point
        # at its middle, so on one side of each axis the load reaches (within its outline's
        # soft edge) the box's edge.
        for name, row in self.rows.items():
            if not name.startswith("HSV_TruckObject"):
                continue
            with self.subTest(name):
                width, height, _, data = pixels(self.image(name)[0])
                alpha = data[3::4]
                columns = [x for x in range(width) if any(alpha[x::width])]
                lines = [y for y in range(height) if any(alpha[y * width:(y + 1) * width])]
                self.assertTrue(columns, "the cut shows nothing")
                self.assertLessEqual(min(columns[0], width - 1 - columns[-1]), 8)
                self.assertLessEqual(min(lines[0], height - 1 - lines[-1]), 8)

    def test_every_load_is_drawn_from_the_part_it_becomes(self):
        # So that the child sees on the truck the thing that the house or garden gets: the
        # load's picture draws the same shapes of the drawing as the part's, only smaller.
        values = dict(PALETTE, n="0", clip="full", vw="1", vh="1", cut="", show=".none")
        root = ET.fromstring(render_svg.expand(self.drawing, values, 1, 1, DRAWING))

        def shapes(name):
            return drawn_from(root, self.rows[name].params["show"])

        for load, part in LOADS.items():
            with self.subTest(load):
                self.assertTrue(shapes(load) & shapes(part), f"{load} is not drawn from {part}")
        # A load drawn from another part is caught: the chimney's load is not the sand.
        self.assertFalse(shapes("HSV_TruckObject4.png") & shapes("HSV_RCCPillarSand.png"))

    def test_the_tray_left_on_the_truck_shows_no_roller(self):
        # While the child holds the roller the truck shows the tray without it: one roller.
        values = dict(PALETTE, n="0", clip="full", vw="1", vh="1", cut="", show=".none")
        root = ET.fromstring(render_svg.expand(self.drawing, values, 1, 1, DRAWING))
        roller = drawn_from(root, ".roller_held")
        self.assertTrue(drawn_from(root, self.rows["HSV_TruckObject12.png"].params["show"]) &
                        roller, "the tray on the truck holds the roller before it is picked")
        self.assertFalse(drawn_from(root, self.rows["HSV_PaintTray.png"].params["show"]) & roller)
        for key in ("vw", "vh", "cut"):
            self.assertEqual(self.rows["HSV_PaintTray.png"].params[key],
                             self.rows["HSV_TruckObject12.png"].params[key], key)

    def test_the_lawn_covers_the_sand_round_the_finished_house(self):
        # The sub-level pictures (and the whole drawing) of the garden views show lawn where
        # the sand lay round the house in the views before: left of the slab and in front.
        sand = tuple(int(PALETTE["sand"].lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
        for stage, sandy in ((14, True), (15, False), (16, False)):
            values = dict(PALETTE, n=str(stage), clip="full", vw=str(WIDTH), vh=str(HEIGHT),
                          cut=f"translate({-LEFT},{TOP})scale(1,-1)", show=".none")
            png = rsvg(render_svg.expand(self.drawing, values, WIDTH, HEIGHT, DRAWING))
            width, _, step, data = pixels(png)
            for x, y in ((335, 250), (500, 100)):
                with self.subTest(stage=stage, at=(x, y)):
                    i = ((TOP - y) * width + x - LEFT) * step
                    colour = data[i:i + 3]
                    near = max(abs(a - b) for a, b in zip(colour, sand)) <= COLOUR_TOLERANCE
                    self.assertEqual(near, sandy, f"colour {tuple(colour)}")

    def test_a_part_moved_anchored_or_drawn_from_elsewhere_fails(self):
        cases = [  # (what, view, spoiling)
            ("the door 12 to the right", "house parts laid",
             {"moved": ("HSV_HomeDoor.png", (12, 0))}),
            ("the roof 10 lower", "roof set", {"moved": ("HSV_HomeUpRoof.png", (0, -10))}),
            ("the formwork at the pouring view's place", "formwork, both laid",
             {"moved": ("HSV_WoodRCC_Wood2.png", (-10, 0))}),
            ("the window where the door is", "house parts laid",
             {"drawn_as": ("HSV_HomeDoor.png", "HSV_HomeWindow.png")}),
            ("the painting view's roof 11 to the right", "walls painted",
             {"moved": ("HSV_HomeUpRoof.png", (11, 0))}),
            ("the painted house for the unpainted", "walls painted",
             {"drawn_as": ("HSV_HomeJoint.png", "HSV_HomeFullWithColor.png")}),
            ("a far pillar's picture in a near hole", "pillars set",
             {"drawn_as": ("HSV_SandPillarCut5.png", "HSV_SandPillarCut1.png")}),
            ("the chimney anchored at its middle", "walls raised",
             {"anchored": ("HSV_HomeChimney.png", (0.5, 0.5))}),
        ]
        for what, view, spoiling in cases:
            with self.subTest(what):
                self.assertGreater(self.differing(view, **spoiling), 2 * MOST_DIFFERING)

if __name__ == "__main__":
    unittest.main()
