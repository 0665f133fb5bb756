#!/usr/bin/python3
"""An independent model of the verdict rules of the evaluation: limits of single values,
spectra and scalar tracks that have learned nothing, order tracks integrated over their speed
axis, their evaluation with one error entry per
run, the rule that a value that is not a finite number (or a limit that is not a number) is a
violation of its own, the result shop's entries with shadow groups, severities with relative
limits, the mode states and the verdicts per test step and test object.

Usage:
  verdict_model.py LAKE SCRIPT   prints, after every step of the script, one line per mode and
                                 one for the test object (-1):
                                 "step N mode M severity S result R entries E"
  verdict_model.py --check       the rules against hand-worked examples; exit status 1 on a fault

Script lines: insert | begin_mode M | begin_measurement M | cancel_measurement M |
end_measurement M | end_mode M | end_of_test | scalar K1..K6 V | spectrum K1..K6 V0 V1 ... |
track K1..K6 CELL V [CELL V ...] | send. Results are collected until "send", which stores them.
Learning is off (the run plays back), so every limit is that of a quantity learned never.
"""
import math
import sys

import numpy as np

F32 = np.float32
# Infinite values meet infinite widths: inf - inf is NaN here as in the evaluation.
np.seterr(all='ignore')

NOT_EVALUATED, GOOD, BAD, SYSTEM_ERROR = 2, 1, 0, 3
IDLE, DONE, BEGUN, RUNNING, CANCELLED = 0, 1, 2, 3, 4
HAT_SPECTRA = (2500, 2700)


def tokens(line):
    out, word, quoted, started = [], '', False, False
    for ch in line:
        if ch == '"':
            quoted = not quoted
            started = True
        elif ch.isspace() and not quoted:
            if started:
                out.append(word)
            word, started = '', False
        else:
            word += ch
            started = True
    if started:
        out.append(word)
    return out


def read_lake(path):
    sections, name = {}, None
    for raw in open(path, encoding='utf-8-sig'):
        line = raw.strip()
        if name is None:
            if line.startswith('<') and line.endswith('{'):
                name = line[:line.index('>') + 1]
                sections[name] = []
            continue
        if line.startswith('}'):
            name = None
        elif line and not line.startswith(';'):
            sections[name].append(tokens(line))
    return sections


def key_of(row, n=6):
    return tuple(int(x) for x in row[:n])


class Parameters:
    """The tables of the type, as the evaluation reads them."""

    def __init__(self, lake):
        self.modes = [int(r[0]) for r in lake.get('<TMode>', [])]
        self.instruments = {int(r[0]) for r in lake.get('<TInstrument>', [])}
        # parameter id -> (instrument, evaluation mode)
        self.params = {int(r[0]): (int(r[1]), int(r[3])) for r in lake.get('<TInstrumentParam>', [])}
        self.ip = {key_of(r): int(r[6]) for r in lake.get('<TIpParamAndStore>', [])}  # key -> error code
        self.ip_rows = {key_of(r): (float(r[7]), float(r[8]), float(r[9])) for r in lake.get('<TIpParamAndStore>', [])}
        self.lim_s = {key_of(r): (int(r[6]), F32(r[7]), F32(r[8])) for r in lake.get('<TLimSValue>', [])}
        self.lim_c = {key_of(r): (int(r[6]), int(r[7]), int(r[8])) for r in lake.get('<TLimCValue>', [])}
        self.polygons = {}
        for r in lake.get('<TIpPolygonValue>', []):
            self.polygons.setdefault(int(r[0]), []).append((F32(r[1]), F32(r[2])))
        for points in self.polygons.values():
            points.sort()
        # error code -> (severity, shadow group)
        self.codes = {int(r[0]): (int(r[4]), int(r[5])) for r in lake.get('<TErrorCode>', [])}
        self.severities = {int(r[0]): int(r[1]) for r in lake.get('<TErrorGroup>', [])}
        # Relative limits in table order; their instrument part is that of their parameter.
        self.relative = []
        for r in lake.get('<TGrex15>', []):
            key = list(key_of(r))
            key[1] = self.params[key[4]][0]
            self.relative.append((tuple(key), F32(r[6]), F32(r[7])))
        # calculation parameters: parameter -> number -> text
        self.calc = {}
        for r in lake.get('<TIpCalcParameter>', []):
            self.calc.setdefault(int(r[0]), {})[int(r[1])] = r[2]
        # (mode, trigger, dimension) -> (signal, start, step)
        self.triggers = {(int(r[0]), int(r[1]), int(r[2])): (int(r[3]), F32(r[5]), F32(r[7]))
                         for r in lake.get('<TTriggerParam>', [])}
        self.signal_units = {int(r[0]): r[2] for r in lake.get('<TAppSignalProperty>', [])}
        self.shadow_masks = {}
        for r in lake.get('<TShadowGroupProperty>', []):
            g, mask = int(r[0]), int(r[1])
            if 1 <= g <= 32:
                bit = 1 << (g - 1)
                self.shadow_masks[bit] = mask & ~(2 * bit - 1)

    def group_bit(self, code):
        g = self.codes.get(code, (9, 0))[1]
        return 1 << (g - 1) if 1 <= g <= 32 else 0


