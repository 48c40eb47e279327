#!/usr/bin/env python3
"""Writes one particle file (.plist) of the pack from its section in assets/particles.ini.

A section lists only what differs from [DEFAULT]. Besides the usual particle-designer keys
(maxParticles, angle, speedVariance, ...) a section may use these shorthands:
  startColor = yellow 1            a palette colour and an alpha (or '#rrggbb a', or 'r g b a')
  startColorVariance = r g b a     likewise finishColor, finishColorVariance
  gravity = x y                    gravityx, gravityy
  sourcePositionVariance = x y     sourcePositionVariancex, sourcePositionVariancey
Unknown keys are errors, so a typo cannot silently fall back to a default.
"""

import argparse
import configparser
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402

INTEGER_KEYS = ("maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination")
REAL_KEYS = (
    "duration", "emissionRate", "angle", "angleVariance", "speed", "speedVariance",
    "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance",
    "tangentialAcceleration", "tangentialAccelVariance", "sourcePositionx", "sourcePositiony",
    "sourcePositionVariancex", "sourcePositionVariancey", "particleLifespan",
    "particleLifespanVariance", "startParticleSize", "startParticleSizeVariance",
    "finishParticleSize", "finishParticleSizeVariance", "rotationStart", "rotationStartVariance",
    "rotationEnd", "rotationEndVariance", "maxRadius", "maxRadiusVariance", "minRadius",
    "minRadiusVariance", "rotatePerSecond", "rotatePerSecondVariance")
COLOUR_KEYS = ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
PAIR_KEYS = {"gravity": ("gravityx", "gravityy"),
             "sourcePositionVariance": ("sourcePositionVariancex", "sourcePositionVariancey")}
CHANNELS = ("Red", "Green", "Blue", "Alpha")


class ParticleError(Exception):
    pass


def read_definitions(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str  # keys are case-sensitive, as in the files
    with open(path, encoding="utf-8") as definitions:
        parser.read_file(definitions)
    return parser


def colour(text, palette, where):
    parts = text.split()
    try:
        if len(parts) == 2:
            hex_colour = palette.get(parts[0], parts[0])
            if not hex_colour.startswith("#") or len(hex_colour) != 7:
                raise ParticleError(f"{where}: unknown colour {parts[0]!r}")
            rgb = [int(hex_colour[k:k + 2], 16) / 255 for k in (1, 3, 5)]
            return rgb + [float(parts[1])]
        if len(parts) == 4:
            return [float(p) for p in parts]
    except ValueError:
        pass
    raise ParticleError(f"{where}: a colour is 'name alpha', '#rrggbb alpha' or 'r g b a'")


def values_of(section, palette, where):
    """The plist keys and values of one section, shorthands expanded."""
    values = {}
    for key, text in section.items():
        here = f"{where}: {key}"
        try:
            if key in COLOUR_KEYS:
                for channel, value in zip(CHANNELS, colour(text, palette, here)):
                    values[key + channel] = value
            elif key in PAIR_KEYS:
                x, y = (float(v) for v in text.split())
                values.update(zip(PAIR_KEYS[key], (x, y)))
            elif key in INTEGER_KEYS:
                values[key] = int(text)
            elif key in REAL_KEYS:
                values[key] = float(text)
            elif key == "textureFileName":
                values[key] = text
            else:
                raise ParticleError(f"{here}: not a particle key")
        except ValueError:
            raise ParticleError(f"{here}: bad value {text!r}") from None
    return values


def plist(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        value = values[key]
        if isinstance(value, str):
            element = f"<string>{value}</string>"
        elif isinstance(value, int):
            element = f"<integer>{value}</integer>"
        else:
            element = f"<real>{value:.6g}</real>"
        lines.append(f"    <key>{key}</key>{element}")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--definitions", required=True)
    parser.add_argument("--palette", required=True)
    parser.add_argument("--name", required=True, help="the particle file to write")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    definitions = read_definitions(args.definitions)
    if not definitions.has_section(args.name):
        raise ParticleError(f"{args.definitions}: no section [{args.name}]")
    values = values_of(definitions[args.name], assetlib.read_palette(args.palette),
                       f"{args.definitions} [{args.name}]")
    if "textureFileName" not in values:
        raise ParticleError(f"[{args.name}] names no textureFileName")
    assetlib.write_atomically(args.out, plist(values).encode())


if __name__ == "__main__":
    try:
        main()
    except (ParticleError, assetlib.TableError, configparser.Error, OSError) as error:
        sys.exit(f"make_particle: {error}")
