#!/usr/bin/env python3
"""The limit table pane's changes of the curve-limit table, modelled apart from its code.

  limit_table_model.py make DB COUNT INSTRUMENT BENCHES   writes the fixture (SQLite): the
      database library's "current" fixture with the polygon store's tables, and COUNT LimCValue
      entries of the instrument over BENCHES benches (2, 6, ...), locations 1, 2, ...
  limit_table_model.py expect COUNT INSTRUMENT BENCHES CHANGE...   prints the LimCValue rows
      ("LocationId|BenchId|EvalOn|MinBoundIdx|MaxBoundIdx|LimitType|FixLimitIdx", ordered by
      location and bench) after the changes: "kind K" (the "*" row's kind), "lower P" and
      "upper P" (the "*" row's polygons), "rowkind LOC BENCH K", "rowlower LOC BENCH P", "rowupper LOC BENCH P".
  limit_table_model.py clavis DB SHOWALL   prints the clavis selection pane's six lists filled
      from the database's limit keys: "list|ids|visible|checked" (ids of a pair list as
      "first:second"), with every sensor when SHOWALL is 1, else only the resampled ones
      (AppSignalProperty SensorType with bit 16).

Entry i (from 0): off when i % 4 == 3, fixed (fixed-limit polygon 3) when i % 4 == 2, else
learned with fixed-limit polygon 0 (i % 4 == 1) or -1; lower polygon 3, upper polygon 1.
"""
import importlib.util
import os
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def entries(count, instrument, benches):
    rows = []
    for i in range(count):
        bench = 2 + 4 * (i % benches)
        location = 1 + i // benches
        kind = i % 4
        fix = 3 if kind == 2 else 0 if kind == 1 else -1
        rows.append([3, bench, 1, instrument, 1, location, 77, 1, 0 if kind == 3 else 1, 3, 1, "",
                     1 if kind == 2 else 0, fix])
    return rows


def make(path, count, instrument, benches):
    fixtures = load("make_fixtures", os.path.join(HERE, "..", "..", "databases", "testdata", "make_fixtures.py"))
    store = load("polygon_store_model", os.path.join(HERE, "polygon_store_model.py"))
    db = sqlite3.connect(path)
    fixtures.current(db)
    db.execute("DROP TABLE IpPolygon")
    # As in a real parameter database, the eight key parts are the table's primary key.
    db.execute("DROP TABLE LimCValue")
    columns = [(c, "INTEGER") for c in fixtures.KEY] + [
        ("EvalOn", "INTEGER"), ("MinBoundIdx", "INTEGER"), ("MaxBoundIdx", "INTEGER"), ("Remark", "NVARCHAR(32)"),
        ("LimitType", "INTEGER"), ("FixLimitIdx", "INTEGER")]
    db.execute("CREATE TABLE LimCValue (" + ", ".join(f"[{c}] {t}" for c, t in columns) + ", PRIMARY KEY (" +
               ", ".join(f"[{c}]" for c in fixtures.KEY) + "))")
    db.executemany("INSERT INTO LimCValue VALUES (" + ", ".join("?" * 14) + ")",
                   entries(count, instrument, benches))
    db.executemany("INSERT INTO Instrument VALUES (?, ?)", [(12, "Order 12"), (5, "Level 5")])
    db.executemany("INSERT INTO InstrumentParam VALUES (?, ?, ?)", [(80, 12, "First"), (81, 5, "Total")])
    db.executemany("INSERT INTO TestBench VALUES (?, ?)", [(2, "Bench A"), (6, "Bench F")])
    db.commit()
    db.close()
    store.make(path, "store")


def kind_of(row):
    return 0 if row[8] == 0 else 2 if row[12] == 1 else 1


def set_kind(row, kind):
    if kind_of(row) == kind or kind not in (0, 1, 2):
        return
    row[8] = 0 if kind == 0 else 1
    if kind == 1:
        row[12] = 0
    if kind == 2:
        row[12] = 1 if row[13] > 0 else 0


def expect(count, instrument, benches, changes):
    rows = entries(count, instrument, benches)
    words = list(changes)
    while words:
        what = words.pop(0)
        if what == "kind":
            kind = int(words.pop(0))
            for row in rows:
                set_kind(row, kind)
        elif what in ("lower", "upper"):
            polygon = int(words.pop(0))
            if polygon >= 0:
                for row in rows:
                    row[9 if what == "lower" else 10] = polygon
        elif what in ("rowkind", "rowlower", "rowupper"):
            location, bench, value = int(words.pop(0)), int(words.pop(0)), int(words.pop(0))
            for row in rows:
                if row[5] == location and row[1] == bench:
                    if what == "rowkind":
                        set_kind(row, value)
                    else:
                        row[9 if what == "rowlower" else 10] = value
        else:
            raise SystemExit("unknown change " + what)
    for row in sorted(rows, key=lambda r: (r[5], r[1])):
        print("|".join(str(v) for v in (row[5], row[1], row[8], row[9], row[10], row[12], row[13])))


def clavis(path, show_all):
    db = sqlite3.connect(path)
    keys = db.execute("SELECT TypeId, BenchId, ModeId, InstrumentId, AnaChanId, LocationId, InstrParamId, "
                      "ApplicationSignalId FROM LimCValue").fetchall()
    resampled = {s for s, t in db.execute("SELECT ApplicationSignalId, SensorType FROM AppSignalProperty") if t & 16}
    lists = [
        ("bench", sorted({k[1] for k in keys})),
        ("type", sorted({k[0] for k in keys})),
        ("mode", sorted({k[2] for k in keys})),
        ("locachan", sorted({(k[5], k[4]) for k in keys})),
        ("instrpar", sorted({(k[3], k[6]) for k in keys})),
        ("sensor", sorted({k[7] for k in keys if show_all or k[7] in resampled})),
    ]
    visible = [len(ids) > 1 for _, ids in lists]
    if not any(visible):
        visible[4] = True
    for (name, ids), shown in zip(lists, visible):
        text = ",".join(f"{i[0]}:{i[1]}" if isinstance(i, tuple) else str(i) for i in ids)
        print(f"{name}|{text}|{int(shown)}|{text if len(ids) == 1 else ''}")


def main():
    if sys.argv[1] == "clavis":
        clavis(sys.argv[2], sys.argv[3] == "1")
    elif sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    else:
        expect(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:])


if __name__ == "__main__":
    main()
