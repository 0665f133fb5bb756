#!/usr/bin/python3
"""Writes the test run's fixture: a WAV measurement file of a gearbox run-up.
    make_fixture.py FILE [--unknown-signal] [--rate HZ]
Two float channels at RATE (the wave player's), or at HZ, one of the simulated box's clocks
(BOX_RATES: 24, 25, 48, 50, 96, 100, 192 or 200 kHz): the microphone (application signal MIC_SIGNAL, pascal) carries an
order-ORDER tone of amplitude AMPLITUDE on the shaft angle, the pulse channel (application
signal PULSE_SIGNAL, volt) a square wave of PULSES_PER_REV pulses per revolution. The shaft runs
up linearly from RPM_START to RPM_END over RUNUP seconds and holds RPM_END until DURATION.
--unknown-signal gives the microphone an id no application signal of the lake has.
Importable: the figures and shaft_angle() serve the independent check of the verdicts.
"""
import struct
import sys

import numpy as np

RATE = 8000
BOX_RATES = (24000, 25000, 48000, 50000, 96000, 100000, 192000, 200000)
DURATION = 120.0
RUNUP = 20.0
RPM_START = 600.0
RPM_END = 3000.0
ORDER = 4
AMPLITUDE = 0.5
PULSES_PER_REV = 10
MIC_SIGNAL = 1
PULSE_SIGNAL = 20
UNKNOWN_SIGNAL = 77
BLOCK_FRAMES = 2048

# Unit table indexes of the measuring units.
UNIT_VOLT = 12
UNIT_PASCAL = 13


def shaft_angle(t):
    """Shaft angle in revolutions at the times t (seconds)."""
    t = np.asarray(t, dtype=np.float64)
    slope = (RPM_END - RPM_START) / 60.0 / RUNUP
    up = np.minimum(t, RUNUP)
    revs = RPM_START / 60.0 * up + 0.5 * slope * up * up
    return revs + RPM_END / 60.0 * np.maximum(t - RUNUP, 0.0)


def signals(rate=RATE):
    """(microphone, pulses) at `rate` as float32 arrays."""
    t = np.arange(int(rate * DURATION)) / rate
    revs = shaft_angle(t)
    mic = AMPLITUDE * np.sin(2.0 * np.pi * ORDER * revs)
    pulses = np.where(np.mod(revs * PULSES_PER_REV, 1.0) < 0.5, 1.0, 0.0)
    return mic.astype(np.float32), pulses.astype(np.float32)


def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def channel_record(name, unit, signal, signal_type, pulses):
    """A channel record of version 8: name, unit record, signal id and type, calibration, log
    reference, scale, data type 2 (float), channel kind 0 (a plain sensor channel: not a coded
    stream, not an exported control value), pulses, DC offset, box name."""
    text = name.encode("utf-16-le")
    out = struct.pack("<iB", 8, len(name)) + text
    out += struct.pack("<i", 16) + struct.pack("<IhhfI", unit, 0, 1, 1.0, 0)
    out += struct.pack("<iifffiiif", signal, signal_type, 1.0, 1.0, 1.0, 2, 0, pulses, 0.0)
    return out + "Playback".encode("utf-16-le").ljust(40, b"\0")


def wav(mic, pulses, mic_signal, rate=RATE):
    frames = np.empty((len(mic), 2), dtype="<f4")
    frames[:, 0] = mic
    frames[:, 1] = pulses
    fmt = struct.pack("<HHIIHHH", 3, 2, rate, rate * 8, 8, 32, 0)
    # Signal types: 1 a sensor, 2 a speed channel.
    records = [channel_record("Microphone", UNIT_PASCAL, mic_signal, 1, 1),
               channel_record("Pulses", UNIT_VOLT, PULSE_SIGNAL, 2, PULSES_PER_REV)]
    brnl = b"Brnl" + chunk(b"vInf", struct.pack("<iI", 3, BLOCK_FRAMES)) + b"".join(chunk(b"cInf", r) for r in records)
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"LIST", brnl) + chunk(b"data", frames.tobytes())
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    rate = RATE
    if "--rate" in argv[2:]:
        at = argv.index("--rate", 2)
        text = argv[at + 1] if at + 1 < len(argv) else ""
        if not text.isdigit() or int(text) not in (RATE,) + BOX_RATES:
            print("make_fixture.py: the rate %r is neither %d nor one of the box's clocks %s (Hz)" %
                  (text, RATE, ", ".join(str(r) for r in BOX_RATES)), file=sys.stderr)
            return 2
        rate = int(text)
    mic, pulses = signals(rate)
    mic_signal = UNKNOWN_SIGNAL if "--unknown-signal" in argv[2:] else MIC_SIGNAL
    with open(argv[1], "wb") as out:
        out.write(wav(mic, pulses, mic_signal, rate))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
