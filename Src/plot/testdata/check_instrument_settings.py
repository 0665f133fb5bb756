#!/usr/bin/python3
"""Checks the instrument pane entries of a sea file written by the pane settings test: keys,
value counts and value texts. Prints "ok" or the first difference."""
import sys

EXPECTED = {
    'Dial-Aussehen': ['2', '5', '6', '3', '1'],
    'Dial-Anzeigen': ['"Oil pressure"', '1', '0', '1', '1', '2', '29'],
    'Dial-Marken': [-20.0, 180.0, '1', 120.0, '1', 150.0, 5.0, -10.0],
}


def main():
    raw = open(sys.argv[1], 'rb').read()
    text = raw.decode('utf-16') if raw[:2] in (b'\xff\xfe', b'\xfe\xff') else raw.decode('utf-8-sig')
    entries = {}
    for line in text.splitlines():
        if ':' in line:
            key, _, values = line.partition(':')
            values = values.strip()
            fields = []
            while values:
                if values.startswith('"'):
                    end = values.index('"', 1)
                    fields.append(values[:end + 1])
                    values = values[end + 1:].strip()
                else:
                    head, _, values = values.partition(' ')
                    fields.append(head)
                    values = values.strip()
            entries[key.strip()] = fields
    for key, fields in EXPECTED.items():
        got = entries.get(key)
        if got is None or len(got) != len(fields):
            print('entry', key, got)
            return
        for want, have in zip(fields, got):
            ok = abs(float(have) - want) < 1e-6 if isinstance(want, float) else have == want
            if not ok:
                print('field', key, want, have)
                return
    print('ok')


main()
