"""Tests of the sound levels: what sound_level measures on tones sox makes, the check's verdict
on a pack, and make_sound bringing quiet and loud recipes to one loudness without clipping."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.environ.get("GAME_ASSET_TOOLS", os.path.join(HERE, "..", "..", "assets", "tools"))
sys.path.insert(0, TOOLS)

import check_sound_levels  # noqa: E402
import make_sound  # noqa: E402
import sound_level  # noqa: E402


class Tones(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def tone(self, name, *effects):
        path = os.path.join(self.folder.name, name)
        subprocess.run(["sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "1", path, *effects],
                       check=True, capture_output=True)
        return sound_level.measure(path)

    def test_peak_and_clipping(self):
        half = self.tone("half.wav", "synth", "0.5", "sine", "1000", "vol", "0.5")
        self.assertAlmostEqual(half.peak, -6.02, delta=0.1)
        self.assertEqual(half.clipped, 0)
        over = self.tone("over.wav", "synth", "0.5", "sine", "1000", "gain", "6")
        self.assertGreater(over.clipped, 1000)

    def test_loudness_is_the_loudest_moment(self):
        steady = self.tone("steady.wav", "synth", "2", "sine", "1000", "vol", "0.3")
        burst = self.tone("burst.wav", "synth", "0.8", "sine", "1000", "vol", "0.01", ":",
                          "synth", "0.4", "sine", "1000", "vol", "0.3", ":",
                          "synth", "0.8", "sine", "1000", "vol", "0.01")
        quiet = self.tone("quiet.wav", "synth", "2", "sine", "1000", "vol", "0.01")
        self.assertAlmostEqual(burst.loudness, steady.loudness, delta=0.5)
        self.assertAlmostEqual(steady.loudness - quiet.loudness, 29.5, delta=0.5)

    def test_rumble_counts_less_than_the_same_level_in_the_voice_band(self):
        rumble = self.tone("rumble.wav", "synth", "1", "sine", "40", "vol", "0.3")
        voice = self.tone("voice.wav", "synth", "1", "sine", "2000", "vol", "0.3")
        self.assertAlmostEqual(rumble.peak, voice.peak, delta=0.1)
        self.assertGreater(voice.loudness - rumble.loudness, 6)


class LevelCheck(unittest.TestCase):
    def test_faults_of_a_pack(self):
        even = {f"sound{i}.mp3": sound_level.Level(-3, -16, 0) for i in range(5)}
        cases = [
            ("balanced", {}, []),
            ("one far louder", {"loud.mp3": sound_level.Level(-1, -8, 0)},
             ["loud.mp3: 8.0 dB louder"]),
            ("one far quieter", {"soft.mp3": sound_level.Level(-20, -30, 0)},
             ["soft.mp3: 14.0 dB quieter"]),
            ("clipped", {"clip.mp3": sound_level.Level(0, -16, 40)},
             ["clip.mp3: 40 samples at full scale"]),
            ("peak over the limit", {"hot.mp3": sound_level.Level(-0.2, -16, 0)},
             ["hot.mp3: peaks at -0.2"]),
        ]
        for label, extra, expected in cases:
            with self.subTest(label):
                found = check_sound_levels.faults({**even, **extra}, -0.5, 5)
                self.assertEqual(len(found), len(expected), found)
                for fault, start in zip(found, expected):
                    self.assertTrue(fault.startswith(start), fault)

    def test_made_sounds_have_one_loudness_and_never_clip(self):
        recipes = {"whisper.mp3": "synth 1 pinknoise vol 0.02",
                   "shout.mp3": "synth 0.3 square 200 gain 3",
                   "tap.mp3": "synth 0.09 sine 1300-520 fade q 0.002 0.09 0.07"}
        with tempfile.TemporaryDirectory() as pack:
            table = os.path.join(pack, "sounds.txt")
            with open(table, "w", encoding="utf-8") as rows:
                for name, recipe in recipes.items():
                    rows.write(f"{name} | sox {recipe}\n")
                    subprocess.run([sys.executable, "-B", os.path.join(TOOLS, "make_sound.py"),
                                    "--kind", "sox", "--recipe", recipe,
                                    "--out", os.path.join(pack, name)], check=True)
            for name in recipes:
                level = sound_level.measure(os.path.join(pack, name))
                self.assertEqual(level.clipped, 0, name)
                self.assertLessEqual(level.peak, -0.5, name)
                self.assertAlmostEqual(level.loudness, make_sound.LOUDNESS["sox"], delta=2.5,
                                       msg=name)
            result = subprocess.run(
                [sys.executable, "-B", os.path.join(TOOLS, "check_sound_levels.py"),
                 "--sounds", table, "--pack", pack], capture_output=True, text=True, check=False)
            self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
