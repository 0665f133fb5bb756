#!/usr/bin/env python3
"""The polygon limit-curve store, modelled apart from its code, on a fixture of its three tables.

  polygon_store_model.py make DB VARIANT   writes the fixture (SQLite) of the variant
  polygon_store_model.py run VARIANT OPS   prints the result of every operation of the file OPS
                                           (tab-separated lines), then the three tables

Variants: "store" (the three tables), "noproperty" (no IpPolygonProperty), "shortproperty"
(IpPolygonProperty without the usage column), "wrongtypes" (IpPolygon's name column an integer).
Operations: create INSTRUMENT NAME|- USAGE; copy SOURCE INSTRUMENT NAME|- USAGE; delete ID;
rename ID NAME; write ID X:Y,X:Y...|-; load ID.
"""
import sqlite3
import sys

POLYGONS = [(1, 12, "P_12-1"), (2, 5, "A"), (3, 12, "B"), (5, 0, "no instrument"), (6, -1, "none either"),
            (8, -1, "P_7-8"), (9, 12, "Par")]
PROPERTIES = [(1, 0, 1), (2, 0, 1), (3, 0, 1), (9, 0, 0), (-1, 0, 2), (30, 0, 1)]
VALUES = [(3, 1, 30.0, 3.0), (3, 2, 10.0, 1.0), (3, 3, 20.0, 2.5), (1, 1, 0.0, 5.0), (1, 2, 100.0, 6.0)]
PREFIX = {0: "Pp", 1: "P", 2: "Lp"}


def make(path, variant):
    db = sqlite3.connect(path)
    name_type = "INTEGER" if variant == "wrongtypes" else "NVARCHAR(500)"
    db.execute(f"CREATE TABLE IpPolygon (Id INTEGER PRIMARY KEY, InstrumentId INTEGER, Name {name_type})")
    db.executemany("INSERT INTO IpPolygon VALUES (?, ?, ?)",
                   [(i, n, len(t) if variant == "wrongtypes" else t) for i, n, t in POLYGONS])
    if variant == "store":
        db.execute("CREATE TABLE IpPolygonProperty (Id INTEGER PRIMARY KEY, RotorId INTEGER, Usage INTEGER)")
        db.executemany("INSERT INTO IpPolygonProperty VALUES (?, ?, ?)", PROPERTIES)
    elif variant == "shortproperty":
        db.execute("CREATE TABLE IpPolygonProperty (Id INTEGER PRIMARY KEY, RotorId INTEGER)")
        db.executemany("INSERT INTO IpPolygonProperty VALUES (?, ?)", [p[:2] for p in PROPERTIES])
    db.execute("CREATE TABLE IpPolygonValue (Id INTEGER, Nr INTEGER, x REAL, y REAL, PRIMARY KEY (Id, Nr))")
    db.executemany("INSERT INTO IpPolygonValue VALUES (?, ?, ?, ?)", VALUES)
    db.commit()


class Store:
    def __init__(self, variant):
        self.has_property = variant != "noproperty"
        self.has_usage = variant == "store"
        width = 3 if self.has_usage else 2
        self.properties = {p[0]: list(p[:width]) for p in PROPERTIES} if self.has_property else {}
        self.rows = {p[0]: list(p) for p in POLYGONS}
        self.values = {}
        for i, n, x, y in VALUES:
            self.values.setdefault(i, []).append((x, y))
        usage = {p[0]: p[2] for p in PROPERTIES} if self.has_usage else {}
        # The list: rows with an instrument above 0.
        self.listed = {i: [n, t, usage.get(i, 1)] for i, n, t in POLYGONS if n > 0}
        self.loaded = variant != "wrongtypes"
        if not self.loaded:
            self.listed = {}

    def taken(self, i):
        return i in self.rows or i in self.properties

    def choose(self, instrument, usage):
        start = instrument if usage == 2 else 1
        for i in sorted(self.listed):
            if self.listed[i][0] == instrument and self.listed[i][2] == usage:
                start = i + 1
                break
        while self.taken(start):
            start += 1
        return start

    def create(self, instrument, name, usage):
        if instrument <= 0 or (name is not None and len(name) > 499):
            return -1
        i = self.choose(instrument, usage)
        name = name if name is not None else f"{PREFIX.get(usage, 'P%d' % usage)}_{instrument}-{i}"
        self.rows[i] = [i, instrument, name]
        if self.has_property:
            self.properties[i] = [i, None, usage] if self.has_usage else [i, None]
        self.listed[i] = [instrument, name, usage]
        return i

    def copy(self, source, instrument, name, usage):
        old = self.listed.get(source, [-1, "", 1])
        i = self.create(old[0] if instrument == -1 else instrument, name, old[2] if usage == -1 else usage)
        if i >= 0 and source in self.listed and self.values.get(source):
            self.values[i] = sorted(self.values[source], key=lambda p: p[0])
        return i

    def delete(self, i):
        if i not in self.listed:
            return 0
        for table in (self.values, self.properties, self.rows, self.listed):
            table.pop(i, None)
        return 1

    def rename(self, i, name):
        if i not in self.listed:
            return 1
        if self.listed[i][1] == name:
            return 0
        if any(o != i and v[0] == self.listed[i][0] and v[1] == name for o, v in self.listed.items()):
            return 2
        if len(name) > 499:
            return 4
        self.listed[i][1] = name
        self.rows[i][2] = name
        return 0

    def write(self, i, points):
        if i not in self.listed:
            return 0
        self.values[i] = points
        return 1

    def load(self, i):
        if i not in self.listed:
            return "-1"
        points = sorted(self.values.get(i, []), key=lambda p: p[0])
        return " ".join([str(len(points))] + [f"{x:g}:{y:g}" for x, y in points])


def run(variant, ops):
    store = Store(variant)
    for line in open(ops, encoding="utf-8").read().split("\n"):
        if not line:
            continue
        op, *args = line.split("\t")
        name = lambda text: None if text == "-" else text  # noqa: E731
        if op == "create":
            result = store.create(int(args[0]), name(args[1]), int(args[2]))
        elif op == "copy":
            result = store.copy(int(args[0]), int(args[1]), name(args[2]), int(args[3]))
        elif op == "delete":
            result = store.delete(int(args[0]))
        elif op == "rename":
            result = store.rename(int(args[0]), args[1])
        elif op == "write":
            points = [] if args[1] == "-" else [tuple(float(v) for v in p.split(":")) for p in args[1].split(",")]
            result = store.write(int(args[0]), points)
        elif op == "load":
            result = store.load(int(args[0]))
        print(f"{op} {result}")
    print("IpPolygon")
    for i in sorted(store.rows):
        print("|".join(str(v) for v in store.rows[i]))
    print("IpPolygonProperty")
    for i in sorted(store.properties):
        print("|".join("" if v is None else str(v) for v in store.properties[i]))
    print("IpPolygonValue")
    for i in sorted(store.values):
        for nr, (x, y) in enumerate(store.values[i], 1):
            print(f"{i}|{nr}|{x:g}|{y:g}")
    # What a new load lists: id, instrument, name, usage.
    print("Reloaded")
    for i in sorted(store.rows):
        row = store.rows[i]
        usage = store.properties.get(i, [i, None, 1])[2] if store.has_usage else 1
        if row[1] > 0:
            print(f"{i}|{row[1]}|{row[2]}|{1 if usage is None else usage}")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        run(sys.argv[2], sys.argv[3])
