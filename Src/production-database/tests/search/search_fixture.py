#!/usr/bin/python3
"""Fixture and independent filter for the searches over MainData.

make SEED N        prints SQL (plain, names in double quotes) that fills the result tables made
                   by the library's schema script with N measurements and their keys.
walk ROWS IDENTS   merges the exported tables of the measurements listed (one ident a line) as
                   a viewer walks the readers side by side: one line per measurement in the order
                   of (Time, ident): ident|serial|time|type|base type|bench|factory|result|
                   test kind|ordinal|ThisLast|values of key 1|values of key 2|modes (lists
                   joined by ",", sorted; names of ids without a row empty).
filter BACKEND ROWS SPECS
                   reads the rows exported by the server's own client (sections "#name", rows
                   with '|') and the query specifications (one a line, fields with '|'), and
                   prints "name|ident,ident,..." for every query, idents sorted.
"""
import random
import re
import sys
from datetime import datetime, timedelta

TYPES = [(1, 'T-100', 2), (2, 'T-200', 2), (3, 'T-300', 3), (4, 'T-400', 3), (5, 'T-500', 1)]
BASE_TYPES = [(2, 'Base A'), (3, 'Base B')]
BENCHES = [(1, 'Bench 1'), (2, 'Bench 2'), (3, 'Bench 3')]
FACTORIES = [(1, 'Line 1'), (2, 'Line 2')]
RESULTS = [(1, 'OK'), (2, 'NOK')]
TEST_KINDS = [(1, 'Normal'), (2, 'Audit'), (9, 'Nine'), (10, 'Ten'), (11, 'Eleven')]
KEYS = [(1, 'Operator'), (2, 'Shift'), (3, 'Gear oil')]
VALUES = [(1, 'Anna'), (2, "O'Neil"), (3, 'Bob'), (4, 'Early'), (5, 'Late'), (6, 'Night'), (7, 'Synth 75W'),
          (8, 'Mineral 80W')]
KEY_VALUES = {1: [1, 2, 3], 2: [4, 5, 6], 3: [7, 8]}
MODES = [(1, 'Run-up'), (2, 'Coast'), (3, 'Idle'), (4, "O'Drive")]
SERIAL_FORMS = ['SN{:05d}', 'a{:04d}', 'B{:04d}b', "O'K{:04d}", '50%{:04d}', 'X_{:04d}', 'ab{:04d}']
START = datetime(2026, 3, 1, 6, 0, 0)


def q(text):
    return "'" + text.replace("'", "''") + "'"


def values_insert(table, columns, rows):
    out = []
    for at in range(0, len(rows), 400):
        chunk = rows[at:at + 400]
        out.append('INSERT INTO "{}" ({}) VALUES {};'.format(
            table, ','.join('"{}"'.format(c) for c in columns),
            ','.join('(' + ','.join(str(v) for v in row) + ')' for row in chunk)))
    return out


