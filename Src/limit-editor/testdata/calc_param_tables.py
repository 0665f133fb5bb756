#!/usr/bin/env python3
"""Calculation-parameter tables of a parameter database, and what the editor holds after reading
them (a model written from the tables' rules, independent of the editor):

    calc_param_tables.py write OUT.db current|older   adds the tables to a database of
                                                      make_fixtures.py of the same kind
    calc_param_tables.py model DB                     prints what a load holds

The model prints, in order: "layout current|older|none", one "def" line per definition, one
line per general and specific entry with its values in the order of creation, the polygon users
and sources, and "warnings N" (value-table columns that are no calculation parameter).
"""
import sqlite3
import struct
import sys

KEY_NAMES = ["CalcMode", "Trigger", "InterpretationO", "Definition", "BOLocationId", "X0", "X1", "TrackInstrument",
             "TrackParameter", "InterpretationA", "PolygonId", "AverConst", "TrackTransform", "TrackTfParam", "Offset",
             "StdDev", "RegTime", "RegLink", "RegLinkSrc", "RegTransform", "RegShowMode", "RegCalcMode", "RegSrcPId",
             "RegXParam1", "RegXParam2", "RegXParam3", "RegXParam4", "Modus", "TrackInstrument2", "TrackParameter2",
             "SrcLocation", "Polygon2Id", "Waelzkurve", "ExtCalcMode", "ShiftEval", "ParamA", "ParamB", "ParamC",
             "ParamD", "ParamE", "Y0", "Y1", "PolygonMode"]


def table(db, name, columns, rows=()):
    db.execute(f"DROP TABLE IF EXISTS [{name}]")
    db.execute(f"CREATE TABLE [{name}] (" + ", ".join(f"[{c}] {t}" for c, t in columns) + ")")
    db.executemany(f"INSERT INTO [{name}] VALUES ({', '.join('?' for _ in columns)})", rows)


def instruments(db, properties):
    table(db, "InstrumentParam", [("Id", "INTEGER"), ("InstrumentId", "INTEGER"), ("Name", "NVARCHAR(64)"),
                                  ("EvalMode", "INTEGER")],
          [(77, 1003, "Level", 2), (78, 2001, "First", 2), (79, 2001, "Second", 2), (17, 2001, "Base", 2),
           (18, 2001, "Base 18", 2), (19, 2001, "Base 19", 2)])
    table(db, "InstrCalcParameter", [("InstrumentId", "INTEGER"), ("Nr", "INTEGER"), ("CalcParamId", "INTEGER")],
          [(1003, 1, 0), (1003, 2, 10), (1003, 3, 7), (1003, 4, 8), (2001, 1, 0), (2001, 2, 1), (2001, 3, 10),
           (2001, 4, 31), (None, 5, 3)])
    table(db, "InstrumentProperty", [("InstrumentId", "INTEGER"), ("Kind", "INTEGER"), ("Text", "NVARCHAR(64)")],
          properties)


def current(db):
    instruments(db, [(1003, 0, "IpContainer"), (2001, 0, "NONE")])
    table(db, "IpCalcParameter", [("IpParamId", "INTEGER"), ("CalcParamId", "INTEGER"), ("Val", "NVARCHAR(10000)")],
          [(77, 0, "1"), (77, 10, "10"), (77, 7, "2001"), (77, 8, "78"), (77, 10, "11"), (78, 10, "10"),
           (78, 31, "11"), (17, 0, "2"), (17, 1, "x" * 10000), (17, 5, "outside the definition"), (None, 0, "1"),
           (79, None, "1"), (55, 0, "3abc")])
    # Key tables of the older layout are never read beside IpCalcParameter.
    table(db, "GrexKeyP", [("Id", "INTEGER"), ("InstrParamId", "INTEGER")], [(1, 77)])


def older(db):
    instruments(db, [(1003, 0, "ValRms"), (2001, 0, "Old name"), (2001, 0, "ValOrder"), (2001, 1, "NONE")])
    table(db, "GrexKeyP", [("Id", "INTEGER"), ("InstrParamId", "INTEGER"), ("Remark", "NVARCHAR(8)")],
          [(1, 77, ""), (2, 78, ""), (2, 78, "again"), (6, "abc", ""), (None, 79, "")])
    table(db, "GrexKeyMP", [("Id", "INTEGER"), ("InstrParamId", "INTEGER"), ("ModeId", "INTEGER"), ("X", "INTEGER")],
          [(3, 77, 1, 0), (3, 77, 1, 0), (3, 77, 2, 0)])
    table(db, "GrexKeyTMP", [("Id", "INTEGER"), ("ModeId", "INTEGER"), ("TypeId", "INTEGER"), ("X", "INTEGER")],
          [(4, 1, 3, 0)])
    table(db, "GrexKeyTP", [("Id", "INTEGER"), ("TypeId", "INTEGER"), ("InstrParamId", "INTEGER")], [(5, 3, 78)])
    table(db, "ValRms", [("Id", "INTEGER"), ("CalcMode", "SMALLINT"), ("StdDev", "REAL"), ("Unknown", "INTEGER"),
                         ("PolygonId", "INTEGER"), ("Definition", "NVARCHAR(32)"), ("Offset", "BLOB")],
          [(1, 70000, 0.1, 5, 10, "rms", b"\x01"), (3, 2, 2.5, 5, 11, "mode", None), (99, 1, 1.0, 1, 1, "none", None)])
    extra = [(f"C{i}", "INTEGER") for i in range(2, 300)]
    extra[258 - 2] = ("Y0", "INTEGER")
    table(db, "ValOrder", [("Id", "INTEGER")] + extra + [("PolygonMode", "INTEGER")],
          [(2,) + tuple(range(2, 300)) + (4,), (5,) + tuple(range(2, 300)) + (5,)])


