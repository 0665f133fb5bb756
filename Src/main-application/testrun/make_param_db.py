#!/usr/bin/python3
"""Writes the parameter database of the database-backed test-run project (project-db/), a SQLite
file read by the parameter-database module (Stemwood) at every insert.
    make_param_db.py OUT.sqlite
The data are make_lakes.py's template: each section of the lake becomes the rows of a table of
the parameter database's schema (the id/name tables, limit tables keyed by type and bench, test
set-up, polygons, versions), and two query lists (stored queries over those tables, "{name}" for a
parameter) give the lakes back: "C++GeneralQuery" the bench's general data, "C++CandidateQuery"
the data of one type at one bench. Three things differ from the lake-based project: each type's
order spectrum (instrument 2500, parameter 170) has its own standard polygon as upper bound
("GBX-PASS order spectrum", "GBX-FAIL order spectrum": 0.2, and the type's limit from order 3.75
to 4.25); the order-4 level's limit (instrument 1001, parameter 150) is off, so no hat covers the
spectrum's line and the polygon alone judges it; and the bench of the project is listed under
"<QTestBenches>". All data are at version 12 (general and both types). Beside them stand the
tables that the limit editor reads too (calculation-parameter definitions, channel, location and
test-plan properties), so that it opens the database and edits its polygons.
"""
import os
import re
import shlex
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_lakes  # noqa: E402

VERSION = 12
BENCH = "Test-run bench"
BASE_NAME = "GBX"
# The spectrum's lines are 1/8 order apart: the level holds on the lines from 3.75 to 4.25.
POLYGON_X = (0.0, 3.625, 3.75, 4.25, 4.375)
LOW = 0.2
# Per type: type id, its polygon's id and the level of its polygon around order 4.
TYPES = {"GBX-PASS": (1, 1, 0.6), "GBX-FAIL": (2, 2, 0.4)}
KEY = ["ModeId", "InstrumentId", "AnaChanId", "LocationId", "InstrParamId", "ApplicationSignalId"]

# Sections of the general data: table and columns, in the lake's column order. Every table keeps
# its columns in the order of the parameter database's schema, which its readers rely on (the
# id/name tables: id, then name; ORDER below where that differs from the lake's); rows come back
# in the order they were written (SQLite's rowid).
GENERAL = {
    "<TMode>": ("Mode", ["ModeId", "ModeName"]),
    "<TChannel>": ("Channel", ["AnaChanId", "Name"]),
    "<TLocation>": ("Location", ["LocationId", "Name"]),
    "<TInstrument>": ("Instrument", ["InstrumentId", "Name"]),
    "<TInstrumentParam>": ("InstrumentParam", ["Id", "InstrumentId", "Name", "EvalMode", "ResultContext",
                                               "ResultExpire"]),
    "<TPhysMode>": ("PhysMode", ["Id", "Name"]),
    "<TResamplingGroup>": ("ResamplingGroup", ["Id", "Name"]),
    "<TProcessingUnit>": ("ProcessingUnit", ["Id", "Name"]),
    "<TSensorGroup>": ("SensorGroup", ["Id", "Name"]),
    "<TApplicationSignal>": ("ApplicationSignal", ["ApplicationSignalId", "Name"]),
    "<TSignalUnit>": ("SignalUnit", ["Id", "Name"]),
    "<TModeProperty>": ("ModeProperty", ["ModeId", "PhysModeId", "ModeTypeFlags", "ModeOptions", "DisplayLevel"]),
    "<TRotorSpeed>": ("RotorSpeed", ["PhysModeId", "LocationId", "Speed"]),
    "<TSpeedSource>": ("SpeedSource", ["Id", "ApplicationSignalId"]),
    "<TRotorSpeedSource>": ("RotorSpeedSource", ["PhysModeId", "LocationId", "SpeedSourceId"]),
    "<TSensorGroupList>": ("SensorGroupList", ["SensorGroupId", "Options", "ApplicationSignalId"]),
    "<TResampling>": ("Resampling", ["ResampGroupId", "ProcUnitId", "LocationId", "AnaChanId", "PhysModeId",
                                     "Samples", "Mode", "Revolutions", "Advance", "Overlap", "Active"]),
    "<TResamplingM>": ("ResamplingM", ["ResampGroupId", "ProcUnitId", "LocationId", "AnaChanId", "PhysModeId",
                                       "Samples", "Mode", "Revolutions", "Advance", "Overlap", "Active"]),
    "<TAppSignalProperty>": ("AppSignalProperty", ["ApplicationSignalId", "SensorType", "Unit", "DbReference",
                                                   "UnitIndex", "UnitPower"]),
    "<TIpCalcParameter>": ("IpCalcParameter", ["IpParamId", "CalcParamId", "Val"]),
    "<TLearnProcedures>": ("LearnProcedure", ["Id", "NrToLearn", "NrOfBaseLearn", "ExpTc", "Name"]),
    "<TErrorCode>": ("ErrorCode", ["Id", "ExternCode", "ErrorText", "Priority", "Severity", "ShadowGroup"]),
    "<TErrorGroup>": ("ErrorGroup", ["Id", "Result", "DisplayState", "ResultText", "SeverityName"]),
}
ORDER = {"LearnProcedure": ["Id", "Name", "NrToLearn", "NrOfBaseLearn", "ExpTc"]}
# Sections of a type at a bench, from tables keyed by type and bench (the lake's columns).
TYPED = {
    "<TIpLearnParams>": ("IpLearnParams", KEY + ["LearnProcId", "TimeStampA", "Counter", "TimeStampB"]),
    "<TLimSValue>": ("LimSValue", KEY + ["EvalOn", "MinBound", "MaxBound"]),
    "<TLimCValue>": ("LimCValue", KEY + ["EvalOn", "MinBoundIdx", "MaxBoundIdx", "LimitType", "FixLimitIdx"]),
}
PARAM_AND_STORE = KEY + ["ErrorCode", "LimitOffset", "StdDevFactor", "StoreMask", "MeanPercent"]


