#!/usr/bin/python3
"""The report lines of a report sea on their own terms: for every report named in "Rapports",
in order, each line of its list as a JSON record of the kind, the argument, the five argument
texts, the six key texts, the twelve placeholder flags and the fields the line is written back
as. Usage: report_language.py SEA (UTF-8 with byte-order mark, as read_sea.py reads it).

A line's fields: 0 the text, 1 to 5 the argument texts, 6 to 10 the key texts mode, channel,
location, instrument, parameter; the channel field holds channel and sensor joined by a middle
dot (a dot at its start belongs to the channel). A field "," or " " is empty, and so is a "0"
in fields 4 and 5. The kind comes from the beginning of the text: "//" a comment, then in turn
"Stdout:" 2, "Show:" 3, "Call:" 4, "Wenn:"/"If:" 5, "Sonst:"/"Else:" 6 (these four in any
case), "Def:" 7 and "Return" 8, each overriding the earlier; anything else 0. The argument is
what follows the first colon when that colon is not the first character."""

import json
import sys

import read_sea

DOT = '\u00b7'


def lists(path):
    data = open(path, 'rb').read()
    if not data.startswith(b'\xef\xbb\xbf'):
        sys.exit('no byte-order mark')
    result, name, lines = {}, None, None
    for line in data[3:].decode('utf-8').split('\r\n'):
        if not line or line.startswith(';') or line.startswith(':::::'):
            continue
        if name is not None:
            if line.startswith('}'):
                result[name] = lines
                name = None
            elif line.startswith('\t'):
                lines.append(read_sea.values(line[1:]))
            continue
        entry, sep, rest = line.partition(':')
        if sep and rest.strip() == '{':
            name, lines = entry, []
    return result


def kind(text):
    k = 1 if text.startswith('//') else 0
    low = text.lower()
    for prefixes, value, exact in ((('Stdout:',), 2, True), (('Show:',), 3, True), (('Call:',), 4, True),
                                   (('wenn:', 'if:'), 5, False), (('sonst:', 'else:'), 6, False),
                                   (('Def:',), 7, True), (('Return',), 8, True)):
        if any((text if exact else low).startswith(p) for p in prefixes):
            k = value
    return k


def record(fields):
    f = (fields + [''] * 11)[:11]
    f = ['' if v in (',', ' ') else v for v in f]
    for i in (4, 5):
        if f[i] == '0':
            f[i] = ''
    text = f[0]
    colon = text.find(':')
    argument = text[colon + 1:] if colon >= 1 else ''
    texts = f[1:6]
    dot = f[7].find(DOT)
    channel, sensor = (f[7][:dot], f[7][dot + 1:]) if dot >= 1 else (f[7], '')
    key = [f[6], channel, f[8], f[9], f[10], sensor]
    flags = [any(c in t for c in '[{') for t in [text] + texts + key]
    out = [text] + texts + [key[0], channel + DOT + sensor if sensor else channel] + key[2:5]
    last = 0
    for i in range(1, 11):
        if out[i] == '':
            out[i] = ','
        else:
            last = i
    for i in (4, 5):
        if texts[i - 1] == '':
            out[i] = '0'
    return {'kind': kind(text), 'argument': argument, 'texts': texts, 'key': key, 'flags': flags,
            'written': out[:last + 1]}


def main(path):
    seas = lists(path)
    reports = []
    for line in seas.get('Rapports', []):
        name = line[0] if line and line[0] != ',' else ''
        key = name
        for a, b in ((' ', '_'), (':', '-'), ('=', '-'), ('|', '~'), (';', ',')):
            key = key.replace(a, b)
        reports.append({'name': name, 'lines': [record(l) for l in seas.get(key, [])]})
    print(json.dumps(reports, ensure_ascii=False, separators=(',', ':')))


if __name__ == '__main__':
    main(sys.argv[1])
