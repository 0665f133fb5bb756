#!/usr/bin/env python3
"""The expected results of a limit-curve box's evaluation, with numpy. Reads one JSON object
from the file named by the first argument and prints the result's numbers, one per line
("%.9g"), rows one after another:
  {"mode": "curves", "curves": [[y...]...], "factors": [c, mean, sd, min, max],
   "widen": points, "smooth": points}
      c + mean x point-wise mean + sd x population deviation + min x minimum + max x maximum,
      then the largest value over i-widen..i+widen, then the mean over i-smooth..i+smooth
      (windows cut at the ends); a factor of 0 leaves its term out.
  {"mode": "learn", "curves": [...], "take": [indices], "factor": f, "offset": o}
      mean + f x deviation + o over the curves taken.
  {"mode": "arrays", "arrays": [[[y...] rows...] arrays...], "factors": [...],
   "dates": [row dates], "at": [dates]}
      the same statistics over the arrays point by point, for each date of "at" over the rows in
      force then (the last row whose date is not later; "dates" one list for all arrays or one
      per array); the constant only when some other term is there.
  {"mode": "pairs", "lists": [[[x...], [y...]]...], "at": [x...], "factors": [...]}
      the statistics of the lists, each linearly interpolated at the points "at".
  {"mode": "grid", "curves": [[x0, dx, [y...]]...]}
      the common grid (smallest start, largest end, smallest step; n = span / step + 0.5
      points), printed as n, start and step, then each curve as a row of n pairs (lowest,
      highest allowed value): 0 outside the curve; from its start on its values, or for another
      step its linear resampling onto count = len x dx / step + 0.5 points, never past the grid:
      output j lies at source index j x len / count, give or take one source sample.
"""
import json
import sys

import numpy as np


def combine(stack, factors, constant_always=True):
    c, fm, fs, fmin, fmax = (list(factors) + [0] * 5)[:5]
    result = np.zeros(stack.shape[1:])
    terms = False
    for f, term in ((fm, lambda: stack.mean(axis=0)), (fs, lambda: stack.std(axis=0)),
                    (fmin, lambda: stack.min(axis=0)), (fmax, lambda: stack.max(axis=0))):
        if f != 0:
            result = result + f * term()
            terms = True
    if constant_always or terms:
        result = result + c
    return result


def sliding(values, half, reduce):
    if half <= 0:
        return values
    n = len(values)
    return np.array([reduce(values[max(0, i - half):min(n, i + half + 1)]) for i in range(n)])


def main():
    with open(sys.argv[1]) as f:
        job = json.load(f)
    mode = job["mode"]
    if mode == "curves":
        stack = np.array(job["curves"], dtype=np.float64)
        result = combine(stack, job["factors"])
        result = sliding(result, job.get("widen", 0), np.max)
        result = sliding(result, job.get("smooth", 0), np.mean)
        out = result.ravel()
    elif mode == "learn":
        stack = np.array(job["curves"], dtype=np.float64)[job["take"]]
        out = stack.mean(axis=0) + job["factor"] * stack.std(axis=0) + job["offset"]
    elif mode == "arrays":
        dates, at = job["dates"], np.array(job["at"])
        per_array = [dates] * len(job["arrays"]) if not isinstance(dates[0], list) else dates
        stack = np.array([np.array(a, dtype=np.float64)[np.maximum(np.searchsorted(d, at, side="right") - 1, 0)]
                          for a, d in zip(job["arrays"], per_array)])
        out = combine(stack, job["factors"], constant_always=False).ravel()
    elif mode == "pairs":
        at = np.array(job["at"], dtype=np.float64)
        stack = np.array([np.interp(at, x, y) for x, y in job["lists"]])
        out = combine(stack, job["factors"]).ravel()
    elif mode == "grid":
        curves = job["curves"]
        start = min(np.float32(c[0]) for c in curves)
        end = max(np.float32(c[0]) + np.float32(len(c[2])) * np.float32(c[1]) for c in curves)
        step = min(np.float32(c[1]) for c in curves)
        n = int((end - start) / step + 0.5)
        rows = []
        for x0, dx, ys in curves:
            lo, hi = np.zeros(n), np.zeros(n)
            first = int(round((x0 - start) / step))
            full = int(len(ys) * dx / step + 0.5)
            count = min(full, n - first)
            own = np.arange(len(ys))
            if full == len(ys):
                lo[first:first + count] = hi[first:first + count] = np.array(ys)[:count]
            else:
                at = np.arange(count) * len(ys) / full
                near = [np.interp(at + d, own, ys) for d in np.linspace(-1.0, 1.0, 21)]
                lo[first:first + count] = np.min(near, axis=0)
                hi[first:first + count] = np.max(near, axis=0)
            rows.append(np.ravel(np.column_stack([lo, hi])))
        out = np.concatenate([[n, start, step]] + rows)
    else:
        raise SystemExit("unknown mode " + mode)
    sys.stdout.write("".join("%.9g\n" % v for v in out))


if __name__ == "__main__":
    main()
