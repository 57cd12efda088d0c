#!/usr/bin/env python3
"""Writes the game's placeholder sound clips into assets/sounds/.

Each clip is a short tone that glides from one pitch to another and fades out.
The output depends only on the table below, so running the script again gives
byte-identical files. To add a clip, add a row to SOUNDS and run:

    python3 scripts/make_sounds.py
"""

import math
import os
import struct
import wave

SAMPLE_RATE = 22050

# name: (start Hz, end Hz, seconds, loudness 0..1)
SOUNDS = {
    "jump1": (440.0, 880.0, 0.15, 0.6),
    "jump2": (523.0, 1046.0, 0.15, 0.6),
    "land1": (220.0, 110.0, 0.12, 0.8),
    "land2": (196.0, 98.0, 0.12, 0.8),
    # Race countdown: a short beep on each ready step, a higher, longer one on go.
    "ready": (660.0, 660.0, 0.12, 0.6),
    "go": (1320.0, 1320.0, 0.45, 0.6),
    # Course ambience, one drawn per race: long, soft, slow glides.
    "ambience1": (196.0, 220.0, 2.5, 0.25),
    "ambience2": (262.0, 247.0, 2.5, 0.25),
    "ambience3": (175.0, 196.0, 2.5, 0.25),
}


def tone(start_hz, end_hz, seconds, loudness):
    count = int(SAMPLE_RATE * seconds)
    phase = 0.0
    samples = []
    for i in range(count):
        t = i / count
        hz = start_hz + (end_hz - start_hz) * t
        phase += 2.0 * math.pi * hz / SAMPLE_RATE
        envelope = (1.0 - t) ** 2  # a quick fade keeps the end click-free
        samples.append(int(32767 * loudness * envelope * math.sin(phase)))
    return samples


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, (start_hz, end_hz, seconds, loudness) in sorted(SOUNDS.items()):
        write_wav(os.path.join(folder, name + ".wav"), tone(start_hz, end_hz, seconds, loudness))
        print(name + ".wav")


if __name__ == "__main__":
    main()
