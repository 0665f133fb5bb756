"""Reads a key text box's HTML export with Python's html.parser.

Usage: check_html_keys.py FILE
Prints the declared charset, then one line per table row: its bgcolor attribute (or "-"), the
width attribute of its cell and the cell's text ("row #040404 1000 first key")."""
import html.parser
import re
import sys


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = []
        self.row = None
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.row = [dict(attrs).get('bgcolor', '-')]
        elif tag == 'td' and self.row is not None:
            self.cell = [dict(attrs).get('width', '-'), '']

    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.row.extend(self.cell)
            self.cell = None
        elif tag == 'tr' and self.row is not None:
            self.lines.append('row ' + ' '.join(self.row))
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[1] += data


def main(path):
    text = open(path, 'rb').read().decode('utf-8-sig')
    charset = re.search(r'charset=([\w-]+)', text)
    reader = Reader()
    reader.feed(text)
    print('charset', charset.group(1) if charset else '-')
    for line in reader.lines:
        print(line)


if __name__ == '__main__':
    main(sys.argv[1])
