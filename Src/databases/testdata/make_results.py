#!/usr/bin/env python3
"""Writes a result database for the query-side tests with Python's sqlite3 module, from the
production database's schema script, and its main rows as CSV for the independent filter:

    make_results.py OUT.db OUT.csv NOW [ROWS] [nullable]

NOW is the test's clock (seconds since 1970); the times of the rows lie around it in local time
(TZ), many on the edges of the windows: midnight, Sunday noon, a second either side. With
"nullable" the main table's Time may be NULL and one row has none.
"""
import csv
import os
import random
import sqlite3
import sys
import time

SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "production-database", "schema",
                      "ResultTables.sql")


def schema_statements(nullable):
    text = open(SCHEMA, encoding="utf-8").read()
    lines = [line for line in text.splitlines() if not line.strip().startswith("--")]
    text = "\n".join(lines)
    if nullable:
        text = text.replace("[Time] {TIMESTAMP} NOT NULL", "[Time] {TIMESTAMP}")
    for token, kind in (("{KEY}", "INTEGER PRIMARY KEY"), ("{INTEGER}", "INTEGER"), ("{BIGINT}", "INTEGER"),
                        ("{REAL}", "REAL"), ("{TIMESTAMP}", "DATETIME"), ("{BLOB}", "BLOB")):
        text = text.replace(token, kind)
    while "{TEXT " in text:
        start = text.index("{TEXT ")
        end = text.index("}", start)
        text = text[:start] + "NVARCHAR(" + text[start + 6:end] + ")" + text[end + 1:]
    return [s for s in text.split(";") if s.strip()]


def stamp(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(seconds))


def edge_times(now):
    """Times on the edges of the windows, local time."""
    today = time.localtime(now)
    times = []
    for back in range(0, 130):
        day = time.mktime((today.tm_year, today.tm_mon, today.tm_mday - back, 0, 0, 0, 0, 0, -1))
        noon = time.mktime((today.tm_year, today.tm_mon, today.tm_mday - back, 12, 0, 0, 0, 0, -1))
        end = time.mktime((today.tm_year, today.tm_mon, today.tm_mday - back, 23, 59, 59, 0, 0, -1))
        times += [day, day + 1, end]
        if time.localtime(noon).tm_wday == 6:  # Sunday
            times += [noon - 1, noon, noon + 1]
        times.append(day + random.randrange(1, 86399))
    return times


