#!/usr/bin/env python3
"""Writes the game's sound effects and course ambience into assets/sounds/.

Every clip is rendered by scripts/soundlib.py from the recipes below, so
running the script again gives byte-identical files. Effects peak at -6 dBFS
or below, so that the few that can sound at once (a field of runners jumping
together) leave the mixer headroom; the ambience clips are seamless loops,
since the desktop loops an ambience for as long as its scene lasts. Each
clip is stored as WAV or Ogg Vorbis, whichever is smaller; scenes name it by
its WAV name either way. Needs oggenc (scripts/install-deps.sh --sounds).

    python3 scripts/make_sounds.py
"""

import os

import soundlib as s

RATE = 22050
# The ambience is a low wash with nothing above 1 kHz: a low rate
# shrinks the download for the web build and loses nothing audible.
AMBIENCE_RATE = 8000
# oggenc -q: effects are short and sharp-edged, where a coarse encoding
# smears the attack; the ambience is a soft wash that hides it.
QUALITY = 4
AMBIENCE_QUALITY = 0


def buffer(seconds, rate=RATE):
    return [0.0] * int(seconds * rate)


def jump(base_hz, seed):
    """A springy upward chirp with a breath of air under it."""
    buf = buffer(0.22)
    s.tone(buf, RATE, 0, 0.2, base_hz, "triangle", 0.8, attack=0.003, decay=0.09,
           glide_to=base_hz * 2.2)
    s.tone(buf, RATE, 0, 0.12, base_hz * 2.0, "sine", 0.25, attack=0.003, decay=0.05,
           glide_to=base_hz * 3.0)
    s.noise_burst(buf, RATE, 0, 0.14, s.Noise(seed), 0.35, lowpass=0.35, highpass=0.1, decay=0.04)
    return s.normalize(buf, -7.0)


def land(base_hz, seed):
    """A soft footfall: a low thump and a little grit."""
    buf = buffer(0.18)
    s.tone(buf, RATE, 0, 0.16, base_hz, "sine", 1.0, attack=0.001, decay=0.045,
           glide_to=base_hz * 0.45)
    s.noise_burst(buf, RATE, 0, 0.08, s.Noise(seed), 0.5, lowpass=0.25, decay=0.02)
    return s.normalize(buf, -8.0)


def ready():
    """A countdown step: a short bell."""
    buf = buffer(0.35)
    for partial, gain in ((1.0, 1.0), (2.0, 0.35), (3.01, 0.12)):
        s.tone(buf, RATE, 0, 0.34, 784.0 * partial, "sine", gain, attack=0.002, decay=0.09)
    return s.normalize(buf, -8.0)


def go():
    """The start: a bright major chord that rings out."""
    buf = buffer(0.8)
    for hz in (s.note_hz("C6"), s.note_hz("E6"), s.note_hz("G6"), s.note_hz("C7")):
        s.tone(buf, RATE, 0, 0.78, hz, "soft", 0.6, attack=0.004, decay=0.25)
    s.noise_burst(buf, RATE, 0, 0.1, s.Noise(7), 0.2, lowpass=0.8, highpass=0.5, decay=0.03)
    return s.normalize(buf, -6.0)


def double_jump():
    """Laid over the jump sound on a runner's second jump: a quick sparkle."""
    buf = buffer(0.25)
    for k, name in enumerate(("E6", "B6")):
        s.tone(buf, RATE, int(k * 0.05 * RATE), 0.18, s.note_hz(name), "sine", 0.7, attack=0.002,
               decay=0.06)
    return s.normalize(buf, -10.0)


def wall_jump():
    """Pushing off a wall: a short swish."""
    buf = buffer(0.2)
    s.noise_burst(buf, RATE, 0, 0.18, s.Noise(11), 1.0, lowpass=0.5, highpass=0.2, attack=0.03,
                  release=0.12)
    s.tone(buf, RATE, 0, 0.15, 300.0, "triangle", 0.3, attack=0.01, decay=0.06, glide_to=600.0)
    return s.normalize(buf, -9.0)


def slide():
    """Sliding down a wall: a seamless scrape loop, looped while the slide lasts."""
    buf = buffer(0.5)
    s.loop_noise(buf, RATE, s.Noise(13), 1.0, lowpass=0.18, highpass=0.02, crossfade=0.05)
    # A slow flutter whose period divides the loop keeps it from sounding static.
    for i in range(len(buf)):
        buf[i] *= 0.75 + 0.25 * s.math.sin(s.TWO_PI * 8 * i / len(buf))
    return s.normalize(buf, -14.0)


