#!/usr/bin/env python3
"""Writes resampling.lake: the complete lake fixture of the parameter database with resampling
jobs for the container's tests.

Jobs (physical mode 1, so test steps 1 and 3), key (job, physical mode):
  1 "Orders"       gear 1 (rotor A, speed 20, ratio 1),   channel 7, group 1, 4096, 4 rev
  2 "Orders fine"  gear 1,                                 channel 2, group 2, 2048, 2 rev
  3 "Rotor B"      gear 2 (rotor B, speed 12, ratio 2.5),  channel 1, group 1, 2560, 5 rev
  4 "Slow"         gear 1,                                 channel 1, group 2, 4096, 8 rev, advance 2
  5 "Copy"         the key of job 1 again (a duplicate)
  6 "Copy 2"       the key of job 2 again (a second duplicate)
  7 "No group"     sensor group -1
  8 "No rotor"     location 9 (no speed: ratio 0)
  9 "Fixed"        fixed frequency, a quarter of the base rate
 10 "Fixed 0"      fixed frequency 0
 11, 12 "Bench A/B" gears 1 and 2, group 4 (eight signals 40 to 47), 4096 and 2048, 4 rev (benchmark)
Sensor groups: 1 = signals 30, 31; 2 = signals 31, 32; 3 = none. Sets: 1 holds jobs 1 and 2, 2 jobs 3 and 4, 3 jobs 5 and 6, 4 jobs 7 to 10, 5 jobs 11 and 12.
Run: python3 make_resampling_lake.py (needs the lake writer beside the parameter database's tests).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "Dunmere", "testdata"))
import make_lakes as ml  # noqa: E402


def main():
    tables = ml.catalogue()
    names = lambda pairs: [((i,), (s,)) for i, s in pairs]
    job = lambda j, loc, ch, grp, n, flags, revs, adv, fs, st: ((j, 1), (loc, ch, grp, n, flags, revs, adv, fs, st))
    replace = {
        "<TResamplingGroup>": names([(1, "Orders"), (2, "Orders fine"), (3, "Rotor B"), (4, "Slow"), (5, "Copy"),
                                     (6, "Copy 2"), (7, "No group"), (8, "No rotor"), (9, "Fixed"),
                                     (10, "Fixed 0"), (11, "Bench A"), (12, "Bench B")]),
        "<TProcessingUnit>": names([(1, "Standard set"), (2, "Second set"), (3, "Copies"), (4, "Faults"), (5, "Bench")]),
        "<TSensorGroup>": names([(1, "Microphones"), (2, "Pair"), (3, "Empty"), (4, "Eight")]),
        "<TApplicationSignal>": names([(7, "Time"), (12, "Clock"), (20, "Speed"), (30, "Mic A"), (31, "Mic B"),
                                       (32, "Mic C")] + [(40 + k, "Acc %d" % k) for k in range(8)]),
        "<TResamplingM>": [],
        "<TSensorGroupList>": [((1,), (0, 30)), ((1,), (1, 31)), ((2,), (0, 31)), ((2,), (1, 32))] + [((4,), (k, 40 + k)) for k in range(8)],
        "<TResampling>": [
            job(1, 2, 7, 1, 4096, 1, 4.0, 0, 50.0, 1),
            job(2, 2, 2, 2, 2048, 1, 2.0, 0, 50.0, 1),
            job(3, 4, 1, 1, 2560, 1, 5.0, 0, 50.0, 2),
            job(4, 2, 1, 2, 4096, 1, 8.0, 2, 50.0, 2),
            job(5, 2, 7, 1, 4096, 1, 4.0, 0, 50.0, 3),
            job(6, 2, 2, 2, 2048, 1, 2.0, 0, 50.0, 3),
            job(7, 2, 1, -1, 4096, 1, 4.0, 0, 50.0, 4),
            job(8, 9, 1, 1, 4096, 1, 4.0, 0, 50.0, 4),
            job(9, -1, 1, 2, 1024, 0, 0.5, 0, -4.0, 4),
            job(10, -1, 1, 2, 1024, 0, 0.5, 0, 0.0, 4),
            job(11, 2, 7, 4, 4096, 1, 4.0, 0, 50.0, 5),
            job(12, 4, 2, 4, 2048, 1, 4.0, 0, 50.0, 5),
        ],
    }
    for tb in tables:
        if tb.name in replace:
            tb.rows = replace[tb.name]
    ml.write(HERE, "resampling.lake", ml.lake_text(tables))


if __name__ == "__main__":
    main()
