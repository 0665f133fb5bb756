#!/usr/bin/python3
"""Renders a protocol copy with xsltproc and the style sheet it names, and prints what the
report shows: the headings, the column count of each table row, each body row's cells, and the
colour of each change cell.
Usage: render_report.py STYLESHEET COPY
"""
import subprocess
import sys
from html.parser import HTMLParser

html = subprocess.run(["xsltproc", sys.argv[1], sys.argv[2]], check=True, capture_output=True, text=True).stdout


class Report(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []
        self.row = None
        self.cell = None
        self.heading = None
        self.headings = []
        self.colour = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "tr":
            self.row = []
        elif tag in ("td", "th") and self.row is not None:
            self.cell = ""
            self.span = int(a.get("colspan", "1"))
        elif tag in ("h1", "h2"):
            self.heading = ""
        elif tag == "span" and "style" in a:
            self.colour = a["style"].split(":")[1]

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.row.append((self.cell.strip(), self.span, self.colour))
            self.cell = None
            self.colour = None
        elif tag == "tr":
            self.rows.append(self.row)
            self.row = None
        elif tag in ("h1", "h2"):
            self.headings.append(self.heading.strip())
            self.heading = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.heading is not None:
            self.heading += data


r = Report()
r.feed(html)
for h in r.headings:
    print("heading", h)
for row in r.rows:
    print("columns", sum(span for _, span, _ in row))
    print("cells", "|".join(text for text, _, _ in row))
    for text, _, colour in row:
        if colour:
            print("colour", colour, text)
