#!/usr/bin/python3
"""Protocol rows of the statistics wizard's data-page tests and what the page must offer.

make                 prints SQL (names in double quotes) filling the result tables of the
                     library's schema: measurements 1 to 8, of which 1 to 6 are the selected
                     ones, and one protocol row per measurement
choices              the seven choice lists over the selected measurements, one line each in
                     the order mode, channel, location, instrument, parameter, type, bench:
                     the member, then id=name entries by id (types and benches: all of them)
values MEMBER [M=NAME...]
                     the names of MEMBER among the rows of the selected measurements whose
                     members M are named NAME, in the order of their ids (as a cell offers
                     them: its choices are an id-ordered map, and the box does not sort)
count [M=NAME...]     the number of protocol rows of the selected measurements with these members
marks MODE INSTRUMENT CHANNEL LOCATION PARAMETER
                     which of the instrument, channel, location and parameter cells are marked
                     (1) for a row with this key: a value other than "*" that no selected row has
                     together with the members to its left that are not "*"
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'database', 'tests'))
from db_fixture import insert, q  # noqa: E402

MEMBERS = ['mode', 'channel', 'location', 'instrument', 'parameter']
TABLES = ['ModeId', 'InstanceId', 'LocationId', 'InstrumentId', 'InstrParamId']
TYPES = [(1, 'G-100'), (2, 'G-200'), (3, 'M-300')]
BENCHES = [(1, 'EOL 1'), (2, 'EOL 2')]
SELECTED = range(1, 7)

# ident: mode, channel, location, instrument, parameter
ROWS = {
    1: ('Drive', 'Mic', 'Gear', 'Spektrum', 'RMS'),
    2: ('Drive', 'Acc1', 'Gear', 'Ordnung', 'Peak'),
    3: ('Coast', 'Acc1', 'Bearing', 'Ordnung', 'RMS'),
    4: ('Coast', 'Acc2,S7', 'Shaft', 'Terz', 'Peak'),
    5: ('Idle', 'Mic', 'Gear', 'Spektrum', 'Max'),
    6: ('Drive', 'Mic', 'Bearing', 'Spektrum', 'RMS'),
    7: ('Stop', 'Fremd', 'Gear', 'Fremdgerät', 'RMS'),
    8: ('Drive', 'Mic', 'Gear', 'Fremdgerät', 'Peak'),
}


def ids():
    """Per member the id of every name, in the order of first appearance from the last row back."""
    out = [{} for _ in MEMBERS]
    for ident in sorted(ROWS, reverse=True):
        for m, name in enumerate(ROWS[ident]):
            out[m].setdefault(name, len(out[m]) + 3)
    return out


def make():
    sql = []
    sql += insert('TypeId', ['ID', 'Name'], [(i, q(n)) for i, n in TYPES])
    sql += insert('BenchId', ['ID', 'Name'], [(i, q(n)) for i, n in BENCHES])
    sql += insert('UnitId', ['ID', 'Text'], [(1, q('dB'))])
    table = ids()
    for m, name in enumerate(TABLES):
        sql += insert(name, ['ID', 'Text'], [(i, q(t)) for t, i in table[m].items()])
    sql += insert('MainData', ['PkIdent', 'Serial', 'Type', 'TestBench', 'Time', 'Result'],
                  [(i, q('S{:03d}'.format(i)), 1 + i % 2, 1 + i % 2, q('2026-03-0{} 08:00:00'.format(i)), 1)
                   for i in ROWS])
    sql += insert('ProtocolData', ['FkIdent', 'FkMode', 'FkChannel', 'FkLocation', 'FkInstrument', 'FkParameter',
                                   'Value', 'ULimit', 'LLimit', 'Position', 'FkUnit', 'FkExtra'],
                  [(i, *[table[m][ROWS[i][m]] for m in range(5)], 1.5 * i, 20, 0, 0, 1, 1) for i in ROWS])
    print('\n'.join(sql))


def choices():
    table = ids()
    for m, member in enumerate(MEMBERS):
        names = {ROWS[i][m] for i in SELECTED}
        entries = sorted((table[m][n], n) for n in names)
        print('\t'.join([member] + ['{}={}'.format(i, n) for i, n in entries]))
    print('\t'.join(['type'] + ['{}={}'.format(i, n) for i, n in TYPES]))
    print('\t'.join(['bench'] + ['{}={}'.format(i, n) for i, n in BENCHES]))


def values(member, restrictions):
    m = MEMBERS.index(member)
    out = set()
    for i in SELECTED:
        if all(ROWS[i][MEMBERS.index(k)] == v for k, v in restrictions):
            out.add(ROWS[i][m])
    return sorted(out, key=lambda name: ids()[m][name])


def marks(key):
    mode, instrument, channel, location, parameter = key
    given = dict(mode=mode, instrument=instrument, channel=channel, location=location, parameter=parameter)
    restrictions = [('mode', mode)] if mode != '*' else []
    out = []
    for member in ['instrument', 'channel', 'location', 'parameter']:
        value = given[member]
        if value == '*':
            out.append('0')
            continue
        out.append('0' if value in values(member, restrictions) else '1')
        restrictions.append((member, value))
    print(' '.join(out))


def main():
    command = sys.argv[1]
    if command == 'make':
        make()
    elif command == 'choices':
        choices()
    elif command == 'values':
        print('\t'.join(values(sys.argv[2], [tuple(a.split('=', 1)) for a in sys.argv[3:]])))
    elif command == 'count':
        wanted = [tuple(a.split('=', 1)) for a in sys.argv[2:]]
        print(sum(all(ROWS[i][MEMBERS.index(k)] == v for k, v in wanted) for i in SELECTED))
    elif command == 'marks':
        marks(sys.argv[2:7])
    else:
        sys.exit('unknown command ' + command)


if __name__ == '__main__':
    main()
