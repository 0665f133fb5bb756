#!/usr/bin/python3
"""Protocol rows of the statistics wizard's tests, and their statistics by numpy and scipy.

make BACKEND         prints SQL (plain, names in double quotes) that fills the result tables made
                     by the library's schema script: N measurements over 30 days, types G-100,
                     G-200, M-300, benches "EOL 1" and "EOL 2", and the protocol rows of the
                     characteristics below (BACKEND sqlite or postgres: a NaN value is NULL on
                     SQLite, 'NaN' on PostgreSQL; one row has a NULL value on both).
characteristics      the characteristics: name|mode|channel|location|instrument|parameter|type
                     filter|bench filter|limit colour
stats NAME...        per characteristic, what the run must give (scipy.stats.describe, ddof 0):
                     name|count|min|max|mean|sd|unit|first time|last time
                     and then one line of the run over these characteristics (those with more
                     than one value): axis points|span seconds|lower bound|upper bound|data min|
                     data max, the bounds mean -/+ 3 sd clipped to the data range.
bench               prints SQL for the benchmark: 10 000 measurements with 20 characteristics each
                     (modes "B0" to "B19"), values 50 + 10 * normal
bench-reference DB   reads those rows from the SQLite file with Python's sqlite3 as the run
                     does (one query per characteristic) and summarises them with numpy: the
                     seconds, then per characteristic count, mean and sd
axis NAME...         the common time axis of these characteristics (those with more than one value):
                     one line per time point in order, as "%m-%d %H:%M %S"
hist NAME START END N IGNORE
                     numpy.histogram of the values over [START, END] in N bins as percent of all
                     values; with IGNORE 1 values outside are left out (those below counted),
                     with 0 clipped into the first and last bin: percents, then the cumulative
                     curve (the below share added to the first bin), then the below share.
"""
import os
import sys
from datetime import datetime, timedelta

import numpy as np
from scipy import stats as scistats

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'database', 'tests'))
from db_fixture import insert, q  # noqa: E402

N = 1000
START = datetime(2026, 3, 1, 6, 0, 0)
SPAN = timedelta(days=30)
TYPES = [(1, 'G-100'), (2, 'G-200'), (3, 'M-300')]
BENCHES = [(1, 'EOL 1'), (2, 'EOL 2')]
UNITS = [(1, 'dB'), (2, 'mm'), (3, 'bar')]

# name, key (mode, channel, location, instrument, parameter), type filter, bench filter,
# limit colour, the measurements that carry it, the unit id.
KEYS = {
    'pegel': ('Drive', 'Mic', 'Gear', 'Spektrum', 'RMS'),
    'lager': ('Coast', 'Acc1', 'Bearing', 'Ordnung', 'Peak'),
    'nan': ('Drive', 'Acc2', 'Shaft', 'Ordnung', 'RMS'),
    'einer': ('Idle', 'Mic', 'Gear', 'Spektrum', 'RMS'),
    'zwei': ('Idle', 'Acc1', 'Gear', 'Spektrum', 'RMS'),
    'keiner': ('Unbekannt', 'Mic', 'Gear', 'Spektrum', 'RMS'),
    'frueh': ('Start', 'Mic', 'Gear', 'Spektrum', 'RMS'),
    'spaet': ('Stop', 'Mic', 'Gear', 'Spektrum', 'RMS'),
}
CHARACTERISTICS = [
    ('Pegel', 'pegel', '*', '*', 2),
    ('Pegel G-100', 'pegel', 'G-100', '*', 0),
    ('Pegel EOL 1', 'pegel', '*', 'EOL 1', -1),
    ('Pegel unbekannt', 'pegel', 'Unbekannt', 'Niemand', 0),
    ('Lager', 'lager', '*', '*', 0),
    ('Mit NaN', 'nan', '*', '*', 0),
    ('Einer', 'einer', '*', '*', 0),
    ('Zwei', 'zwei', '*', '*', 0),
    ('Keiner', 'keiner', '*', '*', 0),
    ('Frueh', 'frueh', '*', '*', 0),
    ('Spaet', 'spaet', '*', '*', 0),
]


def time_of(i):
    return START + timedelta(seconds=int(SPAN.total_seconds() * i / N) + (i * 7) % 60)


def f32(v):
    return float(np.float32(v))


def rows():
    """(key, ident, value or None or nan, upper limit, unit id) of every protocol row."""
    rng = np.random.default_rng(141)
    out = []
    for i in range(N):
        out.append(('pegel', i + 1, f32(80 + 5 * rng.standard_normal()), f32(95 + rng.uniform(0, 1)), 1))
        out.append(('lager', i + 1, f32(1000 + rng.uniform(-0.01, 0.01)), f32(1000.05), 2))
    for i in range(50):
        value = f32(3 + rng.uniform(0, 2))
        if i == 5:
            value = float('nan')
        if i == 6:
            value = None
        out.append(('nan', i + 1, value, f32(6), 3))
    out.append(('einer', 1, f32(1.5), f32(2), 3))
    out += [('zwei', 1, f32(2.5), f32(3), 3), ('zwei', 2, f32(3.5), f32(4), 3)]
    for i in range(10):
        out.append(('frueh', i + 1, f32(10 + i), f32(30), 3))
        out.append(('spaet', N - i, f32(20 + i), f32(30), 3))
    return out


