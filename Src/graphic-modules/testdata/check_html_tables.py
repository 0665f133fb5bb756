"""Reads a plot's HTML export with Python's html.parser.

Usage: check_html_tables.py FILE
Prints the declared charset, then per table its heading ("table HEADING"), its header row
("head CELL|CELL|CELL") and one line per row: the index, then for each number cell its
x:num attribute and its text ("row 10=10 5.000000=5 2.500000=2.5")."""
import html.parser
import re
import sys


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = []
        self.heading = None
        self.row = None
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == 'h2':
            self.heading = ''
        elif tag == 'tr':
            self.row = []
        elif tag == 'td' and self.row is not None:
            self.cell = [dict(attrs).get('x:num'), '']

    def handle_endtag(self, tag):
        if tag == 'h2':
            self.lines.append('table ' + self.heading)
            self.heading = None
        elif tag == 'td' and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == 'tr' and self.row is not None:
            if all(c[0] is None for c in self.row):
                self.lines.append('head ' + '|'.join(c[1] for c in self.row))
            else:
                self.lines.append('row ' + ' '.join(c[1] if c[0] is None else '%s=%s' % (c[0], c[1])
                                                    for c in self.row))
            self.row = None

    def handle_data(self, data):
        if self.heading is not None:
            self.heading += data.strip()
        elif self.cell is not None:
            self.cell[1] += data.strip()


def main(path):
    text = open(path, 'rb').read().decode('utf-8-sig')
    charset = re.search(r'charset=([\w-]+)', text)
    print('charset', charset.group(1) if charset else '-')
    reader = Reader()
    reader.feed(text)
    for line in reader.lines:
        print(line)


if __name__ == '__main__':
    main(sys.argv[1])
