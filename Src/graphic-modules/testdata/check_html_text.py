"""Reads a text box's HTML export with Python's html.parser.

Usage: check_html_text.py FILE
Prints the declared charset, the number of <br/> tags and the text between them, one piece a
line (the parser turns entities back into characters)."""
import html.parser
import re
import sys


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.breaks = 0
        self.pieces = ['']
        self.in_body = False
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag == 'body':
            self.in_body = True
        elif tag in ('style', 'title', 'h1', 'h2', 'h3', 'script'):
            self.skip += 1
        elif tag == 'br' and self.in_body:
            self.breaks += 1
            self.pieces.append('')

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        if tag in ('style', 'title', 'h1', 'h2', 'h3', 'script'):
            self.skip -= 1

    def handle_data(self, data):
        if self.in_body and self.skip == 0:
            self.pieces[-1] += data.strip('\r\n')


def main(path):
    raw = open(path, 'rb').read()
    text = raw.decode('utf-8-sig')
    charset = re.search(r'charset=([\w-]+)', text)
    reader = Reader()
    reader.feed(text)
    print('charset', charset.group(1) if charset else '-')
    print('breaks', reader.breaks)
    for piece in reader.pieces[:-1]:
        print('text', piece)


if __name__ == '__main__':
    main(sys.argv[1])
