#!/usr/bin/python3
"""An independent model of the trigger module for scripted value profiles.

usage: trigger_model.py SCENARIO EVENTS
SCENARIO lines:
  time T            1: the parameter data name a time signal (set-point entry 0), 0: none
  block FRAMES RATE frames per block and samples per second (10 ms time steps)
  triggers ID...    the trigger table in order
  row T SIGNAL KIND START STOP STEP DWELL EDGE WINDOW CHAIN   one parameter row of trigger T
  measure B CODE    before block B (counted from 0): 5 measurement started, 4 stopped
  values HOP V...   one block: hops of HOP samples of signal 20 with the values V
Set-point entry 1 holds signal 20. EVENTS gets one line per event:
  B TRIGGER POSITION STATE VALUE CELL DISTANCE
Times are kept in single precision as the module keeps them.
"""
import math
import sys

import numpy as np

f32 = np.float32
SPEED = 20
TIME = 7

lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
has_time = False
frames, rate = 0, 1.0
trigger_ids, rows, blocks, measures = [], {}, [], {}
for w in lines:
    if w[0] == 'time':
        has_time = w[1] == '1'
    elif w[0] == 'block':
        frames, rate = int(w[1]), float(w[2])
    elif w[0] == 'triggers':
        trigger_ids = [int(x) for x in w[1:]]
    elif w[0] == 'row':
        t = int(w[1])
        rows.setdefault(t, []).append(dict(signal=int(w[2]), kind=int(w[3]), start=float(w[4]), stop=float(w[5]),
                                           step=float(w[6]), dwell=int(w[7]), edge=int(w[8]), window=int(w[9]),
                                           chain=int(w[10])))
    elif w[0] == 'measure':
        measures[int(w[1])] = int(w[2])
    elif w[0] == 'values':
        blocks.append((int(w[1]), [float(v) for v in w[2:]]))

delta = f32(1.0) / f32(rate)
interval = int(f32(10) / (delta * f32(1000)) + f32(0.5)) if has_time else 0

# Set points: index -> value, with the set of defined indices.
slot_ids = {1: SPEED}
if has_time:
    slot_ids[0] = TIME


def idx_of(signal):
    for i in sorted(slot_ids):
        if slot_ids[i] == signal:
            return i
    return -1


def trunc(x):
    return int(math.trunc(float(x)))


class Trig:
    def __init__(self, tid):
        self.id = tid
        self.reset()

    def reset(self):
        self.cond = {}        # index -> dict(lo, w, count, cell, edge)
        self.known = False
        self.entry_point = {}
        self.ref_point = {}
        self.elapsed = -1
        self.start_time = f32(0)
        self.state = 0
        self.dim = {}
        self.kind = 0
        self.dwell = 0
        self.window = 0
        self.chain = -1
        self.entry_time = f32(0)

    # ---- condition tests ----
    def cell_of(self, i, v):
        c = self.cond[i]
        d = v - c['lo']
        return trunc((d - (c['w'] if d < 0 else 0)) / c['w'])

    def classify(self, p):
        for i in self.cond:
            self.cond[i]['cell'] = self.cell_of(i, p[i]) if i in p else -1
        if self.cond:
            self.known = True

    def clear_cells(self):
        for c in self.cond.values():
            c['cell'] = -1
        self.known = False

    def bounded(self):
        return [i for i in self.cond if self.cond[i]['count'] > 0]

    def inside(self):
        if not self.known or not self.cond:
            return False
        return all(0 <= self.cond[i]['cell'] < self.cond[i]['count'] for i in self.bounded())

    def in_window(self, p):
        for i in self.bounded():
            c = self.cond[i]
            if i not in p or not (c['lo'] <= p[i] < c['lo'] + c['count'] * c['w']):
                return False
        return True

    def in_cell(self, p):
        for i, c in self.cond.items():
            if c['cell'] < 0 or i not in p:
                return False
            a = c['lo'] + c['cell'] * c['w']
            if not (a <= p[i] < a + c['w']):
                return False
        return True

    def moved(self, p):
        if not self.cond:
            return False
        if not self.known:
            return not any(i in p for i in self.bounded())
        changed = False
        for i, c in self.cond.items():
            if i not in p or c['edge'] not in (1, 2, 3):
                continue
            new = self.cell_of(i, p[i])
            old = c['cell']
            if new == old:
                continue
            ok = {1: True, 2: old < new, 3: new < old}[c['edge']]
            if not ok:
                return False
            changed = True
        return changed

    def distance_outside(self, p):
        values = []
        for i in self.bounded():
            if i in p:
                c = self.cond[i]
                d = trunc((p[i] - c['lo']) / c['w'])
                values.append(max(-d, d - c['count']))
        return max(0, min(values)) if values else 0

    def packed_cells(self):
        return sum((self.cond[i]['cell'] & 0xFFFF) << (16 * k) for i, k in self.dim.items())

    def packed_distance(self, p):
        out = 0
        for i, k in self.dim.items():
            c = self.cond[i]
            if c['count'] > 0 and i in p:
                out |= (abs(trunc((p[i] - c['lo']) / c['w'])) & 0xFFFF) << (16 * k)
        return out


