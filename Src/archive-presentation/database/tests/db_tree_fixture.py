#!/usr/bin/python3
"""Rows of the data tree's database import, and the tree they must give.

make                   prints SQL (plain, names in double quotes) that adds, over db_fixture.py's
                       "make 8", additional information ({SoftwareVersion} for the newer
                       measurements, {LocalTimeZone}, further names), protocol rows and archive rows
                       of spectra, curves, spectrograms and a storage module the tree ignores, for
                       the measurements 1 to 8 and for 50, which no load registers.
model [--not-loaded] [--max] [--suffix S] [--local B] [--fixed F] IDENT,...
                       prints what the tree holds after importing the measurements listed:
  box   <depth> <typ> <untertyp> <name> | <references>
        the whole tree depth first in sibling order; fixed boxes named "*", references
        "ident@offset" sorted by ident, with "=text" for additional information and single values
        (these "%5.2f / %5.2f / %5.2f" of value, limit and position; column names English)
  newer <ident> 0|1
  zone  <ident> <correction in minutes>
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "testdata"))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "archive", "testdata"))
import data_tree  # noqa: E402

MEASUREMENTS = list(range(1, 9)) + [50]
# db_fixture.py's information: key 1 + ident % 2, value 1 + ident % 4.
BASE_KEYS = {1: "Operator", 2: "Shift"}
BASE_VALUES = {1: "Anna", 2: "Bob", 3: "Early", 4: "Late"}
KEYS = {10: "{SoftwareVersion}", 11: "{LocalTimeZone}", 12: "WaveFileName", 13: "Zeta", 14: "Alpha"}
VALUES = {10: "3.2.1", 11: "-60", 12: "abc", 13: "w.wav", 14: "z", 15: "a"}
FILE_ID = 1
STORE_MODULES = {10: "MCC", 11: "VMC", 12: "VMS", 13: "XYZ"}
# (store module, mode, channel as stored, location, instrument, parameter)
QUINTERS = {
    10: (10, "Hochlauf", "K1", "Lager", "Pegel", "Max"),
    11: (10, "Hochlauf", "K1", "Lager", "Terz", ""),
    12: (10, "Hochlauf", "K2,S1", "Lager", "Ordnung", "H2"),
    13: (10, "Zug", "K1", "-Rad", "EndSpectra", ""),
    14: (11, "Zug", "K1", "Welle", "Drehzahl", ""),
    15: (12, "Hochlauf", "K2,S1", "Lager", "Pegel", "Max"),
    16: (12, "Hochlauf", "K1", "Lager", "Pegel", "H3"),
    17: (13, "Hochlauf", "K1", "Lager", "X", ""),
}
MODES = {10: "Hochlauf", 11: "Zug"}
CHANNELS = {10: "K1", 11: "K2,S1"}
LOCATIONS = {10: "Lager", 11: ""}
INSTRUMENTS = {10: "Pegel", 11: "Ordnung"}
PARAMETERS = {10: "", 11: "H2", 12: "-"}
UNITS = {10: "dB"}
EXTRAS = {10: "Spec"}
# (mode, channel, location, instrument, parameter) ids of the protocol rows.
PROTOCOL = [(10, 10, 10, 10, 10), (10, 11, 10, 11, 11), (11, 10, 11, 10, 12), (11, 11, 10, 11, 11)]


def infos(ident):
    """The information rows of a measurement as (key, value), db_fixture's first."""
    rows = [(BASE_KEYS[1 + ident % 2], BASE_VALUES[1 + ident % 4])] if ident <= 8 else []
    if ident % 3 != 0:
        rows.append((KEYS[10], VALUES[10]))
    extra = {1: (11, 11), 2: (11, 12), 4: (12, 13), 5: (13, 14), 7: (14, 15), 50: (14, 14)}
    if ident in extra:
        key, value = extra[ident]
        rows.append((KEYS[key], VALUES[value]))
    return rows


def protocol(ident):
    """(mode, channel, location, instrument, parameter, value, limit, average, position, unit, extra)."""
    if ident == 8:
        return []
    out = []
    for k, (mode, channel, location, instrument, parameter) in enumerate(PROTOCOL):
        out.append((MODES[mode], CHANNELS[channel], LOCATIONS[location], INSTRUMENTS[instrument],
                    PARAMETERS[parameter], ident + 0.25 * k, 10.0 + k, 0.5, 0.5 * k, "dB", "Spec" if k == 1 else ""))
    return out