def comparable(value, limit):
    return math.isfinite(value) and not math.isnan(limit)


class Shop:
    """Error entries of the test object, shadow groups, severities and verdicts."""

    def __init__(self, p):
        self.p = p
        self.entries = []  # (key, code, value, limit)
        self.masks = {}
        self.states = {}

    def insert(self):
        self.entries, self.masks = [], {}
        self.states = {m: IDLE for m in self.p.modes}

    def add(self, key, code, value, limit):
        mode = key[0]
        bit = self.p.group_bit(code)
        if not self.p.shadow_masks or bit == 0:
            self.entries.append((key, code, value, limit))
            return
        mask = self.masks.get(mode, 0)
        shadowed = mask & bit != 0
        group = self.p.shadow_masks.get(bit, 0)
        if mask | group != mask:
            mask |= group
            self.masks[mode] = mask
            self.entries = [e for e in self.entries if self.p.group_bit(e[1]) & mask == 0]
        if not shadowed:
            self.entries.append((key, code, value, limit))

    def delete_key(self, key):
        self.entries = [e for e in self.entries if e[0] != key]

    def delete_mode(self, mode):
        self.entries = [e for e in self.entries if e[0][0] != mode]
        self.masks[mode] = 0

    def severity(self, entry):
        key, code, value, limit = entry
        value, limit = F32(value), F32(limit)
        # Only a finite value away from a finite limit can lie in a band.
        if math.isfinite(value) and math.isfinite(limit) and value != limit:
            for rkey, offset, percent in self.p.relative:
                if all(a == b or a == -1 or b == -1 for a, b in zip(rkey, key)):
                    # Above its limit up to the bound, at or below it only from the bound on.
                    bound = F32(F32(F32(1) + F32(percent / F32(100))) * limit)
                    margin = F32(F32(bound + offset) - value)
                    if value <= limit:
                        margin = -margin
                    if margin >= 0:
                        return 0
                    break
        return self.p.codes.get(code, (9, 0))[0]

    def mode_severity(self, mode):
        return max([self.severity(e) for e in self.entries if mode == -1 or e[0][0] == mode], default=0)

    def state(self, mode):
        if mode != -1:
            return self.states.get(mode, IDLE)
        above = [s for s in self.states.values() if s > IDLE]
        return min(above) if above else IDLE

    def verdict(self, mode, store):
        s = self.mode_severity(mode)
        if s < 1:
            if self.state(mode) == DONE and store.holds(mode):
                return GOOD
            return NOT_EVALUATED
        if s in self.p.severities:
            return self.p.severities[s]
        return SYSTEM_ERROR if s == 10 else BAD


