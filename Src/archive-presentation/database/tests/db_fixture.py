#!/usr/bin/python3
"""Result-database fixture of the database page's tests, and the model of a load.

make N [SPECIAL]   prints SQL (plain, names in double quotes) that fills the tables made by the
                   library's schema script with N measurements: factories 0, 1 and 2, results 0
                   to 5, one archive row of storage module 0 for all but every tenth measurement
                   (and a row of module 1 that a load must not take), additional information.
                   With SPECIAL, every fifth measurement is of test kind 10 (an evaluation
                   result).
model ROWS IDENTS  reads the rows exported by the server's own client (sections "#name", fields
                   joined by '|') and the idents loaded (one a line) and prints, per ident in
                   ascending order, what the presentation must hold:
                   ident|serial|unix time|type|base type|bench|line|result code|test kind|
                   property|archive file|offset   (archive file "" and offset 0 without one).
"""
import calendar
import sys
from datetime import datetime, timedelta

TYPES = [(1, 'G-100', 2), (2, 'G-200', 2), (3, 'M-300', 3)]
BASE_TYPES = [(2, 'Getriebe'), (3, 'Motor')]
BENCHES = [(1, 'EOL 1'), (2, "O'Bench")]
FACTORIES = [(0, 'Werk Null'), (1, 'Linie 1'), (2, 'Linie 2')]
RESULTS = [(0, 'None'), (1, 'OK'), (2, 'NOK'), (3, 'Warn'), (4, 'Abort'), (5, 'Five')]
TEST_KINDS = [(1, 'Normal'), (10, 'Auswertung')]
FILES = [(1, '/archive/eol-a.mza'), (2, '/archive/eol-b.mza'), (3, "/archive/o'k.mza")]
KEYS = [(1, 'Operator'), (2, 'Shift')]
VALUES = [(1, 'Anna'), (2, 'Bob'), (3, 'Early'), (4, 'Late')]
START = datetime(2026, 4, 1, 6, 0, 0)
RESULT_CODES = {1: 1, 2: 0, 3: 2, 4: 3}


def q(text):
    return "'" + text.replace("'", "''") + "'"


def insert(table, columns, rows):
    out = []
    for at in range(0, len(rows), 400):
        chunk = rows[at:at + 400]
        out.append('INSERT INTO "{}" ({}) VALUES {};'.format(
            table, ','.join('"{}"'.format(c) for c in columns),
            ','.join('(' + ','.join(str(v) for v in row) + ')' for row in chunk)))
    return out


def make(count, special):
    sql = []
    sql += insert('BaseTypeId', ['ID', 'Text'], [(i, q(t)) for i, t in BASE_TYPES])
    sql += insert('TypeId', ['ID', 'Name', 'BaseType'], [(i, q(n), b) for i, n, b in TYPES])
    sql += insert('BenchId', ['ID', 'Name'], [(i, q(n)) for i, n in BENCHES])
    sql += insert('FactoryID', ['ID', 'Text'], [(i, q(n)) for i, n in FACTORIES])
    sql += insert('ResultID', ['ID', 'Text'], [(i, q(n)) for i, n in RESULTS])
    sql += insert('TestKindID', ['ID', 'Text'], [(i, q(n)) for i, n in TEST_KINDS])
    sql += insert('Files', ['ID', 'Name'], [(i, q(n)) for i, n in FILES])
    sql += insert('AdditionalKeys', ['ID', 'Name'], [(i, q(n)) for i, n in KEYS])
    sql += insert('AdditionalValues', ['ID', 'Name'], [(i, q(n)) for i, n in VALUES])
    main, archive, info = [], [], []
    for ident in range(1, count + 1):
        type_id, _, base = TYPES[ident % len(TYPES)]
        kind = 10 if special and ident % 5 == 0 else 1
        time = START + timedelta(seconds=61 * ident)
        main.append((ident, q('S{:05d}'.format(ident)), type_id, base, BENCHES[ident % 2][0], ident % 3,
                     q(time.strftime('%Y-%m-%d %H:%M:%S')), kind, ident % 6, (ident * 7) % 13))
        if ident % 10 != 0:
            archive.append((ident, 0, 0, FILES[ident % 3][0], ident * 4096 + 17))
        archive.append((ident, 1, 0, FILES[(ident + 1) % 3][0], 5))
        info.append((ident, 1 + ident % 2, 1 + ident % 4))
    sql += insert('MainData', ['PkIdent', 'Serial', 'Type', 'BaseType', 'TestBench', 'Factory', 'Time', 'TestKind',
                               'Result', 'Property'], main)
    sql += insert('ArchiveData', ['FkIdent', 'FkStoreModule', 'FkQuinter', 'FkFilename', 'Offset'], archive)
    sql += insert('AdditionalInfo', ['FkIdent', 'KeyId', 'ValueId'], info)
    print('\n'.join(sql))


def read_rows(path):
    sections, current = {}, None
    for line in open(path, encoding='utf-8').read().split('\n'):
        if line.startswith('#'):
            current = sections.setdefault(line[1:], [])
        elif line and current is not None:
            current.append(line.split('|'))
    return sections


def model(rows_path, idents_path):
    rows = read_rows(rows_path)
    names = {name: {int(r[0]): r[1] for r in rows.get(name, [])}
             for name in ('types', 'base_types', 'benches', 'factories', 'files')}
    archive = {}
    for fk, file_id, offset in rows.get('archive', []):
        archive[int(fk)] = (names['files'][int(file_id)], int(offset))
    main = {int(r[0]): r for r in rows.get('main', [])}
    for ident in sorted(int(x) for x in open(idents_path).read().split()):
        r = main[ident]
        time = calendar.timegm(datetime.strptime(r[6][:19], '%Y-%m-%d %H:%M:%S').timetuple())
        factory = int(r[5])
        line = '-' if factory < 2 else names['factories'][factory]
        where, offset = archive.get(ident, ('', 0))
        print('|'.join(str(v) for v in (
            ident, r[1], time, names['types'][int(r[2])], names['base_types'][int(r[3])],
            names['benches'][int(r[4])], line, RESULT_CODES.get(int(r[8]), 2), r[7], r[9], where, offset)))


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(int(sys.argv[2]), len(sys.argv) > 3)
    elif sys.argv[1] == 'model':
        model(sys.argv[2], sys.argv[3])