def make(seed, count):
    rng = random.Random(seed)
    sql = []
    sql += values_insert('BaseTypeId', ['ID', 'Text'], [(i, q(t)) for i, t in BASE_TYPES])
    sql += values_insert('TypeId', ['ID', 'Name', 'BaseType'], [(i, q(n), b) for i, n, b in TYPES])
    sql += values_insert('BenchId', ['ID', 'Name'], [(i, q(n)) for i, n in BENCHES])
    sql += values_insert('FactoryID', ['ID', 'Text'], [(i, q(n)) for i, n in FACTORIES])
    sql += values_insert('ResultID', ['ID', 'Text'], [(i, q(n)) for i, n in RESULTS])
    sql += values_insert('TestKindID', ['ID', 'Text'], [(i, q(n)) for i, n in TEST_KINDS])
    sql += values_insert('AdditionalKeys', ['ID', 'Name'], [(i, q(n)) for i, n in KEYS])
    sql += values_insert('AdditionalValues', ['ID', 'Name'], [(i, q(n)) for i, n in VALUES])
    sql += values_insert('ModeId', ['ID', 'Text'], [(i, q(n)) for i, n in MODES])
    quinters = [(1, q('Run-up')), (2, q('Coast')), (3, q('')), (4, q("O'Drive"))]
    sql += values_insert('Quinters', ['Id', 'Mode', 'Channel', 'Location', 'Instrument', 'Parameter'],
                         [(i, m, q('c'), q('l'), q('i'), q('p')) for i, m in quinters])
    sql += values_insert('Files', ['ID', 'Name'], [(1, q('/archives/a.mzq')), (2, q('/archives/b.mzq'))])
    main, info, modes, archive = [], [], [], []
    time = START
    for ident in range(1, count + 1):
        # Now and then two measurements in one second: the order by ident decides.
        time += timedelta(seconds=rng.choice([0, 1, 7, 60, 397, 3600]))
        type_id = rng.choice(TYPES)[0]
        base = next(b for i, n, b in TYPES if i == type_id)
        serial = rng.choice(SERIAL_FORMS).format(rng.randrange(10000))
        kind = rng.choices([1, 2, 9, 10, 11], weights=[60, 30, 5, 3, 2])[0]
        main.append((ident, q(serial), rng.randrange(1, 4), type_id, base, 1, rng.choice(BENCHES)[0],
                     rng.choice(FACTORIES)[0], q(time.strftime('%Y-%m-%d %H:%M:%S')), kind,
                     rng.choice(RESULTS)[0], rng.randrange(2)))
        for key, choices in KEY_VALUES.items():
            if rng.random() < 0.75:
                picked = rng.sample(choices, rng.choice([1, 1, 1, 2]))
                info += [(ident, key, value) for value in picked]
        modes += [(ident, m) for m, _ in MODES if rng.random() < 0.4]
        archive.append((ident, 0, 0, rng.choice([1, 2]), ident * 1000))
        archive += [(ident, 1, qi, 1, ident * 1000 + 10 * qi) for qi, _ in quinters if rng.random() < 0.4]
    sql += values_insert('MainData', ['PkIdent', 'Serial', 'Ordinal', 'Type', 'BaseType', 'TypeClass', 'TestBench',
                                      'Factory', 'Time', 'TestKind', 'Result', 'ThisLast'], main)
    sql += values_insert('AdditionalInfo', ['FkIdent', 'KeyId', 'ValueId'], info)
    sql += values_insert('ModesPerMeasurement', ['FkIdent', 'FkMode'], modes)
    sql += values_insert('ArchiveData', ['FkIdent', 'FkStoreModule', 'FkQuinter', 'FkFilename', 'Offset'], archive)
    print('\n'.join(sql))


def read_rows(path):
    sections, current = {}, None
    for line in open(path, encoding='utf-8').read().split('\n'):
        if line.startswith('#'):
            current = sections.setdefault(line[1:], [])
        elif line and current is not None:
            current.append(line.split('|'))
    return sections


def like_part(alternative, caseless):
    # '*' is the run of any characters; everything else stands for itself; matched anywhere.
    regex = '.*'.join(re.escape(piece) for piece in alternative.split('*'))
    return re.compile(regex, re.IGNORECASE | re.ASCII if caseless else 0)


def serial_matches(pattern, serial, caseless):
    if pattern == '':
        return True
    alternatives = [a.strip() for a in pattern.split(' + ')]
    return any(like_part(a, caseless).search(serial) for a in alternatives)


def ids(text):
    return [int(v) for v in text.split(',')] if text else []


