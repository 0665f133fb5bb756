#!/usr/bin/python3
"""Reads a sea file on its own terms and prints its plain entries, one a line: the name, then each
value, separated by tabs (with --codepoints each value as its code points in hexadecimal joined by
"."). A sea file is UTF-8 with a byte-order mark, or Windows-1252 without one, and has CR LF line
ends; an entry line is "name:" followed by values separated by blanks, tabs, vertical tabs or form
feeds, a value holding one of those (or nothing) in double quotes, a double quote inside a value
written as the section sign; inside double quotes a double quote followed by the section sign, the
pilcrow or the not sign stands for a section sign, a line feed or a carriage return, and the
character after the closing double quote separates. Lines starting with ";" are comments, "::::: "
starts a further sea. A list entry is "name: {", its lines each starting with a tab, and "}"
closing it; its lines print as "name[i]" and their values.

    read_sea.py [--codepoints] FILE.sea"""

import sys

SEPARATORS = ' \t\n\x0b\x0c\r'
ESCAPES = {'\u00a7': '\u00a7', '\u00b6': '\n', '\u00ac': '\r'}


def values(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] in SEPARATORS:
            i += 1
            continue
        if text[i] == '"':
            value = ''
            start = i + 1
            while True:
                end = text.index('"', start)
                value += text[start:end].replace('\u00a7', '"')
                mark = text[end + 1:end + 2]
                if mark and mark in ESCAPES:
                    value += ESCAPES[mark]
                    start = end + 2
                    continue
                break
            out.append(value)
            i = end + 2
        else:
            end = i
            while end < len(text) and text[end] not in SEPARATORS:
                end += 1
            out.append(text[i:end].replace('\u00a7', '"'))
            i = end
    return out


def main(path, show):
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
                print('\t'.join(['%s[%d]' % (liste, zeilen)] + [show(v) for v in values(line[1:])]))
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
        print('\t'.join([name] + [show(v) for v in values(rest)]))
    if liste is not None:
        sys.exit('list not closed: ' + liste)


if __name__ == '__main__':
    if sys.argv[1] == '--codepoints':
        main(sys.argv[2], lambda v: '.'.join('%X' % ord(c) for c in v))
    else:
        main(sys.argv[1], lambda v: v)