def launch():
    """A launch pad: a rising spring with a thump under it."""
    buf = buffer(0.5)
    s.tone(buf, RATE, 0, 0.45, 180.0, "square", 0.45, attack=0.002, decay=0.2, glide_to=900.0,
           vibrato=0.03)
    s.tone(buf, RATE, 0, 0.2, 90.0, "sine", 0.8, attack=0.001, decay=0.06, glide_to=50.0)
    return s.normalize(buf, -7.0)


def eliminate():
    """A runner out: a pop and a falling tone."""
    buf = buffer(0.6)
    s.noise_burst(buf, RATE, 0, 0.3, s.Noise(17), 1.0, lowpass=0.5, decay=0.06)
    s.tone(buf, RATE, 0, 0.55, 520.0, "triangle", 0.6, attack=0.002, decay=0.2, glide_to=130.0)
    return s.normalize(buf, -6.0)


def win():
    """The win: a rising arpeggio into a held chord."""
    buf = buffer(1.8)
    notes = ("C5", "E5", "G5", "C6")
    step = 0.11
    for k, name in enumerate(notes):
        s.tone(buf, RATE, int(k * step * RATE), 0.3, s.note_hz(name), "square", 0.35, decay=0.12)
    chord_at = int(len(notes) * step * RATE)
    for name in ("C5", "E5", "G5", "C6"):
        s.tone(buf, RATE, chord_at, 1.3, s.note_hz(name), "soft", 0.35, attack=0.01, decay=0.5,
               vibrato=0.004)
    s.noise_burst(buf, RATE, chord_at, 0.4, s.Noise(19), 0.15, highpass=0.7, decay=0.1)
    return s.normalize(buf, -6.0)


def ambience(root, seed):
    """A quiet wash of wind over a soft chord, looping without a seam.

    Every partial and the wind's swell complete a whole number of cycles in
    the loop, so the end meets the start exactly.
    """
    seconds = 6.0
    count = int(seconds * AMBIENCE_RATE)
    buf = [0.0] * count
    s.loop_noise(buf, AMBIENCE_RATE, s.Noise(seed), 1.0, lowpass=0.04, crossfade=0.5)
    for i in range(count):
        buf[i] *= 0.6 + 0.4 * s.math.sin(s.TWO_PI * 2 * i / count)
    # The chord: whole cycles per loop, so each partial is rounded to one.
    for ratio, gain in ((1.0, 0.05), (1.5, 0.035), (2.0, 0.025)):
        cycles = round(root * ratio * seconds)
        for i in range(count):
            swell = 0.7 + 0.3 * s.math.sin(s.TWO_PI * (i / count) + ratio)
            buf[i] += gain * swell * s.math.sin(s.TWO_PI * cycles * i / count)
    return s.normalize(buf, -12.0)


# name: (recipe, sample rate). The names of the first group are the clips the
# scene files play; the second group are the desktop's own cues.
SOUNDS = {
    "jump1": (lambda: jump(420.0, 1), RATE),
    "jump2": (lambda: jump(470.0, 2), RATE),
    "land1": (lambda: land(150.0, 3), RATE),
    "land2": (lambda: land(130.0, 4), RATE),
    "ready": (ready, RATE),
    "go": (go, RATE),
    "ambience1": (lambda: ambience(110.0, 21), AMBIENCE_RATE),
    "ambience2": (lambda: ambience(130.8, 22), AMBIENCE_RATE),
    "ambience3": (lambda: ambience(98.0, 23), AMBIENCE_RATE),
    "cue_double_jump": (double_jump, RATE),
    "cue_wall_jump": (wall_jump, RATE),
    "cue_slide": (slide, RATE),
    "cue_launch": (launch, RATE),
    "cue_eliminate": (eliminate, RATE),
    "cue_win": (win, RATE),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, (recipe, rate) in sorted(SOUNDS.items()):
        print(s.write_clip(folder, name, recipe(), rate, AMBIENCE_QUALITY if rate == AMBIENCE_RATE else QUALITY))


if __name__ == "__main__":
    main()
