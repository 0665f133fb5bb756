#!/usr/bin/python3
"""A model of the single-value box's text protocol.
  protocol_model.py fixture   prints the measurements: M box value limit position learned
                              hidden marked focus serial (nine significant digits, 'nan', 'inf')
  protocol_model.py check FILE  reads a JSON list of cases ({box, P, dec, flags, lang, times,
                              evaluated, wert, grenze, position, lern} and what the box made:
                              ret, text, lines, value_column, limit_column) and prints each
                              difference from the model with its first differing character,
                              then "checked N".
Statistics with numpy over the finite values only; a NaN or infinite number shows as "#NV"."""

import json
import math
import sys

import numpy as np

TEXTS = {
    'en': dict(time='Time', serial='Serial', mean='Mean value', dev='Std. deviation', value='Value',
               limit='Limit', unit='Unit', position='Position', lern='Learned avg.'),
    'de': dict(time='Zeit', serial='Serien-Nr.', mean='Mittelwert', dev='Standardabw.', value='Wert',
               limit='Grenze', unit='Einheit', position='Position', lern='Lern-MW'),
}


def boxes():
    rng = np.random.default_rng(132)
    n = 14
    v = rng.normal(50.0, 12.0, n).astype(np.float32)
    g = (v + rng.uniform(-3.0, 5.0, n)).astype(np.float32)
    p = rng.uniform(-10.0, 400.0, n).astype(np.float32)
    l = rng.normal(48.0, 1.0, n).astype(np.float32)
    hidden = np.zeros(n, bool)
    hidden[[2, 9]] = True
    marked = np.zeros(n, bool)
    marked[[1, 4, 5, 12]] = True
    focus = np.zeros(n, bool)
    focus[5] = True
    serial = ['S%04d' % (1000 + 37 * i) for i in range(n)]
    serial[7] = 'Seriennummer-mit-überlänge-' + 'x' * 30
    first = (v, g, p, l, hidden, marked, focus, serial)
    # Not-a-number and infinite values and limits among ordinary ones.
    m = 8
    v2 = rng.uniform(-5.0, 5.0, m).astype(np.float32)
    g2 = rng.uniform(0.0, 9.0, m).astype(np.float32)
    v2[[1, 6]] = np.nan
    v2[3] = np.inf
    g2[[2, 3]] = [-np.inf, np.nan]
    p2 = rng.uniform(0.0, 1.0, m).astype(np.float32)
    p2[4] = np.nan
    l2 = np.full(m, 3.0, np.float32)
    second = (v2, g2, p2, l2, np.zeros(m, bool), np.array([0, 1, 1, 0, 0, 0, 1, 0], bool),
              np.zeros(m, bool), ['N%d' % i for i in range(m)])
    return [first, second]


def f9(x):
    return '%.9g' % x if np.isfinite(x) else ('nan' if np.isnan(x) else ('inf' if x > 0 else '-inf'))


def fmt(dec, x):
    return '#NV' if not math.isfinite(x) else ('%%5.%df' % dec) % x


def stats(values):
    a = np.array([x for x in values if math.isfinite(x)], np.float64)
    if len(a) == 0:
        return None, None
    return float(np.mean(a)), float(np.std(a))