def archive(ident):
    """(quinter id, offset) of the measurement's archive rows."""
    return [(q, ident * 1000 + 10 * q) for q in sorted(QUINTERS)]


def q(text):
    return "'" + text.replace("'", "''") + "'"


def make():
    sql = []

    def rows(table, columns, values):
        sql.append('INSERT INTO "{}" ({}) VALUES {};'.format(
            table, ",".join('"%s"' % c for c in columns), ",".join("(" + ",".join(str(v) for v in r) + ")"
                                                                    for r in values)))

    rows("AdditionalKeys", ["ID", "Name"], [(i, q(n)) for i, n in KEYS.items()])
    rows("AdditionalValues", ["ID", "Name"], [(i, q(n)) for i, n in VALUES.items()])
    key_ids = {n: i for i, n in KEYS.items()}
    value_ids = {n: i for i, n in VALUES.items()}
    info_rows = []
    for ident in MEASUREMENTS:
        for key, value in infos(ident):
            if key in key_ids:
                info_rows.append((ident, key_ids[key], value_ids[value]))
    rows("AdditionalInfo", ["FkIdent", "KeyId", "ValueId"], info_rows)
    for table, texts in (("ModeId", MODES), ("InstanceId", CHANNELS), ("LocationId", LOCATIONS),
                         ("InstrumentId", INSTRUMENTS), ("InstrParamId", PARAMETERS), ("UnitId", UNITS),
                         ("ExtraPInfoId", EXTRAS)):
        rows(table, ["ID", "Text"], [(i, q(t)) for i, t in texts.items()])
    protocol_rows = []
    for ident in MEASUREMENTS:
        for k, (mode, channel, location, instrument, parameter) in enumerate(PROTOCOL if ident != 8 else []):
            values = protocol(ident)[k]
            protocol_rows.append((ident, mode, channel, location, instrument, parameter, values[5], values[6],
                                  values[7], values[8], 10, 10 if k == 1 else 1))
    rows("ProtocolData", ["FkIdent", "FkMode", "FkChannel", "FkLocation", "FkInstrument", "FkParameter", "Value",
                          "ULimit", "LLimit", "Position", "FkUnit", "FkExtra"], protocol_rows)
    rows("StoreModules", ["ID", "Name"], [(i, q(n)) for i, n in STORE_MODULES.items()])
    rows("Quinters", ["Id", "Mode", "Channel", "Location", "Instrument", "Parameter"],
         [(i, q(m), q(c), q(l), q(ins), q(p)) for i, (_, m, c, l, ins, p) in QUINTERS.items()])
    rows("ArchiveData", ["FkIdent", "FkStoreModule", "FkQuinter", "FkFilename", "Offset"],
         [(ident, QUINTERS[qid][0], qid, FILE_ID, offset) for ident in MEASUREMENTS
          for qid, offset in archive(ident)])
    print("\n".join(sql))


class Fixed(data_tree.Box):
    """A box of the skeleton."""

    def __init__(self, typ, untertyp, parent=None):
        super().__init__("*", {k: "" for k in data_tree.KEYS}, untertyp=untertyp, typ=typ)
        if parent is not None:
            parent.children.append(self)


def split(channel):
    """A stored channel "channel,sensor" as the quinter table gives it back."""
    c, _, s = channel.partition(",")
    return c, s