class Store:
    """What the value store holds of the test object, and what waits for evaluation."""

    def __init__(self):
        self.values, self.pending = {}, set()

    def holds(self, mode):
        return any(mode == -1 or k[0] == mode for k in self.values)

    def put(self, key, kind, data):
        self.values[key] = (kind, data)
        self.pending.add(key)

    def drop_mode(self, mode):
        for key in [k for k in self.values if k[0] == mode]:
            del self.values[key]
            self.pending.discard(key)


class Run:
    def __init__(self, p):
        self.p, self.shop, self.store, self.collected, self.current = p, Shop(p), Store(), [], -1

    def base(self, key):
        return key  # the scripts use base modes only

    def integrate(self, mode):
        """Tracks from a track: an order track integrated once or twice over its speed axis,
        v (w / x)^m with w = u / (2 pi f), u 1 for Hz and 60 for rpm, f the band's centre and x
        the reference value of the cell; at x = 0 the value is not a finite number."""
        for key in sorted(k for k in self.p.ip if k[0] == mode and k[1] == 11000):
            calc = self.p.calc.get(key[4], {})
            times, source_param = int(calc.get(12, 0)), int(calc.get(8, -1))
            if times not in (1, 2) or source_param not in self.p.params:
                continue
            source = (key[0], self.p.params[source_param][0], key[2], key[3], source_param, key[5])
            if source not in self.store.pending or self.store.values[source][0] != 'track':
                continue
            band = self.p.calc[source_param][3]
            orders = [F32(x[1:]) for x in band.split(';')]
            trigger = int(self.p.calc[source_param][1])
            signal, start, step = self.p.triggers[(mode, trigger, 1)]
            u = F32(60) if self.p.signal_units.get(signal) == 'rpm' else F32(1)
            w = F32(u / (F32(2) * F32(math.pi) * F32((orders[0] + orders[1]) / 2)))
            points = {}
            for cell, v in self.store.values[source][1].items():
                x = F32(start + step * F32(cell + 1)) if band.startswith('O') else F32(1)
                points[cell] = float(F32(v) * F32(w / x) ** times)
            self.store.put(key, 'track', points)

    def evaluate(self, mode):
        self.integrate(mode)
        for key in sorted(k for k in self.store.pending if k[0] == mode):
            kind, data = self.store.values[key]
            {'scalar': self.eval_scalar, 'spectrum': self.eval_spectrum, 'track': self.eval_track}[kind](key, data)
        self.store.pending = {k for k in self.store.pending if k[0] != mode}

    def eval_scalar(self, key, value):
        limit = self.p.lim_s.get(key)
        if limit is None or key[4] not in self.p.params or key not in self.p.ip:
            return
        eval_on, low, high = limit
        mode = self.p.params[key[4]][1]
        if eval_on != 1 or mode not in (1, 2):
            return
        bound = high if mode == 2 else low
        self.shop.delete_key(key)
        value = F32(value)
        d = bound - value if mode == 2 else value - bound
        if not comparable(value, bound) or d < 0:
            self.shop.add(key, self.p.ip[key], value, bound)

    def eval_spectrum(self, key, values):
        self.shop.delete_key(key)
        limit = self.p.lim_c.get(key)
        if limit is None or limit[0] != 1 or key not in self.p.ip:
            return
        mode = self.p.params[key[4]][1]
        n = len(values)
        points = self.p.polygons.get(limit[2] if mode == 2 else limit[1], [])
        bound = np.zeros(n, dtype=F32)
        if len(points) == 1:
            bound[:] = points[0][1]
        v = np.array(values, dtype=F32)
        a, b = (bound, v) if mode == 1 else (v, bound)
        if key[1] not in HAT_SPECTRA:
            return
        code = self.p.ip[key]
        ok = [comparable(v[i], bound[i]) for i in range(n)]
        i = 0
        while i < n:
            j = i
            while j < n and ok[j] == ok[i]:
                j += 1
            if not ok[i]:
                self.shop.add(key, code, v[i], bound[i])
            else:
                k = i
                while k < j:
                    while k < j and not a[k] > b[k]:
                        k += 1
                    if k == j:
                        break
                    peak, best = k, a[k] - b[k]
                    while k < j and not a[k] - b[k] < 0:
                        if a[k] - b[k] > best:
                            peak, best = k, a[k] - b[k]
                        k += 1
                    self.shop.add(key, code, v[peak], bound[peak])
                    k += 1
            i = j

    def eval_track(self, key, points):
        limit = self.p.lim_c.get(key)
        if limit is None or limit[0] != 1 or key not in self.p.ip:
            return
        self.shop.delete_key(key)
        mode = self.p.params[key[4]][1]
        offset, sigma, percent = self.p.ip_rows[key]
        code = self.p.ip[key]
        cells = sorted(points)
        # Nothing learned: the centre is the value; no spread.
        limits = {}
        for c in cells:
            x = F32(points[c])
            w = F32(F32(abs(x) * F32(0.01) * F32(percent)) + offset)
            limits[c] = (F32(x + w), F32(x - w))
        def ok(c):
            up, low = limits[c]
            x = F32(points[c])
            return (mode & 2 == 0 or comparable(x, up)) and (mode & 1 == 0 or comparable(x, low))
        i = 0
        while i < len(cells):
            c = cells[i]
            x = F32(points[c])
            up, low = limits[c]
            if not ok(c):
                upper = mode & 2 != 0 and (mode & 1 == 0 or not (math.isinf(x) and x < 0))
                self.shop.add(key, code + 1 if upper and mode == 3 else code, x, up if upper else low)
                while i < len(cells) and not ok(cells[i]):
                    i += 1
                continue
            upper_run = mode & 2 and x - up > 0
            lower_run = not upper_run and mode & 1 and low - x > 0
            if not upper_run and not lower_run:
                i += 1
                continue
            excess = (lambda c: F32(points[c]) - limits[c][0]) if upper_run else (lambda c: limits[c][1] - F32(points[c]))
            peak, best = c, excess(c)
            i += 1
            while i < len(cells) and ok(cells[i]) and not excess(cells[i]) < 0:
                if excess(cells[i]) > best:
                    peak, best = cells[i], excess(cells[i])
                i += 1
            px = F32(points[peak])
            pu, pl = limits[peak]
            lim, entry_code = F32(0), code
            if mode & 1 and pl > px:
                lim = pl
            if mode & 2 and px > pu:
                lim = pu
                entry_code = code + 1 if mode == 3 else code
            self.shop.add(key, entry_code, px, lim)

    def missing(self):
        last, state = None, None
        for key in sorted(self.p.ip):
            if key[0] != last:
                last = key[0]
                state = self.shop.states.get(last)
            if state != DONE or key[1] not in self.p.instruments:
                continue
            if key not in self.store.values:
                self.shop.add(key, self.missing_code, 0.0, 0.0)

    def step(self, words):
        what = words[0]
        arg = int(words[1]) if len(words) > 1 and what not in ('scalar', 'spectrum', 'track') else None
        if what == 'insert':
            self.store = Store()
            self.shop.insert()
        elif what == 'begin_mode':
            self.current = arg
            self.shop.delete_mode(arg)
            self.store.drop_mode(arg)
            self.shop.states[arg] = BEGUN
        elif what == 'begin_measurement':
            self.shop.states[arg] = RUNNING
            # Every stored value of the run belongs to the measurement: its errors go with it.
            stored = {k for k in self.store.values if k[0] == arg}
            self.shop.entries = [e for e in self.shop.entries if e[0] not in stored]
            self.store.drop_mode(arg)
        elif what == 'cancel_measurement':
            if self.shop.states.get(arg) == RUNNING:
                self.shop.states[arg] = CANCELLED
        elif what == 'end_measurement':
            if arg in self.shop.states and self.shop.states[arg] != CANCELLED:
                self.evaluate(arg)
                self.shop.states[arg] = DONE
        elif what == 'end_mode':
            if self.shop.states.get(arg) == CANCELLED:
                self.store.drop_mode(arg)
            self.evaluate(arg)
        elif what == 'end_of_test':
            if self.current != -1:
                self.evaluate(self.current)
                self.missing()
            self.current = -1
        elif what in ('scalar', 'spectrum', 'track'):
            key = tuple(int(x) for x in words[1:7])
            rest = [float(x) for x in words[7:]]
            if what == 'scalar':
                self.collected.append((key, what, rest[0]))
            elif what == 'spectrum':
                self.collected.append((key, what, rest))
            else:
                self.collected.append((key, what, {int(rest[i]): rest[i + 1] for i in range(0, len(rest), 2)}))
        elif what == 'send':
            for key, kind, data in self.collected:
                self.store.put(key, kind, data)
            self.collected = []
        else:
            raise ValueError('unknown step ' + what)

    def report(self, number):
        lines = []
        for mode in self.p.modes + [-1]:
            count = sum(1 for e in self.shop.entries if mode == -1 or e[0][0] == mode)
            lines.append('step %d mode %d severity %d result %d entries %d' %
                         (number, mode, self.shop.mode_severity(mode), self.shop.verdict(mode, self.store), count))
        return lines


