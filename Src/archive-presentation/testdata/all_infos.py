#!/usr/bin/env python3
"""A model of the all-infos table: reads cases (JSON) and prints, per case, the expected result
and table text, or with "check" compares them with the "got" of each case and prints
"checked N" or the differences.

  all_infos.py check CASES.json

A case: layout "list" (mask: the list's column bits) or "info" (head: the summary head),
numbers, flags (1 only marked, 2 only unmarked; with the head and no row kept, the summary comes
from each box's own first five references), rows (the row box's visible measurements in
order: marked, focus, group name or null, values and titles of the 15 info columns), first_titles
(the titles of the first reference's measurement), boxes (info boxes in order: name and per row
its text or null; "own": text and mark of the box's own visible references), strings (time, number,
group, nodata) and got: {"ret", "text"}.
"""
import json
import sys


def left(text, width):
    return text + " " * max(0, width - len(text))


def kept(row, flags):
    return not ((flags & 1 and not row["marked"]) or (flags & 2 and row["marked"]))


def list_layout(c):
    rows = [r for r in c["rows"] if kept(r, c["flags"])]
    if not c["rows"]:
        return 0, []
    width = [len(t) for t in c["first_titles"]]
    for r in rows:
        width = [max(w, len(v)) for w, v in zip(width, r["values"])]
    if not rows:
        return -1, []
    shown = [i for i in range(15) if i == 0 or c["mask"] >> i & 1]
    head = left(c["strings"]["number"], 6) if c["numbers"] else ""
    for i in shown:
        title = c["strings"]["time"] if i == 0 else rows[-1]["titles"][i]
        width[i] = max(width[i], len(title))
        head += left(title, width[i] + 3)
    lines = [(None, head)]
    for n, r in enumerate(rows, 1):
        line = "%4d  " % n if c["numbers"] else ""
        for i in shown:
            line += left(r["values"][i], width[i] + 3)
        lines.append((r, line))
    return len(rows), lines


def info_layout(c):
    if not c["rows"]:
        return 0, []
    rows = [(k, r) for k, r in enumerate(c["rows"]) if kept(r, c["flags"])]
    summary, columns = [], []
    for b in c["boxes"]:
        texts = [b["texts"][k] for k, _ in rows]
        if not rows:
            # The box's own common text: that of its first five references, or "***".
            own = [t for t, _ in b["own"][:5]]
            texts = [own[0] if own and all(t == own[0] for t in own) and own[0] else "***"]
        common = c["head"] and all(t is not None and t == texts[0] for t in texts)
        if common and texts[0] not in ("", "***"):
            summary.append((b["name"], texts[0]))
        else:
            columns.append(b)
    lines = []
    n = max((len(name) for name, _ in summary), default=0) + 1
    lines += [(None, left(name, n) + ": " + text) for name, text in summary]
    if not columns:
        return len(lines), lines
    if lines:
        lines.append((None, " "))
    widths = [2 + max([len(b["name"])] + [len(t) for t, m in b["own"] if kept({"marked": m}, c["flags"])])
              for b in columns]
    grouped = [r["group"] for _, r in rows if r["group"] is not None]
    gwidth = 2 + max([len(c["strings"]["group"])] + [len(g[:79]) for g in grouped])
    head = left(c["strings"]["number"], 6) if c["numbers"] else ""
    head += "".join(left(b["name"], w) for b, w in zip(columns, widths))
    if grouped:
        head += left(c["strings"]["group"], gwidth)
    lines.append((None, head))
    for n, (k, r) in enumerate(rows, 1):
        line = left("%4d" % n, 6) if c["numbers"] else ""
        for b, w in zip(columns, widths):
            t = b["texts"][k]
            line += left(" " if t is None else t, w)
        if grouped:
            line += left((r["group"] or "")[:79], gwidth)
        lines.append((r, line))
    return len(lines), lines


def text_of(c, lines):
    if not lines:
        return c["strings"]["nodata"]
    out = ""
    for r, line in lines:
        mark = " " if r is None else ">" if r["marked"] else "*" if r["focus"] else " "
        out += mark + line + "\r\n"
    return out


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "check":
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="utf-8") as f:
        cases = json.load(f)
    bad = []
    for n, c in enumerate(cases):
        ret, lines = list_layout(c) if c["layout"] == "list" else info_layout(c)
        want = {"ret": ret, "text": text_of(c, lines)}
        if want != c["got"]:
            bad.append("case %d (%s): want %s\n  got %s" % (n, c.get("name", ""), json.dumps(want), json.dumps(c["got"])))
    print("\n".join(bad[:6]) if bad else "checked %d" % len(cases))


if __name__ == "__main__":
    main()