def polygon_name(name):
    return name + " order spectrum"


def polygon_points(level):
    """(x, y) of a type's polygon, in order: 0.2, and `level` from order 3.75 to 4.25."""
    return [(x, level if 3.75 <= x <= 4.25 else LOW) for x in POLYGON_X]


def sections(text):
    """The template's sections: name -> rows of tokens (quoted texts as one token)."""
    found = {}
    for match in re.finditer(r"^(<\w+>): \{\n(.*?)^\}\t; \1$", text, re.M | re.S):
        rows = [shlex.split(line) for line in match.group(2).splitlines()
                if line.strip() and not line.strip().startswith(";")]
        found[match.group(1)] = rows
    return found


def top_values(text):
    """The template's top-level named values outside sections (name -> text)."""
    return dict(re.findall(r"^(<[\w.]+>): (\S+)$", text.lstrip("\ufeff"), re.M))


def column_type(values):
    def number(kind, v):
        try:
            kind(v)
            return True
        except ValueError:
            return False
    if all(number(int, v) for v in values):
        return "INTEGER"
    if all(number(float, v) for v in values):
        return "REAL"
    return "NVARCHAR(255)"


def typed(value, declared):
    return int(value) if declared == "INTEGER" else float(value) if declared == "REAL" else value


class Writer:
    def __init__(self, db):
        self.db = db

    def table(self, name, columns, rows, types=None, key=None):
        rows = [list(r) for r in rows]
        if types is None:
            types = [column_type([r[i] for r in rows]) if rows else "INTEGER" for i in range(len(columns))]
        spec = ", ".join("[%s] %s" % (c, t) for c, t in zip(columns, types))
        if key:
            spec += ", PRIMARY KEY (%s)" % ", ".join("[%s]" % k for k in key)
        self.db.execute("CREATE TABLE [%s] (%s)" % (name, spec))
        self.db.executemany("INSERT INTO [%s] VALUES (%s)" % (name, ", ".join("?" for _ in columns)),
                            [[typed(v, t) if isinstance(v, str) else v for v, t in zip(r, types)] for r in rows])


def stored(name, sql, parameters=""):
    return (name, sql, parameters)


