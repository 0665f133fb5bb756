#!/usr/bin/env python3
"""The parameter database of the lookup tests, and the lakes it must give.

    make_fixtures.py OUT.db          writes the database with Python's sqlite3 module
    make_fixtures.py --golden DIR    renders the expected lakes from the same rows

The database holds the query lists "C++GeneralQuery" and "C++CandidateQuery", the stored
queries (table StoredQueries: name, SQL text with {parameter} marks, parameter names), the data
tables they read, "QueryCaching" over the table TypeCache, WheelName, CurrentVersion and
ExternalError. The renderer applies the transformation rules on its own: output kinds, the "ID"
column split, value texts (integers, '%g' doubles, dates as UTC seconds, texts quoted when they
hold white space), nested lists and wheel names; and writes lake files as the lake writes them
(UTF-8 with byte-order mark, CR LF, a tab per level, "}\t; key" closing a section).
"""
import calendar
import datetime
import os
import sqlite3
import sys

TYPES = {"GBX-100": (5, 6), "GBX-200": (3, 6), "Bench Type": (2, 6)}
GENERAL_VERSION = 6

# Data tables: name -> (columns with types, rows).
TABLES = {
    "GenDesign": ([("Key", "NVARCHAR(64)"), ("ID", "INTEGER"), ("Value", "INTEGER")],
                  [("<DbDesign.CacheVersion>", 1, 215), ("<DbDesign.CacheMinorVersion>", 2, 1)]),
    "AliasTypeList": ([("TypeId", "INTEGER"), ("AliasName", "NVARCHAR(64)")],
                      [(1, "GBX-100"), (2, "GBX-200"), (3, "Bench Type")]),
    "GenChannel": ([("Section", "NVARCHAR(32)"), ("Idx", "NVARCHAR(8)"), ("ID", "INTEGER"), ("Name", "NVARCHAR(64)"),
                    ("Gain", "REAL")],
                   [("<TChannel>", "<1>", 1, "Mic front", 0.5), ("<TChannel>", "<2>", 2, "Acc", 1234567.0),
                    ("<TChannel>", "<7>", 7, "Out", 1e-05)]),
    "GenBench": ([("Name", "NVARCHAR(64)"), ("Line", "INTEGER")], [("Bench A", 1), ("B2", 2)]),
    "GenUnit": ([("Code", "NVARCHAR(16)"), ("Factor", "DOUBLE"), ("Label", "NVARCHAR(32)")],
                [("Pa", 1.0, "Pascal"), ("g", 9.81, "g force"), ("dB", -3.5, "decibel")]),
    "GenDate": ([("Section", "NVARCHAR(32)"), ("ID", "INTEGER"), ("Stamp", "DATETIME"), ("Active", "BOOLEAN"),
                 ("Count", "SMALLINT")],
                [("<TDate>", 1, "2026-01-01 10:00:00", 1, -4)]),
    "TypeRow": ([("Key", "NVARCHAR(16)"), ("ID", "INTEGER"), ("AliasName", "NVARCHAR(64)"), ("BaseName", "NVARCHAR(64)")],
                [("<QType>", 1, "GBX-100", "GBX"), ("<QType>", 2, "GBX-200", "GBX two"),
                 ("<QType>", 3, "Bench Type", "BT")]),
    "TypeLimit": ([("TypeName", "NVARCHAR(64)"), ("Bench", "NVARCHAR(64)"), ("Section", "NVARCHAR(32)"),
                   ("Idx", "NVARCHAR(8)"), ("ID", "INTEGER"), ("Low", "REAL"), ("High", "REAL"), ("Note", "NVARCHAR(64)")],
                  [("GBX-100", "Bench A", "<TLimit>", "<1>", 1, 0.25, 80.0, "x y"),
                   ("GBX-100", "Bench A", "<TLimit>", "<2>", 2, 1.0, 2.0, "plain"),
                   ("GBX-100", "B2", "<TLimit>", "<1>", 1, 9.0, 9.0, "other bench"),
                   ("GBX-200", "Bench A", "<TLimit>", "<1>", 1, 3.0, 4.0, "two"),
                   ("Bench Type", "Bench A", "<TLimit>", "<1>", 1, 5.0, 6.0, "bt")]),
    "TypeMode": ([("TypeName", "NVARCHAR(64)"), ("Mode", "NVARCHAR(64)")],
                 [("GBX-100", "Run up"), ("GBX-100", "Idle"), ("GBX-200", "Idle"), ("Bench Type", "Coast")]),
    "TypeCache": ([("TypeName", "NVARCHAR(64)"), ("BoxVersion", "INTEGER"), ("GeneralVersion", "INTEGER"),
                   ("CachePath", "NVARCHAR(255)")],
                  [(name, v[0], v[1], "unused") for name, v in TYPES.items()]),
}