def main():
    out, out_csv, now = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rows = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    nullable = "nullable" in sys.argv[5:]
    random.seed(now if rows == 0 else rows)
    if os.path.exists(out):
        os.remove(out)
    db = sqlite3.connect(out)
    for statement in schema_statements(nullable):
        db.execute(statement)
    db.executemany("INSERT INTO [TypeId] ([ID], [Name]) VALUES (?, ?)", [(1, "GBX-100"), (2, "GBX-200"), (3, "O'Neil gear"),
                                                           (4, "EM-7"), (5, "EM-8")])
    # The fixture names its own base types, the schema's empty row 1 among them.
    db.execute("DELETE FROM [BaseTypeId]")
    db.executemany("INSERT INTO [BaseTypeId] ([ID], [Text]) VALUES (?, ?)", [(0, "none"), (1, "GBX"), (2, "EM")])
    db.executemany("INSERT INTO [BenchId] VALUES (?, ?)", [(1, "Bench A"), (2, "Bench B"), (3, "Bench C")])
    db.executemany("INSERT INTO [FactoryID] VALUES (?, ?)", [(0, "Main"), (1, "North")])
    db.executemany("INSERT INTO [ModeId] VALUES (?, ?)", [(1, "Run-up"), (2, "Coast"), (3, "Idle"), (4, "Drive")])
    db.executemany("INSERT INTO [InstrumentId] VALUES (?, ?)", [(1003, "RMS"), (2001, "Order")])
    db.executemany("INSERT INTO [InstanceId] VALUES (?, ?)", [(1, "Mic"), (2, "Acc"), (3, "Mic,Front")])
    db.executemany("INSERT INTO [LocationId] VALUES (?, ?)", [(1, "Front"), (2, "Rear")])
    db.executemany("INSERT INTO [InstrParamId] VALUES (?, ?)", [(77, "Level"), (78, "First")])
    db.executemany("INSERT INTO [StoreModules] VALUES (?, ?)", [(0, "Main store"), (1, "Curves")])
    db.executemany("INSERT INTO [TestKindID] VALUES (?, ?)", [(0, "Normal"), (1, "Audit"), (2, "Repeat")])
    db.executemany("INSERT INTO [ResultID] VALUES (?, ?)", [(0, "OK"), (1, "NOK"), (2, "Aborted")])
    db.executemany("INSERT INTO [AdditionalKeys] VALUES (?, ?)", [(1, "Customer"), (2, "Shift"), (3, "Line")])
    values = [(1, "ACME"), (2, "O'Brien"), (3, "Early"), (4, "Late"), (5, "50% lot"), (6, "acme north")]
    db.executemany("INSERT INTO [AdditionalValues] VALUES (?, ?)", values)
    db.executemany("INSERT INTO [Files] VALUES (?, ?)",
                   [(1, "2024\\05\\run1.arc"), (2, "2024\\05\\run2.arc"), (3, "..\\..\\etc\\passwd"),
                    (4, "/etc/passwd"), (5, "x" * 255)])
    db.executemany("INSERT INTO [Quinters] VALUES (?, ?, ?, ?, ?, ?)",
                   [(1, "Run-up", "Mic", "Front", "RMS", "Level"), (2, "Run-up", "O'Neil", "Front", "RMS", "Level"),
                    (3, "Coast", "Mic,Front", "Rear", "Order", "First")])
    db.executemany("INSERT INTO [ArchiveData] VALUES (?, ?, ?, ?, ?)",
                   [(1, 0, 1, 1, 4096), (1, 1, 2, 2, -1), (2, 0, 1, 3, 0), (3, 0, 1, 4, 0), (4, 0, 1, 5, 0),
                    (5, 0, 1, 9, 0), (6, 0, 1, 2, -2147483648)])

    serials = ["SN-1001", "sn-1002", "A'1", "A''2", "50%off", "x_y", "xzy", "O'Neil-7", "plain"]
    times = edge_times(now) if rows == 0 else [now - 86400 * 30 + i * 25 for i in range(rows)]
    seen = set()
    unique = []
    for t in times:
        if t not in seen:
            seen.add(t)
            unique.append(t)
    main_rows = []
    for ident, t in enumerate(unique, start=1):
        prop = random.choice([0, 1, 2, 3, 4, 8, 1 << 31, (1 << 31) | 1, 6])
        main_rows.append([ident, random.choice(serials), stamp(t), random.randint(1, 3), random.randint(1, 5),
                          random.randint(0, 2), 0, random.randint(1, 3), random.randint(0, 1), random.randint(0, 2),
                          random.randint(0, 2), prop - (1 << 32) if prop >= 1 << 31 else prop,
                          random.randint(0, 1)])
    if nullable:
        main_rows.append([len(main_rows) + 1, "no time", None, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1])
    db.executemany("INSERT INTO [MainData] ([PkIdent], [Serial], [Time], [Ordinal], [Type], [BaseType], "
                   "[TypeClass], [TestBench], [Factory], [TestKind], [Result], [Property], [ThisLast]) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", main_rows)
    modes, infos = {}, {}
    for row in main_rows:
        ident = row[0]
        modes[ident] = sorted(random.sample([1, 2, 3, 4], random.randint(1, 3)))
        infos[ident] = {key: random.randint(1, 6) for key in random.sample([1, 2, 3], random.randint(0, 3))}
        db.executemany("INSERT INTO [ModesPerMeasurement] VALUES (?, ?)", [(ident, m) for m in modes[ident]])
        db.executemany("INSERT INTO [AdditionalInfo] VALUES (?, ?, ?)",
                       [(ident, k, v) for k, v in infos[ident].items()])
    db.commit()
    db.close()
    with open(out_csv, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(["PkIdent", "Serial", "Time", "Ordinal", "Type", "BaseType", "TypeClass", "TestBench",
                         "Factory", "TestKind", "Result", "Property", "ThisLast", "Modes", "Info"])
        for row in main_rows:
            info = ";".join(f"{k}:{v}" for k, v in sorted(infos[row[0]].items()))
            writer.writerow(row[:2] + ["" if row[2] is None else row[2]] + row[3:] +
                            [";".join(map(str, modes[row[0]])), info])


if __name__ == "__main__":
    main()