def general_queries():
    """The general query list and its stored queries."""
    rows, queries = [], []
    queries.append(stored("qDesign", "SELECT [Key], [ID], [Value] FROM [DbDesign] ORDER BY [ID]"))
    rows.append(("qDesign", "", "", "TableSnglLine", "", ""))
    for section, (table, columns) in GENERAL.items():
        query = "q" + table
        queries.append(stored(query, "SELECT %s FROM [%s] ORDER BY rowid" % (", ".join("[%s]" % c for c in columns),
                                                                               table)))
        rows.append((query, "", section, "SingleList", "", ""))
    queries.append(stored("qAliasTypes", "SELECT [TypeId], [AliasName] FROM [AliasType] ORDER BY [TypeId]"))
    rows.append(("qAliasTypes", "", "<TAliasType>", "SingleList", "", ""))
    queries.append(stored("qAliasBenches", "SELECT [BenchId], [AliasName] FROM [AliasBench] ORDER BY rowid"))
    rows.append(("qAliasBenches", "", "<TAliasBench>", "SingleList", "", ""))
    queries.append(stored("qTestBenches", "SELECT [Name] FROM [TestBench] ORDER BY [Id]"))
    rows.append(("qTestBenches", "", "<QTestBenches>", "SingleList", "", ""))
    return rows, queries


def candidate_queries():
    """The candidate query list (type and bench as parameters) and its stored queries."""
    both = "[Getriebe-Typ],[Pruefstand]"
    at_bench = ("JOIN [AliasType] a ON a.[TypeId] = s.[TypeId] JOIN [TestBench] b ON b.[Id] = s.[BenchId] "
                "WHERE a.[AliasName] = {Getriebe-Typ} AND b.[Name] = {Pruefstand}")
    rows = [("qType", "[Getriebe-Typ]", "", "TableMultiLine", "", "")]
    queries = [stored("qType", "SELECT '<QType>' AS [Key], a.[TypeId] AS [ID], a.[AliasName] AS [AliasName], "
                               "t.[BaseName] AS [BaseName] FROM [AliasType] a JOIN [TypeBaseName] t ON "
                               "t.[TypeId] = a.[TypeId] WHERE a.[AliasName] = {Getriebe-Typ}", "[Getriebe-Typ]")]
    rows.append(("qIpParamAndStore", both, "<TIpParamAndStore>", "SingleList", "", ""))
    queries.append(stored("qIpParamAndStore", "SELECT %s FROM [IpParamAndStore] p JOIN [TestSetup] s ON "
                                              "s.[ParamProcedure] = p.[ParamProcedure] %s ORDER BY p.rowid" %
                          (", ".join("p.[%s]" % c for c in PARAM_AND_STORE), at_bench), both))
    for section, (table, columns) in TYPED.items():
        query = "q" + table
        rows.append((query, both, section, "SingleList", "", ""))
        queries.append(stored(query, "SELECT %s FROM [%s] s %s ORDER BY s.rowid" %
                              (", ".join("s.[%s]" % c for c in columns), table, at_bench), both))
    # The polygons that bound the type's curve limits at the bench, with their points in order.
    bounds = ("SELECT l.[MinBoundIdx] FROM [LimCValue] l JOIN [AliasType] a ON a.[TypeId] = l.[TypeId] "
              "JOIN [TestBench] b ON b.[Id] = l.[BenchId] WHERE a.[AliasName] = {Getriebe-Typ} AND "
              "b.[Name] = {Pruefstand} UNION SELECT l.[MaxBoundIdx] FROM [LimCValue] l JOIN [AliasType] a ON "
              "a.[TypeId] = l.[TypeId] JOIN [TestBench] b ON b.[Id] = l.[BenchId] WHERE a.[AliasName] = "
              "{Getriebe-Typ} AND b.[Name] = {Pruefstand}")
    for query, section, select in (
            ("qIpPolygon", "<TIpPolygon>", "SELECT p.[Id], p.[InstrumentId], p.[Name] FROM [IpPolygon] p WHERE "
                                           "p.[Id] IN (%s) ORDER BY p.[Id]"),
            ("qIpPolygonProperty", "<TIpPolygonProperty>", "SELECT p.[Id], p.[RotorId], p.[Usage] FROM "
                                                           "[IpPolygonProperty] p WHERE p.[Id] IN (%s) "
                                                           "ORDER BY p.[Id]"),
            ("qIpPolygonValue", "<TIpPolygonValue>", "SELECT v.[Id], v.[x], v.[y] FROM [IpPolygonValue] v WHERE "
                                                     "v.[Id] IN (%s) ORDER BY v.[Id], v.[Nr]")):
        rows.append((query, both, section, "SingleList", "", ""))
        queries.append(stored(query, select % bounds, both))
    return rows, queries