# Query lists: (Name, QueryParameterName, P-Name, QueryDataStructure, QueryDefaultParameter, QueryDataOption).
LIST_COLUMNS = ["Name", "QueryParameterName", "P-Name", "QueryDataStructure", "QueryDefaultParameter", "QueryDataOption"]
LISTS = {
    "C++GeneralQuery": [
        ("qDesign", "", "", "TableSnglLine", "", ""),
        ("qAliasTypes", "", "<TAliasType>", "SingleList", "", ""),
        ("qChannels", "", "", "TableSnglLine", "", ""),
        ("qBenches", "", "<QTestBenches>", "SingleList", "", ""),
        ("qUnits", "", "<TUnit>", "TableToCols", "", ""),
        ("GenSubList", "", "", "ListOfList", "", ""),
    ],
    "GenSubList": [("qDates", "", "", "MultiList", "", "")],
    "C++CandidateQuery": [
        ("qType", "[Getriebe-Typ]", "", "TableMultiLine", "", ""),
        ("qLimits", "[Getriebe-Typ],[Pruefstand]", "", "TableSnglLine", "", ""),
        ("qDefaultLimits", "[Getriebe-Typ]", "", "TableSnglLine", "GBX-200", ""),
        ("qTypeSubList", "[Getriebe-Typ]", "", "ListOfList", "", ""),
    ],
    "TypeSubList": [
        ("qModes", "[Getriebe-Typ]", "<TModeList>", "SingleList", "", ""),
        ("qEmpty", "", "", "TableSnglLine", "", ""),
    ],
}

# Stored queries: name -> (SQL text with {parameter} marks, parameter names).
QUERIES = {
    "QueryCaching": ("SELECT [BoxVersion], [GeneralVersion], [CachePath] FROM [TypeCache] WHERE [TypeName] = {Getriebe-Typ}",
                     "[Getriebe-Typ]"),
    "qDesign": ("SELECT [Key], [ID], [Value] FROM [GenDesign] ORDER BY [ID]", ""),
    "qAliasTypes": ("SELECT [TypeId], [AliasName] FROM [AliasTypeList] ORDER BY [TypeId]", ""),
    "qChannels": ("SELECT [Section], [Idx], [ID], [Name], [Gain] FROM [GenChannel] ORDER BY [ID]", ""),
    "qBenches": ("SELECT [Name] FROM [GenBench] ORDER BY [Line]", ""),
    "qUnits": ("SELECT [Code], [Factor], [Label] FROM [GenUnit] ORDER BY [Factor]", ""),
    "qDates": ("SELECT [Section], [ID], [Stamp], [Active], [Count] FROM [GenDate]", ""),
    "qType": ("SELECT [Key], [ID], [AliasName], [BaseName] FROM [TypeRow] WHERE [AliasName] = {Getriebe-Typ}",
              "[Getriebe-Typ]"),
    "qLimits": ("SELECT [Section], [Idx], [ID], [Low], [High], [Note] FROM [TypeLimit] "
                "WHERE [TypeName] = {Getriebe-Typ} AND [Bench] = {Pruefstand} ORDER BY [Idx]",
                "[Getriebe-Typ], [Pruefstand]"),
    "qDefaultLimits": ("SELECT '<TDefault>' AS [Section], [Idx], [ID], [Low] FROM [TypeLimit] "
                       "WHERE [TypeName] = {Getriebe-Typ} AND [Bench] = 'Bench A'", "[Getriebe-Typ]"),
    "qTypeSubList": ("SELECT * FROM [TypeSubList] WHERE [QueryDataStructure] <> {Getriebe-Typ}", "[Getriebe-Typ]"),
    "qModes": ("SELECT [Mode] FROM [TypeMode] WHERE [TypeName] = {Getriebe-Typ} ORDER BY [Mode]", "[Getriebe-Typ]"),
    "qEmpty": ("SELECT [Section], [Idx], [ID], [Low] FROM [TypeLimit] WHERE [TypeName] = 'none'", ""),
}

