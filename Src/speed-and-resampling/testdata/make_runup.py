#!/usr/bin/python3
"""Synthetic run-up for the resampling channel's tests, with numpy references.

A shaft speeds up linearly; a pulse wheel gives P pulses per revolution; the measured channel
carries an order-K tone of amplitude A plus noise. Writes
  runup.f32          the channel (float32 little-endian), HEAD samples of lead-in included
  runup_lists.txt    per input block of L samples: the speed-list entries "samples value filler"
                     (value: one revolution in samples at that interval), blocks split by "-"
  runup_ref.txt      the reference: samples per revolution, the tone's bin K*b and, per block of
                     the angle-resampled signal (interpolation over cumulative revolutions), the
                     Hann-windowed amplitude at that bin
Run it again to regenerate; the output is deterministic.
"""
import numpy as np

FS = 51200.0
L = 4096                  # input block length
BLOCKS = 24
HEAD = 4096               # lead-in for the filter's history
TAIL = 4096
P = 60                    # pulses per revolution
K = 8.0                   # order of the tone
A = 0.5                   # its amplitude
N = 4096                  # output block length
B = 4.0                   # revolutions per output block
F0, F1 = 20.0, 30.0       # shaft speed in rev/s at the start and the end


def main():
    total = HEAD + BLOCKS * L + TAIL
    t = (np.arange(total) - HEAD) / FS
    duration = BLOCKS * L / FS
    rate = (F1 - F0) / duration
    revs = F0 * t + 0.5 * rate * t * t          # cumulative revolutions
    rng = np.random.default_rng(51)
    x = A * np.sin(2 * np.pi * K * revs) + 0.01 * rng.standard_normal(total)
    x.astype('<f4').tofile('runup.f32')

    # Pulse times (in samples from the first block's start): revolution j/P.
    last_rev = revs[-1]
    pulse_revs = np.arange(np.ceil(revs[0] * P), np.floor(last_rev * P)) / P
    pulse_t = (-F0 + np.sqrt(F0 * F0 + 2 * rate * pulse_revs)) / rate * FS
    with open('runup_lists.txt', 'w') as out:
        for blk in range(BLOCKS):
            start, end = blk * L, (blk + 1) * L
            inside = pulse_t[(pulse_t >= start) & (pulse_t < end)]
            ks = np.floor(inside).astype(int) - start
            prev = 0
            for i, k in enumerate(ks):
                period = (inside[i] - pulse_t[np.searchsorted(pulse_t, inside[i]) - 1]) * P
                out.write(f"{k - prev} {period:.4f} 0\n")
                prev = k
            period = (inside[-1] - pulse_t[np.searchsorted(pulse_t, inside[-1]) - 1]) * P
            out.write(f"{L - prev} {period:.4f} 1\n")
            out.write("-\n")

    # Reference: resample by angle over the blocks' span.
    S = int(N / B)
    r0 = revs[HEAD]
    r1 = revs[HEAD + BLOCKS * L]
    grid = np.arange(np.ceil(r0 * S), np.floor(r1 * S)) / S
    y = np.interp(grid, revs, x)
    window = np.hanning(N)
    amps = []
    for s in range(0, len(y) - N + 1, N):
        spec = np.abs(np.fft.rfft(y[s:s + N] * window)) * 2 / window.sum()
        amps.append((int(np.argmax(spec)), float(spec[int(K * B)])))
    with open('runup_ref.txt', 'w') as out:
        out.write(f"{S} {int(K * B)} {A}\n")
        for peak, amp in amps:
            out.write(f"{peak} {amp:.6f}\n")


if __name__ == '__main__':
    main()
