#!/usr/bin/python3
"""Writes reference.txt: expected windows, spectra, filter sections, responses and filtered
signals of the filter library, computed independently with numpy and scipy in double precision.
Run with Debian's python3 (python3-numpy, python3-scipy):

    /usr/bin/python3 make_reference.py > reference.txt

Format: "case <kernel> <label>", then lines "<field> <values...>", then "end".
"""
import numpy as np
from scipy import signal

rng = np.random.default_rng(20261217)
out = []


def emit(kernel, label, **fields):
    out.append(f"case {kernel} {label}")
    for name, value in fields.items():
        arr = np.atleast_1d(np.asarray(value, dtype=np.float64))
        out.append(name + ("" if arr.size == 0 else " " + " ".join(format(float(v), ".9g") for v in arr)))
    out.append("end")


# ---- windows ---------------------------------------------------------------------------------
KAISER_BETA_160 = 0.1102 * (160 - 8.7)
WINDOWS = {
    0: lambda n: np.ones(n),
    1: np.hamming,
    2: np.hanning,
    3: np.blackman,
    4: lambda n: np.kaiser(n, KAISER_BETA_160),
    5: np.bartlett,
}


def kaiser_beta(a):
    if a >= 50:
        return 0.1102 * (a - 8.7)
    if a >= 20.96:
        return 0.58417 * (a - 20.96) ** 0.4 + 0.07886 * (a - 20.96)
    return 0.0


def normalised(kind, n, res):
    """The table scaled to mean `res` over its first half, and the RMS gauge factor."""
    w = WINDOWS[kind](n).astype(np.float64)
    h = n // 2
    w = w * res * h / w[:h].sum()
    gauge = np.sqrt(h) * res / np.sqrt((w[:h] ** 2).sum())
    return w, gauge


for kind in range(6):
    for n in (16, 17, 64):
        for res in (1, 4):
            table, gauge = normalised(kind, n, res)
            emit("window", f"t{kind}-n{n}-r{res}", type=kind, n=n, res=res, table=table, gauge=gauge)

for n, att in ((16, 160), (17, 160), (16, 40), (9, 30), (8, 10), (2, 160)):
    w = np.kaiser(n, kaiser_beta(att))
    w = w * n / w.sum()
    emit("kaiser", f"n{n}-a{att}", n=n, att=att, w=w, ret=np.sqrt(n / (w ** 2).sum()))

# ---- forward transforms ----------------------------------------------------------------------
LOGREF = 0.5
block = rng.standard_normal(16).astype(np.float32)
for kind in range(6):
    for norm in (0, 1):
        for res in (1, 2, 4, 8):
            n = block.size
            N = n * res
            table, wgauge = normalised(kind, n, res)
            if kind == 0:
                wgauge = 1.0
            scale, gauge = (np.sqrt(0.5) * wgauge, 1.0) if norm else (1.0, np.sqrt(0.5) * wgauge)
            x = np.zeros(N)
            x[:n] = table * block.astype(np.float64) * scale
            X = np.fft.rfft(x) / N
            ccs = np.column_stack([X.real, X.imag]).ravel()
            h = N // 2
            mag = np.abs(X[:h]) * np.r_[1, np.full(h - 1, 2.0)]
            pw = np.abs(X[:h]) ** 2 * np.r_[1, np.full(h - 1, 4.0)]
            db = 10 * np.log10(pw + 1e-20) - 20 * np.log10(LOGREF)
            emit("fft", f"t{kind}-m{norm}-r{res}", type=kind, norm=norm, res=res, logref=LOGREF, x=block,
                 gauge=gauge, ccs=ccs, mag=mag, pow=pw, db=db)

# A length that is no power of two is transformed whole.
odd_block = rng.standard_normal(24).astype(np.float32)
for kind in (0, 2):
    table, wgauge = normalised(kind, odd_block.size, 1)
    X = np.fft.rfft(table * odd_block.astype(np.float64)) / odd_block.size
    emit("fft", f"t{kind}-m0-r1-n24", type=kind, norm=0, res=1, logref=1.0, x=odd_block,
         gauge=np.sqrt(0.5) * (wgauge if kind else 1.0), ccs=np.column_stack([X.real, X.imag]).ravel())

