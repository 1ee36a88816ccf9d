#!/usr/bin/env python3
"""Makes every sound of Kinrow from the parameters below: the five effects as WAV files and the
music loop as an Ogg Vorbis file, all in one voice (soft mallets and bells on a warm pad, in C
major). Only Python's standard library is used; the music is encoded with oggenc
(Debian package vorbis-tools). The same script and tools make the same files, byte for byte.

  tools/make_sounds.py              writes assets/sounds/
  tools/make_sounds.py --out DIR    writes DIR instead
  tools/make_sounds.py --check      checks that the committed effects are exactly what this
                                    script makes and that the music is as long as its loop
"""

import argparse
import io
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050  # samples a second, mono, 16 bits
SEED = 1906  # the melody's choices
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOUNDS = os.path.join(ROOT, "assets", "sounds")

# The music: four chords, three times round, 80 beats a minute, 4 beats a bar: 36 seconds.
TEMPO = 80.0
BEATS_PER_BAR = 4
CHORDS = [  # (bass root, chord tones), as MIDI note numbers
    (48, [60, 64, 67, 71]),  # Cmaj7
    (45, [57, 60, 64, 67]),  # Am7
    (41, [57, 60, 64, 65]),  # Fmaj7
    (43, [55, 59, 62, 67]),  # G
]
ROUNDS = 3
SCALE = [60, 62, 64, 67, 69, 72, 74, 76, 79]  # C major pentatonic, for the melody
MUSIC_QUALITY = "0"  # oggenc quality: about 30 kbit/s for this mono loop
MUSIC_PEAK = 0.42
EFFECT_PEAK = 0.6


def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buffer, start, samples, wrap=False):
    """Mixes `samples` into `buffer` from sample `start`; with `wrap`, what runs past the end
    comes back in at the start, so a loop has no seam."""
    n = len(buffer)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += s


def mallet(f, seconds, decay, level=1.0, drop=0.0):
    """A struck bar: the fundamental, a bright overtone that dies fast, a soft click of attack;
    `drop` bends the pitch down by that share over the first 40 ms (a wooden knock)."""
    out = []
    phase1 = phase2 = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        bend = 1.0 - drop * min(1.0, t / 0.04)
        phase1 += 2 * math.pi * f * bend / RATE
        phase2 += 2 * math.pi * f * 3.93 * bend / RATE
        attack = min(1.0, t / 0.002)
        body = math.sin(phase1) * math.exp(-t / decay)
        shine = 0.25 * math.sin(phase2) * math.exp(-t / (decay * 0.25))
        out.append(level * attack * (body + shine))
    return out