def type_of(ident):
    return TYPES[ident % len(TYPES)]


def bench_of(ident):
    return BENCHES[ident % len(BENCHES)]


def make(backend):
    sql = []
    sql += insert('TypeId', ['ID', 'Name'], [(i, q(n)) for i, n in TYPES])
    sql += insert('BenchId', ['ID', 'Name'], [(i, q(n)) for i, n in BENCHES])
    sql += insert('UnitId', ['ID', 'Text'], [(i, q(n)) for i, n in UNITS])
    tables = ['ModeId', 'InstanceId', 'LocationId', 'InstrumentId', 'InstrParamId']
    ids = [{} for _ in tables]
    for name, key in KEYS.items():
        if name == 'keiner':
            continue
        for member, text in enumerate(key):
            ids[member].setdefault(text, len(ids[member]) + 1)
    for member, table in enumerate(tables):
        sql += insert(table, ['ID', 'Text'], [(i, q(t)) for t, i in ids[member].items()])
    sql += insert('MainData', ['PkIdent', 'Serial', 'Type', 'TestBench', 'Time', 'Result'],
                  [(i, q('S{:05d}'.format(i)), type_of(i)[0], bench_of(i)[0],
                    q(time_of(i - 1).strftime('%Y-%m-%d %H:%M:%S')), 1) for i in range(1, N + 1)])
    protocol = []
    for key, ident, value, limit, unit in rows():
        k = KEYS[key]
        if value is None:
            text = 'NULL'
        elif value != value:
            text = 'NULL' if backend == 'sqlite' else "'NaN'"
        else:
            text = repr(value)
        protocol.append((ident, ids[0][k[0]], ids[1][k[1]], ids[2][k[2]], ids[3][k[3]], ids[4][k[4]], text,
                         repr(limit), 0, 0, unit, 1))
    sql += insert('ProtocolData', ['FkIdent', 'FkMode', 'FkChannel', 'FkLocation', 'FkInstrument', 'FkParameter',
                                   'Value', 'ULimit', 'LLimit', 'Position', 'FkUnit', 'FkExtra'], protocol)
    print('\n'.join(sql))


def characteristic(name):
    for c in CHARACTERISTICS:
        if c[0] == name:
            return c
    raise SystemExit('unknown characteristic ' + name)


def selected(name):
    """(times, values, limits, unit) of the rows the run takes, in time order."""
    _, key, type_filter, bench_filter, _ = characteristic(name)
    type_ids = {n: i for i, n in TYPES}
    bench_ids = {n: i for i, n in BENCHES}
    picked = []
    unit = ''
    for k, ident, value, limit, unit_id in rows():
        if k != key or value is None or value != value:
            continue
        if type_filter in type_ids and type_of(ident)[0] != type_ids[type_filter]:
            continue
        if bench_filter in bench_ids and bench_of(ident)[0] != bench_ids[bench_filter]:
            continue
        picked.append((time_of(ident - 1), value, limit))
        unit = dict(UNITS)[unit_id]
    picked.sort(key=lambda r: r[0])
    return [r[0] for r in picked], np.array([r[1] for r in picked]), np.array([r[2] for r in picked]), unit


def print_stats(names):
    axis = set()
    lower = upper = lo = hi = None
    first = last = None
    for name in names:
        times, values, limits, unit = selected(name)
        n = len(values)
        if n == 0:
            print('{}|0|0|0|0|0|{}||'.format(name, unit))
            continue
        d = scistats.describe(values, ddof=0) if n > 1 else None
        mean = float(d.mean) if d else float(values[0])
        sd = float(np.sqrt(d.variance)) if d else 0.0
        print('{}|{}|{!r}|{!r}|{!r}|{!r}|{}|{}|{}'.format(name, n, float(values.min()), float(values.max()), mean, sd,
                                                         unit, times[0].strftime('%Y-%m-%d %H:%M:%S'),
                                                         times[-1].strftime('%Y-%m-%d %H:%M:%S')))
        if n <= 1:
            continue
        axis |= set(times)
        data = list(values) + (list(limits) if characteristic(name)[4] >= 1 else [])
        lo = min(data) if lo is None else min(lo, min(data))
        hi = max(data) if hi is None else max(hi, max(data))
        lower = mean - 3 * sd if lower is None else min(lower, mean - 3 * sd)
        upper = mean + 3 * sd if upper is None else max(upper, mean + 3 * sd)
        first = times[0] if first is None else min(first, times[0])
        last = times[-1] if last is None else max(last, times[-1])
    if lo is None:
        print('0|0|0|0|0|0')
        return
    print('{}|{}|{!r}|{!r}|{!r}|{!r}'.format(len(axis), int((last - first).total_seconds()), max(lower, lo),
                                            min(upper, hi), float(lo), float(hi)))