def main_filter(backend, rows_path, specs_path):
    data = read_rows(rows_path)
    main = {int(r[0]): {'serial': r[1], 'type': int(r[2]), 'base': int(r[3]), 'bench': int(r[4]), 'time': r[5],
                        'kind': int(r[6]), 'result': int(r[7])} for r in data['main']}
    info = {}
    for ident, key, value in data['info']:
        info.setdefault(int(ident), set()).add((int(key), int(value)))
    value_names = {int(r[0]): r[1] for r in data['values']}
    modes_table = {}
    for ident, text in data['modes']:
        modes_table.setdefault(int(ident), set()).add(text)
    modes_archive = {}
    for ident, text in data['archive_modes']:
        modes_archive.setdefault(int(ident), set()).add(text)
    caseless = backend == 'sqlite'
    order = lambda idents: sorted(idents, key=lambda i: (main[i]['time'], i))
    sets = {}
    for line in open(specs_path, encoding='utf-8').read().split('\n'):
        if not line:
            continue
        f = line.split('|')
        name, kind = f[0], f[1]
        if kind == 'run':
            start, end, types, benches, pattern, restriction, mode, base = f[2:10]
            picked = []
            for i, m in main.items():
                if not (start <= m['time'] <= end):
                    continue
                if not serial_matches(pattern, m['serial'], caseless):
                    continue
                ok = True
                for listed, value in ((types, m['base'] if base == '1' else m['type']), (benches, m['bench'])):
                    values = ids(listed)
                    if not values or (-1 not in values and value not in values):
                        ok = False
                if ok and (not restriction or i in sets[restriction]):
                    picked.append(i)
            if mode == '1':
                picked = order(picked)[::-1][:1000]
            elif mode != '0':
                picked = order(picked)[:1000]
            result = set(picked)
        elif kind == 'info':
            source, criteria = sets[f[2]], f[3]
            wanted = {}
            for criterion in criteria.split(';') if criteria else []:
                key, listed = criterion.split(':')
                if not listed:
                    continue
                if listed.startswith('~'):
                    matcher = like_part(listed[1:], caseless)
                    accepted = {v for v, n in value_names.items() if matcher.search(n)}
                else:
                    accepted = set(ids(listed))
                wanted.setdefault(int(key), set()).update(accepted)
            result = {i for i in source
                      if all(any((k, v) in info.get(i, set()) for v in accepted) for k, accepted in wanted.items())}
        elif kind == 'groups':
            source, groups = sets[f[2]], f[3]
            result = set(source)
            for group in groups.split(';') if groups else []:
                column, listed = group.split('=')
                if listed:
                    result = {i for i in result if main[i][column] in ids(listed)}
        elif kind == 'modes':
            source, names, table = sets[f[2]], f[3], f[4]
            wanted = set(names.split(',')) if names else set()
            have = modes_table if table == '1' else modes_archive
            result = {i for i in source if have.get(i, set()) & wanted}
        elif kind in ('first', 'last'):
            source, n = sets[f[2]], int(f[3])
            ordered = order(source)
            result = set(ordered[:n] if kind == 'first' else ordered[::-1][:n])
        elif kind == 'special':
            result = {1} if any(main[i]['kind'] >= 10 for i in sets[f[2]]) else set()
        else:
            raise SystemExit('unknown query kind ' + kind)
        sets[name] = result
        print(name + '|' + ','.join(str(i) for i in sorted(result)))


def walk(rows_path, idents_path):
    data = read_rows(rows_path)
    names = {table: {int(r[0]): r[1] for r in data[table]}
             for table in ('TypeId', 'BaseTypeId', 'BenchId', 'FactoryID', 'ResultID', 'TestKindID', 'values')}
    wanted = {int(line) for line in open(idents_path).read().split()}
    values, modes = {}, {}
    for ident, key, value in data['info']:
        values.setdefault((int(ident), int(key)), []).append(names['values'][int(value)])
    for ident, text in data['modes']:
        modes.setdefault(int(ident), []).append(text)
    rows = [r for r in data['main_all'] if int(r[0]) in wanted]
    rows.sort(key=lambda r: (r[3], int(r[0])))
    for r in rows:
        ident = int(r[0])
        print('|'.join([r[0], r[1], r[3], names['TypeId'].get(int(r[2]), ''), names['BaseTypeId'].get(int(r[4]), ''),
                        names['BenchId'].get(int(r[5]), ''), names['FactoryID'].get(int(r[6]), ''),
                        names['ResultID'].get(int(r[7]), ''), names['TestKindID'].get(int(r[8]), ''), r[9],
                        'latest' if r[10] == '1' else 'previous',
                        ','.join(sorted(values.get((ident, 1), []))), ','.join(sorted(values.get((ident, 2), []))),
                        ','.join(sorted(modes.get(ident, [])))]))


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1] == 'walk':
        walk(sys.argv[2], sys.argv[3])
    else:
        main_filter(sys.argv[2], sys.argv[3], sys.argv[4])