def model(case, data):
    v, g, p, l, hidden, marked, focus, serial = data
    t = TEXTS[case['lang']]
    P, dec, flags = case['P'], case['dec'], case['flags']
    evaluated = case['evaluated'] and (flags & 0x40) != 0
    visible = [i for i in range(len(v)) if not hidden[i]]
    listed = [i for i in visible if not ((flags & 1 and not marked[i]) or (flags & 2 and marked[i]))]
    left_out = len(listed) < len(visible)
    out = dict(ret=0, text='', lines=[], value_column='', limit_column='')
    cols = {}
    kinds = [('value', v, P & 1), ('limit', g, P & 2), ('unit', None, P & 3), ('position', p, P & 4),
             ('lern', l, P & 4)]
    for name, arr, shown in kinds:
        if not shown:
            continue
        if evaluated:
            own = {'value': case['wert'], 'limit': case['grenze'], 'position': case['position'],
                   'lern': case['lern']}
            lines = ['dB' if name == 'unit' else fmt(dec, np.float32(own[name]))]
            text = lines[0]
        else:
            lines = ['dB' if arr is None else fmt(dec, float(arr[i])) for i in listed]
            text = ''.join(x + (' <<-- ' if focus[i] else '') + '\r\n' for x, i in zip(lines, listed))
            if listed and P & 0x20 and name in ('value', 'limit'):
                mean, dev = stats([float(arr[i]) for i in listed])
                lines.append(t['mean'] + ' ' + ('#NV' if mean is None else fmt(dec, mean)))
                text += lines[-1]
                if name == 'value':
                    lines.append(t['dev'] + ' ' + ('#NV' if dev is None else fmt(dec, dev)))
                    text += '\r\n' + lines[-1]
        if not listed and not evaluated:
            text = ''
        cols[name] = (lines, text)
    out['value_column'] = cols['value'][1] if 'value' in cols else None
    out['limit_column'] = cols['limit'][1] if 'limit' in cols else None
    if not listed:
        out['ret'] = -1 if left_out else 0
        return out
    head0 = '%-18s / %s' % (t['time'], t['serial'])
    ids = {i: '%-18s / %s' % (case['times'][i], serial[i]) for i in listed}
    order = [('id', P & 8), ('value', P & 1), ('limit', P & 2), ('unit', P & 3), ('position', P & 4),
             ('lern', P & 4)]
    width = {'id': max([len(head0)] + ([len(x) for x in ids.values()] if P & 8 else []))}
    for name, shown in order[1:]:
        if shown:
            width[name] = max([len(t[name])] + [len(x) for x in cols[name][0]])

    def cell(name, text):
        return text.ljust(width[name] + 2)

    shown = [name for name, s in order if s]
    lines = []
    text = ''
    if P & 0x10:
        head = ''.join(cell(n, head0 if n == 'id' else t[n]) for n in shown)
        lines.append(head)
        text = head + '\r\n'
    if evaluated:
        cells = {'id': '..... ', 'value': fmt(dec, np.float32(case['wert'])),
                 'limit': fmt(dec, np.float32(case['grenze'])), 'unit': 'dB',
                 'position': fmt(dec, np.float32(case['position']))}
        line = ''.join(cell(n, cells[n]) for n in shown if n != 'lern')
        lines.append(line)
        out.update(ret=1, text=text + line, lines=lines)
        return out
    for k, i in enumerate(listed):
        parts = []
        for n in shown:
            if n == 'id':
                parts.append(cell(n, ids[i]))
            elif n == 'unit':
                parts.append(cell(n, 'dB'))
            else:
                parts.append(cell(n, cols[n][0][k]))
        line = ''.join(parts)
        lines.append(line)
        text += line + (' <<-- ' if focus[i] else '') + '\r\n'
    if P & 0x20:
        mean, dev = stats([float(v[i]) for i in visible])
        lines.append('%s: %s' % (t['mean'], '#NV' if mean is None else fmt(dec, mean)))
        text += lines[-1] + '\r\n'
        lines.append('%s: %s' % (t['dev'], '#NV' if dev is None else fmt(dec, dev)))
        text += lines[-1]
    out.update(ret=len(listed), text=text, lines=lines)
    return out


def main():
    data = boxes()
    if sys.argv[1] == 'fixture':
        for b, (v, g, p, l, h, m, f, s) in enumerate(data):
            for i in range(len(v)):
                print('M', b, f9(v[i]), f9(g[i]), f9(p[i]), f9(l[i]), int(h[i]), int(m[i]), int(f[i]), s[i])
        return
    with open(sys.argv[2], encoding='utf-8') as f:
        cases = json.load(f)
    for k, c in enumerate(cases):
        want = model(c, data[c['box']])
        for key, value in want.items():
            if value is None:
                continue
            got = c[key]
            if got != value:
                where = ''
                if isinstance(value, str):
                    i = next((j for j in range(min(len(got), len(value))) if got[j] != value[j]),
                             min(len(got), len(value)))
                    where = ' at %d: %r / %r' % (i, got[i:i + 30], value[i:i + 30])
                print('case %d (P %d dec %d flags %d %s box %d) %s differs%s' %
                      (k, c['P'], c['dec'], c['flags'], c['lang'], c['box'], key, where))
    print('checked', len(cases))


main()
