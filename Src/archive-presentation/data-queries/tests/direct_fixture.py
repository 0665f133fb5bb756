#!/usr/bin/python3
"""Fixture and independent model of the direct queries.

make [N]         prints SQL (plain, names in double quotes) filling the tables of the library's
                 schema script with 50 (or N) measurements, defect codes and the defects found.
conditions       prints "#current|ids" (the current result of the tests), then per condition
                 "name|hex(condition)|ids of all|ids within the current result".
lists            prints "name|form|hex(list)|answer": form "serial" or "codes"; answer the ids of
                 the current result that match, "OVERFLOW" when the list's condition text needs
                 8191 characters or more, or "BAD:hex(entry)" for the first entry of a code list that
                 is no 32-bit integer.
tokens FILE...   prints per file (raw bytes read as UTF-8, invalid bytes replaced) its serial
                 entries and its code entries, hex each, joined by ',', one line per form.
Lists and conditions travel hex-encoded (UTF-8) so that line breaks and quotes stay as they are.
"""
import os
import re
import sys
from datetime import datetime, timedelta

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'database', 'tests'))
from db_fixture import insert, q  # noqa: E402

COUNT = 50
START = datetime(2026, 3, 2, 7, 0, 0)
LIMIT = 8191
SERIAL_DELIMITERS = ',;\t\r\n'
CODE_DELIMITERS = SERIAL_DELIMITERS + ' '
CODES = [(101, 'Rattern'), (102, 'Heulen'), (103, 'Klappern'), (-4, 'Negativ'), (2147483647, 'Groesster')]


def serial(ident):
    special = {7: "O'Neil 7", 13: 'D0012', 21: '\u00c4\u20ac-21', 30: 'x,y'}
    return special.get(ident, 'D{:04d}'.format(ident))


def rows():
    out = []
    for ident in range(1, COUNT + 1):
        out.append({'ident': ident, 'serial': serial(ident), 'type': 1 + ident % 3, 'bench': 1 + ident % 2,
                    'result': ident % 4, 'time': START + timedelta(hours=ident)})
    return out


def defects():
    out = []
    for ident in range(1, COUNT + 1):
        codes = []
        if ident % 5 == 0:
            codes.append(101)
        if ident % 7 == 0:
            codes += [102, 103]
        if ident % 11 == 0:
            codes.append(999)  # not in the catalogue
        if ident in (17, 18):
            codes.append(-4)
        if ident == 44:
            codes.append(2147483647)
        out += [(ident, nr + 1, code) for nr, code in enumerate(codes)]
    return out


CURRENT = sorted(set(range(1, 26)) | {30, 33, 35, 40, 44, 49})


def make():
    global COUNT
    if len(sys.argv) > 2:
        COUNT = int(sys.argv[2])
    sql = []
    sql += insert('MainData', ['PkIdent', 'Serial', 'Type', 'BaseType', 'TestBench', 'Factory', 'Time', 'Result'],
                  [(r['ident'], q(r['serial']), r['type'], 0, r['bench'], 0,
                    q(r['time'].strftime('%Y-%m-%d %H:%M:%S')), r['result']) for r in rows()])
    sql += insert('ErrorCodes', ['PkInternCode', 'Text'], [(c, q(t)) for c, t in CODES])
    sql += insert('ErrorData', ['FkIdent', 'Nr', 'FkInternCode'], defects())
    print('\n'.join(sql))


CONDITIONS = [
    ('result', '[Result] = 2', lambda r: r['result'] == 2),
    ('bench-type', '[TestBench] = 1 AND [Type] <> 2', lambda r: r['bench'] == 1 and r['type'] != 2),
    ('like', "[Serial] LIKE 'D001%'", lambda r: r['serial'].startswith('D001')),
    ('quote', "[Serial] = 'O''Neil 7'", lambda r: r['serial'] == "O'Neil 7"),
    ('lines', '[Result] = 1\nOR [Result] = 3\r\nOR [PkIdent] = 2', lambda r: r['result'] in (1, 3) or r['ident'] == 2),
    ('nothing', '1 = 0', lambda r: False),
    ('defects', '[PkIdent] IN (SELECT [FkIdent] FROM [ErrorData])', lambda r: any(d[0] == r['ident'] for d in defects())),
    ('time', "[Time] >= '2026-03-03 12:00:00'", lambda r: r['time'] >= datetime(2026, 3, 3, 12)),
]


def hexed(text):
    return text.encode('utf-8').hex()


def joined(ids):
    return ','.join(str(i) for i in ids)


