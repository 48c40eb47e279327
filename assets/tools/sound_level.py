"""How loud a sound is, as a listener hears it: the peak, and the loudness of its loudest
moment.

Loudness is the RMS level of the loudest 0.4 s of the sound (the sound's whole length when it
is shorter), after a filter that weights the sound roughly as the ear does: low rumble counts
less, the presence band above 1.5 kHz a little more (the shape of the K-weighting that
broadcast loudness meters use). Levels are in dB below full scale; sox decodes every format
it reads (WAV, MP3) to the samples measured here."""

import array
import math
import subprocess

RATE = 44100
WINDOW = 0.4  # seconds: a spoken word, a tap with its tail, one beat of an engine
HOP = 0.05
EAR_WEIGHTING = ["highpass", "60", "treble", "4", "1500"]
SILENCE = -120.0


class LevelError(Exception):
    pass


class Level:
    def __init__(self, peak, loudness, clipped):
        self.peak = peak  # dBFS of the largest sample
        self.loudness = loudness  # dBFS RMS of the loudest moment, ear-weighted
        self.clipped = clipped  # samples at full scale


def samples(path, sox, effects=()):
    command = [sox, path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", str(RATE),
               "-L", "-", *effects]
    result = subprocess.run(command, capture_output=True, check=False)
    if result.returncode != 0:
        raise LevelError(f"{path}: sox could not read it: {result.stderr.decode().strip()}")
    values = array.array("h")
    values.frombytes(result.stdout[: len(result.stdout) // 2 * 2])
    if array.array("h", [1]).tobytes() != b"\x01\x00":
        values.byteswap()
    return values


def decibels(value):
    return 20 * math.log10(value) if value > 0 else SILENCE


def loudest_moment(values):
    window = min(len(values), int(WINDOW * RATE))
    if window == 0:
        return SILENCE
    hop = int(HOP * RATE)
    # Running sums of squares make every window's energy one subtraction.
    sums = [0.0]
    total = 0.0
    for value in values:
        total += value * value
        sums.append(total)
    starts = list(range(0, len(values) - window + 1, hop)) or [0]
    if starts[-1] != len(values) - window:
        starts.append(len(values) - window)
    energy = max(sums[start + window] - sums[start] for start in starts)
    return decibels(math.sqrt(energy / window) / 32768)


def measure(path, sox="sox"):
    plain = samples(path, sox)
    largest = max((abs(value) for value in plain), default=0)
    clipped = sum(1 for value in plain if value >= 32767 or value <= -32768)
    weighted = samples(path, sox, EAR_WEIGHTING)
    return Level(decibels(largest / 32768), loudest_moment(weighted), clipped)