def model(args):
    not_loaded = "--not-loaded" in args
    max_always = "--max" in args
    suffix, local, fixed = "", 0, -1
    rest = []
    i = 0
    while i < len(args):
        if args[i] == "--suffix":
            suffix, i = args[i + 1], i + 2
        elif args[i] == "--local":
            local, i = int(args[i + 1]), i + 2
        elif args[i] == "--fixed":
            fixed, i = int(args[i + 1]), i + 2
        elif args[i].startswith("--"):
            i += 1
        else:
            rest.append(args[i])
            i += 1
    idents = sorted(int(x) for x in rest[0].split(","))

    root = Fixed(1, 0)
    general = Fixed(2, 16, root)
    general_boxes = [Fixed(3, u, general) for u in (1, 2, 3, 5, 4)]
    further = Fixed(2, 17, general)
    general_boxes += [Fixed(3, u, further) for u in (44, 47, 15, 30, 46)]
    reports = Fixed(2, 18, root)
    report_boxes = [Fixed(6, u, reports) for u in (12, 31, 13, 14)]
    singles = Fixed(2, 19, root)
    nothing = Fixed(2, 19, singles)
    spectra, curves, spectrograms = Fixed(2, 20, root), Fixed(2, 21, root), Fixed(2, 22, root)
    Fixed(2, 23, root)
    Fixed(2, 24, root)

    # Information: the boxes sorted by name after the fixed ones (a fresh "AdditionalInfoOrder").
    zone = {}
    info_boxes = {}
    for ident in idents:
        zone[ident] = local - fixed if fixed != -1 else 0
        for key, value in infos(ident):
            if key not in info_boxes:
                info_boxes[key] = data_tree.Box(key, {k: "" for k in data_tree.KEYS}, untertyp=6, typ=3)
            info_boxes[key].reference(ident, 0, value)
            if key == "{LocalTimeZone}":
                digits = value.strip()
                sign = digits[:1] if digits[:1] in "+-" else ""
                number = digits[len(sign):]
                number = number[:len(number) - len(number.lstrip("0123456789"))]
                zone[ident] = local - (int(sign + number) if number else local)
    further.children += [info_boxes[k] for k in sorted(info_boxes)]
    newer = {ident: any(k == "{SoftwareVersion}" for k, _ in infos(ident)) for ident in idents}

    has_protocol = any(protocol(ident) for ident in idents)
    if not_loaded or not has_protocol:
        if not_loaded:
            for ident in idents:
                nothing.reference(ident, 0)
    else:
        for ident in idents:
            for mode, channel, location, instrument, parameter, value, limit, _, position, unit, _ in protocol(ident):
                key = {"mode": mode, "channel": channel, "location": location, "instrument": instrument,
                       "parameter": parameter, "sensor": ""}
                if newer[ident]:
                    t = "%s (%s)" % (location, channel) + suffix
                    below = singles.get(mode).get(mode, t).get(mode, t, location=instrument)
                    below.single_value(key, 0, ident, 0, value, limit, position, unit)
                else:
                    l2 = singles.get(mode).get(channel=channel + suffix)
                    below = l2.get(location=instrument) if parameter not in ("", "-") else l2
                    below.single_value(key, 1, ident, 0, value, limit, position, unit)

    for ident in idents:
        for box in [root] + general_boxes + report_boxes:
            box.reference(ident, 0)
        for qid, offset in archive(ident):
            module, mode, stored, location, instrument, parameter = QUINTERS[qid]
            channel, sensor = split(stored)
            kind = STORE_MODULES[module]
            top = {"MCC": spectra, "VMC": curves, "VMS": spectrograms}.get(kind)
            if top is None:
                continue
            if newer[ident]:
                t = "%s (%s)" % (location, stored) + suffix
                box = top.get(mode).get(mode, t).get(mode, t, instrument=instrument)
                if parameter and (max_always or parameter != "Max"):
                    box = box.get(mode, t, parameter=parameter, instrument=instrument)
            elif kind == "MCC":
                k = channel + suffix
                box = top.get(mode).get(mode, k)
                level = instrument != "" and instrument not in ("EndSpectra", "SpecReport", "SpecProtocol")
                if level:
                    box = box.get(mode, k, location=instrument)
                if location and not location.startswith("-"):
                    box = box.get(mode, k, location=instrument, parameter=location)
                else:
                    box = box.get(mode, k, location=instrument)
            elif kind == "VMC":
                box = top.get(mode).get(mode, channel).get(mode, channel, location=location + suffix)
            else:
                box = top.get(mode).get(mode, channel + suffix)
            box.untertyp = {"MCC": 7, "VMC": 8, "VMS": 9}[kind]
            box.reference(ident, offset)

    out = []

    def dump(box, depth):
        texts = (box.typ == 3 and box.untertyp == 6) or (box.typ == 5 and box.untertyp == 0)
        refs = ",".join("%d@%d" % r + ("=" + box.texts_of_refs.get(r[0], "") if texts else "")
                        for r in sorted(box.refs))
        out.append("box %d %d %d %s | %s" % (depth, box.typ, box.untertyp, box.name, refs))
        for child in box.children:
            dump(child, depth + 1)

    dump(root, 0)
    for ident in idents:
        out.append("newer %d %d" % (ident, 1 if newer[ident] else 0))
        out.append("zone %d %d" % (ident, zone[ident]))
    print("\n".join(out))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make()
    elif sys.argv[1] == "model":
        model(sys.argv[2:])
