#!/usr/bin/python3
"""Synthetic speed-pulse channels for the pulse-channel speed sources, with numpy references.

A shaft runs up linearly from F0 to F1 revolutions per second (drift) over BLOCKS blocks of L
samples at FS. Three channels, interleaved in pulses.f32 (float32 little-endian), each with noise:
  0  a 60-pulse wheel: 0.5 + 0.5 sin(2 pi 60 rev)
  1  a top-dead-centre mark: one steep pulse per two revolutions, 0.5 + 0.5 tanh(50 sin(pi rev))
  2  a 60-2 wheel: teeth 58 and 59 missing (the gap), so the first tooth after the gap marks 0 deg
pulses_ref.txt: per block "block <b> <mean speed in rev/s over the block>", then per channel the
rising zero-crossing times in samples "pulse <channel> <time>"; for channel 2 only the teeth
that exist, and "zero <time>" for each first tooth after the gap. A pulse is the rising crossing
of the upper trigger level 0.75, a twelfth of a pulse period after the sine's zero crossing.
speed = fs * P / period.
"""
import numpy as np

FS = 51200.0
L = 4096
BLOCKS = 10
F0, F1 = 20.0, 24.0
NOISE = 0.02
TDC_SHARPNESS = 50.0


def main():
    total = BLOCKS * L
    t = np.arange(total) / FS
    duration = total / FS
    rate = (F1 - F0) / duration
    revs = F0 * t + 0.5 * rate * t * t
    rng = np.random.default_rng(120)
    wheel = 0.5 + 0.5 * np.sin(2 * np.pi * 60 * revs)
    tdc = 0.5 + 0.5 * np.tanh(TDC_SHARPNESS * np.sin(2 * np.pi * 0.5 * revs))
    gap = wheel.copy()
    tooth = np.floor(60 * revs) % 60
    gap[tooth >= 58] = 0.0
    channels = np.stack([wheel, tdc, gap], axis=1)
    channels += NOISE * rng.standard_normal(channels.shape)
    channels.astype('<f4').tofile('pulses.f32')

    def time_of(rev):
        return (-F0 + np.sqrt(F0 * F0 + 2 * rate * rev)) / rate * FS

    last = revs[-1]
    with open('pulses_ref.txt', 'w') as out:
        for b in range(BLOCKS):
            r0 = revs[b * L]
            r1 = F0 * ((b + 1) * L / FS) + 0.5 * rate * ((b + 1) * L / FS) ** 2
            out.write(f"block {b} {(r1 - r0) / (L / FS):.6f}\n")
        offset = 1.0 / 12.0
        for j in range(0, int(last * 60)):
            out.write(f"pulse 0 {time_of((j + offset) / 60):.4f}\n")
            if j % 60 < 58:
                out.write(f"pulse 2 {time_of((j + offset) / 60):.4f}\n")
            if j % 60 == 0:
                out.write(f"zero {time_of((j + offset) / 60):.4f}\n")
        tdc_offset = np.arcsin(np.arctanh(0.5) / TDC_SHARPNESS) / (2 * np.pi)
        for j in range(0, int(last * 0.5)):
            out.write(f"pulse 1 {time_of(2.0 * (j + tdc_offset)):.4f}\n")


if __name__ == '__main__':
    main()
