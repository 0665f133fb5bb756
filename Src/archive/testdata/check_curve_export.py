#!/usr/bin/env python3
"""Independent reader of the curve export's files.

  png PATH            prints "width height colours" of a PNG (8-bit RGB or RGBA), decoded
                      with zlib and struct only, and on a second line the numbers of
                      plainly red, green and blue pixels (one channel above twice the others).
  html PATH EXPECTED  parses a UTF-16 report with html.parser and compares it with the JSON
                      file EXPECTED; prints "OK" or one line per difference.
"""
import html.parser
import json
import os
import sys


# The platform layer's own independent PNG decoder (zlib and struct only).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
import png_pixels  # noqa: E402


def read_png(path):
    """Width, height and the number of pixels of each RGB colour."""
    width, height, channels, rows = png_pixels.read_png(path)
    counts = {}
    for line in rows:
        for x in range(0, width * channels, channels):
            rgb = bytes(line[x:x + 3])
            counts[rgb] = counts.get(rgb, 0) + 1
    return width, height, counts


class Report(html.parser.HTMLParser):
    """Headings in order; every table as rows of cells (text, attributes)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.headings, self.tables, self.row_names = [], [], []
        self.heading = None
        self.cell = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("h1", "h2", "h3"):
            self.heading = [tag, ""]
        elif tag == "table":
            self.tables.append({"after": [h for h in self.headings if h[0] == "h2"][-1:], "rows": []})
        elif tag == "tr" and self.tables:
            self.tables[-1]["rows"].append([])
            self.row_names.append(attrs.get("name"))
        elif tag == "td" and self.tables and self.tables[-1]["rows"]:
            self.cell = {"text": "", "attrs": attrs}
            self.tables[-1]["rows"][-1].append(self.cell)

    def handle_endtag(self, tag):
        if tag in ("h1", "h2", "h3") and self.heading:
            self.headings.append(tuple(self.heading))
            self.heading = None
        elif tag == "td":
            self.cell = None

    def handle_data(self, data):
        if self.heading is not None:
            self.heading[1] += data
        if self.cell is not None:
            self.cell["text"] += data


def close(a, b):
    return abs(a - b) <= 1e-5 * max(1.0, abs(b))


def check_html(path, expected_path):
    raw = open(path, "rb").read()
    problems = []
    if raw[:2] != b"\xff\xfe":
        problems.append("no UTF-16 LE byte-order mark")
    report = Report()
    report.feed(raw.decode("utf-16"))
    report.close()
    expected = json.load(open(expected_path, encoding="utf-8"))
    h2 = [text for kind, text in report.headings if kind == "h2"]
    if h2 != expected["chapters"]:
        problems.append("chapters %r, expected %r" % (h2, expected["chapters"]))

    def table_after(title):
        for table in report.tables:
            if table["after"] and table["after"][0][1] == title:
                return table["rows"]
        return None

    props = expected.get("properties")
    rows = table_after(props["title"]) if props else None
    if props is not None:
        if rows is None:
            problems.append("no properties table")
        else:
            found = {r[0]["text"]: r[1] for r in rows if len(r) == 2}
            for name, value in props["rows"].items():
                if name not in found:
                    problems.append("property %r missing" % name)
                elif found[name]["text"] != value:
                    problems.append("property %r is %r, expected %r" % (name, found[name]["text"], value))
            for name in props.get("absent", []):
                if name in found:
                    problems.append("property %r should be absent" % name)
            verdict = found.get(props["verdict"])
            if verdict is not None and verdict["attrs"].get("bgcolor") != props["verdict_colour"]:
                problems.append("verdict colour %r, expected %r" %
                                (verdict["attrs"].get("bgcolor"), props["verdict_colour"]))

    def numbers(row):
        return [float(c["attrs"]["x:num"]) for c in row if "x:num" in c["attrs"]]

    for section, key in (("defects", "defect_rows"), ("singles", "single_rows")):
        table = expected.get(section)
        if table is None:
            continue
        rows = table_after(table["title"])
        if rows is None:
            problems.append("no table %r" % table["title"])
            continue
        body = [r for r in rows[1:] if r]
        if len(body) != len(table[key]):
            problems.append("%s: %d rows, expected %d" % (section, len(body), len(table[key])))
        for row, want in zip(body, table[key]):
            texts = [c["text"] for c in row if "x:num" not in c["attrs"]]
            if texts != want["texts"]:
                problems.append("%s texts %r, expected %r" % (section, texts, want["texts"]))
            got = numbers(row)
            if len(got) != len(want["numbers"]) or not all(close(a, b) for a, b in zip(got, want["numbers"])):
                problems.append("%s numbers %r, expected %r" % (section, got, want["numbers"]))

    for curve in expected.get("curves", []):
        rows = table_after(curve["title"])
        if rows is None:
            problems.append("no curve table %r" % curve["title"])
            continue
        data = [numbers(r) for r in rows[2:]]
        for column, values in enumerate(curve["columns"]):
            got = [r[column + 1] for r in data if len(r) > column + 1]
            if len(got) != len(values) or not all(close(a, b) for a, b in zip(got, values)):
                problems.append("curve %r column %d: %r, expected %r" % (curve["title"], column, got, values))
    print("\n".join(problems) if problems else "OK")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "png":
        width, height, counts = read_png(sys.argv[2])
        print("%d %d %d" % (width, height, len(counts)))
        plain = [0, 0, 0]
        for rgb, count in counts.items():
            for channel in range(3):
                others = [rgb[c] for c in range(3) if c != channel]
                if rgb[channel] > 2 * max(others) + 16:
                    plain[channel] += count
        print("%d %d %d" % tuple(plain))
    elif len(sys.argv) == 4 and sys.argv[1] == "html":
        check_html(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
