"""A small deterministic synthesiser for the game's sound clips and music.

Standard library only. Everything is computed from the arguments, so a clip
rendered twice is the same to the last bit: the generators that use this
module write byte-identical files on every run. Noise comes from a fixed
linear congruential generator rather than the random module, whose output is
not promised to stay the same across Python versions.

Clips are stored as WAV or, where that is smaller, as Ogg Vorbis made by
Debian's oggenc (vorbis-tools) with a fixed stream serial number, which
makes the same bytes on every run too.

Buffers are lists of floats at full scale 1.0. A loop buffer wraps: a note
whose tail runs past the end sounds on at the start, so the loop has no seam.
"""

import math
import os
import shutil
import struct
import subprocess
import tempfile
import wave
import zlib

TWO_PI = 2.0 * math.pi


class Noise:
    """White noise in [-1, 1] from a 32-bit LCG with a fixed seed."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def _table(harmonics, size=2048):
    """One cycle of a waveform given as [(harmonic, amplitude)], peak 1."""
    cycle = [sum(a * math.sin(TWO_PI * h * i / size) for h, a in harmonics) for i in range(size)]
    peak = max(abs(v) for v in cycle) or 1.0
    return [v / peak for v in cycle]


# The shapes as sums of harmonics, [(harmonic, amplitude)].
HARMONICS = {
    "sine": [(1, 1.0)],
    "soft": [(1, 1.0), (2, 0.25), (3, 0.1)],
    "triangle": [(h, (-1) ** ((h - 1) // 2) / (h * h)) for h in (1, 3, 5, 7, 9)],
    "saw": [(h, 1.0 / h) for h in range(1, 13)],
    "square": [(h, 1.0 / h) for h in (1, 3, 5, 7, 9, 11)],
}
WAVES = {name: _table(harmonics) for name, harmonics in HARMONICS.items()}
_band_limited = {}


def wave_for(wave_name, top_hz, rate):
    """The shape's table without the harmonics that would fold back below the
    Nyquist frequency when a note reaches `top_hz`: a high note on a bright
    shape at a low rate would otherwise whistle at pitches the score never
    asked for. Notes with nothing to drop use the full table."""
    harmonics = HARMONICS[wave_name]
    kept = [(h, a) for h, a in harmonics if h * top_hz < 0.5 * rate] or harmonics[:1]
    if len(kept) == len(harmonics):
        return WAVES[wave_name]
    key = (wave_name, len(kept))
    if key not in _band_limited:
        _band_limited[key] = _table(kept)
    return _band_limited[key]


def _span(buf, start, count, loop):
    """(i, j) for the note's i-th sample landing at buf[j]; a loop buffer wraps."""
    n = len(buf)
    for i in range(count):
        j = start + i
        if j >= n:
            if not loop:
                return
            j %= n
        yield i, j


def _amplitude(i, count, gain, attack, release, decay, rate):
    amp = gain * envelope(i, count, attack, release, rate)
    if decay:
        amp *= math.exp(-i / (decay * rate))
    return amp


def envelope(i, count, attack, release, rate):
    """Linear attack, then an exponential fall to silence at `count`."""
    t = i / rate
    if t < attack:
        return t / attack
    left = (count - i) / rate
    if left < release:
        return max(left / release, 0.0) ** 2
    return 1.0


def tone(buf, rate, start, seconds, hz, wave_name="sine", gain=1.0, attack=0.005, decay=None,
         release=0.05, glide_to=None, vibrato=0.0, loop=False):
    """Adds one note to `buf` from sample `start`.

    `decay` (seconds) makes the note die away exponentially (plucks, bells);
    `glide_to` sweeps the pitch linearly to that frequency over the note.
    """
    top_hz = max(hz, glide_to or hz) * (1.0 + abs(vibrato))
    table = wave_for(wave_name, top_hz, rate)
    size = len(table)
    count = int(seconds * rate)
    phase = 0.0
    for i, j in _span(buf, start, count, loop):
        f = hz if glide_to is None else hz + (glide_to - hz) * i / count
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TWO_PI * 5.5 * i / rate)
        phase += f / rate
        amp = _amplitude(i, count, gain, attack, release, decay, rate)
        buf[j] += amp * table[int(phase * size) % size]


def noise_burst(buf, rate, start, seconds, noise, gain=1.0, lowpass=1.0, highpass=0.0,
                attack=0.001, decay=None, release=0.02, loop=False):
    """Adds filtered noise. `lowpass`/`highpass` are one-pole coefficients in (0, 1]."""
    count = int(seconds * rate)
    low = 0.0
    high_in = 0.0
    high_out = 0.0
    for i, j in _span(buf, start, count, loop):
        low += lowpass * (noise.next() - low)
        v = low
        if highpass:
            high_out = (1.0 - highpass) * (high_out + v - high_in)
            high_in = v
            v = high_out
        buf[j] += _amplitude(i, count, gain, attack, release, decay, rate) * v


