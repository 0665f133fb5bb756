#!/usr/bin/env python3
"""Writes the measurement archives of the archive-loading tests into a folder, built with the
archive library's independent writer (archive/testdata/archive_tool.py), and catalogue.txt, what
loading them must give, worked out here from the same records.

  make_archives.py FOLDER
  make_archives.py --bench FOLDER ARCHIVES PER-ARCHIVE
                                  archives bench-NN.mzq of distinct measurements, for the benchmark
  make_archives.py --infos FOLDER infos.mzq: a newer and an older measurement whose spectra carry
                                  channel information (synchronous with two wheels, own sampling,
                                  no rotor, mixed) and whose curves carry track information
                                  (absolute base order, trigger range, none)
  make_archives.py --boxes FOLDER boxes-a.mzq (two measurements) and boxes-b.mzq (one), each with
                                  the spectra K1 (with a limit or without) and K2 of mode
                                  "Hochlauf", location "Lager", instrument "Spec", parameter "Max",
                                  stored unpacked; and boxes.txt, a line per spectrum:
           spectrum  file  test  serial  channel  offset  x-min  x-max  values (comma-separated)
                     limit values (comma-separated; "-" without a limit)
                                  and a value-monitor track of K1 (location "Lager", no instrument
                                  or parameter) holding a point list, with a limit polygon or
                                  without, a line each:
           points    file  test  serial  channel  offset  x  y  polygon-x  polygon-y ("-": none)
                                  and a spectrogram of K1 (instrument "Spec", parameter "Max") of
                                  5, 6 and 7 rows of 32 lines over x 0 to 320, with limit rows, a
                                  line per row:
           spectrogram  file  test  serial  offset  row  date  values  limit values
                                  and boxes-long.mzq: two measurements whose K1 track holds a curve
                                  of 9 999 and of 10 000 lines, y = line % 13 over x 0 to lines:
           long      file  test  serial  offset  lines
  make_archives.py --fetch FILE SCALE,LIMIT,ROWS ...
                                  FILE with one measurement per argument (LIMIT 1 or 0): the
                                  spectra K1, 64 lines of SCALE * (line % 13) over x 0 to 50 SCALE
                                  (named "Spektrum"), with a limit of twice that, and K2 of
                                  100 * (line % 13); a value-monitor track of K1 holding the point
                                  list (100 i, SCALE i) for i < 5, with the limit polygon
                                  (100 i, 10 SCALE i) for i < 3; with ROWS, a spectrogram of K1 of
                                  that many rows of 32 lines over x 0 to 320, row r all
                                  10 SCALE + r and dated r, each limit row all 100 SCALE; an
                                  argument long,LINES instead: a measurement whose K1 track holds
                                  only a curve of LINES lines, y = line % 13 over x 0 to LINES
  make_archives.py --levels FOLDER
                                  levels.mzq: a newer measurement whose spectra and curves test the
                                  "Max" level (an empty parameter alone on its mode, channel,
                                  location, instrument and sensor, and beside a second curve of
                                  them; the same channel with another instrument or mode alone),
                                  and an older one with end spectra, "-" and empty locations
  make_archives.py --database FOLDER
                                  database.mzq: the measurements 1 to 8 of the data tree's
                                  database fixture (database/tests/db_tree_fixture.py) in ident
                                  order, with its information, protocol rows and stores;
                                  prints "empty-parameter INSTRUMENT" for every spectrum and
                                  curve store with an empty parameter

Catalogue lines (tab-separated, UTF-8):
  archive  file  readable-count  serials (comma-separated, file order; deleted and cut ones left out)
  filter   name  file  verdict-selection  time-on  from  to  type  serial  bench  info-index  title  value
           expected serials (comma-separated, file order)
  dup      first-file  second-file  duplicates  read-from-second
  near     first-file  second-file  duplicates  kept from the second (type/bench/kind/serial/seconds after the base time, comma-separated, file order)
  size     file  bytes
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "archive", "testdata"))
import archive_tool as at  # noqa: E402

DELETED = "@@@ GELOESCHT @@@ "
BASE_TIME = 1700000000


class Rec:
    def __init__(self, serial, typ="Typ-A", bench="Stand-1", verdict=1, time=BASE_TIME, kind=1, infos=None,
                 deleted=False, pad=0):
        self.serial, self.typ, self.bench, self.verdict, self.time, self.kind = serial, typ, bench, verdict, time, kind
        self.infos = infos if infos is not None else [("Comment", "-", 0)]
        self.deleted, self.pad = deleted, pad

    def chunk(self):
        typename = (DELETED if self.deleted else "") + self.typ
        infos = list(self.infos)
        if self.pad:
            infos.append(("Pad", "", self.pad))
        block = at.gtr_block(2, "Linie", "Basis", 1, self.kind, self.serial, 0,
                             [typename, self.serial, self.bench, "Linie", "Basis"])
        return at.main_chunk(3, typename, self.serial, self.bench, self.verdict, block, {"modes": {0: "Hochlauf"}},
                             at.info_chunk(self.serial, infos, None), time=self.time)


def forty():
    recs = []
    for i in range(40):
        recs.append(Rec("S40-%02d" % i, ["Typ-A", "Typ-B", "Typ-C"][i % 3], ["Stand-1", "Stand-2"][i % 2],
                        [1, 0, 1, 2][i % 4], BASE_TIME + 60 * i, 1 + i % 2,
                        [("Schicht", ["Frueh", "Spaet", "Nacht"][i % 3], 0), ("Pruefer", "P%d" % (i % 4), 0),
                         ("Comment", "c%d" % i, 40)]))
    return recs


def sized(serial, target):
    # One measurement whose file is exactly `target` bytes: the padding info grows to fit.
    rec = Rec(serial, pad=0)
    base = len(rec.chunk())
    rec.pad = 0
    for width in range(1, 4000):
        rec.pad = width
        if len(rec.chunk()) == target:
            return rec
    raise SystemExit("no padding gives %d bytes (base %d)" % (target, base))


def passes(rec, f):
    verdict, time_on, t_from, t_to, typ, serial, bench, info_index, title, value = f
    if verdict != 2 and rec.verdict != verdict:
        return False
    if typ and rec.typ != typ:
        return False
    if serial and rec.serial != serial:
        return False
    if bench and rec.bench != bench:
        return False
    if time_on and not (t_from <= rec.time <= t_to):
        return False
    if title:
        if dict((n, v.strip()) for n, v, _ in rec.infos).get(title) != value:
            return False
    return True


def channel_info_chunk(kind, rotor, ratio, wheels):
    own = struct.pack("<HHHf", 1, 0, 1, ratio) + kind.encode() + at.counted(rotor) + struct.pack("<H", len(wheels))
    for name, order in wheels:
        own += at.counted(name) + struct.pack("<f", order)
    return at.chunk(at.name_hash("MCC-ChannelInfo"), b"ChnI", own)


def track_info_chunk(version, base, value, definition, values, centres, trigger=(0.0, 0.0)):
    own = struct.pack("<HH", version, 0) + at.counted(base) + struct.pack("<f", value) + at.counted(definition)
    own += b"\1" + at.counted(values) + at.counted(centres) + at.counted("Daten")
    if version >= 2:
        own += struct.pack("<ff", *trigger)
    return at.chunk(at.name_hash("VMC-TrackInfo"), b"ChnI", own)


def info_test(newer, spectra, curves):
    """spectra: (labels, channel info chunk or b""); curves: (labels, track info chunk or b"")."""
    directory = b"".join(at.label_set(5, q[1], q[0], *q[2:]) for q, _ in spectra)
    units = at.fixed("Hz", 10, "utf-8") + at.fixed("dB", 10, "utf-8")
    stores = b"".join(at.chunk(at.MAGICS_CURVES["MCC"], b"GtMC",
                               b"\0" + struct.pack("<I", 1) + at.label_set(5, *q) + struct.pack("<I", 2 << 8 | 1) +
                               units, info) for q, info in spectra)
    spectra_chunk = at.chunk(at.MAGICS["MesskurvenStore"], b"GtCS",
                             struct.pack("<II", len(spectra), 1) + directory, stores)
    orders = struct.pack("<24f", *([1.0] * 24)) + struct.pack("<24i", *([0] * 24)) + struct.pack("<ii", 0, 0)
    tracks = b"".join(at.chunk(at.MAGICS_CURVES["VMC"], b"GtVC",
                               b"\0" + struct.pack("<I", 2) + at.label_set(5, *q) + orders +
                               struct.pack("<II", 0, 2 << 8 | 1), info) for q, info in curves)
    tracks_chunk = at.chunk(at.MAGICS["ValMonStore"], b"GtVS",
                            struct.pack("<II", len(curves), 0) +
                            b"".join(at.label_set(3, q[1], q[0], *q[2:]) for q, _ in curves), tracks)
    items = [("{SoftwareVersion}", "Sonvara 1.0", 0)] if newer else [("Schicht", "Frueh", 0)]
    return at.main_chunk(3, "Typ", "S-%d" % newer, "B", 1,
                         nested=at.info_chunk("S-%d" % newer, items) + spectra_chunk + tracks_chunk)


def infos(folder):
    os.makedirs(folder, exist_ok=True)
    spectra = [(("Drive", "K1", "Lager", "Spec", "Max", "S7"),
                channel_info_chunk("S", "Welle", 0.5, [("Rad A", 17.0), ("Rad B", 23.5)])),
               (("Drive", "K2", "Lager", "Spec", "RMS", ""), channel_info_chunk("F", "Fx", 3.0, [])),
               (("Drive", "K3", "Lager", "Spec", "Max", ""), channel_info_chunk("S", "", 2.0, [("Rad", 1.0)])),
               (("Drive", "K4", "Lager", "Spec", "Max", ""), b"")]
    curves = [(("Drive", "K1", "Lager", "Track", "Ord2", ""),
               track_info_chunk(2, "Welle", 2.0, "H1-O0.5;H1+O0.5", "[ 1.50;  2.50] ",
                                " 2.00;  (\u2192 2.5 @ Motor)", (5.0, 8.0))),
               (("Drive", "K2", "Lager", "Track", "Ord3", ""),
                track_info_chunk(1, "-", 0.0, "", "", "")),
               (("Drive", "K3", "Lager", "Track", "Ord4", ""),
                track_info_chunk(2, "Kurbel", 0.0, "H2", "2", "2", (0.0, 1.5)))]
    older = [(("Drive", "K1", "Lager", "Spec", "Max", ""), channel_info_chunk("M", "Welle", 2.0, [("Rad", 4.0)]))]
    with open(os.path.join(folder, "infos.mzq"), "wb") as f:
        f.write(info_test(1, spectra, curves) + info_test(0, older, curves[:1]))


def levels(folder):
    os.makedirs(folder, exist_ok=True)
    plain = track_info_chunk(1, "-", 0.0, "", "", "")
    spectra = [(("Lauf", "K1", "Lager", "Spec", "", ""), b""),
               (("Lauf", "K2", "Lager", "Spec", "", "S1"), b""),
               (("Lauf", "K2", "Lager", "Spec", "RMS", "S1"), b""),
               (("Lauf", "K2", "Lager", "Mikro", "", "S1"), b""),
               (("Halt", "K2", "Lager", "Spec", "", "S1"), b""),
               (("Lauf", "K3", "Lager", "Spec", "Max", ""), b""),
               (("Lauf", "K3", "Getriebe", "Spec", "Max", ""), b"")]
    curves = [(("Lauf", "K1", "Lager", "Track", "", ""), plain),
              (("Lauf", "K1", "Lager", "Track", "Ord2", ""), plain),
              (("Lauf", "K2", "Lager", "Track", "", ""), plain),
              (("Lauf", "K3", "Lager", "Track", "Max", ""), plain),
              (("Lauf", "K3", "Lager", "Track", "Max", "S9"), plain)]
    older = [(("Lauf", "K1", "-1", "EndSpectra", "", ""), b""),
             (("Lauf", "K1", "Lager", "Spec", "", ""), b""),
             (("Lauf", "K2", "", "Spec", "", ""), b""),
             (("Lauf", "K2", "-2", "SpecReport", "P", ""), b""),
             (("Lauf", "K4", "", "", "", ""), b"")]
    with open(os.path.join(folder, "levels.mzq"), "wb") as f:
        f.write(info_test(1, spectra, curves) + info_test(0, older, curves[:1]))


def vms_chunk(mode, channel, location, instrument, parameter, sensor):
    names = b"".join(at.fixed(t, 40, "utf-8") for t in (mode, channel, instrument, location, parameter, sensor))
    return at.chunk(at.MAGICS_CURVES["VMS"], b"GtVs", struct.pack("<II", 0xFEDC, 2) + names + struct.pack("<I", 1) +
                   spectrogram_array())


def spectrogram_array():
    """A curve array without curves: marker, version 1, an empty name, a unit of version 0, the
    count 0 and its time axis."""
    unit = struct.pack("<BB", 0, 0) + struct.pack("<hhf", 0, 0, 0.0)
    return struct.pack("<III", 0xCDEF, 1, 0) + b"\0" + unit + struct.pack("<I5fI", 0, 0.0, 1.0, 0.1, 0.0, 1.0, 1)


def database(folder):
    """The database fixture's measurements as archives: the same information, protocol rows
    (older format) and stores, the storage module the tree ignores left out."""
    sys.path.insert(0, os.path.join(HERE, "..", "database", "tests"))
    import db_tree_fixture as db
    os.makedirs(folder, exist_ok=True)
    data = b""
    for ident in range(1, 9):
        kinds = {"MCC": [], "VMC": [], "VMS": []}
        for qid, _ in db.archive(ident):
            module, mode, stored, location, instrument, parameter = db.QUINTERS[qid]
            channel, sensor = db.split(stored)
            kind = db.STORE_MODULES[module]
            if kind in kinds:
                kinds[kind].append((mode, channel, location, instrument, parameter, sensor))
        units = at.fixed("Hz", 10, "utf-8") + at.fixed("dB", 10, "utf-8")
        spectra = at.chunk(at.MAGICS["MesskurvenStore"], b"GtCS",
                           struct.pack("<II", len(kinds["MCC"]), 1) +
                           b"".join(at.label_set(5, q[1], q[0], *q[2:]) for q in kinds["MCC"]),
                           b"".join(at.chunk(at.MAGICS_CURVES["MCC"], b"GtMC",
                                             b"\0" + struct.pack("<I", 1) + at.label_set(5, *q) +
                                             struct.pack("<I", 2 << 8 | 1) + units) for q in kinds["MCC"]))
        orders = struct.pack("<24f", *([1.0] * 24)) + struct.pack("<24i", *([0] * 24)) + struct.pack("<ii", 0, 0)
        tracks = b"".join(at.chunk(at.MAGICS_CURVES["VMC"], b"GtVC",
                                   b"\0" + struct.pack("<I", 2) + at.label_set(5, *q) + orders +
                                   struct.pack("<II", 0, 2 << 8 | 1)) for q in kinds["VMC"])
        tracks += b"".join(vms_chunk(*q) for q in kinds["VMS"])
        # Version 1 of the container lists the spectrograms (channel, mode) after the curves.
        valmon = at.chunk(at.MAGICS["ValMonStore"], b"GtVS",
                          struct.pack("<II", len(kinds["VMC"]), 1) +
                          b"".join(at.label_set(3, q[1], q[0], *q[2:]) for q in kinds["VMC"]) +
                          struct.pack("<I", len(kinds["VMS"])) +
                          b"".join(at.qtext_field(q[1], 12) + at.qtext_field(q[0], 12) for q in kinds["VMS"]), tracks)
        infos = [(key, value, 0) for key, value in db.infos(ident)]
        # Newer measurements keep their single values in the single-value chunk, older ones in
        # the protocol chunk.
        rows = db.protocol(ident)
        tables = {name: {} for name in at.TABLES}

        def table_id(name, text):
            if not text:
                return -1
            ids = tables[name]
            for i, t in ids.items():
                if t == text:
                    return i
            ids[len(ids)] = text
            return len(ids) - 1
        if not rows:
            values = b""
        elif any(key == "{SoftwareVersion}" for key, _ in db.infos(ident)):
            records = []
            for mode, stored, location, instrument, parameter, value, limit, average, position, unit, _ in rows:
                channel, sensor = db.split(stored)
                ids = (table_id("modes", mode), table_id("instruments", instrument), table_id("channels", channel),
                       table_id("locations", location), table_id("parameters", parameter),
                       table_id("sensors", sensor))
                records.append((ids, 0, value, limit, position, average, table_id("units", unit), 0))
            values = at.ezkw_chunk(2, records)
        else:
            values = at.gtps_v0([(mode, channel, location, instrument, parameter, value, limit, position, unit, "",
                                  extra)
                                 for mode, channel, location, instrument, parameter, value, limit, _, position, unit,
                                 extra in rows])
        data += at.main_chunk(3, "Typ", "S-%d" % ident, "B", 1, table_entries=tables, time=BASE_TIME + ident,
                              nested=at.info_chunk("S-%d" % ident, infos) + spectra + valmon + values)
    with open(os.path.join(folder, "database.mzq"), "wb") as f:
        f.write(data)
    for module, _, _, _, instrument, parameter in db.QUINTERS.values():
        if db.STORE_MODULES[module] in ("MCC", "VMC") and not parameter:
            print("empty-parameter %s" % instrument)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    archives = {
        "none.mzq": [],
        "two.mzq": [Rec("S2-1", time=BASE_TIME + 1), Rec("S2-2", time=BASE_TIME + 2)],
        "three.mzq": [Rec("S3-%d" % i, "Typ-T", time=BASE_TIME + 10 + i) for i in range(3)],
        "forty.mzq": forty(),
        "some-deleted.mzq": [Rec("SD-%d" % i, time=BASE_TIME + 100 + i, deleted=(i % 2 == 1)) for i in range(4)],
        "only-deleted.mzq": [Rec("OD-%d" % i, time=BASE_TIME + 200 + i, deleted=True) for i in range(2)],
        "cut.mzq": [Rec("SC-%d" % i, time=BASE_TIME + 300 + i) for i in range(3)],
        "dup-a.mzq": [Rec("D%d" % i, "Typ-D", time=BASE_TIME + 400 + i) for i in (1, 2, 3)],
        "dup-b.mzq": [Rec("D%d" % i, "Typ-D", time=BASE_TIME + 400 + i) for i in (2, 3, 4)],
        "odd-texts.mzq": [Rec('A<&"B', "Typ-\u03a9\u20ac\u00e4", time=BASE_TIME + 500),
                          Rec("C>D", "Typ-A", time=BASE_TIME + 501, verdict=0)],
        "size-1024.mzq": [sized("SZ-1024", 1024)],
        "size-1025.mzq": [sized("SZ-1025", 1025)],
    }
    lines = []
    for name, recs in archives.items():
        data = b"".join(r.chunk() for r in recs)
        readable = [r for r in recs if not r.deleted]
        if name == "cut.mzq":
            last = len(recs[-1].chunk())
            data = data[:len(data) - last // 2]
            # The walk of the catalogue stops at the cut; the presentation reads with the
            # reader's exceptions on and refuses such an archive whole.
            readable = []
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        lines.append("archive\t%s\t%d\t%s" % (name, len(readable), ",".join(r.serial for r in readable)))
        if name.startswith("size-"):
            lines.append("size\t%s\t%d" % (name, len(data)))

    recs = archives["forty.mzq"]
    t = [r.time for r in recs]
    filters = {
        "any": (2, 0, 0, 0, "", "", "", 0, "", ""),
        "ok-only": (1, 0, 0, 0, "", "", "", 0, "", ""),
        "not-ok-only": (0, 0, 0, 0, "", "", "", 0, "", ""),
        "range-inclusive": (2, 1, t[5], t[12], "", "", "", 0, "", ""),
        "range-off": (2, 0, t[5], t[12], "", "", "", 0, "", ""),
        "type": (2, 0, 0, 0, "Typ-B", "", "", 0, "", ""),
        "serial": (2, 0, 0, 0, "", "S40-07", "", 0, "", ""),
        "bench": (2, 0, 0, 0, "", "", "Stand-2", 0, "", ""),
        "info-pair-2": (2, 0, 0, 0, "", "", "", 1, "Schicht", "Nacht"),
        "info-and-type": (2, 0, 0, 0, "Typ-C", "", "", 1, "Pruefer", "P3"),
    }
    for fname, f in filters.items():
        expected = [r.serial for r in recs if passes(r, f)]
        lines.append("filter\t%s\tforty.mzq\t%s\t%s" % (fname, "\t".join(str(x) for x in f), ",".join(expected)))

    first = {(r.time, r.serial, r.typ, r.bench, r.kind) for r in archives["dup-a.mzq"]}
    second = archives["dup-b.mzq"]
    dups = sum(1 for r in second if (r.time, r.serial, r.typ, r.bench, r.kind) in first)
    lines.append("dup\tdup-a.mzq\tdup-b.mzq\t%d\t%d" % (dups, len(second) - dups))

    # Near duplicates, in a folder of their own (the folder loading reads only the top level):
    # each entry of the second file differs from the first file's in one key, but the first,
    # which repeats it, and two that repeat the entry before them (one of names the first file
    # does not have).
    near_a = [Rec("N1", "Typ-N", "Stand-1", time=BASE_TIME + 600)]
    near_b = [Rec("N1", "Typ-N", "Stand-1", time=BASE_TIME + 600),
              Rec("N2", "Typ-N", "Stand-1", time=BASE_TIME + 600),
              Rec("N3", "Typ-M", "Stand-1", time=BASE_TIME + 600),
              Rec("N1", "Typ-M", "Stand-1", time=BASE_TIME + 600),
              Rec("N1", "Typ-N", "Stand-2", time=BASE_TIME + 600),
              Rec("N1", "Typ-N", "Stand-1", time=BASE_TIME + 600, kind=2),
              Rec("N1", "Typ-N", "Stand-1", time=BASE_TIME + 601),
              Rec("N1", "Typ-N", "Stand-1", time=BASE_TIME + 601),
              Rec("N4", "Typ-Q", "Stand-3", time=BASE_TIME + 602),
              Rec("N4", "Typ-Q", "Stand-3", time=BASE_TIME + 602)]
    os.makedirs(os.path.join(folder, "near"), exist_ok=True)
    for name, recs in (("near-a.mzq", near_a), ("near-b.mzq", near_b)):
        with open(os.path.join(folder, "near", name), "wb") as f:
            f.write(b"".join(r.chunk() for r in recs))
    seen = {(r.time, r.serial, r.typ, r.bench, r.kind) for r in near_a}
    kept = []
    for r in near_b:
        key = (r.time, r.serial, r.typ, r.bench, r.kind)
        if key not in seen:
            seen.add(key)
            kept.append(r)
    lines.append("near\tnear/near-a.mzq\tnear/near-b.mzq\t%d\t%s" % (len(near_b) - len(kept),
                                                                        ",".join(r.typ + "/" + r.bench + "/" +
                                                                                 str(r.kind) + "/" + r.serial +
                                                                                 "/" + str(r.time - BASE_TIME)
                                                                                 for r in kept)))
    with open(os.path.join(folder, "catalogue.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


CURVE_MAGIC = 497  # GtMC
SPECTRA_MAGIC = 1725485  # GtCS


def numbers(values):
    return ",".join("%.9g" % v for v in values)


unit_record = at.empty_unit_record
curve_record = at.curve_record


def spectrum_chunk(channel, x_min, x_max, values, limit, name=None):
    labels = at.label_set(5, "Hochlauf", channel, "Lager", "Spec", "Max", "")
    content = 1 | (2 if limit else 0)
    own = b"\0" + struct.pack("<I", 1) + labels + struct.pack("<I", content | (2 << 8))
    own += b"\0" * 10 + b"\0" * 10
    own += curve_record(name or channel, x_min, x_max, values)
    if limit:
        own += curve_record((name or channel) + " (lim)", x_min, x_max, limit)
    return at.chunk(CURVE_MAGIC, b"GtMC", own)


TRACKS_MAGIC = 114989  # GtVS
TRACK_MAGIC = 385  # GtVC


def pairs_record(name, xs, ys):
    """A point list of curve-file version 2: signal section, then the pair head (buffer length,
    count, parameter, number, name) and the x and y blocks, each half the buffer."""
    raw = name.encode("ascii")[:39]
    out = raw + b"\0" * (40 - len(raw)) + unit_record() + unit_record()
    n = len(xs)
    head = struct.pack("<IIIfi", 2 * n, 0, n, 0.0, 0) + b"\0" * 20 + raw + b"\0" * (40 - len(raw))
    return out + head + struct.pack("<%df" % n, *xs) + struct.pack("<%df" % n, *ys)


def track_curve_chunk(channel, values):
    """A track holding a curve alone (flags: no limit curve), behind the curve the valid range and
    date again."""
    labels = at.label_set(5, "Hochlauf", channel, "Lager", "", "", "")
    orders = struct.pack("<24f", *([0.0] * 24)) + struct.pack("<24i", *([0] * 24)) + struct.pack("<ii", 0, 0)
    x_max = float(len(values))
    own = b"\0" + struct.pack("<I", 2) + labels + orders + struct.pack("<II", 4, 1 | (2 << 8))
    own += b"\0" * 10 + b"\0" * 10 + curve_record(channel, 0.0, x_max, values) + struct.pack("<fff", 0.0, x_max, 0.0)
    return at.chunk(TRACK_MAGIC, b"GtVC", own)


SPECTROGRAM_MAGIC = 401  # GtVs


def array_section(name, rows):
    """A curve array: head, name, third-axis unit, count, t range and step, visible t range, the
    curves' file version, then each row as a windowed curve dated by its row."""
    raw = name.encode("utf-8")
    out = struct.pack("<III", 0xCDEF, 2, len(raw)) + raw + b"\0" + unit_record()
    count = len(rows)
    out += struct.pack("<IfffffI", count, 0.0, float(count - 1), 1.0, 0.0, float(count - 1), 2)
    for r, (x_max, values) in enumerate(rows):
        record = curve_record(name, 0.0, x_max, values)
        # The date sits first in the tail behind the values.
        out += record[:-12] + struct.pack("<fff", float(r), 0.0, x_max)
    return out


