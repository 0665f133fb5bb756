#!/usr/bin/python3
"""Reference pulses of synthetic tacho signals, computed independently with numpy.

The signals are built by formula (noise from a 32-bit linear congruential generator) exactly as
the C++ tests build them; each sample is rounded to float32. A pulse is a rising crossing of the
upper threshold after the signal was below the lower one (hysteresis); its time is the linear
interpolation of the upper-threshold crossing between the two samples. Output lines:
    case <name> <count of pulses>
    <sample index> <revolution time in samples>
The revolution time is the distance to the previous crossing times the pulses per revolution
(0 for the first pulse); a crossing interval longer than 1.2 times the tooth interval is a gap
of missing teeth, whose time is divided by its length in teeth.
"""
import numpy as np

RATE = 48000


def noise(count, amplitude, seed=12345):
    out = np.empty(count)
    x = seed
    for i in range(count):
        x = (1664525 * x + 1013904223) % 2**32
        out[i] = ((x >> 8) / 16777216.0 - 0.5) * amplitude
    return out


def signal(name, count):
    t = np.arange(count) / RATE
    if name == "sine_drift":
        # 1 pulse per revolution, 1500 rpm rising to 2400 rpm over the signal.
        f0, f1 = 25.0, 40.0
        phase = f0 * t + 0.5 * (f1 - f0) / t[-1] * t * t
        s = 0.5 + 0.5 * np.sin(2 * np.pi * phase) + noise(count, 0.02)
    elif name == "square_teeth":
        # 60 teeth at 600 rpm, edges 4 samples wide.
        phase = 600.0 / 60.0 * 60.0 * t
        s = 0.5 + 0.5 * np.tanh(8.0 * np.sin(2 * np.pi * phase)) + noise(count, 0.05)
    elif name == "wheel_60_2":
        # 60-2 trigger wheel at 1200 rpm: teeth 58 and 59 of every revolution are missing.
        tooth = 1200.0 / 60.0 * 60.0 * t
        s = 0.5 + 0.5 * np.tanh(8.0 * np.sin(2 * np.pi * tooth))
        missing = (np.floor(tooth) % 60) >= 58
        s = np.where(missing, 0.0, s) + noise(count, 0.05)
    return s.astype(np.float32)


def crossings(s, upper=np.float32(0.75), lower=np.float32(0.25)):
    high = s[0] > upper
    found = []
    for i in range(1, len(s)):
        x, prev = s[i], s[i - 1]
        if not high and x > upper:
            high = True
            found.append((i, (i - 1) + (float(upper) - float(prev)) / (float(x) - float(prev))))
        elif high and x < lower:
            high = False
    return found


def main():
    cases = [("sine_drift", 48000, 1), ("square_teeth", 24000, 60), ("wheel_60_2", 24000, 60)]
    with open("pulses_reference.txt", "w") as out:
        for name, count, ppr in cases:
            found = crossings(signal(name, count))
            times = np.array([t for _, t in found])
            diffs = np.diff(times)
            tooth = np.median(diffs)
            out.write("case %s %d\n" % (name, len(found)))
            out.write("%d 0\n" % found[0][0])
            for (index, _), d in zip(found[1:], diffs):
                teeth = round(d / tooth) if name == "wheel_60_2" and d > 1.2 * tooth else 1
                out.write("%d %.6f\n" % (index, d * ppr / teeth))


if __name__ == "__main__":
    main()
