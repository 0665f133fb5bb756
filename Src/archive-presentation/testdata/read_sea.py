#!/usr/bin/python3
"""Reads a sea file on its own terms and prints its plain entries, one a line: the name, then each
value, separated by tabs. A sea file is UTF-8 with a byte-order mark, or Windows-1252 without
one, and has CR LF line ends; an
entry line is "name:" followed by blank-separated values, a value with blanks in double quotes,
a double quote inside a value written as the section sign. Lines starting with ";" are comments,
"::::: " starts a further sea. A list entry is "name: {", its lines each starting with a tab, and
"}" closing it; its lines print as "name[i]" and their values."""

import sys


def values(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] in ' \t':
            i += 1
            continue
        if text[i] == '"':
            end = text.index('"', i + 1)
            out.append(text[i + 1:end])
            i = end + 1
        else:
            end = i
            while end < len(text) and text[end] not in ' \t':
                end += 1
            out.append(text[i:end])
            i = end
    return [v.replace('\u00a7', '"') for v in out]


def main(path):
    data = open(path, 'rb').read()
    text = data[3:].decode('utf-8') if data.startswith(b'\xef\xbb\xbf') else data.decode('cp1252')
    liste = None
    zeilen = 0
    for line in text.split('\r\n'):
        if not line or line.startswith(';') or line.startswith(':::::'):
            continue
        if liste is not None:
            if line.startswith('}'):
                print(liste)
                liste = None
            elif line.startswith('\t'):
                print('\t'.join(['%s[%d]' % (liste, zeilen)] + values(line[1:])))
                zeilen += 1
            else:
                sys.exit('not a list line: ' + line)
            continue
        name, sep, rest = line.partition(':')
        if not sep:
            sys.exit('not an entry: ' + line)
        if rest.strip() == '{':
            liste, zeilen = name, 0
            continue
        print('\t'.join([name] + values(rest)))
    if liste is not None:
        sys.exit('list not closed: ' + liste)


if __name__ == '__main__':
    main(sys.argv[1])
