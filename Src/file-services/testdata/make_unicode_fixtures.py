#!/usr/bin/env python3
"""Writes the text-file fixtures the UTF-16 text file tests read: the same lines in UTF-8 and
UTF-16 little-endian with byte-order marks (mixed line ends, last line without one), and in
Windows-1252 without a mark. Run from this folder."""

lines = ['Grüße €', '', '日本 😀', 'last']


def body(lines):
    # CR LF, then LF, then CR, and no end after the last line.
    ends = ['\r\n', '\n', '\r\n', '']
    return ''.join(line + end for line, end in zip(lines, ends))


with open('utf8-bom.txt', 'wb') as f:
    f.write(b'\xef\xbb\xbf' + body(lines).encode('utf-8'))
with open('utf16le-bom.txt', 'wb') as f:
    f.write(b'\xff\xfe' + body(lines).encode('utf-16-le'))
with open('cp1252.txt', 'wb') as f:
    f.write(body(['Grüße €', '', 'café', 'last']).encode('cp1252'))
