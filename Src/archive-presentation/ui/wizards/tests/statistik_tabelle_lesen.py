#!/usr/bin/python3
"""Reads the statistics wizard's text table by fixed widths and checks it against the rows.

statistik_tabelle_lesen.py FILE MASK HEADING NAME=SHOWN...

FILE holds the table text (UTF-8) as the wizard handed it to a text box; MASK the column bits,
HEADING 1 or 0; then the sheet's characteristics in list order (names of statistics_fixture.py)
with their shown flag. The widths come from the fixture's texts of all of them (and the German
titles with the heading), numbers 10; each cell is followed by one blank. Every text cell must
be the fixture's text left-aligned, every number "%g" right-aligned and equal, to the six digits
of "%g", to numpy's statistics of the rows the run takes (sd with ddof 0). Prints one line per
table line (its cells stripped, tab-separated); exits 1 with the fault found.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'statistics', 'tests'))
import statistics_fixture as fx  # noqa: E402

TITLES = ['Bezeichnung', 'Typ', 'Prüfstand', 'Prüfzustand', 'Kanal', 'Location', 'Instrument', 'Parameter',
          'Mittelwert', 'Standardabw.', 'Minimum', 'Maximum']


def texts(name):
    """Name, type filter, bench filter, mode, channel, location, instrument, parameter."""
    _, key, type_filter, bench_filter, _ = fx.characteristic(name)
    mode, channel, location, instrument, parameter = fx.KEYS[key]
    return [name, type_filter, bench_filter, mode, channel, location, instrument, parameter]


def numbers(name):
    _, values, _, _ = fx.selected(name)
    return [float(np.mean(values)), float(np.std(values, ddof=0)), float(values.min()), float(values.max())]


def fail(message):
    print('FEHLER: ' + message)
    sys.exit(1)


def main(path, mask, heading, entries):
    sheet = [(s.rsplit('=', 1)[0], s.rsplit('=', 1)[1] == '1') for s in entries]
    text = open(path, encoding='utf-8').read()
    if text and not text.endswith('\n'):
        fail('the text does not end in a line end')
    lines = text.split('\n')[:-1] if text else []
    widths = [len(t) if heading else 0 for t in TITLES]
    for name, _ in sheet:
        for i, t in enumerate(texts(name)):
            widths[i] = max(widths[i], len(t))
    for i in range(8, 12):
        widths[i] = 10
    cols = [i for i in range(12) if mask & (1 << i)]
    if heading:
        if not lines:
            fail('no heading line')
        expected = ''.join(TITLES[i].ljust(widths[i]) + ' ' for i in cols)
        if lines[0] != expected:
            fail('heading %r, expected %r' % (lines[0], expected))
        lines = lines[1:]
    shown = [name for name, s in sheet if s]
    if len(lines) != len(shown):
        fail('%d lines for %d shown characteristics' % (len(lines), len(shown)))
    length = sum(widths[i] + 1 for i in cols)
    for line, name in zip(lines, shown):
        if len(line) != length:
            fail('%r is %d long, expected %d' % (line, len(line), length))
        cells, at = [], 0
        for i in cols:
            cell, at = line[at:at + widths[i]], at + widths[i]
            if line[at] != ' ':
                fail('no blank after column %d in %r' % (i, line))
            at += 1
            if i < 8:
                want = texts(name)[i]
                if cell != want.ljust(widths[i]):
                    fail('column %d of %s is %r, expected %r' % (i, name, cell, want))
            else:
                shown_text = cell.strip()
                if cell != shown_text.rjust(widths[i]):
                    fail('column %d of %s not right-aligned: %r' % (i, name, cell))
                value = float(shown_text)
                if '%g' % value != shown_text:
                    fail('column %d of %s is no %%g number: %r' % (i, name, shown_text))
                ref = numbers(name)[i - 8]
                if abs(value - ref) > 6e-6 * abs(ref) + 1e-30:
                    fail('column %d of %s is %r, numpy gives %r' % (i, name, value, ref))
            cells.append(cell.strip())
        print('\t'.join(cells))


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3] == '1', sys.argv[4:])
