#!/usr/bin/env python3
"""Writes pulses.txt, what the demultiplexer must make of a simulated box channel carrying pulses
per revolution. The shaft turns at rpm; with a run-up of T seconds its speed runs linearly from
rpm_from at t = 0 to rpm at t = T and stays there, so its angle in revolutions is
theta(t) = (rpm_from t + (rpm - rpm_from) t^2 / (2 T)) / 60 up to T and grows by rpm (t - T) / 60
after. Pulse j rises at theta = j / N and falls at theta = (j + 1/2) / N: edge e at
theta = e / (2 N). The edge times solve that quadratic (or linear) equation; a frame k (t = k / fs)
is high when an odd number of edges lie at or before it. Frame positions are settled with exact
fractions where an edge falls on a frame. Box channel 0 carries the pulses: each level is a word
round(level 2^31) with the stream address 0 in bits 3, 4, 5 and 7, scaled as
(word / 2^31 / fullscale - offset) / sensitivity.
Lines: "scaling" fullscale, sensitivity and offset; per case "case" N, rpm, rpm_from, run-up
seconds, high, low and the frame count, then "levels" and the expected high and low values, then
"edges" with the count and the frames where the level changes (frame 0 starts high)."""

import math
import os
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 48000
FULLSCALE = 0.8881  # the 1 V range
SENSITIVITY, OFFSET = 0.5, 0.1
FRAMES = 6000
CASES = [  # N, rpm, rpm_from, run-up seconds, high, low
    (60, 1000, 0, 0, 0.5, -0.5),  # 24 frames per half pulse: every edge on a frame
    (37, 1234.5, 0, 0, 0.7, 0.1),
    (60, 3000, 300, 0.05, 0.6, -0.2),
    (4, 600, 6000, 0.1, 0.9, 0.0),
    (8, 1800, 0, 0.1, 0.25, -0.75),  # from standstill
    (3, 0, 0, 0, 0.4, -0.4),  # standing still: the first pulse lasts
]


def theta(t, rpm, rpm_from, run_up):
    """Exact angle in revolutions at time t (a Fraction)."""
    if t < run_up:
        return (rpm_from * t + (rpm - rpm_from) * t * t / (2 * run_up)) / 60
    return (rpm_from + rpm) * run_up / 120 + rpm * (t - run_up) / 60


def edge_time(e, n, rpm, rpm_from, run_up):
    """The time of edge e as a float, None when the shaft never gets there."""
    target = e / (2 * n)
    end = float(theta(run_up, rpm, rpm_from, run_up)) if run_up else 0.0
    if run_up and target <= end:
        a = (rpm - rpm_from) / (120 * run_up)
        b = rpm_from / 60
        if a == 0:
            return target / b
        return (-b + math.sqrt(b * b + 4 * a * target)) / (2 * a)
    if rpm == 0:
        return None
    return run_up + (target - end) * 60 / rpm


def edge_frames(n, rpm, rpm_from, run_up, frames):
    exact = [Fraction(str(v)) for v in (rpm, rpm_from, run_up)]
    out = []
    for e in range(1, 10 ** 6):
        t = edge_time(e, n, rpm, rpm_from, run_up)
        if t is None:
            break
        k = math.ceil(t * RATE)
        target = Fraction(e, 2 * n)
        # The first frame at or after the edge.
        while k > 0 and theta(Fraction(k - 1, RATE), *exact) >= target:
            k -= 1
        while theta(Fraction(k, RATE), *exact) < target:
            k += 1
        if k >= frames:
            break
        out.append(k)
    return out


def word(level, address):
    w = math.floor(abs(level) * 2 ** 31 + 0.5) * (1 if level >= 0 else -1)
    w = max(-2 ** 31, min(2 ** 31 - 1, w))
    w = (w & ~0xB8) | address
    return ((w + 2 ** 31) % 2 ** 32) - 2 ** 31


def scaled(w):
    return (w / 2 ** 31 / FULLSCALE - OFFSET) / SENSITIVITY


with open(os.path.join(HERE, "pulses.txt"), "w") as f:
    f.write("scaling %r %r %r\n" % (FULLSCALE, SENSITIVITY, OFFSET))
    for n, rpm, rpm_from, run_up, high, low in CASES:
        edges = edge_frames(n, rpm, rpm_from, run_up, FRAMES)
        f.write("case %d %r %r %r %r %r %d\n" % (n, rpm, rpm_from, run_up, high, low, FRAMES))
        f.write("levels %.9g %.9g\n" % (scaled(word(high, 0)), scaled(word(low, 0))))
        f.write("edges %d %s\n" % (len(edges), " ".join(str(k) for k in edges)))
