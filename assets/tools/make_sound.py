#!/usr/bin/env python3
"""Makes one sound of the pack (.mp3) from its recipe in assets/sounds.txt.

Recipes:
  voice TEXT     the game's voice says TEXT: festival's HTS voice (text2wave), brightened for
                 a child by sox; espeak-ng's voice where festival is not installed
  sox EFFECTS    sox synthesises the sound: EFFECTS follow 'sox -n out.wav' (synth, fade, ...)
  tune SCORE     a score file of assets/ (see tune.txt) played by sox, one part at a time

Every sound is brought to the loudness of its kind (see LOUDNESS and sound_level.py), never
above PEAK_LIMIT, written as 16-bit mono 44.1 kHz WAV and encoded by lame. Sounds are made in
sox's repeatable mode, so the same recipe always gives the same bytes.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402
import sound_level  # noqa: E402

# One voice for the whole game: festival's natural female voice, lifted by three semitones and
# a little quicker, so it sounds bright and cheerful to a child. The fallback is espeak-ng's
# formant voice set to the same character: bright, friendly, a little slow.
FESTIVAL_VOICE = "(voice_cmu_us_slt_arctic_hts)"
BRIGHTEN = ["pitch", "300", "tempo", "-s", "1.06", "treble", "3", "3000"]
ESPEAK_VOICE = ["-v", "en-us+f3", "-s", "145", "-p", "62"]
WAV = ["-r", "44100", "-b", "16", "-c", "1"]
BITRATE = {"voice": "96", "sox": "96", "tune": "128"}
# Loudness of each kind (dBFS, sound_level.py): the praise a little above the effects, so a
# child hears it over a working engine; the music at the effects' level, under the voices.
LOUDNESS = {"voice": -14.0, "sox": -17.0, "tune": -17.0}
# Room above the loudest sample for the MP3 encoder's overshoot: the decoded sound never clips.
PEAK_LIMIT = -1.5


class SoundError(Exception):
    pass


def run(command):
    result = subprocess.run(command, capture_output=True, check=False)
    if result.returncode != 0:
        raise SoundError(f"{shlex.join(command)} failed: {result.stderr.decode().strip()}")


def make_voice(text, wav, scratch, tools):
    spoken = os.path.join(scratch, "spoken.wav")
    if tools.text2wave:
        script = os.path.join(scratch, "text.txt")
        with open(script, "w", encoding="utf-8") as words:
            words.write(text)
        run([tools.text2wave, "-eval", FESTIVAL_VOICE, script, "-o", spoken])
        character = BRIGHTEN
    else:
        run([tools.espeak, *ESPEAK_VOICE, "-w", spoken, text])
        character = []
    # Both speak below 44.1 kHz, the pack's rate. Room first, so the brightening cannot clip;
    # a short pad at both ends keeps the first consonant and the last breath.
    run([tools.sox, "-R", spoken, *WAV, wav, "gain", "-6", *character, "highpass", "80",
         "norm", "-3", "pad", "0.02", "0.12"])


def bring_to_loudness(made, wav, kind, tools):
    """Writes `made` (made with its peak at -3 dB, so nothing clipped on the way) to `wav` at
    the loudness of its kind, lowered where its peak would pass PEAK_LIMIT."""
    level = sound_level.measure(made, tools.sox)
    if level.peak <= sound_level.SILENCE:
        raise SoundError("the recipe makes only silence")
    gain = min(LOUDNESS[kind] - level.loudness, PEAK_LIMIT - level.peak)
    run([tools.sox, "-R", made, *WAV, wav, "gain", f"{gain:.2f}"])


def make_effect(effects, wav, tools):
    run([tools.sox, "-R", "-n", *WAV, wav, *shlex.split(effects), "norm", "-3"])


NOTE = re.compile(r"([A-G])([#b]?)(-?\d)")
SEMITONE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(note, where):
    match = NOTE.fullmatch(note)
    if not match:
        raise SoundError(f"{where}: {note!r} is not a note like C5, F#4 or Bb3")
    letter, accidental, octave = match.groups()
    semitones = SEMITONE[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return 440.0 * 2 ** (semitones / 12)


def read_score(path):
    """A score: 'tempo BPM', 'beats PER-BAR', then parts. 'part NAME INSTRUMENT GAIN-dB' starts a
    part; the lines after it hold its notes: NOTE[:BEATS] (C5, F#4:2, C4+E4+G4:0.5 for a chord)
    or r[:BEATS] for a rest, bars separated by '|' (a line end also ends a bar). Every bar must
    hold exactly the beats of a bar, and every part as many bars as the first, so the parts
    stay together and the tune loops on its bar line."""
    tempo, per_bar, parts = None, None, []
    for number, text in assetlib.comment_free_lines(path):
        where = f"{path}:{number}"
        words = text.split()
        if words[0] == "tempo":
            tempo = float(words[1])
        elif words[0] == "beats":
            per_bar = float(words[1])
        elif words[0] == "part":
            if len(words) != 4:
                raise SoundError(f"{where}: part NAME INSTRUMENT GAIN")
            parts.append({"name": words[1], "instrument": words[2], "gain": words[3],
                          "bars": [[]], "where": where})
        elif not parts:
            raise SoundError(f"{where}: notes before the first part")
        else:
            bars = parts[-1]["bars"]
            for token in text.replace("|", " | ").split():
                if token == "|":
                    if bars[-1]:
                        bars.append([])
                    continue
                pitch, _, beats = token.partition(":")
                notes = [] if pitch == "r" else [frequency(p, where) for p in pitch.split("+")]
                bars[-1].append((notes, float(beats or 1)))
            if bars[-1]:  # a line ends its last bar
                bars.append([])
    if not tempo or not per_bar or not parts:
        raise SoundError(f"{path}: needs tempo, beats and at least one part")
    for part in parts:
        if not part["bars"][-1]:
            part["bars"].pop()
        for index, bar in enumerate(part["bars"], start=1):
            if abs(sum(beats for _, beats in bar) - per_bar) > 1e-6:
                raise SoundError(f"{part['where']}: bar {index} of {part['name']} does not "
                                 f"hold {per_bar:g} beats")
        if len(part["bars"]) != len(parts[0]["bars"]):
            raise SoundError(f"{part['where']}: {part['name']} has {len(part['bars'])} bars, "
                             f"{parts[0]['name']} has {len(parts[0]['bars'])}")
    return tempo, parts


def make_tune(score, wav, scratch, tools):
    tempo, parts = read_score(score)
    seconds_per_beat = 60.0 / tempo
    part_files = []
    for part in parts:
        effects = []
        for bar in part["bars"]:
            for notes, beats in bar:
                length = beats * seconds_per_beat
                if effects:
                    effects.append(":")  # sox plays effect chains one after another
                if notes:
                    voices = [arg for f in notes for arg in (part["instrument"], f"{f:.3f}")]
                    effects += ["synth", f"{length:.4f}", *voices]
                    if len(notes) > 1:
                        effects += ["remix", "-"]
                    release = min(0.08, length / 3)
                    effects += ["fade", "q", "0.004", f"{length:.4f}", f"{release:.4f}"]
                else:
                    effects += ["synth", f"{length:.4f}", "sine", "100", "vol", "0"]
        part_wav = os.path.join(scratch, f"{part['name']}.wav")
        run([tools.sox, "-R", "-n", *WAV, part_wav, *effects, "gain", part["gain"]])
        part_files.append(part_wav)
    mix = ["-m", *part_files] if len(part_files) > 1 else part_files
    run([tools.sox, "-R", *mix, *WAV, wav, "norm", "-3"])


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kind", required=True, choices=assetlib.SOUND_KINDS)
    parser.add_argument("--recipe", required=True, help="text, sox effects or score file")
    parser.add_argument("--out", required=True)
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--espeak", default="espeak-ng")
    parser.add_argument("--text2wave", default="",
                        help="festival's text2wave with its HTS voice; empty: espeak-ng speaks")
    parser.add_argument("--lame", default="lame")
    tools = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        made = os.path.join(scratch, "made.wav")
        if tools.kind == "voice":
            make_voice(tools.recipe, made, scratch, tools)
        elif tools.kind == "sox":
            make_effect(tools.recipe, made, tools)
        else:
            make_tune(tools.recipe, made, scratch, tools)
        wav = os.path.join(scratch, "sound.wav")
        bring_to_loudness(made, wav, tools.kind, tools)
        mp3 = os.path.join(scratch, "sound.mp3")
        run([tools.lame, "--quiet", "--resample", "44.1", "-m", "m", "-b",
             BITRATE[tools.kind], wav, mp3])
        with open(mp3, "rb") as encoded:
            assetlib.write_atomically(tools.out, encoded.read())


if __name__ == "__main__":
    try:
        main()
    except (SoundError, sound_level.LevelError, assetlib.TableError, OSError) as error:
        sys.exit(f"make_sound: {error}")
