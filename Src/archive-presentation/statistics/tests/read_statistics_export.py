#!/usr/bin/python3
"""Reads a statistics export through html.parser.

read_statistics_export.py FILE prints
  line ends: "crlf" when every line ends in CR LF (and no LF stands alone), else "mixed"
  title: the <title> text
  one line per table row: "R" and the cells, tab-separated; a cell is its text (line breaks as
  "\\n") and, for a number cell, "=" and its x:num attribute.
The file is decoded as Windows-1252; character references are resolved by the parser.
"""
import sys
from html.parser import HTMLParser


class Table(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.row, self.cell, self.num = [], None, None, None
        self.title, self.in_title = '', False

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.row = []
        elif tag == 'td':
            self.cell, self.num = '', dict(attrs).get('x:num')
        elif tag == 'title':
            self.in_title = True

    def handle_endtag(self, tag):
        if tag == 'td' and self.row is not None:
            self.row.append(self.cell + ('' if self.num is None else '=' + self.num))
            self.cell = None
        elif tag == 'tr' and self.row is not None:
            self.rows.append(self.row)
            self.row = None
        elif tag == 'title':
            self.in_title = False

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        elif self.in_title:
            self.title += data


def main(path):
    raw = open(path, 'rb').read()
    lines = raw.split(b'\n')
    ok = raw.endswith(b'\r\n') and all(line.endswith(b'\r') for line in lines[:-1]) and lines[-1] == b''
    print('crlf' if ok else 'mixed')
    parser = Table()
    parser.feed(raw.decode('cp1252').replace('\r\n', '\n'))
    print(parser.title)
    for row in parser.rows:
        print('R\t' + '\t'.join(c.replace('\n', '\\n') for c in row))


if __name__ == '__main__':
    main(sys.argv[1])