def run(lake_path, script_path, missing_code):
    r = Run(Parameters(read_lake(lake_path)))
    r.missing_code = missing_code
    out = []
    number = 0
    for raw in open(script_path):
        words = raw.split()
        if not words:
            continue
        r.step(words)
        out += r.report(number)
        number += 1
    return out


def check():
    """The rules against examples worked out by hand."""
    faults = []
    lake = {
        '<TMode>': [['1', 'One'], ['2', 'Two']],
        '<TInstrumentParam>': [['150', '1001', 'RMS', '2', '0', '0']],
        '<TErrorCode>': [['7', '7', 'Seven', '1', '7', '0'], ['3', '3', 'A', '1', '3', '1'],
                         ['4', '4', 'B', '1', '4', '2']],
        '<TGrex15>': [['1', '-1', '-1', '-1', '150', '-1', '0', '10']],
        '<TShadowGroupProperty>': [['1', '2']],
    }
    p = Parameters(lake)
    shop = Shop(p)
    shop.insert()
    key = (1, 1001, 1, 5, 150, -1)
    # Above the limit up to the bound 1.1 x limit, at or below it only from that bound on.
    cases = [(10.5, 10, 0), (11.5, 10, 7), (11, 10, 0), (9, 10, 7), (8.9, 10, 7), (-19, -20, 7), (-17.5, -20, 7),
             (-21.5, -20, 0), (-22.5, -20, 7), (0, 0, 7), (10, 10, 7), (float('nan'), 10, 7), (float('inf'), 10, 7), (10, float('-inf'), 7)]
    for value, limit, want in cases:
        got = shop.severity((key, 7, value, limit))
        if got != want:
            faults.append('severity of %r against %r: %d, not %d' % (value, limit, got, want))
    if shop.severity(((2,) + key[1:], 7, 10.5, 10)) != 7:
        faults.append('a relative limit of another mode applied')
    if shop.severity((key, 99, 20, 10)) != 9:
        faults.append('an unknown code is not severity 9')
    # Group 1 shadows group 2 in its mode only.
    shop.add((5, 0, 0, 0, 0, 0), 4, 1, 0)
    shop.add((5, 0, 0, 0, 0, 0), 3, 1, 0)
    shop.add((5, 0, 0, 0, 0, 0), 4, 1, 0)
    shop.add((6, 0, 0, 0, 0, 0), 4, 1, 0)
    if [(e[0][0], e[1]) for e in shop.entries] != [(5, 3), (6, 4)]:
        faults.append('shadow groups: %r' % shop.entries)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    if sys.argv[1:] == ['--check']:
        sys.exit(check())
    for line in run(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else -1):
        print(line)
