#!/usr/bin/env python3
"""Writes parameter databases for the tests with Python's sqlite3 module:

    make_fixtures.py OUT.db current|older|broken

current: the tables of a current parameter database (TpIpParam, TestSetup, IpParamAndStore,
         LimCValue with LimitType and FixLimitIdx, the id/name tables, versions, language).
older:   without TpIpParam; TypeProperty, and LimCValue without LimitType.
broken:  the recognised tables, but LimCValue of ten columns, TestSetup without ParamProcedure,
         a Mode table whose name column holds integers, NULLs, and names of 129 and 256
         characters.
"""
import sqlite3
import sys

KEY = ["TypeId", "BenchId", "ModeId", "InstrumentId", "AnaChanId", "LocationId", "InstrParamId",
       "ApplicationSignalId"]


def table(db, name, columns, rows=(), key=None):
    spec = ", ".join(f"[{c}] {t}" for c, t in columns)
    if key:
        spec += f", PRIMARY KEY ([{key}])"
    db.execute(f"CREATE TABLE [{name}] ({spec})")
    marks = ", ".join("?" for _ in columns)
    db.executemany(f"INSERT INTO [{name}] VALUES ({marks})", rows)


def common(db):
    table(db, "AliasType", [("AliasName", "NVARCHAR(64)"), ("Base", "INTEGER"), ("TypeId", "INTEGER")],
          [("GBX-100", 0, 3), ("O'Neil gear", 0, 5), ("GBX-200", 0, 4)])
    table(db, "AliasBench", [("AliasName", "NVARCHAR(64)"), ("Base", "INTEGER"), ("BenchId", "INTEGER")],
          [("Bench A", 0, 2)])
    table(db, "Mode", [("ModeId", "INTEGER"), ("ModeName", "NVARCHAR(64)")], [(1, "Run-up"), (2, "Coast")])
    table(db, "Instrument", [("InstrumentId", "INTEGER"), ("Name", "NVARCHAR(64)")],
          [(1003, "RMS"), (2001, "Order")])
    table(db, "Channel", [("AnaChanId", "INTEGER"), ("Name", "NVARCHAR(64)")], [(1, "Mic"), (2, "Acc")])
    table(db, "Location", [("LocationId", "INTEGER"), ("Name", "NVARCHAR(64)")], [(1, "Front"), (2, "Rear")])
    table(db, "LocationProperty", [("LocationId", "INTEGER"), ("Properties", "INTEGER"), ("Diameter", "REAL"),
                                   ("Teeth", "INTEGER"), ("Remark", "NVARCHAR(64)")], [(1, 1, 0.0, 0, ""), (2, 2, 0.0, 0, "")])
    table(db, "BaseOrder", [("TypeId", "INTEGER"), ("LocationId", "INTEGER"), ("BaseOrder", "REAL")], [(3, 1, 2.5)])
    table(db, "InstrumentParam", [("InstrParamId", "INTEGER"), ("InstrumentId", "INTEGER"), ("Name", "NVARCHAR(64)")],
          [(77, 1003, "Level"), (78, 2001, "First"), (79, 2001, "Second")])
    table(db, "ApplicationSignal", [("ApplicationSignalId", "INTEGER"), ("Name", "NVARCHAR(64)")],
          [(1, "Sound"), (2, "Vibration"), (3, "Speed")])
    table(db, "AppSignalProperty",
          [("ApplicationSignalId", "INTEGER"), ("SensorType", "INTEGER"), ("Unit", "NVARCHAR(32)"),
           ("DbReference", "REAL"), ("UnitIndex", "INTEGER"), ("UnitPower", "INTEGER")],
          [(1, 16, "Pa", 2e-5, 3, 1), (2, 1, "m/s2", 1e-6, 4, 1)])
    table(db, "ChannelProperty", [("AnaChanId", "INTEGER"), ("ResampType", "INTEGER")], [(1, 4), (2, 2)])
    for name in ["Type", "TestBench", "PhysMode", "SensorGroup", "ResamplingGroup", "Trigger", "LearnProcedure"]:
        table(db, name, [("Id", "INTEGER"), ("Name", "NVARCHAR(64)")], [(3, f"{name} 3"), (4, "")])
    table(db, "IpPolygon", [("PolygonId", "INTEGER"), ("Rotor", "INTEGER"), ("Name", "NVARCHAR(64)")],
          [(10, 1, "Upper"), (11, 1, "Lower")])
    table(db, "Version", [("Version", "INTEGER"), ("Date", "DATETIME"), ("Operator", "NVARCHAR(64)"),
                          ("Comment", "NVARCHAR(255)"), ("VersionCounter", "INTEGER")],
          [(11, "2026-01-02 10:00:00", "Kestrim", "first", 6), (12, "2026-02-03 11:00:00", "Kestrim", "second", 7)])
    table(db, "CurrentVersion", [("CurrentVersion", "INTEGER"), ("GeneralVersion", "INTEGER")], [(7, 6)])
    table(db, "TypeVersion", [("Id", "INTEGER"), ("Version", "INTEGER")], [(3, 5), (4, 6), (5, 7)], key="Id")
    table(db, "Language", [("Code", "NVARCHAR(8)")], [("CE",)], key="Code")
    table(db, "LimSValue", [(c, "INTEGER") for c in KEY] + [("EvalOn", "INTEGER"), ("MinBound", "REAL"),
                                                             ("MaxBound", "REAL")],
          [(3, 2, 1, 1003, 1, 1, 77, 1, 1, 0.5, 2.5), (3, 2, 1, 1003, 2, 1, 77, 2, 1, None, 4.0)])