def loop_noise(buf, rate, noise, gain=1.0, lowpass=1.0, highpass=0.0, crossfade=0.1):
    """Fills the whole loop `buf` with filtered noise that has no seam.

    The noise runs on for `crossfade` seconds past the end; that tail is laid
    over the start with an equal-power crossfade, so the filtered signal
    flows from the last sample into the first.
    """
    n = len(buf)
    over = int(crossfade * rate)
    tail = [0.0] * (n + over)
    noise_burst(tail, rate, 0, (n + over) / rate, noise, gain, lowpass, highpass, attack=1e-6,
                release=1e-6)
    for i in range(n):
        v = tail[i]
        if i < over:
            w = (i + 0.5) / over
            v = v * math.sin(0.5 * math.pi * w) + tail[n + i] * math.cos(0.5 * math.pi * w)
        buf[i] += v


# The drum voices' one-pole filters were voiced at this rate. A coefficient
# means a different cutoff at another rate, so the voices convert theirs and
# sound the same at whatever rate the music is rendered.
DRUM_RATE = 16000


def _drum_pole(coefficient, rate):
    return 1.0 - (1.0 - coefficient) ** (DRUM_RATE / rate)


def kick(buf, rate, start, gain=1.0, loop=False):
    tone(buf, rate, start, 0.28, 140.0, "sine", gain, attack=0.001, decay=0.09, glide_to=42.0,
         loop=loop)


def snare(buf, rate, start, noise, gain=1.0, loop=False):
    tone(buf, rate, start, 0.12, 210.0, "triangle", 0.5 * gain, attack=0.001, decay=0.04,
         glide_to=160.0, loop=loop)
    noise_burst(buf, rate, start, 0.2, noise, 0.8 * gain, lowpass=_drum_pole(0.6, rate),
                highpass=_drum_pole(0.3, rate), decay=0.05, loop=loop)


def hat(buf, rate, start, noise, gain=1.0, open_hat=False, loop=False):
    length = 0.16 if open_hat else 0.04
    noise_burst(buf, rate, start, length, noise, gain, lowpass=1.0,
                highpass=_drum_pole(0.75, rate), decay=length / 3.0, loop=loop)


def normalize(buf, peak_dbfs):
    """Scales `buf` so that its loudest sample sits at `peak_dbfs` (e.g. -6)."""
    peak = max(abs(v) for v in buf) or 1.0
    target = 10.0 ** (peak_dbfs / 20.0)
    return [v * target / peak for v in buf]


def fade_out(buf, seconds, rate):
    count = min(len(buf), int(seconds * rate))
    for i in range(count):
        buf[len(buf) - count + i] *= (1.0 - i / count) ** 2
    return buf


def write_wav(path, buf, rate):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(32767 * v))))) for v in buf))


# The rate the desktop's mixer opens at: an Ogg file made at it plays there
# without being resampled while the game loads.
OGG_RATE = 44100


def _need_oggenc():
    if shutil.which("oggenc") is None:
        raise SystemExit("oggenc is missing: it makes the Ogg Vorbis clips "
                         "(Debian's vorbis-tools; scripts/install-deps.sh --sounds installs it)")


def write_ogg(path, buf, rate, quality=1):
    """Ogg Vorbis at OGG_RATE, mono. The stream's serial number comes from
    the file's name, so the bytes are the same on every run."""
    _need_oggenc()
    serial = zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "clip.wav")
        write_wav(source, buf, rate)
        subprocess.run(["oggenc", "--quiet", "--serial", str(serial), "-q", str(quality),
                        "--resample", str(OGG_RATE), "-o", path, source], check=True)


def write_clip(folder, name, buf, rate, quality, ogg_only=False):
    """Writes `name`.wav or `name`.ogg into `folder`, whichever is smaller
    (always Ogg when `ogg_only`), removes the other, and returns the name
    written. `quality` is oggenc's -q, -1 (smallest) to 10. The game finds either under the clip's WAV name."""
    wav_path = os.path.join(folder, name + ".wav")
    ogg_path = os.path.join(folder, name + ".ogg")
    write_ogg(ogg_path, buf, rate, quality)
    if not ogg_only:
        write_wav(wav_path, buf, rate)
        if os.path.getsize(wav_path) <= os.path.getsize(ogg_path):
            os.remove(ogg_path)
            return name + ".wav"
    if os.path.exists(wav_path):
        os.remove(wav_path)
    return name + ".ogg"
