#!/usr/bin/env python3
"""Reads the list of the second argument from the sea file of the first (UTF-8, byte-order mark,
CR LF) and prints each line's nine fields of a scope's "-Clavis" as integers: instrument,
channel, location, parameter, sensor, mode, hidden, colour, pane."""
import sys

BOOLS = {'true': 1, 'false': 0, 'yes': 1, 'no': 0}


def field(text):
    text = text.strip('"')
    return BOOLS[text.lower()] if text.lower() in BOOLS else int(text)


def main(path, name):
    with open(path, 'rb') as sea:
        text = sea.read().decode('utf-8-sig')
    lines = text.split('\r\n')
    head = next(i for i, line in enumerate(lines) if line.split(':')[0].strip().strip('<>') == name)
    if '{' not in lines[head]:
        raise SystemExit('not a list: ' + lines[head])
    for line in lines[head + 1:]:
        if line.lstrip().startswith('}'):
            break
        values = line.split(';')[0].split()
        if not values:
            continue
        if len(values) != 9:
            raise SystemExit('a line of %d fields: %s' % (len(values), line))
        print(' '.join(str(field(v)) for v in values))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