def conditions():
    print('#current|' + joined(CURRENT))
    for name, sql, test in CONDITIONS:
        hits = [r['ident'] for r in rows() if test(r)]
        print('|'.join([name, hexed(sql), joined(hits), joined([i for i in hits if i in CURRENT])]))


def tokens(text, delimiters):
    return [t for t in re.split('[' + re.escape(delimiters) + ']', text) if t]


def condition(form, entries):
    """The list's condition as written out with its entries in quotes."""
    if form == 'serial':
        return 'WHERE [Serial] IN (' + ','.join("'" + e + "'" for e in entries) + ')'
    return ('WHERE PkIdent IN (SELECT [PkIdent] FROM MainData INNER JOIN ([ErrorData] INNER JOIN [ErrorCodes] '
            'ON [FkInternCode] = [PkInternCode]) ON [PkIdent] = [FkIdent] WHERE '
            + ' OR '.join("[ErrorCodes].[PkInternCode] = '" + e + "'" for e in entries) + ')')


def answer(form, text):
    entries = tokens(text, SERIAL_DELIMITERS if form == 'serial' else CODE_DELIMITERS)
    if len(condition(form, entries)) >= LIMIT:
        return 'OVERFLOW'
    if form == 'serial':
        wanted = set(entries)
        hits = [r['ident'] for r in rows() if r['serial'] in wanted]
    else:
        codes = set()
        for entry in entries:
            if not re.fullmatch(r'[+-]?[0-9]+', entry) or not -2**31 <= int(entry) < 2**31:
                return 'BAD:' + hexed(entry)
            codes.add(int(entry))
        known = {c for c, _ in CODES}
        hits = sorted({d[0] for d in defects() if d[2] in codes and d[2] in known})
    return joined(sorted(i for i in hits if i in CURRENT))


def filled(form, first, length):
    """The first entries, then further ones, joined by ',' so that the condition has exactly length
    characters: unknown serials padded with 'Q', or code 103 padded with leading zeros."""
    entries = list(first)
    extra = 'Z{:05d}' if form == 'serial' else '103'
    n = 0
    while len(condition(form, entries + [extra.format(n)])) <= length:
        entries.append(extra.format(n))
        n += 1
    rest = length - len(condition(form, entries))
    entries[-1] = entries[-1] + 'Q' * rest if form == 'serial' else '0' * rest + entries[-1]
    assert len(condition(form, entries)) == length
    return ','.join(entries)


def lists():
    cases = [
        ('three', 'serial', 'D0003,D0004;D0012\nD0040'),
        ('runs', 'serial', ',,;\r\n\tD0005;;\t\tD0006,\n'),
        ('blank-inside', 'serial', "O'Neil 7;D0003 D0004"),
        ('quotes-and-more', 'serial', "D0001';DROP TABLE MainData;--\n\u00c4\u20ac-21"),
        ('delimiters-only', 'serial', ',;\n\r\t,,'),
        ('outside-current', 'serial', 'D0026,D0041,D0033'),
        ('comma-in-serial', 'serial', 'x,y'),
        ('limit', 'serial', filled('serial', ['D0002', 'D0049'], LIMIT - 1)),
        ('limit-plus-one', 'serial', filled('serial', ['D0002', 'D0049'], LIMIT)),
        ('codes', 'codes', '101 102'),
        ('code-runs', 'codes', '  101,, ;\n103  '),
        ('code-unlisted', 'codes', '999'),
        ('code-negative', 'codes', '-4'),
        ('code-largest', 'codes', '+2147483647'),
        ('code-word', 'codes', '101,abc,102'),
        ('code-too-large', 'codes', '2147483648'),
        ('code-quote', 'codes', "101'"),
        ('code-limit', 'codes', filled('codes', ['101'], LIMIT - 1)),
        ('code-limit-plus-one', 'codes', filled('codes', ['101'], LIMIT)),
        ('codes-two-hundred-fifty', 'codes', ' '.join(['101'] * 250)),
    ]
    for name, form, text in cases:
        print('|'.join([name, form, hexed(text), answer(form, text)]))


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ''
    if command == 'make':
        make()
    elif command == 'conditions':
        conditions()
    elif command == 'lists':
        lists()
    elif command == 'tokens':
        for path in sys.argv[2:]:
            text = open(path, 'rb').read().decode('utf-8', errors='replace')
            for delimiters in (SERIAL_DELIMITERS, CODE_DELIMITERS):
                print(','.join(hexed(t) for t in tokens(text, delimiters)))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