def bell(f, seconds, decay, level=1.0):
    """A soft bell: partials at 1, 2 and 3 times the pitch, the higher ones shorter."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        s = (math.sin(2 * math.pi * f * t) * math.exp(-t / decay)
             + 0.35 * math.sin(2 * math.pi * 2 * f * t) * math.exp(-t / (decay * 0.5))
             + 0.12 * math.sin(2 * math.pi * 3 * f * t) * math.exp(-t / (decay * 0.3)))
        out.append(level * attack * s)
    return out


def pad(f, seconds, level):
    """A warm held tone: two slightly detuned sines and a quiet octave, fading in and out."""
    out = []
    n = int(seconds * RATE)
    fade = 0.9 * RATE
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / fade, (n - i) / fade)
        s = (math.sin(2 * math.pi * f * 0.9985 * t) + math.sin(2 * math.pi * f * 1.0015 * t)
             + 0.2 * math.sin(2 * math.pi * 2 * f * t))
        out.append(level * env * s / 2.2)
    return out


def noise(seconds, decay, level, rng):
    out = []
    last = 0.0
    for i in range(int(seconds * RATE)):
        last = 0.6 * last + 0.4 * rng.uniform(-1.0, 1.0)  # a little darker than white
        out.append(level * last * math.exp(-i / RATE / decay))
    return out


def normalised(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def faded_out(samples, seconds=0.01):
    """A short fade at the end, so an effect never stops with a click."""
    n = min(len(samples), int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        out[len(out) - 1 - i] *= i / n
    return out


def click():
    rng = random.Random(SEED + 1)
    out = silence(0.04)
    add(out, 0, mallet(1320.0, 0.04, 0.010, 1.0))
    add(out, 0, noise(0.004, 0.001, 0.25, rng))
    return faded_out(out, 0.005)


def place():
    rng = random.Random(SEED + 2)
    out = silence(0.09)
    add(out, 0, mallet(freq(76), 0.09, 0.030, 1.0, drop=0.08))
    add(out, 0, noise(0.006, 0.0015, 0.2, rng))
    return faded_out(out)


def line():
    out = silence(0.35)
    for k, note in enumerate([84, 88, 91]):  # C6 E6 G6, quickly
        add(out, int(k * 0.06 * RATE), mallet(freq(note), 0.35 - k * 0.06, 0.09, 0.8))
    return faded_out(out, 0.03)


def win():
    out = silence(0.6)
    for k, note in enumerate([72, 76, 79, 84]):  # C5 E5 G5 C6
        add(out, int(k * 0.09 * RATE), bell(freq(note), 0.6 - k * 0.09, 0.22, 1.0 - 0.1 * k))
    return faded_out(out, 0.05)


def lose():
    out = silence(0.54)
    for k, note in enumerate([67, 63, 60]):  # G4 E flat 4 C4, falling
        add(out, int(k * 0.13 * RATE), mallet(freq(note), 0.54 - k * 0.13, 0.16, 0.8))
    return faded_out(out, 0.05)


def beat_seconds():
    return 60.0 / TEMPO


def music_seconds():
    return len(CHORDS) * ROUNDS * BEATS_PER_BAR * beat_seconds()


def melody(rng):
    """(beat, length in beats, note) for the whole loop: a calm walk over the pentatonic scale,
    on a chord tone at each bar's start, resting now and then; the last round answers the
    first."""
    notes = []
    position = 4
    for bar in range(len(CHORDS) * ROUNDS):
        _, tones = CHORDS[bar % len(CHORDS)]
        beat = float(bar * BEATS_PER_BAR)
        end = beat + BEATS_PER_BAR
        first = True
        while beat < end:
            length = rng.choice([1.0, 1.0, 0.5, 1.5, 2.0]) if not first else rng.choice([1.0, 2.0])
            length = min(length, end - beat)
            if first:
                fits = [i for i, n in enumerate(SCALE) if n % 12 in [t % 12 for t in tones]]
                position = min(fits, key=lambda i: abs(i - position))
                first = False
            elif rng.random() < 0.2:
                beat += length  # a rest
                continue
            else:
                position = max(0, min(len(SCALE) - 1, position + rng.choice([-2, -1, -1, 1, 1, 2])))
            notes.append((beat, length, SCALE[position]))
            beat += length
    return notes


def music():
    rng = random.Random(SEED)
    beat = beat_seconds()
    out = silence(music_seconds())
    for bar in range(len(CHORDS) * ROUNDS):
        root, tones = CHORDS[bar % len(CHORDS)]
        start = int(bar * BEATS_PER_BAR * beat * RATE)
        for tone in tones:  # the pad, held a little past the bar so the chords overlap
            add(out, start, pad(freq(tone), BEATS_PER_BAR * beat + 0.8, 0.055), wrap=True)
        for b in (0, 2):  # the bass, on beats one and three
            add(out, start + int(b * beat * RATE), mallet(freq(root), 2.2, 0.6, 0.30), wrap=True)
    for at, length, note in melody(rng):
        seconds = max(1.2, length * beat + 0.6)
        add(out, int(at * beat * RATE), mallet(freq(note), seconds, 0.45, 0.22), wrap=True)
    return out


def wav_bytes(samples, peak):
    frames = bytearray()
    for s in normalised(samples, peak):
        frames += struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return buffer.getvalue()


EFFECTS = {"click.wav": click, "place.wav": place, "line.wav": line, "win.wav": win,
           "lose.wav": lose}


def ogg_seconds(path):
    """The playing time of an Ogg Vorbis file: the last page's granule position over the rate
    in the identification header."""
    with open(path, "rb") as f:
        data = f.read()
    header = data.find(b"\x01vorbis")
    if header < 0:
        raise ValueError(path + " is not Ogg Vorbis")
    rate = struct.unpack_from("<I", data, header + 12)[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack_from("<q", data, last + 6)[0]
    return granule / rate


def write(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(wav_bytes(make(), EFFECT_PEAK))
        print("wrote", os.path.join(out_dir, name))
    encoder = shutil.which("oggenc")
    if not encoder:
        sys.exit("make_sounds: oggenc is missing (apt-get install vorbis-tools); the effects are "
                 "written, the music is not")
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "music.wav")
        with open(source, "wb") as f:
            f.write(wav_bytes(music(), MUSIC_PEAK))
        target = os.path.join(out_dir, "music.ogg")
        subprocess.run([encoder, "--quiet", "--serial", "1", "-q", MUSIC_QUALITY,
                        "-o", target, source], check=True)
    print("wrote", target, "(%.1f s)" % ogg_seconds(target))


def check():
    wrong = []
    for name, make in EFFECTS.items():
        path = os.path.join(SOUNDS, name)
        if not os.path.exists(path) or open(path, "rb").read() != wav_bytes(make(), EFFECT_PEAK):
            wrong.append(name + " is not what make_sounds.py makes")
    music_path = os.path.join(SOUNDS, "music.ogg")
    try:
        seconds = ogg_seconds(music_path)
        if abs(seconds - music_seconds()) > 0.05:
            wrong.append("music.ogg lasts %.2f s, its loop %.2f s" % (seconds, music_seconds()))
    except (OSError, ValueError) as e:
        wrong.append("music.ogg: %s" % e)
    for line_ in wrong:
        print("make_sounds --check:", line_, file=sys.stderr)
    if not wrong:
        print("make_sounds --check: the sounds are the script's")
    return 1 if wrong else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=SOUNDS, help="where to write (default assets/sounds)")
    parser.add_argument("--check", action="store_true", help="check the committed sounds")
    args = parser.parse_args()
    if args.check:
        sys.exit(check())
    write(args.out)


if __name__ == "__main__":
    main()
