#!/usr/bin/env python3
"""Reads box export files as a spreadsheet program would and prints, per file in the order
given, lines "key<TAB>value" (UTF-8; tab, line feed and backslash in values as \\t, \\n, \\\\):
  coding   "utf-16-le", "utf-8" or "none", from the byte-order mark
  form     "html" when the text starts with "<html", else "text"
  html:    charset (declared), name (worksheet), title, h1, rows (cell texts per row),
           tail (text after </h1> outside tables), closed (end tags of body and html in order),
           after (non-blank text after </html>), ns (the html element's namespace attributes)
  text:    line (one per csv row of the text, its fields tab-separated)
Rows and namespace pairs are tab-separated too (ns: "attribute=value").
A folder argument stands for its files, sorted by name, each reported with its "file" name.
With --cells before the paths, html output also has "h2" lines (the sub-headings) and each row
line starts with the row's bgcolor ("-" for none); each cell is its text followed by "@colour"
when the cell has a bgcolor and by "=number" when it has an x:num value.
"""
import csv
import html.parser
import io
import os
import sys


def decode(data):
    if data.startswith(b"\xff\xfe"):
        return "utf-16-le", data[2:].decode("utf-16-le")
    if data.startswith(b"\xef\xbb\xbf"):
        return "utf-8", data[3:].decode("utf-8")
    return "none", data.decode("utf-8")


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = {"charset": None, "name": None, "title": None, "h1": None, "rows": [], "tail": "",
                    "closed": [], "after": "", "ns": {}}
        self.text = None
        self.row = None
        self.cell = None
        self.ended = False
        self.in_table = 0
        self.after_h1 = False
        self.cells = False
        self.out["h2"] = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "html":
            self.out["ns"] = {k: v for k, v in attrs if k.startswith("xmlns")}
        elif tag == "meta" and (a.get("http-equiv") or "").lower() == "content-type":
            self.out["charset"] = (a.get("content") or "").split("charset=")[-1]
        elif tag in ("title", "h1", "h2"):
            self.text = [tag, ""]
        elif tag == "table":
            self.in_table += 1
        elif tag == "tr":
            self.row = []
            self.row_colour = a.get("bgcolor") or "-"
        elif tag in ("td", "th"):
            self.cell = ""
            self.cell_attrs = a

    def handle_endtag(self, tag):
        if self.text is not None and tag == self.text[0]:
            if tag == "h2":
                self.out["h2"].append(self.text[1])
            else:
                self.out[tag] = self.text[1]
            self.text = None
            if tag == "h1":
                self.after_h1 = True
        elif tag in ("td", "th") and self.cell is not None:
            if self.cells:
                if self.cell_attrs.get("bgcolor"):
                    self.cell += "@" + self.cell_attrs["bgcolor"]
                if "x:num" in self.cell_attrs:
                    self.cell += "=" + self.cell_attrs["x:num"]
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.out["rows"].append([self.row_colour] + self.row if self.cells else self.row)
            self.row = None
        elif tag == "table":
            self.in_table -= 1
        elif tag in ("body", "html"):
            self.out["closed"].append(tag)
            if tag == "html":
                self.ended = True

    def handle_comment(self, data):
        # The worksheet options sit in a conditional comment.
        start = data.find("<x:Name>")
        if start >= 0:
            self.out["name"] = html.unescape(data[start + 8:data.find("</x:Name>")])

    def handle_data(self, data):
        if self.ended:
            self.out["after"] += data.strip()
        elif self.text is not None:
            self.text[1] += data
        elif self.cell is not None:
            self.cell += data
        elif self.after_h1 and not self.in_table:
            self.out["tail"] += data.strip()


def read(path, cells=False):
    with open(path, "rb") as f:
        coding, text = decode(f.read())
    result = {"file": os.path.basename(path), "coding": coding}
    if text.startswith("<html"):
        reader = Reader()
        reader.cells = cells
        reader.feed(text)
        reader.close()
        result["form"] = "html"
        result.update(reader.out)
    else:
        result["form"] = "text"
        result["lines"] = list(csv.reader(io.StringIO(text, newline="")))
    return result


def esc(text):
    return "" if text is None else text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def show(r, cells=False):
    out = []
    for key in ("file", "coding", "form", "charset", "name", "title", "h1"):
        if key in r:
            out.append(key + "\t" + esc(r[key]))
    if r["form"] == "html":
        out.append("ns\t" + "\t".join(esc(k + "=" + v) for k, v in sorted(r["ns"].items())))
        if cells:
            out += ["h2\t" + esc(h) for h in r["h2"]]
        out += ["row\t" + "\t".join(esc(c) for c in row) for row in r["rows"]]
        out += ["tail\t" + esc(r["tail"]), "closed\t" + ",".join(r["closed"]), "after\t" + esc(r["after"])]
    else:
        out += ["line\t" + "\t".join(esc(c) for c in row) for row in r["lines"]]
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


if __name__ == "__main__":
    arguments = sys.argv[1:]
    cells = bool(arguments) and arguments[0] == "--cells"
    if cells:
        arguments = arguments[1:]
    for argument in arguments:
        paths = [argument]
        if os.path.isdir(argument):
            paths = [os.path.join(argument, n) for n in sorted(os.listdir(argument))]
        for p in paths:
            show(read(p, cells), cells)