def spectrogram_chunk(channel, rows, limits):
    names = b"".join(at.fixed(t, 40, "utf-8") for t in ("Hochlauf", channel, "Spec", "Lager", "Max", ""))
    own = struct.pack("<II", 0xFEDC, 0xFFFFFF82) + names + struct.pack("<I", 1)
    own += array_section(channel, rows) + array_section(channel + " (lim)", limits)
    return at.chunk(SPECTROGRAM_MAGIC, b"GtVs", own)


def track_chunk(channel, points, polygon):
    labels = at.label_set(5, "Hochlauf", channel, "Lager", "", "", "")
    orders = struct.pack("<24f", *([0.0] * 24)) + struct.pack("<24i", *([0] * 24)) + struct.pack("<ii", 0, 0)
    # Track flags: point list, no curve, no limit curve, and the polygon when there is one.
    flags = 1 | 2 | 4 | (8 if polygon else 0)
    content = 4 | (8 if polygon else 0)
    own = b"\0" + struct.pack("<I", 2) + labels + orders + struct.pack("<II", flags, content | (2 << 8))
    own += b"\0" * 10 + b"\0" * 10 + pairs_record(channel, *points)
    if polygon:
        own += pairs_record(channel + " (lim)", *polygon)
    return at.chunk(TRACK_MAGIC, b"GtVC", own)


