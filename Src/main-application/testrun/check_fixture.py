#!/usr/bin/python3
"""Checks make_fixture.py's rates: at the default and at 48 kHz (a clock of the simulated box) the
file is read back by struct alone, its format block names the rate, it holds DURATION seconds of
frames, and at the held speed the microphone's strongest frequency is the order's (numpy's FFT)
and the pulse channel rises PULSES_PER_REV times a revolution. A rate off the box's clock list,
or none, is refused with exit code 2 and writes no file.
    check_fixture.py
Exits 0 when every check holds, 1 with the failed checks listed.
"""
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "make_fixture.py")
DURATION = 120.0
RPM_HELD = 3000.0
ORDER = 4
PULSES_PER_REV = 10


def chunks(data, at, end):
    while at + 8 <= end:
        cid, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        yield cid, at + 8, size
        at += 8 + size + (size & 1)


def read(path):
    """(format fields, frames as float32 array of shape (n, channels))."""
    with open(path, "rb") as stream:
        data = stream.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "no RIFF WAVE file"
    fmt = frames = None
    for cid, at, size in chunks(data, 12, len(data)):
        if cid == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, at)
        elif cid == b"data":
            frames = np.frombuffer(data[at:at + size], dtype="<f4")
    return fmt, frames.reshape(-1, fmt[1])


def main():
    failed = []

    def check(ok, what):
        print(("ok      " if ok else "FAILED  ") + what)
        if not ok:
            failed.append(what)

    with tempfile.TemporaryDirectory() as folder:
        for rate, options in ((8000, []), (48000, ["--rate", "48000"])):
            path = os.path.join(folder, "runup-%d.wav" % rate)
            done = subprocess.run(["/usr/bin/python3", SCRIPT, path] + options, capture_output=True, text=True)
            check(done.returncode == 0, "%d Hz: written (%s)" % (rate, done.stderr.strip()))
            if done.returncode != 0:
                continue
            fmt, frames = read(path)
            check(fmt == (3, 2, rate, rate * 8, 8, 32), "%d Hz: two 32-bit float channels at the rate (%r)" % (rate, fmt))
            check(len(frames) == int(rate * DURATION), "%d Hz: %d s of frames (%d)" % (rate, DURATION, len(frames)))
            held = frames[-10 * rate:]
            spectrum = np.abs(np.fft.rfft(held[:, 0] * np.hanning(len(held))))
            peak = np.argmax(spectrum) * rate / len(held)
            check(abs(peak - ORDER * RPM_HELD / 60.0) < 0.2,
                  "%d Hz: the microphone's peak at the held speed is order %d (%.2f Hz)" % (rate, ORDER, peak))
            second = held[:rate, 1]
            rises = int(np.count_nonzero((second[1:] > 0.5) & (second[:-1] <= 0.5)))
            expected = PULSES_PER_REV * RPM_HELD / 60.0
            check(abs(rises - expected) <= 1, "%d Hz: %d pulses in a second at the held speed (%d)" %
                  (rate, expected, rises))
        for options in (["--rate", "44100"], ["--rate", "8kHz"], ["--rate"]):
            path = os.path.join(folder, "refused.wav")
            done = subprocess.run(["/usr/bin/python3", SCRIPT, path] + options, capture_output=True, text=True)
            check(done.returncode == 2 and "box's clocks" in done.stderr and not os.path.exists(path),
                  "%s: refused with a message, no file (%d, %r)" % (" ".join(options), done.returncode,
                                                                   done.stderr.strip()))
    if failed:
        print("%d checks failed" % len(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
