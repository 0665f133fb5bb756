#!/usr/bin/python3
"""Sections files of the cover spectrogram on their own terms: a sea file (UTF-8 with a
byte-order mark, CR LF line ends) with the list "AlleFlächen" (one area name a line) and per area
a list "<name>-Punkte" (x, y, half-width a line). A list is "name: {", its lines each starting
with a tab, and "}"; a value with blanks is in double quotes.

sections_file.py read FILE
    prints "area NAME" per listed name, then "point NAME X Y W" per point of every list
    "<NAME>-Punkte"; checks that no name is listed twice and "0" is not listed.
sections_file.py write FILE NAME:X,Y,W;X,Y,W NAME:...
    writes such a file ("nan" and other texts are written as given)."""

import sys

ALL = 'AlleFl\u00e4chen'
SUFFIX = '-Punkte'


def values(text):
    out, i = [], 0
    while i < len(text):
        if text[i] in ' \t':
            i += 1
        elif text[i] == '"':
            end = text.index('"', i + 1)
            out.append(text[i + 1:end])
            i = end + 1
        else:
            end = i
            while end < len(text) and text[end] not in ' \t':
                end += 1
            out.append(text[i:end])
            i = end
    return out


def read(path):
    data = open(path, 'rb').read()
    if not data.startswith(b'\xef\xbb\xbf'):
        sys.exit('no byte-order mark')
    lists, current = {}, None
    for line in data[3:].decode('utf-8').split('\r\n'):
        if not line or line.startswith(';'):
            continue
        if current is not None:
            if line.startswith('}'):
                current = None
            elif line.startswith('\t'):
                lists[current].append(values(line[1:]))
            else:
                sys.exit('not a list line: ' + line)
            continue
        name, sep, rest = line.partition(':')
        if sep and rest.strip() == '{':
            current = name.strip()
            lists[current] = []
    names = [row[0] for row in lists.get(ALL, [])]
    if len(set(names)) != len(names):
        sys.exit('a name listed twice')
    if '0' in names:
        sys.exit('"0" listed')
    for name in names:
        print('area', name)
    for key, rows in lists.items():
        if key.endswith(SUFFIX):
            for row in rows:
                print('point', key[:-len(SUFFIX)], ' '.join('%.6g' % float(v) for v in row))


def quoted(text):
    return '"%s"' % text if (' ' in text or not text) else text


def write(path, areas):
    lines = ['; sections file']
    parsed = []
    for spec in areas:
        name, _, points = spec.partition(':')
        parsed.append((name, [p.split(',') for p in points.split(';') if p]))
    lines.append(ALL + ': {')
    lines += ['\t' + quoted(name) for name, _ in parsed]
    lines.append('}')
    for name, points in parsed:
        lines.append(name + SUFFIX + ': {')
        lines += ['\t' + ' '.join(p) for p in points]
        lines.append('}')
    open(path, 'wb').write(b'\xef\xbb\xbf' + '\r\n'.join(lines + ['']).encode('utf-8'))


if sys.argv[1] == 'read':
    read(sys.argv[2])
else:
    write(sys.argv[2], sys.argv[3:])