def boxes(folder):
    os.makedirs(folder, exist_ok=True)
    # (file, serial, scale, with limit); 64 lines each, exact in single precision.
    tests = [("boxes-a.mzq", "SA-0", 1.0, True), ("boxes-a.mzq", "SA-1", 2.0, False),
             ("boxes-b.mzq", "SB-0", 3.0, True)]
    files = {}
    lines = []
    for index, (name, serial, scale, with_limit) in enumerate(tests):
        data = files.setdefault(name, bytearray())
        test = sum(1 for t in tests[:index] if t[0] == name)
        spectra = []
        for channel, factor in (("K1", scale), ("K2", 100.0)):
            values = [factor * (i % 13) + 0.25 * (i % 4) for i in range(64)]
            limit = [2 * v + 1 for v in values] if with_limit and channel == "K1" else None
            spectra.append((channel, 0.0, 50.0 * factor, values, limit))
        stores = [spectrum_chunk(*sp) for sp in spectra]
        directory = b"".join(at.label_set(5, sp[0], "Hochlauf", "Lager", "Spec", "Max", "") for sp in spectra)
        container = at.chunk(SPECTRA_MAGIC, b"GtCS", struct.pack("<II", len(spectra), 1) + directory,
                             b"".join(stores))
        points = ([100.0 * i for i in range(5)], [scale * i + 0.5 for i in range(5)])
        polygon = ([0.0, 200.0, 400.0], [10 * scale, 10 * scale + 5, 10 * scale + 2.5]) if with_limit else None
        track = track_chunk("K1", points, polygon)
        row_count = 5 + index
        rows = [(320.0, [10 * scale + r + 0.25 * (i % 4) for i in range(32)]) for r in range(row_count)]
        limit_rows = [(320.0, [100 * scale + 0.5 * (i % 2) for i in range(32)]) for r in range(row_count)]
        spectrogram = spectrogram_chunk("K1", rows, limit_rows)
        # Container version 1: the curve directory, then the spectrograms by channel and mode.
        tracks = at.chunk(TRACKS_MAGIC, b"GtVS",
                          struct.pack("<II", 1, 1) + at.label_set(3, "K1", "Hochlauf", "Lager", "", "", "") +
                          struct.pack("<I", 1) + at.fixed("K1", 12, "utf-8") + at.fixed("Hochlauf", 12, "utf-8"),
                          track + spectrogram)
        block = at.gtr_block(2, "Linie", "Basis", 1, 1, serial, 0, ["Typ", serial, "Stand", "Linie", "Basis"])
        main = at.main_chunk(3, "Typ", serial, "Stand", 1, block, {"modes": {0: "Hochlauf"}},
                             at.info_chunk(serial, [("Comment", "-", 0)]) + container + tracks,
                             time=BASE_TIME + index)
        start = len(data)
        data += main
        for sp, store in zip(spectra, stores):
            offset = bytes(data).find(store, start)
            channel, x_min, x_max, values, limit = sp
            lines.append("spectrum\t%s\t%d\t%s\t%s\t%d\t%.9g\t%.9g\t%s\t%s" % (
                name, test, serial, channel, offset, x_min, x_max, numbers(values), numbers(limit) if limit else "-"))
        lines.append("points\t%s\t%d\t%s\tK1\t%d\t%s\t%s\t%s\t%s" % (
            name, test, serial, bytes(data).find(track, start), numbers(points[0]), numbers(points[1]),
            numbers(polygon[0]) if polygon else "-", numbers(polygon[1]) if polygon else "-"))
        at_offset = bytes(data).find(spectrogram, start)
        for r in range(row_count):
            lines.append("spectrogram\t%s\t%d\t%s\t%d\t%d\t%d\t%s\t%s" % (
                name, test, serial, at_offset, r, r, numbers(rows[r][1]), numbers(limit_rows[r][1])))
    long_file = bytearray()
    for test, lines_count in enumerate((9999, 10000)):
        serial = "SL-%d" % test
        track = track_curve_chunk("K1", [float(i % 13) for i in range(lines_count)])
        tracks = at.chunk(TRACKS_MAGIC, b"GtVS",
                          struct.pack("<II", 1, 0) + at.label_set(3, "K1", "Hochlauf", "Lager", "", "", ""), track)
        block = at.gtr_block(2, "Linie", "Basis", 1, 1, serial, 0, ["Typ", serial, "Stand", "Linie", "Basis"])
        start = len(long_file)
        long_file += at.main_chunk(3, "Typ", serial, "Stand", 1, block, {"modes": {0: "Hochlauf"}},
                                   at.info_chunk(serial, [("Comment", "-", 0)]) + tracks, time=BASE_TIME + 10 + test)
        lines.append("long\tboxes-long.mzq\t%d\t%s\t%d\t%d" % (test, serial, bytes(long_file).find(track, start),
                                                                lines_count))
    files["boxes-long.mzq"] = long_file
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bytes(data))
    with open(os.path.join(folder, "boxes.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def fetch(path, entries):
    data = bytearray()
    for index, entry in enumerate(entries):
        serial = "SF-%d" % index
        block = at.gtr_block(2, "Linie", "Basis", 1, 1, serial, 0, ["Typ", serial, "Stand", "Linie", "Basis"])
        if entry[0] == "long":
            track = track_curve_chunk("K1", [float(i % 13) for i in range(int(entry[1]))])
            tracks = at.chunk(TRACKS_MAGIC, b"GtVS",
                              struct.pack("<II", 1, 0) + at.label_set(3, "K1", "Hochlauf", "Lager", "", "", ""), track)
            data += at.main_chunk(3, "Typ", serial, "Stand", 1, block, {"modes": {0: "Hochlauf"}},
                                  at.info_chunk(serial, [("Comment", "-", 0)]) + tracks, time=BASE_TIME + index)
            continue
        scale, with_limit, row_count = float(entry[0]), entry[1] == "1", int(entry[2])
        spectra = [("K1", 0.0, 50.0 * scale, [scale * (i % 13) for i in range(64)],
                    [2 * scale * (i % 13) for i in range(64)] if with_limit else None, "Spektrum"),
                   ("K2", 0.0, 63.0, [100.0 * (i % 13) for i in range(64)], None, "Spektrum")]
        stores = [spectrum_chunk(*sp) for sp in spectra]
        directory = b"".join(at.label_set(5, sp[0], "Hochlauf", "Lager", "Spec", "Max", "") for sp in spectra)
        container = at.chunk(SPECTRA_MAGIC, b"GtCS", struct.pack("<II", len(spectra), 1) + directory,
                             b"".join(stores))
        points = ([100.0 * i for i in range(5)], [scale * i for i in range(5)])
        polygon = ([100.0 * i for i in range(3)], [10 * scale * i for i in range(3)]) if with_limit else None
        track = track_chunk("K1", points, polygon)
        directory = at.label_set(3, "K1", "Hochlauf", "Lager", "", "", "")
        if row_count > 0:
            rows = [(320.0, [10 * scale + r] * 32) for r in range(row_count)]
            limit_rows = [(320.0, [100 * scale] * 32) for r in range(row_count)]
            tracks = at.chunk(TRACKS_MAGIC, b"GtVS",
                              struct.pack("<II", 1, 1) + directory + struct.pack("<I", 1) +
                              at.fixed("K1", 12, "utf-8") + at.fixed("Hochlauf", 12, "utf-8"),
                              track + spectrogram_chunk("K1", rows, limit_rows))
        else:
            tracks = at.chunk(TRACKS_MAGIC, b"GtVS", struct.pack("<II", 1, 0) + directory, track)
        data += at.main_chunk(3, "Typ", serial, "Stand", 1, block, {"modes": {0: "Hochlauf"}},
                              at.info_chunk(serial, [("Comment", "-", 0)]) + container + tracks,
                              time=BASE_TIME + index)
    with open(path, "wb") as f:
        f.write(bytes(data))


def bench(folder, archives, per):
    os.makedirs(folder, exist_ok=True)
    for a in range(archives):
        recs = [Rec("B%02d-%05d" % (a, i), ["Typ-A", "Typ-B"][i % 2], "Stand-%d" % (a % 3), [0, 1][i % 2],
                    BASE_TIME + a * per + i) for i in range(per)]
        with open(os.path.join(folder, "bench-%02d.mzq" % a), "wb") as f:
            f.write(b"".join(r.chunk() for r in recs))


if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "--boxes":
    boxes(sys.argv[2])
    sys.exit(0)
if __name__ == "__main__" and len(sys.argv) >= 3 and sys.argv[1] == "--fetch":
    fetch(sys.argv[2], [a.split(",") for a in sys.argv[3:]])
    sys.exit(0)
if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "--database":
    database(sys.argv[2])
    sys.exit(0)
if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "--levels":
    levels(sys.argv[2])
    sys.exit(0)
if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "--infos":
    infos(sys.argv[2])
    sys.exit(0)
if __name__ == "__main__":
    if sys.argv[1] == "--bench":
        bench(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        main(sys.argv[1])
