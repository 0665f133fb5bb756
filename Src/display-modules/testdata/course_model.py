#!/usr/bin/env python3
"""A model of the test course, written from its description: reads the command scripts of the
first argument and prints, per case, the tiles, the group results and the worst entries.

Script lines (one case between "case NAME" and "end"):
  agg N                     OK aggregation
  group NAME OTHERS C...    a group in use (others 0/1) with its codes
  code C PRIORITY SEVERITY  a row of the ErrorCode table
  sev S RESULT COLOUR       a row of the error-group table
  I ID NAME                 insert a test object of that type (the shop is emptied)
  E C...                    error entries of one key, in this order
  G                         the test object has a measured, stored value (passes without errors)
  R                         refresh report
  X                         remove
  P / p                     wave playback without archive on / off
  loop N ... endloop        the lines between, N times
Each insert takes the time BASE + 61 * (number of inserts so far) seconds."""
import sys
import time

BASE = 1600000000
TILES = 120
GROUPS = 15


def reset_entry():
    return {'code': 0, 'priority': 0, 'mode': -1}


class Group:
    def __init__(self):
        self.name, self.others, self.codes = '-?-', False, set()
        self.cur, self.colour, self.worst = 2, 0, reset_entry()
        self.results, self.colours = [2] * TILES, [0] * TILES
        self.entries = [reset_entry() for _ in range(TILES)]


class Tile:
    def __init__(self):
        self.state, self.count, self.time, self.text, self.type = 2, 0, 0, '', False


class Course:
    def __init__(self):
        self.agg, self.codes, self.sev = 20, {}, {}
        self.groups = [Group() for _ in range(GROUPS)]
        self.count = 0
        self.tiles = [Tile() for _ in range(TILES)]
        self.cur, self.colour, self.worst = 2, 0, reset_entry()
        self.last_type = -1
        self.inserts = 0
        self.errors, self.good, self.playback = [], False, False

    def shift(self):
        for g in self.groups[:self.count]:
            g.results = [2] + g.results[:-1]
            g.colours = [0] + g.colours[:-1]
            g.entries = [reset_entry()] + g.entries[:-1]
        self.tiles = [Tile()] + self.tiles[:-1]

    def others_index(self):
        return next((i for i, g in enumerate(self.groups[:self.count]) if g.others), 16)

    def insert(self, type_id, name):
        self.inserts += 1
        now = BASE + 61 * self.inserts
        self.errors, self.good = [], False
        if type_id != self.last_type:
            self.shift()
            for g in self.groups:
                g.results[0], g.colours[0], g.entries[0] = 3, 6, reset_entry()
            t = self.tiles[0]
            t.text, t.time, t.state, t.type = name[:119], now, 3, True
            o = self.others_index()
            if o < GROUPS:
                held = set()
                for g in self.groups[:self.count]:
                    if not g.others:
                        held |= g.codes
                self.groups[o].codes = set(c for c in self.codes if c not in held)
        self.last_type = type_id
        self.now = now
        self.cur, self.colour, self.worst = 2, 0, dict(self.worst, priority=0)
        for g in self.groups:
            g.cur, g.colour, g.worst = 2, 0, reset_entry()

    def overall(self):
        if not self.errors:
            return (1, 1) if self.good else (2, 0)
        severity = max(self.codes[c][1] if c in self.codes else 9 for c in self.errors)
        if severity == 0:
            return (1, 1) if self.good else (2, 0)
        if severity in self.sev:
            return self.sev[severity]
        return (3, 5) if severity == 10 else (0, 4)

    def refresh(self):
        self.cur, self.colour = self.overall()
        for g in self.groups:
            g.worst = reset_entry()
        self.worst = reset_entry()
        entries = [{'code': c, 'priority': self.codes.get(c, (-1, 9))[0], 'mode': 1,
                    'severity': self.codes.get(c, (-1, -1))[1]} for c in self.errors]
        if self.cur == 2:
            for g in self.groups:
                g.cur, g.colour = self.cur, self.colour
            return
        for g in self.groups:
            g.cur, g.colour = 1, 1
            found = False
            for e in entries:
                if e['code'] not in g.codes:
                    continue
                if not found or e['priority'] > g.worst['priority']:
                    g.worst = e
                found = True
            if found:
                g.cur, g.colour = self.sev.get(g.worst['severity'], (0, 4))
        found = False
        for e in entries:
            if not found or e['priority'] > self.worst['priority']:
                self.worst = e
            found = True

    def remove(self):
        if self.cur == 2 or self.playback:
            return
        if self.cur == 1:
            t = self.tiles[0]
            if t.count >= self.agg or t.state != 1 or t.type:
                self.shift()
            t = self.tiles[0]
            if t.count == 0:
                for g in self.groups[:self.count]:
                    g.results[0], g.colours[0], g.entries[0] = g.cur, g.colour, reset_entry()
            t.state = 1
            t.count += 1
        else:
            self.shift()
            t = self.tiles[0]
            t.state, t.count = self.cur, 1
            for g in self.groups[:self.count]:
                g.results[0], g.colours[0], g.entries[0] = g.cur, g.colour, dict(g.worst)
        t.time = self.now
        local = time.localtime(self.now)
        t.text = '%d:%02d:%02d' % (local.tm_hour, local.tm_min, local.tm_sec)

    def report(self, name):
        out = ['case ' + name]
        used = [i for i, t in enumerate(self.tiles) if t.state != 2 or t.count != 0]
        for i in used:
            t = self.tiles[i]
            out.append('tile %d state %d count %d type %d time %d text %s' %
                       (i, t.state, t.count, int(t.type), t.time - BASE if t.time else 0, t.text))
        last = used[-1] + 1 if used else 0
        for n, g in enumerate(self.groups[:self.count]):
            out.append('group %d %s others %d codes %s now %d/%d worst %d' %
                       (n, g.name, int(g.others), ','.join(str(c) for c in sorted(g.codes)) or '-', g.cur,
                        g.colour, g.worst['code']))
            out.append('history %d %s' % (n, ' '.join('%d/%d/%d' % (g.results[i], g.colours[i], g.entries[i]['code'])
                                                      for i in range(last))))
        out.append('current %d/%d worst %d' % (self.cur, self.colour, self.worst['code']))
        return out


