#!/usr/bin/env python3
"""Writes the lake fixtures of the parameter database and their expected results.

A second, independent reading of the lake format: this script knows the 56 table sections, the
field types of their keys and records, the line grammar (UTF-8 with byte-order mark, CR LF, tab
indentation, "key: {" sections closed by "}\t; key") and the dump format, and computes from its
own rows what the C++ code must give:

  complete.lake           one complete test-object type, all 56 sections and the four values
  complete.dump.txt       the dump of every table (limit 0) after a read of complete.lake
  complete.writeback.txt  the lines the automatic-mode parameter table writes back to its sea
  complete.answers.txt    answers of the parameter instance after a read of complete.lake, computed
                          here from the rows: query, arguments, "=", values
  version_*.lake          the complete type with other table versions
  bad_rows.lake           the complete type with unreadable rows in five tables
  no_base_order.lake      the complete type with an order source whose gear has no base order
  track_patterns.lake     the complete type with a track-polygon pattern that matches every quantity
  missing_sections.lake   the complete type without "<TChannel>" and "<TAutoModeParam>"
  mode_not_section.lake   "<TMode>" as a plain value
  invalid_utf8.lake       a byte sequence that is not UTF-8 in a row
  lone_surrogate.lake     an encoded surrogate (not a character) in a row
  derived.lake            the complete type with the rows that the derived knowledge works on:
                          two automatic-mode parameters, trigger ranges of several kinds and
                          spectral evaluations (calculation parameters 2, 3 and 4)
  derived.cases.txt       names of virtual test steps and trigger positions and cells, computed
                          here from the rows of derived.lake
  large.lake              every table; 10 000 rows in each of the per-quantity tables (parameters and
                          storage, single and curve limits, learn parameters, user names) and the
                          instrument parameters, 500 test steps (benchmark; not in the tree)

Run: python3 make_lakes.py [output folder] [--large]
"""

import math
import os
import struct
import sys

# Field kinds: i int32, l int32 read as long, u uint32, q int64, f float32, s text, c clavis.
NAME = ("i", "s")


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def fmt_field(kind, value, quote):
    if kind in "ilq":
        return str(int(value))
    if kind == "u":
        return str(int(value) & 0xFFFFFFFF)
    if kind == "f":
        return "%g" % f32(value)
    if kind == "c":
        return " ".join(str(v) for v in value)
    if kind == "s":
        if quote and (value == "" or any(ch.isspace() for ch in value)):
            return '"%s"' % value
        return value
    raise ValueError(kind)


def fmt_fields(kinds, values, quote):
    return " ".join(fmt_field(k, v, quote) for k, v in zip(kinds, values))


def utf16_key(text):
    """Sort key of a name: its UTF-16 code units."""
    return text.encode("utf-16-le")