# ---- bilinear sections and responses ---------------------------------------------------------
FS = 48000.0
LIMIT = 1e-5
POINTS = 64
grid = np.arange(POINTS) / POINTS  # the linear sampler over [0, 1) of half the sampling rate


def prototype(kind, w, g):
    """n2, n1, n0, d2, d1, d0 of the section designs."""
    A = 10 ** (g / 40)
    return {
        1: (0, 0, 1, 1, w, 1),
        2: (1, 0, 0, 1, w, 1),
        3: (1, w * A, 1, 1, w / A, 1),
        4: (1, 0, 1, 1, w, 1),
        5: (0, w, 0, 1, w, 1),
    }[kind]


def digital(proto, f):
    """The section as scipy's bilinear transform makes it, prewarped to the clamped frequency."""
    e = min(max(f / FS, LIMIT), 0.5 - LIMIT)
    w0 = 2 * FS * np.tan(np.pi * e)  # analog frequency that maps onto e * FS
    n2, n1, n0, d2, d1, d0 = proto
    b, a = signal.bilinear([n2 / w0 ** 2, n1 / w0, n0], [d2 / w0 ** 2, d1 / w0, d0], fs=FS)
    b, a = np.r_[b, np.zeros(3 - len(b))], np.r_[a, np.zeros(3 - len(a))]
    return np.r_[b / a[0], 1.0, a[1:] / a[0]]


def response_db(sos):
    _, h = signal.sosfreqz(sos, worN=grid * np.pi)
    return np.maximum(20 * np.log10(np.maximum(np.abs(h), 1e-300)), -144.0)


SECTIONS = [
    ("lowpass", 1, 1000.0, np.sqrt(2), 0.0),
    ("highpass", 2, 200.0, 0.7, 0.0),
    ("peak", 3, 3000.0, 0.5, 6.0),
    ("dip", 3, 12000.0, 1.5, -12.0),
    ("notch", 4, 50.0, 0.1, 0.0),
    ("bandpass", 5, 8000.0, 1.0, 0.0),
    ("clamp-high", 1, 0.6 * FS, 0.7, 0.0),
    ("clamp-zero", 2, 0.0, 0.7, 0.0),
]
for label, kind, f, w, g in SECTIONS:
    z = digital(prototype(kind, w, g), f)
    emit("section", label, type=kind, f=f, width=w, gain=g, fs=FS, limit=LIMIT, z=z,
         response=response_db(z.reshape(1, 6)))

# ---- Butterworth filters of order 2n against scipy's design ----------------------------------
for n, kind, fc in ((1, 1, 1000.0), (2, 1, 1000.0), (3, 1, 2500.0), (2, 2, 5000.0), (4, 2, 300.0)):
    sos = signal.butter(2 * n, fc / (FS / 2), btype="low" if kind == 1 else "high", output="sos")
    emit("butter", f"n{n}-t{kind}-f{int(fc)}", sections=n, type=kind, fc=fc, fs=FS, response=response_db(sos))

# ---- a filter group against sosfilt ----------------------------------------------------------
# Members in cascade order: parametric low-pass (2 sections), Butterworth high-pass of order 4,
# the prototype file halfgain.adt (gain 0.5); the group factor folds into the first section.
sections = [digital(prototype(1, 1.2, 0), 2000.0), digital(prototype(1, 0.6, 0), 4000.0)]
for i in range(2):
    d = 2 * np.cos(np.pi * (2 * i + 1) / 8)
    sections.append(digital((1, 0, 0, 1, d, 1), 100.0))  # mirrored low-pass prototype
sections.append(digital((0, 0, 1, 1, 1.414, 1), 1000.0))
sos = np.array(sections)
sos[0, :3] *= 0.5
x = rng.standard_normal(2000).astype(np.float32)
emit("group", "three-filters", fs=FS, x=x, y=signal.sosfilt(sos, x.astype(np.float64)))

print("\n".join(out))
