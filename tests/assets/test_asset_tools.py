"""Tests of the asset checks: the manifest check on a fake game and a fake pack, and the
template rules of the drawings (the vehicle pictures too), particle files and tune."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.environ.get("GAME_ASSET_TOOLS", os.path.join(HERE, "..", "..", "assets", "tools"))
sys.path.insert(0, TOOLS)

import check_manifest  # noqa: E402
import make_particle  # noqa: E402
import make_sound  # noqa: E402
import render_svg  # noqa: E402
import vehicle_picture  # noqa: E402

FIXTURES = os.path.join(HERE, "fixtures")
TEXTURE_PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer>
<key>textureFileName</key><string>{}</string>
</dict></plist>
"""
# Everything the fixture asks for: its source, its required list, its plist's texture.
COMPLETE_PACK = ["Fake_BG.png", "tap button.mp3", "arial.ttf", "Thumb_1.png", "Thumb_2.png",
                 "Thumb_3.png", "Long_Name.png", "Required.mp3", "Star.png"]


class ManifestCheck(unittest.TestCase):
    def run_check(self, pack_files, texture="Star.png", families="families.txt"):
        with tempfile.TemporaryDirectory() as pack:
            for name in pack_files:
                open(os.path.join(pack, name), "wb").close()
            with open(os.path.join(pack, "Sparkle.plist"), "w", encoding="utf-8") as plist:
                plist.write(TEXTURE_PLIST.format(texture))
            result = subprocess.run(
                [sys.executable, "-B", os.path.join(TOOLS, "check_manifest.py"), "--pack", pack,
                 "--sources", os.path.join(FIXTURES, "game"),
                 "--families", os.path.join(FIXTURES, families),
                 "--required", os.path.join(FIXTURES, "required.txt")],
                capture_output=True, text=True, check=False)
        return result.returncode, result.stdout

    def test_complete_pack_passes_and_comments_ask_for_nothing(self):
        status, output = self.run_check(COMPLETE_PACK)
        self.assertEqual(status, 0, output)
        self.assertNotIn("Ghost.png", output)
        self.assertNotIn("Spirit.mp3", output)

    def test_each_missing_name_fails_and_says_who_asks(self):
        cases = [  # (file left out, who asks for it)
            ("Fake_BG.png", "Fake.cpp:7"),
            ("tap button.mp3", "Fake.cpp:8"),
            ("arial.ttf", "Fake.cpp:10"),
            ("Thumb_2.png", "Fake.cpp:12"),
            ("Long_Name.png", "Fake.cpp:14"),
            ("Required.mp3", "required.txt"),
            ("Star.png", "Sparkle.plist"),
        ]
        for missing, asker in cases:
            with self.subTest(missing=missing):
                status, output = self.run_check([n for n in COMPLETE_PACK if n != missing])
                self.assertEqual(status, 1, output)
                self.assertIn(f"missing from the pack: {missing!r}", output)
                self.assertIn(asker, output)

    def test_texture_of_a_particle_file_is_checked(self):
        status, output = self.run_check(COMPLETE_PACK, texture="Smoke.png")
        self.assertEqual(status, 1, output)
        self.assertIn("'Smoke.png'", output)

    def test_family_without_numbers_fails(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", dir=FIXTURES, delete=False) as empty:
            empty.write("# no families\n")
        try:
            status, output = self.run_check(COMPLETE_PACK, families=os.path.basename(empty.name))
        finally:
            os.unlink(empty.name)
        self.assertEqual(status, 1, output)
        self.assertIn("'Thumb_%d.png' has no numbers", output)

    def test_unused_file_is_a_warning_only(self):
        status, output = self.run_check(COMPLETE_PACK + ["Leftover.png"])
        self.assertEqual(status, 0, output)
        self.assertIn("warning: nothing asks for 'Leftover.png'", output)


class SourceScanning(unittest.TestCase):
    def test_literals_as_the_compiler_sees_them(self):
        cases = [
            ('f("a.png");', ["a.png"]),
            ('f("a" "b.png");', ["ab.png"]),
            ('f("a"\n  "b.png");', ["ab.png"]),
            ('f("a", "b.png");', ["a", "b.png"]),
            (r'f("say \"hi\".mp3");', ['say "hi".mp3']),
            ('f(R"x(raw ")" name.png)x");', ['raw ")" name.png']),
            ("char c = '\"'; f(\"c.png\");", ["c.png"]),
            ("int n = 1'000; f(\"d.png\");", ["d.png"]),
            ('// f("gone.png")\nf("kept.png");', ["kept.png"]),
            ('/* "gone.png" */ f(u8"kept.png");', ["kept.png"]),
        ]
        for code, expected in cases:
            with self.subTest(code=code):
                found = [text for text, _ in check_manifest.string_literals(code)]
                self.assertEqual(found, expected)

    def test_line_numbers(self):
        found = check_manifest.string_literals('\n\nf("a.png");\n"b"\n"c.png";')
        self.assertEqual(found, [("a.png", 3), ("bc.png", 4)])


SVG = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
<rect fill="${red}" width="40" height="20"/>
<circle data-from="2" id="from2" r="1"/>
<circle data-until="2" id="until2" r="1"/>
<g data-from="2" data-until="3"><circle id="two_three" r="1"/></g>
</svg>"""


class DrawingTemplates(unittest.TestCase):
    def test_stage_parts_come_and_go_with_n(self):
        cases = [(1, {"until2"}), (2, {"from2", "until2", "two_three"}),
                 (3, {"from2", "two_three"}), (4, {"from2"})]
        for n, shown in cases:
            with self.subTest(n=n):
                svg = render_svg.expand(SVG, {"red": "#ff0000", "n": str(n)}, 80, 40)
                present = {part for part in ("from2", "until2", "two_three") if part in svg}
                self.assertEqual(present, shown)
                self.assertNotIn("data-", svg)
                self.assertIn("#ff0000", svg)

    def test_errors_in_a_drawing_are_refused(self):
        cases = [
            ("size with another aspect", SVG, {"red": "#f00", "n": "1"}, (40, 40)),
            ("unknown colour", SVG, {"n": "1"}, (40, 20)),
            ("stages without n", SVG, {"red": "#f00"}, (40, 20)),
            ("no viewBox", '<svg xmlns="http://www.w3.org/2000/svg"/>', {}, (40, 20)),
        ]
        for what, text, values, (width, height) in cases:
            with self.subTest(what):
                with self.assertRaises(render_svg.DrawingError):
                    render_svg.expand(text, values, width, height)


# A vehicle of two parts in its holder's space (y up): part 1 a box, part 2 a box drawn over
# its right end.
VEHICLE_SVG = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
  <g transform="matrix(1 0 0 -1 0 20)">
    <g data-from="1" data-until="1"><rect x="0" y="0" width="30" height="20" fill="#f00"/></g>
    <g data-from="2" data-until="2"><rect x="20" y="0" width="20" height="20" fill="#00f"/></g>
  </g>
</svg>"""


def picture_alpha(values):
    svg = render_svg.expand(VEHICLE_SVG, values, 40, 20)
    png = subprocess.run(["rsvg-convert", "--format", "png", "-w", "40", "-h", "20"],
                         input=svg.encode(), capture_output=True, check=True).stdout
    return vehicle_picture.read_alpha(png)[2]


class VehiclePictures(unittest.TestCase):
    def test_pieces_are_disjoint_and_make_the_assembled_vehicle(self):
        whole = picture_alpha({"parts": "1+2"})
        cases = [("one piece a part", ["1", "2"]),
                 ("a part split at x 10", ["1<10", "1>10", "2"]),
                 ("a part split at y 8", ["1^8", "1_8", "2"])]
        for what, pieces in cases:
            with self.subTest(what):
                alphas = [picture_alpha({"parts": "1+2", "piece": p}) for p in pieces]
                for i, expected in enumerate(whole):
                    self.assertAlmostEqual(sum(a[i] for a in alphas), expected, delta=3)
                    self.assertLessEqual(max(a[i] for a in alphas), expected)
        # Where part 2 lies over part 1, the pixel is part 2's alone.
        over = 10 * 40 + 25
        self.assertEqual(picture_alpha({"parts": "1+2", "piece": "1"})[over], 0)
        self.assertEqual(picture_alpha({"parts": "1+2", "piece": "2"})[over], 255)

    def test_a_repeated_part_is_drawn_again_where_it_is_placed(self):
        alpha = picture_alpha({"parts": "2+2@-20:0"})
        self.assertEqual(alpha[10 * 40 + 5], 255)
        self.assertEqual(alpha[10 * 40 + 25], 255)

    def test_the_wash_film_shows_the_paint_and_keeps_its_grime_on_the_vehicle(self):
        # Grime that would cover the whole picture: a full tile of mud.
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as grime:
            grime.write('<svg xmlns="http://www.w3.org/2000/svg"><defs>'
                        '<pattern id="grime" width="4" height="4" patternUnits="userSpaceOnUse">'
                        '<rect width="2" height="4" fill="#630"/></pattern></defs></svg>')
        try:
            alpha = picture_alpha({"parts": "1", "look": "film", "film": "#630",
                                   "grime": grime.name})
        finally:
            os.unlink(grime.name)
        row = 10 * 40
        # Part 1 covers x 0-30: a thin film between the mud stripes, the mud itself opaque.
        self.assertLess(alpha[row + 2], 0.3 * 255)
        self.assertEqual(alpha[row + 1], 255)
        # Off the vehicle nothing is drawn, stripes or film.
        self.assertEqual(max(alpha[row + 31:row + 40]), 0)

    def test_mistakes_are_refused(self):
        cases = [("a part the drawing lacks", {"parts": "7"}),
                 ("a piece that is no list of parts", {"parts": "1+2", "piece": "one"}),
                 ("an unknown look", {"parts": "1+2", "look": "shiny"}),
                 ("a film without its colour", {"parts": "1+2", "look": "film"})]
        for what, values in cases:
            with self.subTest(what):
                with self.assertRaises(render_svg.DrawingError):
                    render_svg.expand(VEHICLE_SVG, values, 40, 20)


class ParticleDefinitions(unittest.TestCase):
    def test_shorthands_expand_to_the_file_keys(self):
        values = make_particle.values_of(
            {"startColor": "red 0.5", "gravity": "3 -4", "maxParticles": "7",
             "textureFileName": "Star.png"}, {"red": "#ff0000"}, "test")
        self.assertEqual(values, {"startColorRed": 1.0, "startColorGreen": 0.0,
                                  "startColorBlue": 0.0, "startColorAlpha": 0.5,
                                  "gravityx": 3.0, "gravityy": -4.0, "maxParticles": 7,
                                  "textureFileName": "Star.png"})

    def test_typos_are_refused(self):
        for section in ({"startColour": "red 1"}, {"startColor": "crimson 1"},
                        {"maxParticles": "many"}):
            with self.subTest(section=section):
                with self.assertRaises(make_particle.ParticleError):
                    make_particle.values_of(section, {"red": "#ff0000"}, "test")


class TuneScores(unittest.TestCase):
    def read(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as score:
            score.write(text)
        try:
            return make_sound.read_score(score.name)
        finally:
            os.unlink(score.name)

    def test_a_score_reads_as_bars_of_notes(self):
        tempo, parts = self.read("tempo 120\nbeats 2\npart m pluck 0\n  A4 r | C4+E4:2\n")
        self.assertEqual(tempo, 120)
        bars = parts[0]["bars"]
        self.assertEqual(len(bars), 2)
        self.assertEqual(bars[0][1], ([], 1.0))
        self.assertAlmostEqual(bars[0][0][0][0], 440.0)
        self.assertEqual(len(bars[1][0][0]), 2)

    def test_bars_that_do_not_add_up_are_refused(self):
        cases = ["tempo 120\nbeats 2\npart m pluck 0\n  A4 | A4:2\n",
                 "tempo 120\nbeats 2\npart m pluck 0\n  A4:2 | A4:2\npart b pluck 0\n  A2:2\n",
                 "tempo 120\nbeats 2\npart m pluck 0\n  H4:2\n"]
        for text in cases:
            with self.subTest(text=text):
                with self.assertRaises(make_sound.SoundError):
                    self.read(text)


if __name__ == "__main__":
    unittest.main()
