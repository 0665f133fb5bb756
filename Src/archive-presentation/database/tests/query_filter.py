#!/usr/bin/python3
"""Independent filter of the customer query over the rows of the result tables.

query BACKEND ROWS SPEC   ROWS: sections "#name" with fields joined by '|' (main: ident, serial,
                          type, base type, bench, local time text, test kind, result; info:
                          ident, key, value; values: id, name; modes: ident, mode name). SPEC: one
                          JSON object per line with the dialog's filters:
                            span 0 range, 1 single day, 2 first N since, 3 last N before;
                            from_date, to_date "YYYY-MM-DD", from_time, to_time "HH:MM:SS";
                            first, last; types, benches (lists of ids); base (filter by base
                            type); serial, use_serial; quick; results (ids or null), kinds (ids
                            or null); info [[key, [value ids]], ...] (an empty list: nothing
                            qualifies); patterns [[key, text], ...]; modes (names or null);
                            restriction (idents or null); offer (a key id or null).
                          Prints one line per spec: the idents found, sorted, joined by ','; with
                          "offer", the value ids of that key among the measurements found before
                          the modes and first/last steps, sorted.
"""
import json
import os
import sys
from datetime import datetime, timedelta

# The rows' reader and the LIKE semantics of the search side's fixture.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'production-database',
                                'tests', 'search'))
import search_fixture  # noqa: E402


def matches(pattern, text, caseless):
    return search_fixture.serial_matches(pattern, text, caseless)


def text_of(moment):
    return moment.strftime('%Y-%m-%d %H:%M:%S')


def window(spec):
    day = lambda d: datetime.strptime(d, '%Y-%m-%d')
    clock = lambda t: datetime.strptime(t, '%H:%M:%S')
    from_date, to_date, from_time, to_time = spec['from_date'], spec['to_date'], spec['from_time'], spec['to_time']
    if spec['span'] == 1:
        to_date, from_time, to_time = from_date, '00:00:00', '23:59:00'
    f, t = clock(from_time), clock(to_time)
    start = day(from_date) + timedelta(hours=f.hour, minutes=f.minute, seconds=f.second)
    end = day(to_date) + timedelta(hours=t.hour, minutes=t.minute + 1, seconds=t.second)
    if spec['span'] == 2:
        end = datetime(2038, 1, 17)
    if spec['span'] == 3:
        start = datetime(1970, 1, 2)
    return text_of(start), text_of(end)


def query(backend, rows_path, spec_path):
    data = search_fixture.read_rows(rows_path)
    caseless = backend == 'sqlite'
    main = {int(r[0]): {'serial': r[1], 'type': int(r[2]), 'base': int(r[3]), 'bench': int(r[4]), 'time': r[5][:19],
                        'kind': int(r[6]), 'result': int(r[7])} for r in data['main']}
    info = {}
    for ident, key, value in data.get('info', []):
        info.setdefault(int(ident), set()).add((int(key), int(value)))
    names = {int(r[0]): r[1] for r in data.get('values', [])}
    modes = {}
    for ident, name in data.get('modes', []):
        modes.setdefault(int(ident), set()).add(name)
    order = lambda idents: sorted(idents, key=lambda i: (main[i]['time'], i))
    for line in open(spec_path, encoding='utf-8').read().split('\n'):
        if not line:
            continue
        spec = json.loads(line)
        start, end = window(spec)
        pattern = spec['serial'] if spec['use_serial'] else ''
        found = [i for i, m in main.items()
                 if start <= m['time'] <= end and (m['base'] if spec['base'] else m['type']) in spec['types']
                 and m['bench'] in spec['benches'] and matches(pattern, m['serial'], caseless)
                 and (spec['restriction'] is None or i in spec['restriction'])]
        if spec['quick'] and spec['span'] == 2:
            found = order(found)[:1000]
        if spec['quick'] and spec['span'] == 3:
            found = order(found)[::-1][:1000]
        base = set(found)
        if spec['results'] is not None:
            found = [i for i in found if main[i]['result'] in spec['results']]
        if spec['kinds'] is not None:
            found = [i for i in found if main[i]['kind'] in spec['kinds']]
        for key, values in spec['info']:
            found = [i for i in found if any((key, v) in info.get(i, set()) for v in values)]
        for key, text in spec['patterns']:
            found = [i for i in found
                     if any(k == key and matches(text, names[v], caseless) for k, v in info.get(i, set()))]
        if spec.get('offer') is not None:
            key = spec['offer']
            offered = sorted({v for i in found for k, v in info.get(i, set()) if k == key and i in base})
            print(','.join(str(v) for v in offered))
            continue
        if spec['modes'] is not None:
            wanted = set(spec['modes'])
            found = [i for i in found if modes.get(i, set()) & wanted]
        if spec['span'] == 2:
            found = order(found)[:spec['first']]
        if spec['span'] == 3:
            found = order(found)[::-1][:spec['last']]
        print(','.join(str(i) for i in sorted(found)))


if __name__ == '__main__':
    query(sys.argv[2], sys.argv[3], sys.argv[4])