def current(db):
    common(db)
    table(db, "TpIpParam", [("Id", "INTEGER"), ("Name", "NVARCHAR(64)")], [(77, "Level")])
    table(db, "TestSetup", [("TypeId", "INTEGER"), ("BenchId", "INTEGER"), ("Remark", "NVARCHAR(64)"),
                            ("ParamProcedure", "INTEGER")], [(1, 2, "", 10), (1, 3, "", 10), (4, 2, "", 11)])
    table(db, "IpParamAndStore", [("ParamProcedure", "INTEGER"), ("ModeId", "INTEGER"), ("InstrumentId", "INTEGER"),
                                  ("AnaChanId", "INTEGER"), ("LocationId", "INTEGER"), ("InstrParamId", "INTEGER"),
                                  ("ApplicationSignalId", "INTEGER")],
          [(10, 1, 1003, 1, 1, 77, 1), (11, 2, 2001, 2, 2, 78, 2), (12, 1, 1003, 1, 1, 77, 3)])
    table(db, "IpLearnParams", [("Id", "INTEGER")])
    table(db, "TypeProperty", [("TypeId", "INTEGER"), ("ParamProcedure", "INTEGER")], [(1, 99)])
    table(db, "LimCValue", [(c, "INTEGER") for c in KEY] + [
        ("EvalOn", "INTEGER"), ("MinBoundIdx", "INTEGER"), ("MaxBoundIdx", "INTEGER"), ("Remark", "NVARCHAR(32)"),
        ("LimitType", "INTEGER"), ("FixLimitIdx", "INTEGER")],
          [(3, 2, 1, 1003, 1, 1, 77, 1, 1, 10, 11, "", 0, -1), (3, 2, 1, 2001, 2, 2, 78, 2, 0, 11, 12, "", 1, 10)])


def older(db):
    common(db)
    table(db, "TypeProperty", [("TypeId", "INTEGER"), ("ParamProcedure", "INTEGER")], [(3, 20), (4, 21)])
    table(db, "LimCValue", [(c, "INTEGER") for c in KEY] + [
        ("EvalOn", "INTEGER"), ("MinBoundIdx", "INTEGER"), ("MaxBoundIdx", "INTEGER")],
          [(3, 2, 1, 1003, 1, 1, 77, 1, 1, 10, 11), (3, 2, 1, 1003, 2, 1, 78, 1, 1, 10, 11),
           (9, 2, 1, 1003, 1, 1, 77, 1, 1, 10, 11)])


def broken(db):
    common(db)
    db.execute("DROP TABLE [Mode]")
    table(db, "Mode", [("ModeId", "INTEGER"), ("ModeName", "INTEGER")], [(1, 5)])
    db.execute("DROP TABLE [Location]")
    table(db, "Location", [("LocationId", "INTEGER"), ("Name", "NVARCHAR(300)")],
          [(1, "L" * 129), (2, "M" * 256), (None, "no id")])
    table(db, "TpIpParam", [("Id", "INTEGER"), ("Name", "NVARCHAR(64)")], [])
    table(db, "TestSetup", [("TypeId", "INTEGER"), ("BenchId", "INTEGER"), ("Remark", "NVARCHAR(64)"),
                            ("Procedure", "INTEGER")], [(1, 2, "", 10)])
    table(db, "LimCValue", [(c, "INTEGER") for c in KEY] + [("EvalOn", "INTEGER"), ("MinBoundIdx", "INTEGER")],
          [(3, 2, 1, 1003, 1, 1, 77, 1, 1, 10)])


def main():
    out, kind = sys.argv[1], sys.argv[2]
    db = sqlite3.connect(out)
    {"current": current, "older": older, "broken": broken}[kind](db)
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
