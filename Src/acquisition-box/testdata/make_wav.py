#!/usr/bin/env python3
"""Writes the WAV files a simulated box channel plays and wav.txt, what the demultiplexer must
make of them. The files: tone16.wav (two channels of 16-bit integers), tone24.wav (one channel of
24-bit integers) through Python's wave module, tone_float.wav (one channel of 32-bit floats,
format tag 3) and tone8.wav (8-bit, which the box refuses) through struct. The expected values
come from reading the files back with wave and struct: each sample left-justified to 32 bits
(floats times 2^31, rounded half away from zero, clipped), the stream address of box channel 0
(0) in bits 3, 4, 5 and 7, then (word / 2^31 / fullscale - offset) / sensitivity. Box channel 1
carries noise: in frame k the word round(a (2u - 1) 2^31), u the top 53 bits of
splitmix64(seed * 0x9E3779B97F4A7C15 + k) over 2^53, with stream address 8.
Lines: "scaling" fullscale, sensitivity and offset of each channel; "noise" amplitude and seed;
per case "case" file, file channel and frame count, then one line per frame of the file: the
expected value of channel 0; then "noise" and the first NOISE_FRAMES expected values of
channel 1, one per line."""

import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 48000
FULLSCALE = 0.8881  # the 1 V range
SCALING = [(0.5, 0.1), (2.0, -0.2)]  # sensitivity, offset of box channels 0 and 1
NOISE = (0.25, 5)
NOISE_FRAMES = 2048
MASK = 2 ** 64 - 1


def write_wave(name, channels, width, frames):
    with wave.open(os.path.join(HERE, "wav", name), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(RATE)
        data = b""
        for frame in frames:
            for value in frame:
                data += int(value).to_bytes(width, "little", signed=width > 1)
        w.writeframes(data)


def write_float(name, values):
    body = struct.pack("<%df" % len(values), *values)
    fmt = struct.pack("<HHIIHH", 3, 1, RATE, RATE * 4, 4, 32)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body)) + body
    with open(os.path.join(HERE, "wav", name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)


def round_half_away(x):
    return math.floor(abs(x) + 0.5) * (1 if x >= 0 else -1)


def full_range_word(value):
    w = round_half_away(value * 2 ** 31)
    return max(-2 ** 31, min(2 ** 31 - 1, w))


def stream_word(w, address):
    w = (w & ~0xB8) | address
    return ((w + 2 ** 31) % 2 ** 32) - 2 ** 31


def scaled(w, channel):
    sensitivity, offset = SCALING[channel]
    return (w / 2 ** 31 / FULLSCALE - offset) / sensitivity


def read_integers(name, channel):
    with wave.open(os.path.join(HERE, "wav", name), "rb") as w:
        width = w.getsampwidth()
        channels = w.getnchannels()
        data = w.readframes(w.getnframes())
    step = width * channels
    out = []
    for at in range(0, len(data), step):
        sample = data[at + channel * width:at + (channel + 1) * width]
        out.append(int.from_bytes(sample, "little", signed=True) << (8 * (4 - width)))
    return out


def read_floats(name):
    with open(os.path.join(HERE, "wav", name), "rb") as f:
        data = f.read()
    at = data.index(b"data")
    (size,) = struct.unpack_from("<I", data, at + 4)
    values = struct.unpack_from("<%df" % (size // 4), data, at + 8)
    return [full_range_word(v) for v in values]


def splitmix64(x):
    x = (x + 0x9E3779B97F4A7C15) & MASK
    x = ((x ^ (x >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    x = ((x ^ (x >> 27)) * 0x94D049BB133111EB) & MASK
    return x ^ (x >> 31)


def noise_word(k):
    amplitude, seed = NOISE
    u = (splitmix64((seed * 0x9E3779B97F4A7C15 + k) & MASK) >> 11) * 2.0 ** -53
    return full_range_word(amplitude * (2 * u - 1))


os.makedirs(os.path.join(HERE, "wav"), exist_ok=True)
write_wave("tone16.wav", 2, 2,
           [(round(0.4 * 32767 * math.sin(2 * math.pi * 700 * k / RATE)),
             round(0.7 * 32767 * math.sin(2 * math.pi * 1300 * k / RATE + 0.3))) for k in range(300)])
write_wave("tone24.wav", 1, 3, [(round(0.9 * 8388607 * math.sin(2 * math.pi * 450 * k / RATE)),) for k in range(160)])
write_float("tone_float.wav", [1.5 * math.sin(2 * math.pi * 900 * k / RATE) for k in range(200)])
write_wave("tone8.wav", 1, 1, [(128 + k % 100,) for k in range(64)])

cases = [("tone16.wav", 0, read_integers("tone16.wav", 0)),
         ("tone16.wav", 1, read_integers("tone16.wav", 1)),
         ("tone24.wav", 0, read_integers("tone24.wav", 0)),
         ("tone_float.wav", 0, read_floats("tone_float.wav"))]
with open(os.path.join(HERE, "wav.txt"), "w") as f:
    f.write("scaling %r %r %r %r %r\n" % (FULLSCALE, SCALING[0][0], SCALING[0][1], SCALING[1][0], SCALING[1][1]))
    f.write("noise %r %d\n" % NOISE)
    for name, channel, words in cases:
        f.write("case %s %d %d\n" % (name, channel, len(words)))
        for w in words:
            f.write("%.9g\n" % scaled(stream_word(w, 0), 0))
    f.write("noise %d\n" % NOISE_FRAMES)
    for k in range(NOISE_FRAMES):
        f.write("%.9g\n" % scaled(stream_word(noise_word(k), 8), 1))