def run(lines, course):
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        op = words[0]
        if op == 'loop':
            depth, j = 1, i
            while depth:
                w = lines[j].split()
                depth += 1 if w and w[0] == 'loop' else -1 if w and w[0] == 'endloop' else 0
                j += 1
            for _ in range(int(words[1])):
                run(lines[i:j - 1], course)
            i = j
        elif op == 'agg':
            course.agg = int(words[1])
        elif op == 'group':
            g = course.groups[course.count]
            g.name, g.others, g.codes = words[1], words[2] == '1', set(int(c) for c in words[3:])
            course.count += 1
        elif op == 'code':
            course.codes[int(words[1])] = (int(words[2]), int(words[3]))
        elif op == 'sev':
            course.sev[int(words[1])] = (int(words[2]), int(words[3]))
        elif op == 'I':
            course.insert(int(words[1]), words[2])
        elif op == 'E':
            course.errors += [int(c) for c in words[1:]]
        elif op == 'G':
            course.good = True
        elif op == 'R':
            course.refresh()
        elif op == 'X':
            course.remove()
        elif op in ('P', 'p'):
            course.playback = op == 'P'
        else:
            raise SystemExit('unknown line: ' + lines[i - 1])


def main(path):
    cases, name, lines = [], None, []
    with open(path) as source:
        for line in source:
            line = line.split('#')[0].rstrip()
            if line.startswith('case '):
                name, lines = line.split()[1], []
            elif line == 'end':
                cases.append((name, lines))
            elif line:
                lines.append(line)
    for name, lines in cases:
        course = Course()
        run(lines, course)
        print('\n'.join(course.report(name)))


if __name__ == '__main__':
    main(sys.argv[1])