WHEELS = [("W1", "Wheel one"), ("W2", "Two"), ("W1", "Wheel uno")]
EXTERNAL_ERROR = [(0, 0, 1, 9000, 1, 2, 9000, 1), (5, 17, 2, 9000, 2, 1, 9000, 2)]


def write_database(path):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)

    def table(name, columns, rows, key=None):
        spec = ", ".join(f"[{c}] {t}" for c, t in columns)
        if key:
            spec += f", PRIMARY KEY ([{key}])"
        db.execute(f"CREATE TABLE [{name}] ({spec})")
        db.executemany(f"INSERT INTO [{name}] VALUES ({', '.join('?' for _ in columns)})", rows)

    for name, (columns, rows) in TABLES.items():
        table(name, columns, rows)
    for name, rows in LISTS.items():
        table(name, [(c, "NVARCHAR(255)") for c in LIST_COLUMNS], rows)
    table("StoredQueries", [("Name", "NVARCHAR(64)"), ("SqlText", "NVARCHAR(2000)"), ("ParameterNames", "NVARCHAR(255)")],
          [(n, q[0], q[1]) for n, q in QUERIES.items()], key="Name")
    table("WheelName", [("ProgWheelName", "NVARCHAR(255)"), ("UserWheelName", "NVARCHAR(255)")], WHEELS)
    table("CurrentVersion", [("CurrentVersion", "INTEGER"), ("GeneralVersion", "INTEGER")], [(9, GENERAL_VERSION)])
    table("ExternalError", [(c, "INTEGER") for c in ["Id", "ErrorCode", "ModeId", "InstrumentId", "AnaChannelId",
                                                     "LocationId", "InstrParamId", "ApplicationSignalId"]],
          EXTERNAL_ERROR)
    db.commit()
    db.close()


# ---- The renderer ----

class Lake:
    """Top-level entries in order: key -> text, or key -> list of (name or None, text)."""

    def __init__(self):
        self.entries = {}

    def set(self, key, text):
        self.entries[key] = text

    def section(self, key):
        value = self.entries.get(key)
        if not isinstance(value, list):
            value = []
            self.entries[key] = value
        return value

    def lines(self):
        out = []
        for key, value in self.entries.items():
            if isinstance(value, list):
                out.append(f"{key}: {{")
                out.extend("\t" + (f"{name}: {text}" if name is not None else text) for name, text in value)
                out.append(f"}}\t; {key}")
            else:
                out.append(f"{key}: {value}")
        return out

    def write(self, path):
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in self.lines()).encode("utf-8"))


def text_of(value, declared):
    if value is None:
        raise ValueError("a NULL has no text")
    if declared == "DATETIME":
        stamp = datetime.datetime.strptime(value, "%Y-%m-%d %H:%M:%S")
        return str(calendar.timegm(stamp.timetuple()))
    if isinstance(value, bool) or isinstance(value, int):
        return str(int(value))
    if isinstance(value, float):
        return "%g" % value
    return f'"{value}"' if any(c.isspace() for c in value) else value