def write(path):
    """Writes the database to `path` (replacing a file there) by way of a temporary file."""
    template = make_lakes.lake(next(iter(TYPES)))
    found = sections(template)
    temporary = path + ".tmp"
    if os.path.exists(temporary):
        os.remove(temporary)
    db = sqlite3.connect(temporary)
    w = Writer(db)
    design = [(k, i + 1, v) for i, (k, v) in enumerate(top_values(template).items()) if k.startswith("<DbDesign.")]
    w.table("DbDesign", ["Key", "ID", "Value"], design, ["NVARCHAR(64)", "INTEGER", "INTEGER"])
    for section, (table, columns) in GENERAL.items():
        rows = found[section]
        types = [column_type([r[i] for r in rows]) if rows else "INTEGER" for i in range(len(columns))]
        order = [columns.index(c) for c in ORDER.get(table, columns)]
        w.table(table, [columns[i] for i in order], [[r[i] for i in order] for r in rows], [types[i] for i in order])
    # The calculation parameters each instrument has (those its parameters' values name), their
    # values kept in IpCalcParameter; no triggers.
    instrument_of = {r[0]: r[1] for r in found["<TInstrumentParam>"]}
    calc = sorted({(instrument_of[r[0]], r[1]) for r in found["<TIpCalcParameter>"]})
    w.table("InstrCalcParameter", ["InstrumentId", "Nr", "CalcParamId"],
            [(i, n + 1, c) for n, (i, c) in enumerate(calc)], ["INTEGER"] * 3)
    w.table("InstrumentProperty", ["InstrumentId", "Kind", "Text"],
            [(r[0], 0, "IpContainer") for r in found["<TInstrument>"]], ["INTEGER", "INTEGER", "NVARCHAR(64)"])
    w.table("Trigger", ["Id", "Name"], [], ["INTEGER", "NVARCHAR(64)"])
    w.table("ChannelProperty", ["AnaChanId", "ResampType"], [(r[0], 0) for r in found["<TChannel>"]],
            ["INTEGER", "INTEGER"])
    w.table("TpIpParam", ["Id", "Name"], [(r[0], r[2]) for r in found["<TInstrumentParam>"]],
            ["INTEGER", "NVARCHAR(64)"])
    w.table("LocationProperty", ["LocationId", "Properties", "Diameter", "Teeth", "Remark"],
            [(r[0], 0, 0.0, 0, "") for r in found["<TLocation>"]],
            ["INTEGER", "INTEGER", "REAL", "INTEGER", "NVARCHAR(64)"])
    # The types with their aliases and base name, the bench with its alias, the test set-up.
    w.table("Type", ["Id", "Name"], [(t[0], n) for n, t in TYPES.items()], ["INTEGER", "NVARCHAR(64)"])
    w.table("AliasType", ["AliasName", "Base", "TypeId"], [(n, 0, t[0]) for n, t in TYPES.items()],
            ["NVARCHAR(64)", "INTEGER", "INTEGER"])
    w.table("TypeBaseName", ["TypeId", "BaseName"], [(t[0], BASE_NAME) for t in TYPES.values()],
            ["INTEGER", "NVARCHAR(64)"])
    w.table("TestBench", ["Id", "Name"], [(1, BENCH)], ["INTEGER", "NVARCHAR(64)"])
    w.table("AliasBench", ["AliasName", "Base", "BenchId"], [(r[1], 0, r[0]) for r in found["<TAliasBench>"]],
            ["NVARCHAR(64)", "INTEGER", "INTEGER"])
    w.table("TestSetup", ["TypeId", "BenchId", "Remark", "ParamProcedure"], [(t[0], 1, "", 1) for t in TYPES.values()],
            ["INTEGER", "INTEGER", "NVARCHAR(64)", "INTEGER"])
    store = found["<TIpParamAndStore>"]
    w.table("IpParamAndStore", ["ParamProcedure"] + PARAM_AND_STORE, [[1] + r for r in store],
            ["INTEGER"] + [column_type([r[i] for r in store]) for i in range(len(PARAM_AND_STORE))])
    # Limits and learn parameters per type: the template's rows, the order-4 level's limit off
    # and the spectrum bounded by the type's polygon.
    for section, (table, columns) in TYPED.items():
        rows = []
        for name, (type_id, polygon, _) in TYPES.items():
            for row in sections(make_lakes.lake(name))[section]:
                row = list(row)
                if section == "<TLimSValue>" and row[:6] == ["3", "1001", "1", "1", "150", "1"]:
                    row[6] = "0"
                if section == "<TLimCValue>" and row[:6] == ["3", "2500", "1", "1", "170", "1"]:
                    row[8] = str(polygon)
                rows.append([type_id, 1] + row)
        types = ["INTEGER", "INTEGER"] + [column_type([r[i] for r in rows]) for i in range(2, 2 + len(columns))]
        names = ["TypeId", "BenchId"] + columns
        if table == "LimCValue":
            # The schema's remark stands between the bounds and the limit type.
            at = names.index("MaxBoundIdx") + 1
            names.insert(at, "Remark")
            types.insert(at, "NVARCHAR(32)")
            for row in rows:
                row.insert(at, "")
        w.table(table, names, rows, types)
    w.table("IpPolygon", ["Id", "InstrumentId", "Name"], [(t[1], 2500, polygon_name(n)) for n, t in TYPES.items()],
            ["INTEGER", "INTEGER", "NVARCHAR(500)"], key=["Id"])
    w.table("IpPolygonProperty", ["Id", "RotorId", "Usage"], [(t[1], -1, 1) for t in TYPES.values()],
            ["INTEGER", "INTEGER", "INTEGER"], key=["Id"])
    w.table("IpPolygonValue", ["Id", "Nr", "x", "y"],
            [(t[1], nr + 1, x, y) for t in TYPES.values() for nr, (x, y) in enumerate(polygon_points(t[2]))],
            ["INTEGER", "INTEGER", "REAL", "REAL"], key=["Id", "Nr"])
    # Versions: the data of the general part and of both types at VERSION.
    w.table("Version", ["Version", "Date", "Operator", "Comment", "VersionCounter"],
            [(VERSION, "2026-01-01 08:00:00", "make_param_db.py", "the test-run bench's parameters", VERSION)],
            ["INTEGER", "DATETIME", "NVARCHAR(64)", "NVARCHAR(255)", "INTEGER"])
    w.table("CurrentVersion", ["CurrentVersion", "GeneralVersion"], [(VERSION, VERSION)], ["INTEGER", "INTEGER"])
    w.table("TypeVersion", ["Id", "Version"], [(t[0], VERSION) for t in TYPES.values()], ["INTEGER", "INTEGER"],
            key=["Id"])
    w.table("Language", ["Code"], [("CE",)], ["NVARCHAR(8)"], key=["Code"])
    # The query lists and the stored queries the parameter-database module runs.
    general, general_stored = general_queries()
    candidate, candidate_stored = candidate_queries()
    list_columns = ["Name", "QueryParameterName", "P-Name", "QueryDataStructure", "QueryDefaultParameter",
                    "QueryDataOption"]
    for name, rows in (("C++GeneralQuery", general), ("C++CandidateQuery", candidate)):
        w.table(name, list_columns, rows, ["NVARCHAR(255)"] * len(list_columns))
    caching = stored("QueryCaching", "SELECT v.[Version] AS [BoxVersion], c.[GeneralVersion] AS [GeneralVersion], "
                                     "'' AS [CachePath] FROM [AliasType] a JOIN [TypeVersion] v ON v.[Id] = "
                                     "a.[TypeId], [CurrentVersion] c WHERE a.[AliasName] = {Getriebe-Typ}",
                     "[Getriebe-Typ]")
    w.table("StoredQueries", ["Name", "SqlText", "ParameterNames"], general_stored + candidate_stored + [caching],
            ["NVARCHAR(64)", "NVARCHAR(2000)", "NVARCHAR(255)"], key=["Name"])
    db.commit()
    db.close()
    os.replace(temporary, path)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    write(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
