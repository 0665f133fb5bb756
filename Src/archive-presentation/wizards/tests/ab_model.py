#!/usr/bin/env python3
"""The A/B comparison's groups as an independent model, and its measurement list files.

  ab_model.py list FILE IDENT...     writes a measurement list file (.ml) of the idents
  ab_model.py groups KIND ROWS CHECKED LIST-A LIST-B LIST-C LIST-D
        ROWS: the idents of the customer query's result, CHECKED: the checked ones, LIST-x: the
        idents of group x's list file ("-" for none); each a comma-separated list or "-".
        Prints a line per group: "A 1,2,3" (an empty group: "A -").

A measurement belongs to the first group whose list holds it. Kind 0: A the checked rows (every
row when none is checked), B the unchecked rows, C and D from lists; kind 1: A the checked
rows, B to D from lists; kind 2: A to D from lists; kind 3: the checked rows, the last three in
ident order moved into B, C and D (the last into D).
"""
import sys
import xml.etree.ElementTree as ET

SEPARATOR = "\u00a7"


def parse(text):
    return [] if text == "-" else [int(x) for x in text.split(",") if x]


def write_list(path, idents):
    root = ET.Element("MessungenListe")
    node = ET.SubElement(root, "PkIdents", {"Anzahl": str(len(idents))})
    node.text = "".join("%d%s" % (i, SEPARATOR) for i in idents)
    ET.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)


def groups(kind, rows, checked, lists):
    known = set(rows)
    a = sorted(checked) if checked else sorted(rows)
    tables = [[], [], [], []]
    from_list = {0: [2, 3], 1: [1, 2, 3], 2: [0, 1, 2, 3], 3: []}[kind]
    if kind in (0, 1, 3):
        tables[0] = a
    if kind == 0:
        tables[1] = [r for r in sorted(rows) if r not in set(checked)]
    if kind == 3:
        moved = a[-3:]
        tables[0] = a[:-3] if len(a) > 3 else []
        for target, ident in zip(range(4 - len(moved), 4), moved):
            tables[target] = [ident]
    for g in from_list:
        earlier = set(i for t in tables[:g] for i in t)
        tables[g] = sorted(set(i for i in lists[g] if i in known) - earlier)
    return tables


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "list":
        write_list(sys.argv[2], [int(x) for x in sys.argv[3:]])
    elif len(sys.argv) == 9 and sys.argv[1] == "groups":
        lists = [parse(x) for x in sys.argv[5:9]]
        for name, t in zip("ABCD", groups(int(sys.argv[2]), parse(sys.argv[3]), parse(sys.argv[4]), lists)):
            print("%s %s" % (name, ",".join(str(i) for i in t) if t else "-"))
    else:
        sys.exit(__doc__)
