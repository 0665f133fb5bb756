#!/usr/bin/env python3
"""Reads a report-text page (UTF-16 by its BOM, else UTF-8) with html.parser and prints, in
document order, lines "key<TAB>value" (UTF-8; tab, CR, LF and backslash as \\t, \\r, \\n, \\\\):
  charset   the declared charset
  title, h1, h2, h3, p, pre   the element's text
  row       the cells of a table row, tab-separated
  tags      every start tag seen, sorted and comma-separated (markup taken from the texts shows here)
  after     non-blank text after </html>
"""
import html.parser
import sys


def esc(t):
    return t.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out, self.tags, self.text, self.row, self.cell, self.ended, self.after = [], set(), None, None, None, False, ""

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        a = dict(attrs)
        if tag == "meta" and (a.get("http-equiv") or "").lower() == "content-type":
            self.out.append(("charset", (a.get("content") or "").split("charset=")[-1]))
        elif tag in ("title", "h1", "h2", "h3", "p", "pre"):
            self.text = [tag, ""]
        elif tag == "tr":
            self.row = []
        elif tag == "td":
            self.cell = ""

    def handle_endtag(self, tag):
        if self.text is not None and tag == self.text[0]:
            self.out.append(tuple(self.text))
            self.text = None
        elif tag == "td" and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.out.append(("row", "\t".join(esc(c) for c in self.row)))
            self.row = None
        elif tag == "html":
            self.ended = True

    def handle_data(self, data):
        if self.ended:
            self.after += data.strip()
        elif self.cell is not None:
            self.cell += data
        elif self.text is not None:
            self.text[1] += data


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    text = data[2:].decode("utf-16-le") if data.startswith(b"\xff\xfe") else data.decode("utf-8")
    page = Page()
    page.feed(text)
    page.close()
    lines = [k + "\t" + (v if k == "row" else esc(v)) for k, v in page.out]
    lines.append("tags\t" + ",".join(sorted(page.tags)))
    lines.append("after\t" + esc(page.after))
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
