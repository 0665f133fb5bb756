#!/usr/bin/python3
"""Independent references of the trigger filter, the command-variable tracker and the two
shift-noise modules of parameter records and whole steps, with numpy and scipy. IN holds float32
values, OUT receives float32 values.

    track_reference.py IN OUT final
        IN: pairs (count, value) of the pulses collected; OUT: minimum, maximum and the
        time-weighted mean (numpy.average weighted by the counts).
    track_reference.py IN OUT detector K N A B
        IN: B blocks of N interleaved samples of K channels; OUT per channel: the maximum of the
        first-order low-pass y = a y + (1 - a) |x| (scipy.signal.lfilter, state carried over the
        blocks), then the start time of the block in which the per-block maximum first exceeded
        all before, in blocks.
    track_reference.py IN OUT envelope E1 E2 Y0 N
        IN: the samples of blocks of N; OUT per block the maximum of d = y1 - y2, y1 the low-pass
        of |x| with e1, y2 the low-pass of y1 with e2, both starting at Y0.
    track_reference.py IN OUT filter LAKE MODE
        The trigger filter written from its description: IN per block the count of results, each
        (instrument, channel, location, parameter, sensor, value), the count of trigger events,
        each (trigger, state, cell), then the seconds per block (0: no resampling information);
        OUT per block the count of wagons, each (kind, instrument, parameter, trigger, cell,
        context, expiry, value), kind 0 a copy, 1 a passed result, 2 trigger information
        (instrument = trigger id).
"""
import math
import re
import sys

import numpy as np
from scipy.signal import lfilter


def floats(path):
    return np.fromfile(path, dtype="<f4").astype(np.float64)


def final(values):
    pairs = values.reshape(-1, 2)
    counts, vals = pairs[:, 0], pairs[:, 1]
    return [vals.min(), vals.max(), np.average(vals, weights=counts)]


def detector(values, k, n, a, blocks):
    x = values.reshape(blocks * n, k)
    out = []
    times = []
    for c in range(k):
        y = lfilter([1 - a], [1, -a], np.abs(x[:, c].astype(np.float32)).astype(np.float64))
        per_block = y.reshape(blocks, n).max(axis=1)
        best, when = 0.0, 0
        for b, m in enumerate(per_block):
            if m > best:
                best, when = m, b
        out.append(best)
        times.append(when)
    return out + times


def envelope(values, e1, e2, y0, n):
    ax = np.abs(values)
    zi1 = lfilter_zi_state(e1, y0)
    y1, _ = lfilter([1 - e1], [1, -e1], ax, zi=zi1)
    zi2 = lfilter_zi_state(e2, y0)
    y2, _ = lfilter([1 - e2], [1, -e2], y1, zi=zi2)
    d = y1 - y2
    return list(d.reshape(-1, n).max(axis=1))


def lfilter_zi_state(e, y0):
    # y[0] = e y0 + (1 - e) x[0]: the direct-form state that carries y0 in.
    return np.array([e * y0])


def table(text, name):
    body = re.search(r"<%s>: \{\n(.*?)\}\t; <%s>" % (name, name), text, re.S).group(1)
    rows = []
    for line in body.splitlines():
        rows.append(re.findall(r'"[^"]*"|\S+', line.strip()))
    return [r for r in rows if r]


