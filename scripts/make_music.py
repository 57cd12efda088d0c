#!/usr/bin/env python3
"""Writes the game's two music loops into assets/music/: the menu's and the race's.

Both are rendered by scripts/soundlib.py from the scores below into loop
buffers (a note that rings past the end sounds on at the start), so each file
loops without a seam and running the script again gives byte-identical files.

    python3 scripts/make_music.py

The loops are rendered at 12 kHz mono (the arrangements live below 6 kHz:
the lead's top harmonics and the hats' hiss above it are the only loss, under
the effects and ambience) and stored as Ogg Vorbis at 44.1 kHz, the rate the
desktop's mixer plays at, so they load without resampling; music was the
largest download of the web build. They peak at -9 dBFS so that effects and
ambience have room on top. Needs oggenc (scripts/install-deps.sh --sounds).
"""

import os

import soundlib as s

RATE = 12000
# oggenc -q: about 64 kbit/s mono at 44.1 kHz, clean on sustained chords.
QUALITY = 2


def bars_to_samples(bars, bpm, beats_per_bar=4):
    return int(round(bars * beats_per_bar * 60.0 / bpm * RATE))


class Score:
    """A loop buffer with a beat grid: `at(bar, beat)` is a sample index."""

    def __init__(self, bars, bpm):
        self.bpm = bpm
        self.beat = 60.0 / bpm
        self.buf = [0.0] * bars_to_samples(bars, bpm)

    def at(self, bar, beat=0.0):
        return int(round((bar * 4 + beat) * self.beat * RATE))

    def note(self, bar, beat, beats, name, wave_name, gain, **kw):
        s.tone(self.buf, RATE, self.at(bar, beat), beats * self.beat, s.note_hz(name), wave_name,
               gain, loop=True, **kw)


def menu():
    """Calm and warm: I-vi-IV-V in C, a soft pad, a plucked arpeggio, a light pulse."""
    score = Score(4, 100)
    chords = [("C3", "E4", "G4", "B4"), ("A2", "C4", "E4", "G4"), ("F2", "A3", "C4", "E4"),
              ("G2", "B3", "D4", "F4")]
    noise = s.Noise(101)
    for bar, chord in enumerate(chords):
        root, *upper = chord
        score.note(bar, 0, 4, root, "soft", 0.35, attack=0.05, release=0.3)
        for name in upper:
            score.note(bar, 0, 4, name, "triangle", 0.12, attack=0.4, release=0.6, vibrato=0.003)
        # The arpeggio walks the chord up and back in eighths.
        walk = upper + [upper[0][:-1] + str(int(upper[0][-1]) + 1)] + upper[::-1][1:]
        for k in range(8):
            name = walk[k % len(walk)]
            octave_up = name[:-1] + str(int(name[-1]) + 1)
            score.note(bar, 0.5 * k, 0.5, octave_up, "sine", 0.16, attack=0.003, decay=0.25)
        for beat in (0, 2):
            s.kick(score.buf, RATE, score.at(bar, beat), 0.35, loop=True)
        for beat in (1, 3):
            s.hat(score.buf, RATE, score.at(bar, beat + 0.5), noise, 0.08, loop=True)
    return s.normalize(score.buf, -9.0)


def race():
    """Driving: A minor at 150 bpm, eighth-note bass, four-on-the-floor, a lead in the second half."""
    score = Score(8, 150)
    roots = ["A1", "F1", "C2", "G1"] * 2
    pads = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4"), ("G3", "B3", "D4")] * 2
    noise = s.Noise(202)
    lead = [  # (bar, beat, beats, note): a short hook over bars 4-7
        (4, 0, 1, "E5"), (4, 1, 0.5, "D5"), (4, 1.5, 0.5, "C5"), (4, 2, 1.5, "A4"),
        (5, 0, 1, "C5"), (5, 1, 0.5, "D5"), (5, 1.5, 0.5, "E5"), (5, 2, 1.5, "F5"),
        (6, 0, 1, "G5"), (6, 1, 0.5, "E5"), (6, 1.5, 0.5, "C5"), (6, 2, 1.5, "E5"),
        (7, 0, 1, "D5"), (7, 1, 1, "B4"), (7, 2, 2, "A4"),
    ]
    for bar in range(8):
        root = roots[bar]
        octave_up = root[:-1] + str(int(root[-1]) + 1)
        for k in range(8):
            name = octave_up if k % 2 else root
            score.note(bar, 0.5 * k, 0.45, name, "saw", 0.3, attack=0.003, decay=0.12,
                       release=0.02)
        for name in pads[bar]:
            score.note(bar, 0, 4, name, "triangle", 0.08, attack=0.2, release=0.4)
        for beat in range(4):
            s.kick(score.buf, RATE, score.at(bar, beat), 0.7, loop=True)
            s.hat(score.buf, RATE, score.at(bar, beat + 0.5), noise, 0.12, open_hat=beat == 3,
                  loop=True)
        for beat in (1, 3):
            s.snare(score.buf, RATE, score.at(bar, beat), noise, 0.45, loop=True)
    for bar, beat, beats, name in lead:
        score.note(bar, beat, beats, name, "square", 0.13, attack=0.01, release=0.08,
                   vibrato=0.004)
    return s.normalize(score.buf, -9.0)


TRACKS = {"menu": menu, "race": race}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "music")
    os.makedirs(folder, exist_ok=True)
    for name, make in sorted(TRACKS.items()):
        print(s.write_clip(folder, name, make(), RATE, QUALITY, ogg_only=True))


if __name__ == "__main__":
    main()