def run_query(db, name, first, second):
    sql, names = QUERIES[name]
    params = [p.strip().strip("[]") for p in names.split(",") if p.strip()]
    values = {params[0]: first} if params else {}
    if len(params) > 1:
        values[params[1]] = second
    args = []
    while "{" in sql:
        start = sql.index("{")
        end = sql.index("}", start)
        args.append(values[sql[start + 1:end]])
        sql = sql[:start] + "?" + sql[end + 1:]
    cursor = db.execute(sql, args)
    columns = [d[0] for d in cursor.description]
    return columns, cursor.fetchall()


def declared_types(db, name):
    """The declared type of every column of a query, from the tables it reads."""
    types = {}
    for columns, _ in TABLES.values():
        for column, declared in columns:
            types.setdefault(column, declared)
    return types


def transform(db, lake, name, kind, path, first, second, types):
    columns, rows = run_query(db, name, first, second)
    kinds = {"TableSnglLine": 1, "TableMultiLine": 2, "TableToCols": 3, "SingleList": 4, "MultiList": 5}
    kind = kinds[kind]
    texts = [[text_of(v, types.get(c)) for c, v in zip(columns, row)] for row in rows]
    if kind in (1, 2, 5):
        id_column = columns.index("ID")
        for row in texts:
            key = "".join(row[:id_column])
            if kind == 2:
                for column, text in zip(columns[id_column + 1:], row[id_column + 1:]):
                    lake.set(f"{key}<F{column}>", text)
            else:
                lake.set(key, "".join(t + " " for t in row[id_column + 1:]))
    elif kind == 3:
        for index in range(1, len(columns)):
            section = lake.section(f"{path}<{columns[index]}>")
            section.clear()
            for row in texts:
                names = [n for n, _ in section]
                if row[0] in names:
                    section[names.index(row[0])] = (row[0], row[index])
                else:
                    section.append((row[0], row[index]))
    else:
        section = lake.section(path)
        for row in texts:
            section.append((None, " ".join(row)))


def run_list(db, lake, list_rows, first, second, nested, types):
    for name, parameters, path, kind, default, _ in list_rows:
        if kind == "ListOfList":
            if not parameters or nested:
                run_list(db, lake, LISTS[name], "", second, False, types)
            else:
                value = default or first
                columns, rows = run_query(db, name, value, second)
                run_list(db, lake, rows, value, second, True, types)
        else:
            transform(db, lake, name, kind, path, default or first, second, types)


def render(db_path, out):
    db = sqlite3.connect(db_path)
    types = declared_types(db, None)
    general = Lake()
    run_list(db, general, LISTS["C++GeneralQuery"], "", "", False, types)
    for program, user in WHEELS:
        general.set(f"UserWheelName_{program}", user)
        names = general.section("WheelNames")
        if (None, program) not in names:
            names.append((None, program))
    general.set("GeneralDbVersion", str(GENERAL_VERSION))
    general.write(os.path.join(out, "General.sea"))
    for type_name, (version, _) in TYPES.items():
        candidate = Lake()
        run_list(db, candidate, LISTS["C++CandidateQuery"], type_name, "Bench A", False, types)
        candidate.set("CandidateDbVersion", str(version))
        candidate.write(os.path.join(out, type_name + ".sea"))
        merged = Lake()
        merged.entries = dict(general.entries)
        for key, value in candidate.entries.items():
            merged.entries[key + "\0"] = value
        lines = [line.replace("\0", "") for line in merged.lines()]
        with open(os.path.join(out, type_name + ".lake"), "wb") as f:
            f.write(b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in lines).encode("utf-8"))
        # Read back from the cache files, values lose their trailing blanks.
        with open(os.path.join(out, type_name + ".cached.lake"), "wb") as f:
            f.write(b"\xef\xbb\xbf" + "".join(line.rstrip(" ") + "\r\n" for line in lines).encode("utf-8"))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--golden":
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            db_path = os.path.join(folder, "params.db")
            write_database(db_path)
            render(db_path, sys.argv[2])
    elif len(sys.argv) == 2:
        write_database(sys.argv[1])
    else:
        sys.exit(__doc__)