def key_sort(kinds, key):
    out = []
    for k, v in zip(kinds, key):
        if k == "s":
            units = utf16_key(v)
            out.append(tuple(struct.unpack("<%dH" % (len(units) // 2), units)))
        elif k == "f":
            out.append(f32(v))
        elif k == "c":
            out.append(tuple(v))
        else:
            out.append(v)
    return tuple(out)


class Table:
    def __init__(self, name, kind, key, record, rows):
        self.name, self.kind, self.key, self.record, self.rows = name, kind, key, record, rows

    def lake_lines(self):
        return [fmt_fields(self.key + self.record, k + r, True) for k, r in self.rows]

    def stored(self):
        """The rows as the table holds them: key order; a unique table keeps a key's first row."""
        if self.kind == "M":
            return sorted(self.rows, key=lambda row: key_sort(self.key, row[0]))  # stable
        seen, kept = set(), []
        for k, r in self.rows:
            sk = key_sort(self.key, k)
            if sk not in seen:
                seen.add(sk)
                kept.append((k, r))
        return sorted(kept, key=lambda row: key_sort(self.key, row[0]))

    def dump(self, rows=None):
        rows = self.stored() if rows is None else rows
        out = ["<-\t%s\n" % self.name]
        for i, (k, r) in enumerate(rows, 1):
            out.append("%4d:\t%s | %s\n" % (i, fmt_fields(self.key, k, False), fmt_fields(self.record, r, False)))
        out.append("->\t%s\n" % self.name)
        return out


def I(*v):
    return tuple(v)


def clavis(mode, instrument, channel, location, parameter, sensor):
    return (mode, instrument, channel, location, parameter, sensor)


def catalogue(large=False):
    """The 56 tables in registration order with the rows of one gearbox type."""
    C = ("c",)
    n = 10000 if large else 0

    def names(pairs):
        return [((i,), (s,)) for i, s in pairs]

    t = []
    t.append(Table("<TMode>", "N", ("i",), ("s",), names(
        [(3, "Run up"), (1, "Idle"), (2, "Coast down"), (4, "Überholen"), (5, "Drive"), (6, "Hidden step")]
        + [(100 + k, "Mode%d" % k) for k in range(n // 20)])))
    t.append(Table("<TChannel>", "N", ("i",), ("s",), names([(1, "Housing"), (2, "Input shaft"), (7, "Output")])))
    t.append(Table("<TLocation>", "N", ("i",), ("s",), names([(1, "Rotor A"), (2, "Gear 1"), (3, "Rotor B"), (4, "Gear 2"), (5, "Bearing"), (6, "Gear 3")])))
    t.append(Table("<TInstrument>", "N", ("i",), ("s",), names([(1001, "Level"), (2001, "Level track"), (2100, "Spectrum")])))
    t.append(Table("<TInstrumentParam>", "U", ("i",), ("i", "s", "i", "u", "u"), [
        ((150,), (1001, "RMS", 2, 0, 0)),
        ((151,), (1002, "Peak", 2, 22, 1)),
        ((40,), (7, "General", 2, 0, 0)),
        ((152,), (2001, "Track max", 3, 0, 0)),
        ((9000,), (9000, "General", 2, 0, 0)),
        ((9100,), (9000, "General", 1, 0, 0)),
    ] + [((10000 + k,), (1001, "P%d" % k, k % 4, k, k % 3)) for k in range(n)]))
    t.append(Table("<TPhysMode>", "N", ("i",), ("s",), names([(1, "Gear 1"), (2, "Gear 2")])))
    t.append(Table("<TResamplingGroup>", "N", ("i",), ("s",), names([(1, "Orders")])))
    t.append(Table("<TProcessingUnit>", "N", ("i",), ("s",), names([(1, "Standard set")])))
    t.append(Table("<TSensorGroup>", "N", ("i",), ("s",), names([(1, "Microphones")])))
    t.append(Table("<TTrigger>", "U", ("i",), ("s", "i"), [((1,), ("Speed up", 0)), ((2,), ("Torque", 195))]))
    t.append(Table("<TApplicationSignal>", "N", ("i",), ("s",), names([(7, "Time"), (12, "Clock"), (20, "Speed")])))
    t.append(Table("<TSignalUnit>", "N", ("i",), ("s",), names([(1, "rpm"), (2, "Nm")])))
    t.append(Table("<TAliasType>", "N", ("i",), ("s",), names([(1, "GBX-7"), (2, "GBX-7 Sport")])))
    t.append(Table("<TAliasBench>", "N", ("i",), ("s",), names([(1, "EOL 1")])))
    t.append(Table("<TModeProperty>", "U", ("i",), ("i", "u", "i", "i"), [
        ((1,), (1, 1, -1, 0)), ((3,), (1, 1, -1, 1)), ((6,), (2, 0x400, -1, 0))]))
    t.append(Table("<TModeTranslate>", "U", ("s",), ("i",), [
        (("Drive",), (3,)), (("Coast",), (4,)), (("coast",), (5,)), (("Drive",), (9,)), (("Zuschalten €",), (1,))]))
    t.append(Table("<TChannelProperty>", "U", ("i",), ("u", "i"), [((1,), (1, -1)), ((2,), (6, 3))]))
    t.append(Table("<TChannelInheritance>", "U", ("i", "i"), ("i",), [((2, 1), (1,))]))
    t.append(Table("<TLocationProperty>", "U", ("i",), ("i", "i", "i"), [((1,), (5, 0, 0)), ((5,), (0, 0, 1))]))
    t.append(Table("<TRotorSpeed>", "U", ("i", "i"), ("f",), [((1, 1), (1.0,)), ((1, 2), (2.5,)), ((1, 3), (2.5,)), ((2, 1), (4.0,))]))
    t.append(Table("<TBaseOrder>", "U", ("i",), ("f",), [((2,), (23.0,)), ((4,), (17.0,))]))
    t.append(Table("<TVirtual2PhysGear>", "U", ("i", "i"), ("i",), [((1, 2), (2,)), ((1, 6), (4,))]))
    t.append(Table("<TSpeedSource>", "U", ("i",), ("i",), [((1,), (20,)), ((2,), (12,))]))
    t.append(Table("<TRotorSpeedSource>", "U", ("i", "i"), ("i",), [((1, 1), (1,)), ((1, 3), (2,))]))
    t.append(Table("<TOrderSource2Rotor>", "U", ("i", "i"), ("i",), [
        ((2, 1), (1,)), ((6, 1), (1,)), ((4, 1), (3,))]))
    t.append(Table("<TSensorGroupList>", "M", ("i",), ("i", "i"), [
        ((1,), (0, 20)), ((1,), (1, 12)), ((0,), (-1, 7)), ((1,), (2, 20))]))
    t.append(Table("<TResampling>", "U", ("i", "i"), ("i", "i", "i", "u", "u", "f", "i", "f", "i"), [
        ((1, 3), (1, 7, 1, 2048, 1, 4.0, 1, 50.0, 1))]))
    t.append(Table("<TResamplingM>", "U", ("i", "i"), ("i", "i", "i", "u", "u", "f", "i", "f", "i"), [
        ((1, 3), (1, 7, 1, 1024, 3, 0.25, 0, -48.0, 1))]))
    t.append(Table("<TAppSignalProperty>", "U", ("i",), ("i", "s", "f", "i", "i"), [
        ((20,), (2, "rpm", 1.0, 0, 0)), ((12,), (4, "s", 0.0, 3, 0)), ((7,), (4, "----", 1.0, -1, 0)),
        ((21,), (0, "m/s²", 1e-06, -1, 0))]))
    t.append(Table("<TTpSensorConfig>", "N", ("i",), ("s",), names([(1, "Default")])))
    t.append(Table("<TTpSensorConfigProperty>", "U", ("i", "i", "i"), ("i",), [((1, 0, 20), (21,))]))
    t.append(Table("<TSignalDispatch>", "U", ("i",), ("i",), [((21,), (20,))]))
    t.append(Table("<TTriggerParam>", "U", ("i", "i", "i"), ("i", "u", "f", "f", "f", "u", "i", "i", "i", "i"), [
        ((3, 1, 1), (20, 1, 1000.0, 5000.0, 100.0, 0, 1, 0, -1, 0))]))
    t.append(Table("<TAutoModeParam>", "T", ("i",), ("f", "f", "f", "i", "i", "f"), [
        ((20,), (800.0, 4000.0, 400.0, 1, 0, 5.0)), ((2,), (0.0, 100.0, 25.0, 0, 0, 5.0))]))
    t.append(Table("<TAutoMode>", "U", ("i",), ("i",), [((1,), (3,)), ((2,), (-1,))]))
    t.append(Table("<TAutoModeSelector>", "M", ("i",), C + ("f", "f", "i"), [
        ((1,), (clavis(3, 1001, 1, 5, 150, -1), 0.0, 80.0, 2)), ((1,), (clavis(3, 1001, 1, 5, 150, -1), 80.0, 200.0, -1))]))
    t.append(Table("<TIpParamAndStore>", "U", C, ("i", "f", "f", "i", "f"), [
        ((clavis(3, 1001, 1, 5, 150, -1),), (12, 0.5, 3.0, 5, 10.0))]
        + [((clavis(1000 + k, 1001, 1, 5, 150, -1),), (12, 0.5, 3.0, k % 7, 10.0)) for k in range(n)]))
    t.append(Table("<TInstrumentProperty>", "U", ("i",), ("i", "i", "i"), [((1001,), (-1, 0, 0))]))
    t.append(Table("<TIpCalcParameter>", "U", ("i", "i"), ("s",), [((150, 3), ("H1-O2",)), ((150, 2), ("1",))]))
    t.append(Table("<TGrex10001>", "U", C, ("i", "i", "i", "i", "f", "i", "f", "f", "f", "f"), [
        ((clavis(3, -1, 1, 5, 150, -1),), (2, 2001, 152, -1, 1.5, 1, 100.0, 2000.0, 60.0, 70.0))]))
    t.append(Table("<TGrex11>", "U", C, ("i",), [((clavis(-1, -1, -1, -1, -1, -1),), (1,)), ((clavis(-1, 11, -1, -1, -1, -1),), (0,))]))
    t.append(Table("<TLimSValue>", "U", C, ("i", "f", "f"), [
        ((clavis(3, 2, 1, 5, 40, -1),), (1, 0.0, 85.5)),
        ((clavis(3, 2, 1, 5, 41, -1),), (2, 0.0, 10.0)),
        ((clavis(1, 1001, 1, 5, 150, -1),), (1, -3.25, 92.0)),
    ] + [((clavis(1000 + k, 1001, 1, 5, 150, -1),), (k % 2, 0.1 * k, 90.0 + k)) for k in range(n)]))
    t.append(Table("<TLimCValue>", "U", C, ("i", "i", "i", "i", "i"), [
        ((clavis(3, 2, 1, 5, 40, -1),), (1, 7, 8, 0, -1))]
        + [((clavis(1000 + k, 2001, 1, 5, 152, -1),), (1, 7, 8, 0, -1)) for k in range(n)]))
    t.append(Table("<TIpPolygon>", "U", ("i",), ("i", "s"), [((7,), (2001, "Hose7")), ((8,), (2001, "Upper limit"))]))
    t.append(Table("<TIpPolygonValue>", "U", ("i", "f"), ("f",), [
        ((7, 2000.0), (70.0,)), ((7, 0.0), (60.0,)), ((7, 500.0), (62.5,)), ((7, 500.0), (63.0,)), ((8, 0.0), (80.0,))]))
    t.append(Table("<TIpPolygonProperty>", "U", ("i",), ("i", "i"), [((7,), (-1, 1)), ((8,), (1, 3))]))
    t.append(Table("<TLimArea>", "U", C, ("i", "f", "f"), [((clavis(3, 2001, 1, 5, 152, -1),), (1, 40.0, 95.0))]))
    # The instrument part is completed after the read: 150 -> 1001, 151 -> 1002, 40 -> 7. The
    # first two rows keep their places, out of key order.
    t.append(Table("<TGrex15>", "U", C, ("f", "f"), [
        ((clavis(1, -1, 3, 4, 151, -1),), (0.5, 3.0)),
        ((clavis(1, 5, 3, 4, 150, -1),), (1.0, 0.0)),
        ((clavis(2, -1, 3, 4, 150, -1),), (0.0, 10.0)),
        ((clavis(3, 2, 1, 5, 40, -1),), (0.25, 1.5)),
    ]))
    t.append(Table("<TErrorCode>", "U", ("i",), ("i", "s", "i", "i", "l"), [
        ((12,), (1012, "Level too high", 5, 2, 3)), ((1,), (1, "System error", 9, 3, 1))]))
    t.append(Table("<TExternalError>", "U", ("i",), ("i",) * 7, [((0,), (1, 6, -1, -1, 1, -1, -1))]))
    t.append(Table("<TErrorGroup>", "U", ("i",), ("l", "l", "s", "s"), [
        ((0,), (1, 1, "OK", "None")), ((2,), (0, 3, "n.OK", "Limit violated"))]))
    t.append(Table("<TShadowGroupProperty>", "U", ("i",), ("l",), [((3,), (255,)), ((-2,), (255,))]))
    t.append(Table("<TRetype>", "U", ("i",), ("i",), [((1,), (2,))]))
    t.append(Table("<TClavisUserNames>", "U", ("i",) * 5, ("s", "i", "i"), [((1001, 1, -1, 5, 150), ("Level housing", 17, 1))]
        + [((1001, 1, k, 5, 150), ("Level %d" % k, k, 1)) for k in range(n)]))
    t.append(Table("<TLearnProcedures>", "U", ("i",), ("i", "u", "f", "s"), [((1,), (10, 3, 0.9, "Standard"))]))
    t.append(Table("<TIpLearnParams>", "U", C, ("i", "q", "u", "q"), [
        ((clavis(3, 1001, 1, 5, 150, -1),), (1, 1700000000, 4, 1700003600))]
        + [((clavis(1000 + k, 1001, 1, 5, 150, -1),), (1, 1700000000 + k, k, 1700003600)) for k in range(n)]))
    assert len(t) == 56
    return t


def complete_relative_limits(tables):
    """The instrument part of every relative-limit key becomes its parameter's instrument, in place."""
    by_name = {tb.name: tb for tb in tables}
    instrument = {k[0]: r[0] for k, r in by_name["<TInstrumentParam>"].stored()}
    grex = by_name["<TGrex15>"]
    done = []
    for k, r in grex.stored():
        c = list(k[0])
        c[1] = instrument[c[4]]
        done.append(((tuple(c),), r))
    return done


SINGLE_VALUES = [
    ("<QLearn><FLearnArcName>", '"learn archive.zip"'),
    ("<QCalib><FCalibFileName>", "calib.cal trailing words"),
    ("<QType><FBaseName>", "GBX"),
    ("<QType><FAliasName>", '"Type A" Sport'),
]


def base_channel_rows(tables):
    """Per (mode, channel): the root of the channel's inheritance chain and the flags of the chain."""
    by_name = {tb.name: dict(tb.stored()) for tb in tables}
    inheritance = by_name["<TChannelInheritance>"]
    flags_of = {k[0]: r[0] for k, r in by_name["<TChannelProperty>"].items()}
    rows = []
    for (mode,) in sorted(by_name["<TMode>"]):
        for (channel,) in sorted(by_name["<TChannel>"]):
            flags, v, root, seen = 0, channel, channel, set()
            while v != -1 and v not in seen:
                seen.add(v)
                flags |= flags_of.get(v, 0)
                root = v
                parent = inheritance.get((v, mode), inheritance.get((v, -1)))
                v = parent[0] if parent is not None else -1
            rows.append(((mode, channel), (root, flags)))
    return rows


def derived_dump(tables):
    """The dump of the derived lookups after the tables: base channels, then spectral intervals
    (none: no evaluation of the complete type has all three of its parameters)."""
    base = Table("<PiBaseChannelId>", "U", ("i", "i"), ("i", "i"), base_channel_rows(tables))
    return base.dump() + ["<-\t<PiSpecIntervalStore>\n", "->\t<PiSpecIntervalStore>\n"]


def lake_text(tables, major=215, minor=1, skip=(), extra_rows=None, plain=()):
    lines = []
    if major is not None:
        lines.append("<DbDesign.CacheVersion>: %d" % major)
        lines.append("<DbDesign.CacheMinorVersion>: %d" % minor)
    lines.append("CandidateDbVersion: 12")
    lines.append("\t; parameters of one gearbox type")  # a comment line as the writer puts it
    for key, value in SINGLE_VALUES:
        lines.append("%s: %s" % (key, value))
    for tb in tables:
        if tb.name in skip:
            continue
        if tb.name in plain:
            lines.append("%s: 1" % tb.name)
            continue
        lines.append("%s: {" % tb.name)
        rows = tb.lake_lines()
        if tb.name == "<TLocation>":
            # Blank and comment lines inside a section are no rows.
            rows = rows[:1] + ["", "\t; rotors first"] + rows[1:]
        rows += (extra_rows or {}).get(tb.name, [])
        lines.extend("\t" + row if row else "\t" for row in rows)
        lines.append("}\t; %s" % tb.name)
    return "".join(line + "\r\n" for line in lines)


DERIVED_ROWS = {
    # key 20: speed, two-way (S/Z); key 22: torque. Signal 20 keeps its unit text (code -1),
    # signal 22 has a code above 29, so its stored text is used as well.
    "<TAutoModeParam>": [((20,), (1000.0, 4000.0, 500.0, 1, 0, 5.0)), ((22,), (0.0, 100.0, 25.0, 0, 0, 5.0))],
    "<TAppSignalProperty>": [((20,), (2, "rpm", 1.0, -1, 0)), ((12,), (4, "s", 0.0, 3, 0)),
                             ((7,), (4, "----", 1.0, -1, 0)), ((22,), (0, "Nm", 1.0, 31, 0))],
    # (mode, trigger, dimension): signal, type, start, stop, step, dwell, direction (1 both ways,
    # 2 rising, 3 falling), ...
    "<TTriggerParam>": [
        ((3, 1, 1), (20, 1, 1000.0, 5000.0, 100.0, 0, 1, 0, -1, 0)),
        ((3, 1, 2), (22, 2, 3000.0, 1000.0, 100.0, 0, 2, 0, -1, 0)),
        ((3, 2, 1), (20, 3, 500.0, 1000.0, 50.0, 0, 3, 0, -1, 0)),
        ((3, 2, 3), (22, 3, 0.0, 90.0, 10.0, 0, 3, 0, -1, 0)),
    ],
    # channel 7 inherits from 3 in every test step and from 4 in test step 2; 2 from 1 in step 1
    "<TChannelInheritance>": [((2, 1), (1,)), ((7, -1), (3,)), ((7, 2), (4,))],
    # order source 3 runs on rotor 2 in physical step 1 (speed factor 2.5), rotor 2 is driven by
    # speed source 1; gear 5 of physical step 1 is physical gear 3; rotor 0 has a speed source
    # as well, which no missing order source may reach
    "<TOrderSource2Rotor>": [((3, 1), (2,))],
    "<TRotorSpeedSource>": [((1, 0), (2,)), ((1, 1), (1,)), ((1, 2), (1,))],
    "<TVirtual2PhysGear>": [((1, 5), (3,))],
    # generated per test step: physical step 1 has steps 1 and 3, physical step 2 has step 6
    "<TResampling>": [((10, 1), (1, 7, 1, 2048, 1, 4.0, 1, 50.0, 1)), ((11, 2), (1, 7, 1, 512, 2, 2.0, 1, 25.0, 1))],
    "<TResamplingM>": [],
    # a polygon for every stored key, and an inline one for mode 3 that comes second
    "<TIpParamAndStore>": [((clavis(3, 1001, 1, 5, 150, -1),), (12, 0.5, 3.0, 5, 10.0)),
                           ((clavis(1, 1001, 1, 5, 150, -1),), (12, 0.5, 3.0, 5, 10.0)),
                           ((clavis(3, 2001, 1, 5, 152, -1),), (12, 0.5, 3.0, 5, 10.0))],
    "<TGrex10001>": [
        ((clavis(-1, -1, -1, -1, -1, -1),), (0, 2001, 152, 8, 0.0, 0, 0.0, 0.0, 0.0, 0.0)),
        ((clavis(3, -1, 1, 5, 150, -1),), (2, 2001, 152, -1, 1.5, 1, 100.0, 2000.0, 60.0, 70.0))],
    # spectral evaluations: 150 complete, 152 one position, 151 three positions (dropped),
    # 9000 without a reference (not collected), 40 with a syntax error
    "<TIpCalcParameter>": [
        ((150, 1), ("2",)), ((152, 1), ("1",)),
        ((150, 2), ("1",)), ((150, 3), ("H1-O2-M3-L4;H5+O6+M7+L8",)), ((150, 4), ("7",)),
        ((151, 2), ("none",)), ((151, 3), ("O1;O2;O3",)), ((151, 4), ("1",)),
        ((152, 2), ("2",)), ((152, 3), ("O3",)), ((152, 4), ("-1",)),
        ((9000, 2), ("1",)), ((9000, 3), ("O1;O2",)),
        ((40, 2), ("0",)), ((40, 3), ("O2Z",)), ((40, 4), ("0",)),
        ((777, 3), ("O5",)),  # an instrument parameter the database does not know
    ],
}


# Rows added to those of the complete type: an instrument with two parameters, two mix and two
# fix channels.
DERIVED_EXTRA_ROWS = {
    "<TInstrumentParam>": [((153,), (2001, "Track min", 3, 0, 0))],
    "<TChannel>": [((3,), ("Left mic",)), ((4,), ("Right mic",)), ((8,), ("Fix A",)), ((9,), ("Fix B",))],
    "<TChannelProperty>": [((3,), (2, -1)), ((4,), (2, -1)), ((8,), (4, -1)), ((9,), (4, -1))],
}


def derived_catalogue():
    tables = catalogue()
    for tb in tables:
        if tb.name in DERIVED_ROWS:
            tb.rows = DERIVED_ROWS[tb.name]
        tb.rows = tb.rows + DERIVED_EXTRA_ROWS.get(tb.name, [])
    return tables


def virtual_mode_cases(tables):
    """Virtual test steps of mode 3 (physical step "Gear 1") over the automatic-mode parameters."""
    by_name = {tb.name: dict(tb.stored()) for tb in tables}
    auto = sorted(by_name["<TAutoModeParam>"].items())
    units = {k[0]: r[1] for k, r in by_name["<TAppSignalProperty>"].items()}
    phys = by_name["<TPhysMode>"][(by_name["<TModeProperty>"][(3,)][0],)][0]
    lines = []
    for choices in [(0, 0), (9, 3), (2, -1), (-1, 2), (5, 1)]:
        extension = sum((c + 1) << (6 * i) for i, c in enumerate(choices))
        mode = 3 + (extension << 11)
        name = phys
        for (key, record), c in zip(auto, choices):
            two_way = record[3] != 0
            k = (c >> 1) if two_way else c
            position = f32(math.floor(f32(f32(f32(f32(k & 0xFFFFFFFF) + f32(0.5)) * f32(record[2])) + f32(record[0])) + f32(0.5)))
            text = "%g%s" % (position, units[key[0]])
            if two_way:
                text += "--Z" if c & 1 else "--S"
            name += "\u00b7" + text
        lines.append("%d\t%s\n" % (mode, name))
    return lines


def write(folder, name, text_or_bytes):
    data = text_or_bytes if isinstance(text_or_bytes, bytes) else b"\xef\xbb\xbf" + text_or_bytes.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def answers(tables):
    """Expected answers of the parameter instance after a read of complete.lake, one a line:
    query, its integer arguments, "=", the values."""
    rows = {tb.name: dict(tb.stored()) for tb in tables}

    def ref(name, key, missing):
        r = rows[name].get(key)
        return missing if r is None else r[0]

    def base(m):
        return m % 2048 if m > 0 else m

    def phys(m):
        return -1 if m == -1 else ref("<TModeProperty>", (base(m),), -1)

    def gear_in(p, g):
        return -1 if p == -1 or g == -1 else ref("<TVirtual2PhysGear>", (p, g), g)

    def os2rotor(m, o):
        if m == -1 or o == -1:
            return 0
        p = phys(m)
        return -1 if p == -1 else ref("<TOrderSource2Rotor>", (o, p), o)

    def rss(m, o):
        if m == -1 or o == -1:
            return -1
        return ref("<TRotorSpeedSource>", (phys(m), os2rotor(m, o)), -1)

    def parent(m, c):
        return ref("<TChannelInheritance>", (c, base(m)), ref("<TChannelInheritance>", (c, -1), -1))

    def flags(m, c):
        f = 0
        while c != -1:
            f |= ref("<TChannelProperty>", (c,), 0)
            c = parent(m, c)
        return f

    def speed(m, x):
        p = phys(m)
        if p == -1 or x == -1:
            return 0.0
        g = gear_in(p, x)
        for r in ([os2rotor(m, g)] if g != -1 else []) + [os2rotor(m, x)]:
            if (p, r) in rows["<TRotorSpeed>"]:
                return rows["<TRotorSpeed>"][(p, r)][0]
        return 0.0

    def ratio(m, a, b):
        if -1 in (m, a, b) or speed(m, a) == 0.0:
            return 0.0
        return speed(m, b) / speed(m, a)

    # Order sources per rotor: (p, speed source, rotor, n) -> order source, skipping gears
    # without base order.
    lookup, n = {}, 0
    for (o, p), (r,) in sorted(rows["<TOrderSource2Rotor>"].items()):
        if (gear_in(p, o),) not in rows["<TBaseOrder>"]:
            continue
        lookup[(p, ref("<TRotorSpeedSource>", (p, r), -1), r, n)] = o
        n += 1

    def order_sources(m, c, r):
        p = phys(m)
        s = ref("<TRotorSpeedSource>", (p, r), -1)
        f = flags(m, c)
        if f & 2:
            keys = [k for k in sorted(lookup) if k[:2] == (p, s)]
        elif f & 1:
            keys = [k for k in sorted(lookup) if k[:3] == (p, s, r)]
        else:
            keys = []
        return [lookup[k] for k in keys]

    time_signal = next((k[0] for k, r in sorted(rows["<TAppSignalProperty>"].items()) if r[0] == 4), -1)
    run_test = rows["<TGrex11>"]
    out = []

    def put(query, args, *values):
        out.append("%s %s = %s\n" % (query, " ".join(str(a) for a in args), " ".join(repr(v) for v in values)))

    put("TimeSignalId", (), time_signal)
    for m in (1, 3, 6, 2, -1, 2048 + 3, 5 * 2048 + 1):
        put("PhysModeId", (m,), phys(m))
    for m, g in ((1, 2), (1, 6), (1, 4), (1, -1), (2, 2), (6, 2), (2048 + 1, 6)):
        put("PhysicalGear", (m, g), gear_in(phys(m), g))
        put("BaseOrder", (m, g), rows["<TBaseOrder>"].get((gear_in(phys(m), g),), (0.0,))[0])
    for m, o in ((1, 2), (1, 4), (1, 9), (-1, 2), (1, -1), (2, 2), (3, 6)):
        put("OrderSource2Rotor", (m, o), os2rotor(m, o))
        put("RotorSpeedSource", (m, o), rss(m, o))
        put("RotorSpeedSourceAppId", (m, o), ref("<TSpeedSource>", (rss(m, o),), -1))
    for m, r in ((1, 1), (1, 3), (1, 2), (6, 1)):
        put("SpeedInfoOfRotor", (m, r), ref("<TSpeedSource>", (ref("<TRotorSpeedSource>", (phys(m), r), -1),), -1))
    for m, c in ((1, 2), (3, 2), (1, 1), (1, 7), (2048 + 1, 2)):
        put("ParentChannel", (m, c), parent(m, c))
        put("ChannelFlags", (m, c), flags(m, c))
    for m, c, r in ((1, 1, 1), (1, 1, 3), (1, 2, 3), (3, 2, 1), (1, 7, 1), (6, 1, 1)):
        put("OrderSourceRange", (m, c, r), *order_sources(m, c, r))
    for m, a, b in ((1, 1, 2), (1, 2, 1), (1, 2, 3), (1, 3, 2), (1, 6, 4), (1, -1, 2), (6, 1, 2), (1, 9, 1)):
        put("FrequencyRatioToGeneratingRotor", (m, a, b), ratio(m, a, b))
    for m, o in ((1, 2), (1, 4), (1, 6)):
        put("RotorFrequencyRelativeToSpeedSourceRotor", (m, o), ratio(m, rss(m, o), o))
    for key in ((-1, 11, -1, -1, -1, -1), (-1, -1, -1, -1, -1, -1), (3, 11, -1, -1, -1, -1)):
        put("RunTestOn", key, run_test.get((key,), (1,))[0])
    for m in (1, 3, 6, 2, 2048 + 6):
        rec = rows["<TModeProperty>"].get((m,))
        put("ModeIsHidden", (m,), int(rec is not None and (rec[1] & 0x400) != 0))
        rec = rows["<TModeProperty>"].get((base(m),))
        put("ModeIsMeasuring", (m,), int(rec is not None and (rec[1] & 1) != 0))
    for code in (1, 12, 99):
        rec = rows["<TErrorCode>"].get((code,))
        g = rec[4] if rec else 0
        put("ShadowGroupBit", (code,), (1 << ((g - 1) % 32)) if g > 0 else 0)
    for g in (3, 1, 7, -2):
        rec = rows["<TShadowGroupProperty>"].get((g,))
        put("EffectiveShadowMask", (g,), (rec[0] & ~((1 << g) - 1)) if rec and g > 0 else 0)
    for c in (1, 2, 7):
        put("ChannelResamplingType", (c,), ref("<TChannelProperty>", (c,), 0))
    for signal in (12, 20, 7, 21, 99):
        rec = rows["<TAppSignalProperty>"].get((signal,))
        index = rec[3] if rec else 0
        put("UnitIndexTaken", (signal,), int(rec is not None and not (index < 0 or index == 1 or index > 29)))
    put("AutoModeSteps", (), *[r[0] for k, r in sorted(rows["<TAutoMode>"].items())])
    selectors = next(tb for tb in tables if tb.name == "<TAutoModeSelector>").stored()
    put("AutoModeSelectorsOfStep", (1,), *[r[-1] for k, r in selectors if k == (1,)])
    put("AutoModeDimensions", (), *[k[0] for k in sorted(rows["<TAutoModeParam>"])])
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    folder = args[0] if args else os.path.dirname(os.path.abspath(__file__))
    if "--large" in sys.argv:
        write(folder, "large.lake", lake_text(catalogue(large=True)))
        return
    tables = catalogue()
    write(folder, "complete.lake", lake_text(tables))

    dump = []
    for tb in tables:
        dump += tb.dump(complete_relative_limits(tables) if tb.name == "<TGrex15>" else None)
    dump += derived_dump(tables)
    with open(os.path.join(folder, "complete.dump.txt"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(dump))

    auto = next(tb for tb in tables if tb.name == "<TAutoModeParam>")
    with open(os.path.join(folder, "complete.writeback.txt"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(fmt_fields(auto.key, k, True) + " " + fmt_fields(auto.record, r, True) + "\n"
                        for k, r in auto.stored()))

    for major, minor in [(214, 9), (215, 0), (216, 0), (215, 7)]:
        write(folder, "version_%d_%d.lake" % (major, minor), lake_text(tables, major, minor))
    write(folder, "version_missing.lake", lake_text(tables, None))
    write(folder, "bad_rows.lake", lake_text(tables, extra_rows={
        "<TChannel>": ["Housing 9"],
        "<TLimSValue>": ["3 2 1 5 42 -1 x 0 10"],
        "<TErrorGroup>": ["9 99999999999 1 Text Name"],
        "<TOrderSource2Rotor>": ["7 1 4294967296"],
        "<TAppSignalProperty>": ["30 4 \"unit text\" abc 3 0"],
    }))
    with open(os.path.join(folder, "complete.answers.txt"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(answers(tables)))
    # A track-polygon pattern for every quantity (before the row for test step 3 in key order) and
    # a second quantity that only it matches.
    write(folder, "track_patterns.lake", lake_text(tables, extra_rows={
        "<TGrex10001>": ["-1 -1 -1 -1 -1 -1 1 -1 41 -1 0 1 0 10 1 1"],
        "<TIpParamAndStore>": ["4 1001 1 5 150 -1 12 0.5 3 5 10"],
    }))
    # Order source 5 (rotor 3, physical mode 1) has no base order.
    write(folder, "no_base_order.lake", lake_text(tables, extra_rows={"<TOrderSource2Rotor>": ["5 1 3"]}))
    write(folder, "missing_sections.lake", lake_text(tables, skip=("<TChannel>", "<TAutoModeParam>")))
    write(folder, "mode_not_section.lake", lake_text(tables, plain=("<TMode>",)))
    derived = derived_catalogue()
    write(folder, "derived.lake", lake_text(derived))
    # The key controls on a type without instruments, instrument parameters and sensors.
    write(folder, "controls_missing.lake",
          lake_text(derived, skip=("<TInstrument>", "<TInstrumentParam>", "<TApplicationSignal>")))
    with open(os.path.join(folder, "derived.cases.txt"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(virtual_mode_cases(derived)))
    good = b"\xef\xbb\xbf" + lake_text(tables).encode("utf-8")
    write(folder, "invalid_utf8.lake", good.replace(b"Input shaft", b"Input \xc3\x28haft"))
    write(folder, "lone_surrogate.lake", good.replace(b"Input shaft", b"Input \xed\xa0\x80shaft"))


if __name__ == "__main__":
    main()
