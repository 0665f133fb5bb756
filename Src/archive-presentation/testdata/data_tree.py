#!/usr/bin/python3
"""What filling the data page's tree from archives must give, worked out from the archive bytes by
a reader separate from the library (Cairnel's archive tool) and a model of the key levels.

  data_tree.py [--max] [--single] ARCHIVE[:SUFFIX] ...

Measurements are numbered from 0 over all archives in the order given. Output lines:
  test   <n> <offset>                    where measurement n starts in its archive
  newer  <n> 0|1                         1 when its information holds "{SoftwareVersion}"
  box    <depth> <typ> <untertyp> <name> | <references>
         the boxes below "Spektren", "Messkurven" and "Spektrogramme" (depth 0 the category),
         then with --single those below "Einzahlkennwerte" (depth 0 the category, shown as
         "Single values", its fixed first box "(not loaded)"),
         depth first in sibling order; references "n@offset" of the box's own, comma-separated;
         for information boxes and single-value main boxes "n@offset=text" with the reference's
         text (the channel and track information "%g", the single values "%5.2f / %5.2f / %5.2f").
         Single-value column names are the English ones.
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
import make_tree  # noqa: E402
import store_positions  # noqa: E402
import struct  # noqa: E402

KEYS = ["mode", "channel", "location", "instrument", "parameter", "sensor"]


MADE = []


class Box:
    def __init__(self, name, texts, untertyp=0, typ=4):
        self.name, self.texts, self.untertyp, self.typ = name, texts, untertyp, typ
        self.children, self.refs = [], []
        self.store = None
        self.texts_of_refs = {}
        MADE.append(self)

    def key(self):
        return tuple(self.texts[k] for k in KEYS)

    def insert(self, box):
        # Before the first sibling with a greater key, else at the end.
        for i, sibling in enumerate(self.children):
            if sibling.key() > box.key():
                self.children.insert(i, box)
                return
        self.children.append(box)

    def reference(self, n, offset, text=None):
        mine = [i for i, r in enumerate(self.refs) if r[0] == n]
        if mine:
            self.refs[mine[0]] = (n, offset)
        else:
            self.refs.append((n, offset))
        if text is not None:
            self.texts_of_refs[n] = text

    def info(self, name, untertyp, n, offset, text):
        """The information box of that name and subtype below this box, made when missing."""
        for child in self.children:
            if child.typ == 3 and child.untertyp == untertyp and child.name == name:
                break
        else:
            child = Box(name, dict(self.texts), untertyp=untertyp, typ=3)
            if untertyp in range(32, 43) or untertyp in (48, 49):
                child.texts["parameter"] = name
            self.insert(child)
        child.reference(n, offset, text)
        return child

    def single_value(self, q, weitere, n, offset, value, limit, position, unit):
        for child in self.children:
            if child.typ == 5 and all(child.texts[k] == q[k] for k in KEYS):
                break
        else:
            name, _, columns = make_tree.single_value_names(weitere, q["mode"], q["channel"], q["location"],
                                                            q["instrument"], q["parameter"])
            child = Box(name, dict(q), untertyp=0, typ=5)
            for sub, column in columns:
                child.children.append(Box(column, dict(q), untertyp=sub, typ=5))
            self.insert(child)
        f = [struct.unpack("<f", struct.pack("<f", x))[0] for x in (value, limit, position)]
        child.reference(n, offset, "%5.2f / %5.2f / %5.2f" % tuple(f))
        return child

    def get(self, mode=None, channel=None, location=None, parameter=None, instrument=None):
        want = {"mode": mode, "channel": channel, "location": location, "parameter": parameter,
                "instrument": instrument}
        for child in self.children:
            if all(v is None or child.texts[k] == v for k, v in want.items()):
                return child
        texts = {k: (want.get(k) or "") for k in KEYS}
        name = next((t for t in (parameter, location, instrument, channel, mode) if t), "")
        box = Box(name, texts)
        self.insert(box)
        return box


def counted_text(data, at):
    n = struct.unpack_from("<I", data, at)[0]
    return data[at + 4:at + 4 + n].decode("utf-8"), at + 4 + n


def channel_info(data, at):
    """The information chunk of an end spectrum: (type, rotor, ratio, inverse ratio, wheels)."""
    floats = struct.unpack_from("<H", data, at + 4)[0]
    at += 6
    numbers = struct.unpack_from("<%df" % floats, data, at)
    at += 4 * floats
    ratio = numbers[0] if numbers else 1.0
    inverse = struct.unpack("<f", struct.pack("<f", 1.0 / ratio))[0] if ratio != 0 else 1.0
    kind = chr(data[at])
    rotor, at = counted_text(data, at + 1)
    wheels = []
    for _ in range(struct.unpack_from("<H", data, at)[0]):
        name, at = counted_text(data, at + 2 if not wheels else at)
        wheels.append((name, struct.unpack_from("<f", data, at)[0]))
        at += 4
    return {"kind": kind, "rotor": rotor, "ratio": ratio, "inverse": inverse, "wheels": wheels}


def track_info(data, at):
    """The information chunk of a track, with the absolute base order taken out of the centres."""
    version = struct.unpack_from("<H", data, at)[0]
    at += 4
    base, at = counted_text(data, at)
    value = struct.unpack_from("<f", data, at)[0]
    definition, at = counted_text(data, at + 4)
    values, at = counted_text(data, at + 1)
    centres, at = counted_text(data, at)
    _, at = counted_text(data, at)
    start = end = 0.0
    if version >= 2:
        start, end = struct.unpack_from("<2f", data, at)
    absolute, rotor = 0.0, ""
    arrow = centres.find("\u2192")
    if arrow > 3:
        number = centres[arrow + 1:].lstrip()
        digits = len(number) - len(number.lstrip("+-0123456789.eE"))
        if digits:
            absolute = float(number[:digits])
        at_sign = centres.find("@", arrow)
        if at_sign >= 0:
            rotor = centres[at_sign + 2:][:-1]
        centres = centres[:max(0, arrow - 2)]
    return {"base": base, "value": value, "definition": definition, "values": values, "centres": centres,
            "absolute": absolute, "rotor": rotor, "start": start, "end": end}


def nested_info(data, pos):
    """The decoded information chunk nested in the store chunk at pos, or None."""
    length, sub, magic, typ = tool.header(data, pos, len(data))
    if not sub:
        return None
    at = pos + sub
    while at < pos + length:
        n, _, _, inner = tool.header(data, at, pos + length)
        if inner == b"ChnI":
            return channel_info(data, at + 16) if typ == b"GtMC" else track_info(data, at + 16)
        at += n
    return None


def value_chunks(data, start, end, out):
    """Positions of the protocol and single-value chunks nested between start and end."""
    pos = start
    while pos < end:
        length, sub, magic, typ = tool.header(data, pos, end)
        if typ in (b"GtPS", b"Ezkw"):
            out[typ.decode()] = pos
        if sub:
            value_chunks(data, pos + sub, pos + length, out)
        pos += length


def tests_of(path):
    """[(offset, infos, stores, protocol, single values)] per test; stores as (type, offset,
    labels dict, nested information); protocol and single values as (chunk offset, [fields])."""
    data = open(path, "rb").read()
    lines = tool.check(path)
    tests = []
    for line in lines:
        if line.startswith("test@"):
            tests.append([int(line[5:]), {}, [], [None, []], [None, []]])
        elif line.startswith("info.item."):
            name, rest = line[len("info.item."):].split("=", 1)
            tests[-1][1][name] = rest.rsplit("|", 1)[0]
        elif line.startswith("gtps.") and "=" in line and line.split("=")[0].split(".")[-1].isdigit():
            tests[-1][3][1].append(line.split("=", 1)[1].split("|"))
        elif line.startswith("ezkw.") and "=" in line and line.split("=")[0].split(".")[-1].isdigit():
            tests[-1][4][1].append(line.split("=", 1)[1].split("|"))
    found = []
    pos = n = 0
    while pos < len(data):
        length, sub, magic, typ = tool.header(data, pos, len(data))
        if sub:
            store_positions.walk(data, pos + sub, pos + length, n, found)
            chunks = {}
            value_chunks(data, pos + sub, pos + length, chunks)
            tests[n][3][0], tests[n][4][0] = chunks.get("GtPS"), chunks.get("Ezkw")
        pos += length
        n += 1
    for entry in found:
        test, where, labels = entry.split("|", 2)
        typ, offset = where.split("@")
        tests[int(test)][2].append((typ, int(offset), dict(zip(KEYS, labels.split("|"))),
                                    nested_info(data, int(offset))))
    return tests


def fmt(x):
    return "%g" % x


def channel_boxes(box, n, offset, info):
    if info is None or not info["rotor"] or abs(info["ratio"]) < 1e-4:
        return
    if info["kind"] == "F":
        box.info("Abtastrate", 43, n, offset, fmt(info["ratio"]))
    if info["kind"] not in "SM":
        return
    box.info("Rotor", 32, n, offset, info["rotor"])
    box.info("Ratio", 33, n, offset, fmt(info["ratio"]))
    box.info("InvRatio", 34, n, offset, fmt(info["inverse"]))
    for i, (name, order) in enumerate(info["wheels"], 1):
        source = box.info("Ordnungsgeber %d" % i, 35, n, offset, name)
        source.texts["instrument"] = "OrderSrc%d" % i
        base = source.info("Basisordnung %d" % i, 36, n, offset, fmt(order))
        base.texts["instrument"] = "BaseOrder%d" % i


def track_boxes(box, n, offset, info):
    if info is None:
        return
    if info["definition"]:
        source = box.info("Ordnungsgeber", 35, n, offset, info["base"])
        if info["value"] != 0:
            source.info("Basisordnung", 36, n, offset, fmt(info["value"]))
        if info["absolute"] != 0:
            absolute = source.info("Basisordnung (abs.)", 48, n, offset, fmt(info["absolute"]))
            absolute.info("Rotor", 49, n, offset, info["rotor"])
        definition = box.info("Ordnungsdef.", 37, n, offset, info["definition"])
        definition.info("Ordnungen", 38, n, offset, info["values"])
        definition.info("Ordnungen zus.gef.", 39, n, offset, info["centres"])
    if info["start"] != 0 or info["end"] != 0:
        start = [c for c in box.children if c.typ == 3 and c.untertyp == 41 and c.name == "Trigger Start"]
        if not start or n not in [r[0] for r in start[0].refs]:
            box.info("Trigger Start", 41, n, offset, fmt(info["start"]))
            box.info("Trigger Ende", 42, n, offset, fmt(info["end"]))


def single_values(top, n, protocol, values, suffix):
    offset, items = protocol
    for mode, channel, location, instrument, parameter, value, limit, position, unit, _, _ in items:
        l2 = top.get(mode).get(channel=channel + suffix)
        below = l2.get(location=instrument) if parameter not in ("", "-") else l2
        q = {"mode": mode, "channel": channel + suffix, "location": location, "instrument": instrument,
             "parameter": parameter, "sensor": ""}
        below.single_value(q, 1, n, offset, float(value), float(limit), float(position), unit)
    offset, entries = values
    for mode, instrument, channel, location, parameter, sensor, _, value, limit, position, _, unit, _ in entries:
        t = "%s (%s)" % (location, channel + ("," + sensor if sensor else "")) + suffix
        l3 = top.get(mode).get(mode, t).get(mode, t, location=instrument)
        q = {"mode": mode, "channel": channel, "location": location, "instrument": instrument,
             "parameter": parameter, "sensor": sensor}
        l3.single_value(q, 0, n, offset, float(value), float(limit), float(position), unit)


def chan_plus_sensor(q):
    return q["channel"] + ("," + q["sensor"] if q["sensor"] else "")


def place(categories, n, newer, typ, offset, q, stores, suffix, max_always, info=None):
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
            same = sum(1 for (ty, _, o, _) in stores if ty == typ and all(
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
        else:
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
    box.reference(n, offset)
    if typ == "GtMC":
        channel_boxes(box, n, offset, info)
    elif typ == "GtVC":
        track_boxes(box, n, offset, info)


def dump(box, depth, out):
    texts = box.typ == 3 or (box.typ == 5 and box.untertyp == 0)
    out.append("box %d %d %d %s | %s" % (depth, box.typ, box.untertyp, box.name,
                                        ",".join("%d@%d" % r + ("=" + box.texts_of_refs.get(r[0], "") if texts else "")
                                                 for r in box.refs)))
    for child in box.children:
        dump(child, depth + 1, out)


def main():
    args = sys.argv[1:]
    max_always = "--max" in args
    single = "--single" in args
    args = [a for a in args if a not in ("--max", "--single")]
    categories = {name: Box(name, {k: "" for k in KEYS}, untertyp=sub, typ=2)
                  for name, sub in (("Spektren", 20), ("Messkurven", 21), ("Spektrogramme", 22))}
    singles = Box("Single values", {k: "" for k in KEYS}, untertyp=19, typ=2)
    singles.children.append(Box("(not loaded)", {k: "" for k in KEYS}, untertyp=19, typ=2))
    out = []
    n = 0
    for arg in args:
        path, _, suffix = arg.partition(":")
        for offset, infos, stores, protocol, values in tests_of(path):
            newer = "{SoftwareVersion}" in infos
            out.append("test %d %d" % (n, offset))
            out.append("newer %d %d" % (n, 1 if newer else 0))
            # The library walks spectra, then curves, then spectrograms.
            for kind in ("GtMC", "GtVC", "GtVs"):
                for typ, where, q, info in stores:
                    if typ == kind:
                        place(categories, n, newer, typ, where, q, stores, suffix, max_always, info)
            single_values(singles, n, protocol, values, suffix)
            n += 1
    for name in ("Spektren", "Messkurven", "Spektrogramme"):
        dump(categories[name], 0, out)
    if single:
        dump(singles, 0, out)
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
