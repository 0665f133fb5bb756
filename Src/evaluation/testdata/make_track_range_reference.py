#!/usr/bin/python3
"""Summaries of runs of track values, independent of the C++ code: the index of the first
largest and the first smallest value, the arithmetic mean in float32, the energetic mean level
20 log10(mean(10^(v/20))) and the median (numpy's: the mean of the two middle values for an even
count). Written beside this script as track_range_reference.txt, one run per line:
name, the values, then '|' and max index, min index, mean, energetic mean, median."""
import os
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))

RUNS = {
    "equal_maxima": [3, 7, 7, 2],
    "equal_minima": [5, 1, 1],
    "levels_60_60": [60, 60],
    "levels_60_80": [60, 80],
    "even_count": [1, 2, 3, 4],
    "odd_count": [1, 2, 3],
    "one_point": [42.5],
    "high_levels": [180, 200, 190],
    "unsorted": [9, -3, 4.5, 0.25, 12, 7],
}


def main():
    lines = []
    for name, values in RUNS.items():
        v = np.array(values, dtype=np.float32)
        mean = np.float32(np.sum(v, dtype=np.float32) / np.float32(len(v)))
        energetic = 20.0 * np.log10(np.mean(10.0 ** (v.astype(np.float64) / 20.0)))
        median = np.median(v.astype(np.float64))
        fields = [name] + ["%.9g" % x for x in values] + ["|", str(int(np.argmax(v))), str(int(np.argmin(v))),
                                                        "%.9g" % mean, "%.9g" % energetic, "%.9g" % median]
        lines.append(" ".join(fields))
    with open(os.path.join(HERE, "track_range_reference.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
