#!/usr/bin/env python3
"""Turns the asset tables into CMake calls, one per output file, so that the build gets one
custom command per image, particle file and sound and reruns only what changed.

Writes lines such as
  game_asset_image("MainScreen_BG.png" "main_bg.svg" "1280x768" "")
  game_asset_particle("BGParticle.plist")
  game_asset_sound("tap button.mp3" "sox" "synth 0.09 ...")
for assets/CMakeLists.txt to include."""

import argparse
import configparser
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402
from make_particle import read_definitions  # noqa: E402


def quoted(text):
    """A CMake quoted argument holding text exactly."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$")
    return f'"{escaped}"'


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--images", required=True, action="append",
                        help="an images table; its drawings are in the art/ folder beside it")
    parser.add_argument("--particles", required=True)
    parser.add_argument("--sounds", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    lines = ["# Generated from the asset tables by tools/cmake_rules.py; do not edit."]
    for table in args.images:
        art = os.path.join(os.path.dirname(os.path.abspath(table)), "art")
        for image in assetlib.read_images(table):
            # A parameter naming another drawing (grime=wash_grime.svg) is in the same art/
            # folder as the image's own drawing.
            params = ";".join(
                f"{key}={os.path.join(art, value) if value.endswith('.svg') else value}"
                for key, value in image.params.items())
            drawing = os.path.join(art, image.drawing)
            lines.append(f"game_asset_image({quoted(image.name)} {quoted(drawing)} "
                         f"{quoted(f'{image.width}x{image.height}')} {quoted(params)})")
    for name in read_definitions(args.particles).sections():
        lines.append(f"game_asset_particle({quoted(name)})")
    for sound in assetlib.read_sounds(args.sounds):
        lines.append(f"game_asset_sound({quoted(sound.name)} {quoted(sound.kind)} "
                     f"{quoted(sound.argument)})")
    text = "\n".join(lines) + "\n"
    # Rewrite only on change, so an untouched table does not make CMake look again.
    if not os.path.exists(args.out) or open(args.out, encoding="utf-8").read() != text:
        assetlib.write_atomically(args.out, text.encode())


if __name__ == "__main__":
    try:
        main()
    except (assetlib.TableError, configparser.Error, OSError) as error:
        sys.exit(f"cmake_rules: {error}")
