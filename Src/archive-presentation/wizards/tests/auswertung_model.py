#!/usr/bin/env python3
"""Archives for the evaluation wizard's tests, written with the archive library's independent
writer (archive/testdata/archive_tool.py), and what evaluating them must give, worked out with
numpy from the same numbers.

  auswertung_model.py write FOLDER   eval-a.mzq (three measurements) and eval-b.mzq (two), each
                                     measurement with the single values of three keys in its
                                     protocol chunk; prints a line per key (tab-separated):
          value  mode  channel  parameter  mean+2*std (population deviation of the float32 values)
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


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        sys.exit(__doc__)