def print_axis(names):
    axis = set()
    for name in names:
        times = selected(name)[0]
        if len(times) > 1:
            axis |= set(times)
    for t in sorted(axis):
        print(t.strftime('%m-%d %H:%M %S'))


def print_hist(name, start, end, n, ignore):
    _, values, _, _ = selected(name)
    v = values.astype(np.float64)
    if not ignore:
        v = np.clip(v, start, end)
    counts, _ = np.histogram(v, bins=n, range=(start, end))
    below = int((v < start).sum()) if ignore else 0
    percent = counts * 100.0 / len(values)
    cumulative = np.cumsum(percent) + below * 100.0 / len(values)
    print(' '.join(repr(float(p)) for p in percent))
    print(' '.join(repr(float(p)) for p in cumulative))
    print(repr(below * 100.0 / len(values)))


BENCH_MEASUREMENTS = 10000
BENCH_KEYS = 20


def bench():
    sql = []
    sql += insert('TypeId', ['ID', 'Name'], [(i, q(n)) for i, n in TYPES])
    sql += insert('BenchId', ['ID', 'Name'], [(i, q(n)) for i, n in BENCHES])
    sql += insert('UnitId', ['ID', 'Text'], [(1, q('dB'))])
    sql += insert('ModeId', ['ID', 'Text'], [(k + 1, q('B{}'.format(k))) for k in range(BENCH_KEYS)])
    for table, text in (('InstanceId', 'Mic'), ('LocationId', 'Gear'), ('InstrumentId', 'Spektrum'),
                        ('InstrParamId', 'RMS')):
        sql += insert(table, ['ID', 'Text'], [(1, q(text))])
    sql += insert('MainData', ['PkIdent', 'Serial', 'Type', 'TestBench', 'Time', 'Result'],
                  [(i, q('B{:05d}'.format(i)), type_of(i)[0], bench_of(i)[0],
                    q((START + timedelta(seconds=i * 60)).strftime('%Y-%m-%d %H:%M:%S')), 1)
                   for i in range(1, BENCH_MEASUREMENTS + 1)])
    rng = np.random.default_rng(7)
    values = 50 + 10 * rng.standard_normal((BENCH_KEYS, BENCH_MEASUREMENTS))
    rows = []
    for k in range(BENCH_KEYS):
        for i in range(BENCH_MEASUREMENTS):
            rows.append((i + 1, k + 1, 1, 1, 1, 1, repr(f32(values[k, i])), 60, 0, 0, 1, 1))
    sql += insert('ProtocolData', ['FkIdent', 'FkMode', 'FkChannel', 'FkLocation', 'FkInstrument', 'FkParameter',
                                   'Value', 'ULimit', 'LLimit', 'Position', 'FkUnit', 'FkExtra'], rows)
    print('\n'.join(sql))


def bench_reference(path):
    import sqlite3
    import time
    con = sqlite3.connect(path)
    start = time.perf_counter()
    out = []
    for k in range(BENCH_KEYS):
        rows = con.execute(
            'SELECT p.FkIdent,m.Type,m.TestBench,m.Time,p.Value,p.ULimit,u.Text FROM ProtocolData p '
            'JOIN UnitId u ON u.ID=p.FkUnit JOIN MainData m ON m.PkIdent=p.FkIdent '
            'WHERE p.FkMode=? AND p.FkChannel=1 AND p.FkLocation=1 AND p.FkInstrument=1 AND p.FkParameter=1 '
            'AND p.Value IS NOT NULL ORDER BY m.Time', (k + 1,)).fetchall()
        v = np.array([r[4] for r in rows], dtype=np.float32).astype(np.float64)
        out.append((len(v), float(v.mean()), float(v.std())))
    print(time.perf_counter() - start)
    for n, mean, sd in out:
        print(n, repr(mean), repr(sd))


def main(argv):
    if len(argv) >= 2 and argv[0] == 'make':
        make(argv[1])
    elif argv and argv[0] == 'characteristics':
        for name, key, type_filter, bench_filter, colour in CHARACTERISTICS:
            print('|'.join([name] + list(KEYS[key]) + [type_filter, bench_filter, str(colour)]))
    elif argv and argv[0] == 'stats':
        print_stats(argv[1:])
    elif argv and argv[0] == 'axis':
        print_axis(argv[1:])
    elif argv and argv[0] == 'bench':
        bench()
    elif len(argv) == 2 and argv[0] == 'bench-reference':
        bench_reference(argv[1])
    elif len(argv) == 6 and argv[0] == 'hist':
        print_hist(argv[1], float(argv[2]), float(argv[3]), int(argv[4]), argv[5] == '1')
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