def model(values, lake, mode):
    text = open(lake, encoding="utf-8-sig").read().replace("\r\n", "\n")
    params = {int(r[0]): (int(r[1]), int(r[4]), int(r[5])) for r in table(text, "TInstrumentParam")}
    calc = {(int(r[0]), int(r[1])): r[2] for r in table(text, "TIpCalcParameter")}
    trig = {}
    for r in table(text, "TTriggerParam"):
        if int(r[2]) == 1:
            trig[(int(r[0]), int(r[1]))] = (int(r[3]), int(r[4]), float(r[5]), float(r[6]), float(r[7]))
    units = {int(r[0]): r[2] for r in table(text, "TAppSignalProperty")}
    store = [tuple(int(v) for v in r[:6]) for r in table(text, "TIpParamAndStore")]
    store.sort()
    track_to_scalar = {2001: 1001, 2002: 1002, 2003: 1003, 2004: 1004, 2005: 1005, 21000: 20000}
    scalar, continuous, states = [], [], {}
    for (m, b, ch, loc, d, s) in store:
        if m != mode or b not in track_to_scalar:
            continue
        e = int(calc.get((d, 1), -1))
        if (mode, e) not in trig or d not in params:
            continue
        _, context, expire = params[d]
        entry = ((track_to_scalar[b], ch, loc, s, e), (b, d, context, expire))
        signal, kind, start, stop, step = trig[(mode, e)]
        if kind != 4:
            scalar.append(entry)
            continue
        continuous.append(entry)
        unit = units.get(signal, "")
        if unit not in ("\u2116", "s"):
            continue
        if not (start == 0 and start <= stop and step >= 0 and (unit != "s" or step > 0)):
            continue
        states.setdefault((e, ch, s), {"unit": unit, "count": 0, "time": 0.0, "step": step})
    scalar.sort(key=lambda t: t[0])
    continuous.sort(key=lambda t: t[0])
    out = []
    v = list(values)
    pos = 0
    while pos < len(v):
        n = int(v[pos]); pos += 1
        results = []
        for _ in range(n):
            results.append(tuple(v[pos:pos + 6])); pos += 6
        t = int(v[pos]); pos += 1
        events = []
        for _ in range(t):
            events.append((int(v[pos]), int(v[pos + 1]), int(v[pos + 2]))); pos += 3
        seconds = v[pos]; pos += 1
        wagons = []
        used = set()

        def copy(r, value, trigger, cell):
            b, d, context, expire = value
            wagons.append((0, b, d, trigger, cell, context if context else 22, expire if expire else 1, r[5]))

        if seconds > 0:
            for r in results:
                i, ch, loc, p, s = (int(x) for x in r[:5])
                if i in track_to_scalar:
                    continue
                for key, value in continuous:
                    if key[:4] == (i, ch, loc, s) and (key[4], ch, s) in states:
                        copy(r, value, key[4], states[(key[4], ch, s)]["count"])
                        used.add((key[4], ch, s))
        leaves, firsts, opened = {}, {}, set()
        for trigger, state, cell in events:
            if state == 1:
                opened.add(trigger)
            if state == 3:
                if trigger in opened:
                    firsts[trigger] = cell
                    opened.discard(trigger)
                leaves.setdefault(trigger, []).append(cell)
        fired = sorted(leaves)
        sent = set()
        for r in results:
            i, ch, loc, p, s = (int(x) for x in r[:5])
            if i in track_to_scalar:
                e = int(calc.get((p, 1), -1))
                if e in leaves and (mode, i, ch, loc, p, s) in store:
                    if e not in sent:
                        if e in firsts:
                            wagons.append((2, e, 0, e, firsts[e], 0, 0, 0))
                        wagons.append((2, e, 0, e, leaves[e][(len(leaves[e]) - 1) // 2], 0, 0, 0))
                        sent.add(e)
                    wagons.append((1, i, p, -1, 0, 0, 0, r[5]))
                continue
            for e in fired:
                middle = leaves[e][(len(leaves[e]) - 1) // 2]
                for key, value in scalar:
                    if key == (i, ch, loc, s, e):
                        copy(r, value, e, middle)
        out.append(len(wagons))
        for w in wagons:
            out.extend(w)
        for key in used:
            st = states[key]
            if st["unit"] == "\u2116":
                st["count"] += 1
            else:
                st["time"] = np.float32(st["time"] + np.float32(seconds))
                st["count"] = math.trunc(float(st["time"]) * float(np.float32(1.0) / np.float32(st["step"])))
    return out


def main():
    values = floats(sys.argv[1])
    kind = sys.argv[3]
    if kind == "final":
        result = final(values)
    elif kind == "detector":
        result = detector(values, int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6]), int(sys.argv[7]))
    elif kind == "envelope":
        result = envelope(values, float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]), int(sys.argv[7]))
    elif kind == "filter":
        result = model(values, sys.argv[4], int(sys.argv[5]))
    else:
        raise SystemExit("unknown kind " + kind)
    np.asarray(result, dtype="<f4").tofile(sys.argv[2])


if __name__ == "__main__":
    main()
