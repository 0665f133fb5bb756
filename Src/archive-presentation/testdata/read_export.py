#!/usr/bin/env python3
"""Reads a list export (spreadsheet HTML, windows-1252) with Python's html.parser and prints
what a spreadsheet would show, one line per item (tab-separated, UTF-8):
  charset  the declared character set
  name     the worksheet name;  title  the title;  h1  the heading
  row      row-bgcolor-or-"-"  then per cell: text, or text "@" cell-bgcolor
  width    the heading cells' widths, comma-separated
"""
import html
import html.parser
import re
import sys


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out, self.stack, self.row, self.cell, self.widths, self.text = [], [], None, None, [], None
        self.charset = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and a.get("http-equiv", "").lower() == "content-type":
            self.charset = a.get("content", "").split("charset=")[-1]
        if tag == "tr":
            self.row = [a.get("bgcolor") or "-"]
        elif tag == "td":
            self.cell = ["", a.get("bgcolor")]
            if "width" in a and len(self.out) == 0:
                self.widths.append(a["width"])
        elif tag in ("title", "h1", "x:name"):
            self.text = [tag, ""]

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            text, colour = self.cell
            self.row.append(text + ("@" + colour if colour else ""))
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.out.append("row\t" + "\t".join(self.row))
            self.row = None
        elif self.text is not None and tag == self.text[0]:
            self.head.append(("name" if tag == "x:name" else tag) + "\t" + self.text[1])
            self.text = None

    def handle_comment(self, data):
        # The worksheet options stand in a conditional comment, as spreadsheets read them.
        m = re.search(r"<x:Name>(.*?)</x:Name>", data, re.S)
        if m:
            self.head.append("name\t" + html.unescape(m.group(1)))

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[0] += data
        elif self.text is not None:
            self.text[1] += data

    head = []


def main(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    r = Reader()
    r.head = []
    r.feed(text)
    r.close()
    print("charset\t%s" % r.charset)
    for line in r.head:
        print(line)
    print("width\t%s" % ",".join(r.widths))
    for line in r.out:
        print(line)


if __name__ == "__main__":
    sys.stdout.reconfigure(encoding="utf-8")
    main(sys.argv[1])