def integer(value):
    return value if isinstance(value, int) else -1


def leading_int(text):
    digits = ""
    for i, c in enumerate(text):
        if c.isdigit() or (i == 0 and c in "+-"):
            digits += c
        else:
            break
    try:
        return int(digits)
    except ValueError:
        return 0


def model(path):
    db = sqlite3.connect(path)
    names = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    definitions = {}
    for instrument, _, parameter in db.execute("SELECT * FROM InstrCalcParameter ORDER BY rowid"):
        if isinstance(instrument, int) and isinstance(parameter, int):
            definitions.setdefault(instrument, [set(), ""])[0].add(parameter)
    for row in db.execute("SELECT * FROM InstrumentProperty ORDER BY rowid"):
        if row[0] in definitions and isinstance(row[2], str) and row[2] not in ("IpContainer", "NONE"):
            definitions[row[0]][1] = row[2]
    ip_map = {r[0]: r[1] for r in db.execute("SELECT * FROM InstrumentParam ORDER BY rowid")}
    general, specific, warnings = [], [], 0

    def entry(instrument, ip, row, mode=-1, type_=-1, bench=-1):
        return {"ids": [instrument, ip, row, mode, type_, bench], "values": {}}

    layout = "none"
    if "IpCalcParameter" in names:
        layout = "current"
        for ip, cp, text in db.execute("SELECT * FROM IpCalcParameter ORDER BY rowid"):
            if not isinstance(ip, int) or not isinstance(cp, int):
                continue
            found = next((e for e in general if e["ids"][1] == ip and e["ids"][2] == -1), None)
            if not found:
                found = entry(ip_map.get(ip, -1), ip, -1)
                general.append(found)
            found["values"][cp] = text
    else:
        count = 0
        for name, target in [("GrexKeyP", general), ("GrexKeyMP", specific), ("GrexKeyTMP", specific),
                             ("GrexKeyTBMP", specific), ("GrexKeyTP", specific)]:
            if name not in names:
                continue
            cursor = db.execute(f"SELECT * FROM [{name}] ORDER BY rowid")
            columns = [d[0] for d in cursor.description]
            for values in cursor:
                count += 1
                row = dict(zip(columns, values))
                keys = [integer(row.get(k, -1)) for k in ("InstrParamId", "ModeId", "TypeId", "BenchId")]
                rid = integer(values[0])
                if any(e["ids"][2] == rid and e["ids"][1] == keys[0] and
                       all(k == -1 or e["ids"][3 + i] == k for i, k in enumerate(keys[1:])) for e in target):
                    continue
                instrument = 9600 if keys[0] == -1 else ip_map.get(keys[0], -1)
                target.append(entry(instrument, keys[0], rid, *keys[1:]))
        if count:
            layout = "older"
            for instrument, (ids, name) in definitions.items():
                if name not in names:
                    continue
                cursor = db.execute(f"SELECT * FROM [{name}] ORDER BY rowid")
                columns = [(d[0], t) for d, t in zip(cursor.description, [
                    r[2] for r in db.execute(f"PRAGMA table_info([{name}])")])]
                known = []
                for position, (column, kind) in enumerate(columns[1:251], start=2):
                    if column in KEY_NAMES:
                        known.append((position, KEY_NAMES.index(column), kind))
                    else:
                        warnings += 1
                for values in cursor:
                    found = next((e for e in general + specific
                                  if e["ids"][2] == values[0] and e["ids"][0] == instrument), None)
                    if not found:
                        continue
                    for position, cp, kind in known:
                        value = values[position - 1]
                        text = None
                        if kind == "SMALLINT" and isinstance(value, int):
                            text = "%d" % struct.unpack("<h", struct.pack("<H", value & 0xFFFF))[0]
                        elif kind == "INTEGER" and isinstance(value, int):
                            text = "%d" % value
                        elif kind == "REAL" and isinstance(value, float):
                            text = "%g" % struct.unpack("<f", struct.pack("<f", value))[0]
                        elif kind.startswith("NVARCHAR") and isinstance(value, str):
                            text = value
                        found["values"].setdefault(cp, "")
                        if text is not None:
                            found["values"][cp] = text
    print("layout", layout)
    for instrument, (ids, name) in definitions.items():
        print("def", instrument, ",".join(map(str, sorted(ids))), name)
    users, sources = {}, {}
    for kind, entries in (("general", general), ("specific", specific)):
        for e in entries:
            values = ";".join(f"{k}={v if len(v) < 20 else f'<{len(v)}>'}" for k, v in e["values"].items())
            print(kind, *e["ids"], values)
    for e in general:
        v = e["values"]
        pair = (e["ids"][0], e["ids"][1])
        source = (leading_int(v[7]), leading_int(v[8])) if 10 in v and 7 in v and 8 in v else None
        first = leading_int(v[10]) if 10 in v else None
        for polygon in ([first] if first is not None else []) + (
                [leading_int(v[31])] if 31 in v and leading_int(v[31]) != first else []):
            users.setdefault(polygon, set()).add(pair)
            if source:
                sources.setdefault(polygon, set()).add(source)
    for name, table_ in (("users", users), ("sources", sources)):
        for polygon in sorted(table_):
            print(name, polygon, " ".join(f"{a}/{b}" for a, b in sorted(table_[polygon])))
    print("warnings", warnings)


def main():
    if sys.argv[1] == "write":
        db = sqlite3.connect(sys.argv[2])
        {"current": current, "older": older}[sys.argv[3]](db)
        db.commit()
        db.close()
    else:
        model(sys.argv[2])


if __name__ == "__main__":
    main()
