#!/usr/bin/python3
"""What filling the data page's tree from archives must give, worked out from the archive bytes by
a reader separate from the library (Cairnel's archive tool) and a model of the key levels.

  data_tree.py [--max] ARCHIVE[:SUFFIX] ...

Measurements are numbered from 0 over all archives in the order given. Output lines:
  test   <n> <offset>                    where measurement n starts in its archive
  newer  <n> 0|1                         1 when its information holds "{SoftwareVersion}"
  box    <depth> <typ> <untertyp> <name> | <references>
         the boxes below "Spektren", "Messkurven" and "Spektrogramme" (depth 0 the category),
         depth first in sibling order; references "n@offset" of the box's own, comma-separated.
  row    normal|compare <label: name> | <mode|instrument|channel|location|parameter|sensor> | <count> |
         <red,green,blue> | <present in>
         the listing rows of the curve boxes holding data, in the order the boxes were made; in
         comparison mode with all measurements standing for the whole and boxes every
         measurement has left out; "present in" the 1-based measurement numbers (comparison).
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "archive", "testdata"))
import archive_tool as tool  # noqa: E402
import store_positions  # noqa: E402

KEYS = ["mode", "channel", "location", "instrument", "parameter", "sensor"]


MADE = []


class Box:
    def __init__(self, name, texts, untertyp=0, typ=4):
        self.name, self.texts, self.untertyp, self.typ = name, texts, untertyp, typ
        self.children, self.refs = [], []
        self.store = None
        MADE.append(self)

    def get(self, mode=None, channel=None, location=None, parameter=None, instrument=None):
        want = {"mode": mode, "channel": channel, "location": location, "parameter": parameter,
                "instrument": instrument}
        for child in self.children:
            if all(v is None or child.texts[k] == v for k, v in want.items()):
                return child
        texts = {k: (want.get(k) or "") for k in KEYS}
        name = next((t for t in (parameter, location, instrument, channel, mode) if t), "")
        box = Box(name, texts)
        key = tuple(texts[k] for k in KEYS)
        for i, sibling in enumerate(self.children):
            if tuple(sibling.texts[k] for k in KEYS) > key:
                self.children.insert(i, box)
                break
        else:
            self.children.append(box)
        return box


def tests_of(path):
    """[(offset, infos, stores)] per test; stores as (type, offset, labels dict)."""
    data = open(path, "rb").read()
    lines = tool.check(path)
    tests = []
    for line in lines:
        if line.startswith("test@"):
            tests.append([int(line[5:]), {}, []])
        elif line.startswith("info.item."):
            name, rest = line[len("info.item."):].split("=", 1)
            tests[-1][1][name] = rest.rsplit("|", 1)[0]
    found = []
    pos = n = 0
    while pos < len(data):
        length, sub, magic, typ = tool.header(data, pos, len(data))
        if sub:
            store_positions.walk(data, pos + sub, pos + length, n, found)
        pos += length
        n += 1
    for entry in found:
        test, where, labels = entry.split("|", 2)
        typ, offset = where.split("@")
        tests[int(test)][2].append((typ, int(offset), dict(zip(KEYS, labels.split("|")))))
    return tests


def chan_plus_sensor(q):
    return q["channel"] + ("," + q["sensor"] if q["sensor"] else "")


def place(categories, n, newer, typ, offset, q, stores, suffix, max_always):
    mode = q["mode"]
    if typ == "GtVs":
        top = categories["Spektrogramme"]
    elif typ == "GtMC":
        top = categories["Spektren"]
    else:
        top = categories["Messkurven"]
    if newer:
        t = "%s (%s)" % (q["location"], chan_plus_sensor(q)) + suffix
        box = top.get(mode).get(mode, t).get(mode, t, instrument=q["instrument"])
        if typ == "GtVs":
            parameter = q["parameter"]
            if parameter and (max_always or parameter != "Max"):
                box = box.get(mode, t, parameter=parameter, instrument=q["instrument"])
        else:
            parameter = q["parameter"] or "Max"
            same = sum(1 for (ty, _, o) in stores if ty == typ and all(
                o[k] == q[k] for k in ("mode", "channel", "location", "instrument", "sensor")))
            if max_always or parameter != "Max" or same >= 2:
                box = box.get(mode, t, parameter=parameter, instrument=q["instrument"])
    elif typ == "GtMC":
        k = q["channel"] + suffix
        box = top.get(mode).get(mode, k)
        instrument = q["instrument"]
        level = instrument != "" and instrument not in ("EndSpectra", "SpecReport", "SpecProtocol")
        if level:
            box = box.get(mode, k, location=instrument)
        if q["location"] and not q["location"].startswith("-"):
            box = box.get(mode, k, location=instrument, parameter=q["location"])
        elif not level:
            box = box.get(mode, k, location=instrument)
    elif typ == "GtVC":
        box = top.get(mode).get(mode, q["channel"]).get(mode, q["channel"], location=q["location"] + suffix)
    else:
        box = top.get(mode).get(mode, q["channel"] + suffix)
    box.untertyp = {"GtMC": 7, "GtVC": 8, "GtVs": 9}[typ]
    if box.store is None:
        # The archive reader gives a spectrum without parameter the parameter "Max".
        box.store = dict(q, parameter=q["parameter"] or "Max") if typ == "GtMC" else q
    # One reference per measurement; a later store of the same box moves it.
    mine = [i for i, r in enumerate(box.refs) if r[0] == n]
    if mine:
        box.refs[mine[0]] = (n, offset)
    else:
        box.refs.append((n, offset))


def dump(box, depth, out):
    out.append("box %d %d %d %s | %s" % (depth, box.typ, box.untertyp, box.name,
                                        ",".join("%d@%d" % r for r in box.refs)))
    for child in box.children:
        dump(child, depth + 1, out)


def main():
    args = sys.argv[1:]
    max_always = "--max" in args
    args = [a for a in args if a != "--max"]
    categories = {name: Box(name, {k: "" for k in KEYS}, untertyp=sub, typ=2)
                  for name, sub in (("Spektren", 20), ("Messkurven", 21), ("Spektrogramme", 22))}
    out = []
    n = 0
    for arg in args:
        path, _, suffix = arg.partition(":")
        for offset, infos, stores in tests_of(path):
            newer = "{SoftwareVersion}" in infos
            out.append("test %d %d" % (n, offset))
            out.append("newer %d %d" % (n, 1 if newer else 0))
            # The library walks spectra, then curves, then spectrograms.
            for kind in ("GtMC", "GtVC", "GtVs"):
                for typ, where, q in stores:
                    if typ == kind:
                        place(categories, n, newer, typ, where, q, stores, suffix, max_always)
            n += 1
    for name in ("Spektren", "Messkurven", "Spektrogramme"):
        dump(categories[name], 0, out)
    labels = {7: ("Spektren", "50,250,50"), 8: ("Messkurven", "100,100,255"), 9: ("Spektrogramme", "255,180,0")}
    for mode in ("normal", "compare"):
        for box in MADE:
            if box.typ != 4 or box.untertyp == 0 or not box.refs:
                continue
            mine = sorted(r[0] for r in box.refs)
            count = len(mine) if mode == "normal" else n - len(mine)
            if count == 0:
                continue
            label, colour = labels[box.untertyp]
            q = box.store
            parts = "|".join(q[k] for k in ("mode", "instrument", "channel", "location", "parameter", "sensor"))
            present = ", ".join(str(m + 1) for m in mine) if mode == "compare" else ""
            out.append("row %s %s: %s | %s | %d | %s | %s" % (mode, label, box.name, parts, count, colour, present))
    print("\n".join(out))


if __name__ == "__main__":
    main()
