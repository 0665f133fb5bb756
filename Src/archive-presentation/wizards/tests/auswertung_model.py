#!/usr/bin/env python3
"""Archives for the evaluation wizard's tests, written with the archive library's independent
writer (archive/testdata/archive_tool.py), and what evaluating them must give, worked out with
numpy from the same numbers.

  auswertung_model.py write FOLDER   eval-a.mzq (three measurements) and eval-b.mzq (two), each
                                     measurement with the single values of three keys in its
                                     protocol chunk; prints a line per key (tab-separated):
          value  mode  channel  parameter  mean+2*std (population deviation of the float32 values)
  auswertung_model.py spectra BOXES  the spectra lines of make_archives.py --boxes (its boxes.txt):
                                     per channel whose spectra share one x range, point by
                                     point, mean + 2 * std of the float32 values of its
                                     measurements (spectra over different ranges are sampled
                                     onto the first one's axis by the evaluation: left out):
          spectrum  channel  x-min  x-max  values (comma-separated)
"""
import os
import struct
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "archive", "testdata"))
import archive_tool as at  # noqa: E402

KEYS = [("Hochlauf", "K1", "Pegel"), ("Hochlauf", "K2", "Pegel"), ("Auslauf", "K1", "Spitze")]


def write(folder):
    rng = np.random.default_rng(142)
    values = {key: [] for key in KEYS}
    files = {"eval-a.mzq": 3, "eval-b.mzq": 2}
    n = 0
    for name, count in files.items():
        data = b""
        for _ in range(count):
            n += 1
            items = []
            for mode, channel, parameter in KEYS:
                v = float(np.float32(rng.uniform(-20.0, 80.0)))
                values[(mode, channel, parameter)].append(v)
                items.append((mode, channel, "Lager", "Spec", parameter, v, 90.0, 1.0, "dB", "", ""))
            serial = "E-%d" % n
            data += at.main_chunk(3, "Getriebe", serial, "PS1", 1, time=1700000000 + n,
                                  nested=at.info_chunk(serial, [("Charge", "C%d" % (n % 2), 0)]) +
                                  at.gtps_v0(items))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    for key in KEYS:
        v = np.array(values[key], dtype=np.float32).astype(np.float64)
        print("value\t%s\t%s\t%s\t%.9g" % (key + (v.mean() + 2.0 * v.std(),)))


def spectra(boxes):
    curves = {}
    ranges = {}
    for line in open(boxes, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if len(f) == 10 and f[0] == "spectrum":
            curves.setdefault(f[4], []).append([float(x) for x in f[8].split(",")])
            ranges.setdefault(f[4], set()).add((f[6], f[7]))
    for channel, rows in sorted(curves.items()):
        if len(ranges[channel]) != 1:
            continue
        a = np.array(rows, dtype=np.float32).astype(np.float64)
        result = a.mean(axis=0) + 2.0 * a.std(axis=0)
        (x_min, x_max), = ranges[channel]
        print("spectrum\t%s\t%s\t%s\t%s" % (channel, x_min, x_max,
                                            ",".join("%.9g" % v for v in result)))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "spectra":
        spectra(sys.argv[2])
    else:
        sys.exit(__doc__)
