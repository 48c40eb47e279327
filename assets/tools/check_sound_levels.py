#!/usr/bin/env python3
"""Checks the levels of every sound of the sounds table in the pack: none clips (no sample at
full scale, the peak at or under --peak-limit dBFS), and none is much louder or quieter than
the rest (its loudness within --spread dB of the median of all of them; loudness as
sound_level.py measures it). Prints each sound's peak and loudness, then the faults; exit
status 1 when there is any."""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402
import sound_level  # noqa: E402


def faults(levels, peak_limit, spread):
    """levels: {name: Level}. Returns one message per fault."""
    found = []
    median = statistics.median(level.loudness for level in levels.values())
    for name, level in levels.items():
        if level.clipped:
            found.append(f"{name}: {level.clipped} samples at full scale (clipped)")
        elif level.peak > peak_limit:
            found.append(f"{name}: peaks at {level.peak:.1f} dBFS, over {peak_limit:g}")
        off = level.loudness - median
        if abs(off) > spread:
            louder = "louder" if off > 0 else "quieter"
            found.append(f"{name}: {abs(off):.1f} dB {louder} than the median sound "
                         f"({level.loudness:.1f} against {median:.1f} dBFS; at most {spread:g})")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sounds", required=True, help="the sounds table (sounds.txt)")
    parser.add_argument("--pack", required=True, help="the folder holding the sounds")
    parser.add_argument("--peak-limit", type=float, default=-0.5)
    parser.add_argument("--spread", type=float, default=5.0)
    parser.add_argument("--sox", default="sox")
    args = parser.parse_args()

    levels = {}
    for sound in assetlib.read_sounds(args.sounds):
        levels[sound.name] = sound_level.measure(os.path.join(args.pack, sound.name), args.sox)
    print(f"{'sound':36} {'peak dBFS':>10} {'loudness dBFS':>14}")
    for name, level in sorted(levels.items(), key=lambda item: item[1].loudness):
        print(f"{name:36} {level.peak:10.1f} {level.loudness:14.1f}")
    found = faults(levels, args.peak_limit, args.spread)
    for fault in found:
        print(f"check_sound_levels: {fault}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (sound_level.LevelError, assetlib.TableError, OSError) as error:
        sys.exit(f"check_sound_levels: {error}")