class Model:
    def __init__(self):
        self.trigs = [Trig(t) for t in trigger_ids]
        self.events = []
        self.position = 0
        self.block = 0
        self.point = {}
        self.measure_start = False
        self.measure_stop = False
        self.measuring = False
        self.pending = True
        self.pos = 0
        self.train_start = 0

    def emit(self, t, state, value, cell, distance):
        self.events.append([self.block, t.id, self.pos, state, value, cell, distance])

    def setup(self, t, builder_time):
        t.reset()
        rs = rows.get(t.id, [])
        if not rs:
            return
        first = rs[0]
        t.chain, t.dwell, t.kind, t.window = first['chain'], first['dwell'], first['kind'], first['window']
        enable = t.kind != 0
        if t.kind in (1, 6):
            t.start_time = builder_time
        elif t.kind in (2, 3):
            t.start_time = f32(0)
        elif t.kind != 0:
            return
        k = 0
        for r in rs:
            i = idx_of(r['signal']) if r['signal'] >= 0 else -1
            if i < 0:
                continue
            lo, hi, w = r['start'], r['stop'], r['step']
            rising = lo < hi
            if not rising:
                lo, hi = hi, lo
            edge = r['edge'] if r['edge'] != 0 else (2 if rising else 3)
            if t.window in (0, 2):
                if w == 0 or lo == hi:
                    continue
                count = math.floor((hi - lo) / w)
            elif t.window == 1:
                if w == 0:
                    continue
                count = 0
            elif t.window == 3:
                if lo == hi:
                    continue
                count, w = 1, hi - lo
            else:
                continue
            t.cond[i] = dict(lo=lo, w=w, count=count, cell=-1, edge=edge)
            if edge not in (1, 2, 3):
                enable = False
            t.dim[i] = k
            k += 1
        t.state = 1 if enable and t.cond else 0

    def start(self, t, p):
        t.state = 5
        self.emit(t, 1, 0, t.packed_cells(), 0)

    def enter(self, t, p):
        t.entry_point = dict(p)
        t.classify(p)
        if t.dwell != 0:
            self.emit(t, 2, 0, t.packed_cells(), 0)
        t.elapsed = 0
        t.entry_time = p.get(0, f32(0))

    def leave(self, t, m, p):
        if m and t.elapsed >= t.dwell * 1000:
            if t.dwell != 0:
                self.start(t, p)
            self.emit(t, 3, t.dwell, t.packed_cells(), t.packed_distance(p))
            t.ref_point = dict(t.entry_point)
        else:
            if t.dwell != 0:
                # Only the events of the current train are still pending.
                last = self.events[-1] if len(self.events) > self.train_start else None
                if last is not None and last[1] == t.id and last[3] == 2:
                    self.events.pop()
                else:
                    self.emit(t, 4, 0, t.packed_cells(), 0)
            t.classify(t.ref_point)
        t.elapsed = -1

    def stop(self, t, p):
        t.state = 1
        t.classify(p)
        self.emit(t, 5, t.elapsed, t.packed_cells(), t.packed_distance(p))
        t.elapsed = -1
        t.clear_cells()
        if not self.measure_stop:
            for o in self.trigs:
                if o.kind == 3 and o.chain == t.id and o.state != 0:
                    o.start_time = self.builder_time()
                    o.state = 2

    def evaluate(self, t, p):
        if t.state < 2:
            return
        if not t.inside():
            if t.in_window(p):
                started = t.kind == 6 or t.moved(p)
                if not started:
                    t.state = 3
                if self.measure_start or (started and t.state != 3):
                    t.state = 4
                    t.classify(p)
                    if t.dwell == 0:
                        self.start(t, p)
                    t.elapsed = -1
                    self.enter(t, p)
                    t.ref_point = dict(t.entry_point)
            else:
                if t.state == 3 and (t.window == 3 or t.distance_outside(p) > 0):
                    t.state = 2
                t.classify(p)
        if not t.inside():
            return
        m = t.moved(p)
        if t.in_window(p):
            if t.elapsed >= 0:
                if t.in_cell(p):
                    t.elapsed = trunc((f32(p.get(0, f32(0))) - t.entry_time) * f32(1000))
                    if t.window == 3 and t.elapsed >= t.dwell * 1000:
                        self.start(t, p)
                        self.stop(t, p)
                        t.state = 0
                        return
                else:
                    self.leave(t, m, p)
            if m:
                self.enter(t, p)
            if self.measure_stop:
                self.stop(t, p)
            return
        if t.elapsed >= 0:
            self.leave(t, m, p)
        if m and t.state == 5:
            self.stop(t, p)

    def builder_time(self):
        return f32(self.position) * delta

    def eval_frame(self, pos):
        self.pos = pos
        for t in self.trigs:
            p = dict(self.point)
            if has_time and 0 in p:
                p[0] = f32(p[0] - t.start_time)
            self.evaluate(t, p)

    # Change frames of one block: hop starts, and with a time signal every 10 ms as well.
    def change_frames(self, hop, values):
        starts = [k * hop for k in range(len(values))]
        out = []
        base = self.position - frames
        if not has_time:
            for k, s in enumerate(starts):
                out.append((s, {1: values[k]}))
            return out
        current, next_event, k = 0, 0, 0
        while True:
            result = min(next_event, current)
            point = {1: values[k], 0: f32(base + current) * delta}
            nxt = starts[k + 1] if k + 1 < len(starts) else frames
            next_event = nxt
            current = min(current + interval, frames)
            if next_event != frames and current >= next_event:
                k += 1
                current = next_event
            out.append((result, point))
            if current == frames:
                return out

    def run(self):
        first_layout = True
        for b, (hop, values) in enumerate(blocks):
            self.block = b
            self.train_start = len(self.events)
            code = measures.get(b)
            if code == 5:
                self.measure_stop = False
                self.measure_start = not self.measuring
                self.measuring = True
            elif code in (4, 6):
                self.measure_start = self.measuring = False
                self.measure_stop = True
            if first_layout:
                self.position = frames
                first_layout = False
            self.position += frames
            started_now = False
            if self.pending:
                self.measure_start = self.measuring
                self.measure_stop = False
                for t in self.trigs:
                    t.elapsed = -1
                    t.cond = {}
                    t.known = False
                for t in self.trigs:
                    self.setup(t, self.builder_time())
                for t in self.trigs:
                    if t.state == 1 and t.kind in (1, 6):
                        t.state = 2
                self.pending = False
                started_now = True
            if self.measure_start:
                self.measuring = True
                self.measure_stop = False
                for t in self.trigs:
                    if t.state == 1:
                        if t.kind == 2:
                            t.start_time = self.builder_time()
                            t.state = 2
                        elif t.kind in (1, 6):
                            t.state = 2
            if self.measure_stop:
                self.measure_start = self.measuring = False
                for t in self.trigs:
                    if 2 <= t.state and t.state != 5:
                        t.state = 1
            e = 0
            for c, point in self.change_frames(hop, values):
                self.point = point
                if c != 0:
                    self.eval_frame(e)
                e = c
            self.measure_start = self.measure_stop = False
        del started_now


model = Model()
model.run()
with open(sys.argv[2], 'w') as out:
    for ev in model.events:
        out.write(' '.join(str(x) for x in ev) + '\n')
