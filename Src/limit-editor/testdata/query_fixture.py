#!/usr/bin/env python3
"""Points the measurements of a result database (from Fenmark's make_results.py) at archive
entries, and prints what the measurements pane is to list after a query of all of them:

    query_fixture.py DB SEARCH_FOLDER NAME@OFFSET...

The n-th argument after the folder is the archive of measurement n (a stored name, "\\" as the
separator, and the entry's offset). Serial numbers become "S-<20 - ident>", so that sorting
by serial number reverses the idents. Printed: "serial|type|bench" of every measurement whose
archive lies below the folder and exists there, sorted by serial number.
"""
import os
import sqlite3
import sys


def main():
    db_path, folder, archives = sys.argv[1], sys.argv[2], sys.argv[3:]
    db = sqlite3.connect(db_path)
    db.execute("DELETE FROM [ArchiveData]")
    db.execute("DELETE FROM [Files]")
    files = {}
    idents = [row[0] for row in db.execute("SELECT [PkIdent] FROM [MainData] ORDER BY [PkIdent]")]
    if len(idents) != len(archives):
        sys.exit("%d measurements, %d archives" % (len(idents), len(archives)))
    for ident, archive in zip(idents, archives):
        name, offset = archive.rsplit("@", 1)
        if name not in files:
            files[name] = len(files) + 1
            db.execute("INSERT INTO [Files] VALUES (?, ?)", (files[name], name))
        db.execute("INSERT INTO [ArchiveData] VALUES (?, 0, 1, ?, ?)", (ident, files[name], int(offset)))
        db.execute("UPDATE [MainData] SET [Serial] = ? WHERE [PkIdent] = ?", ("S-%02d" % (20 - ident), ident))
    db.commit()
    rows = []
    for ident, archive in zip(idents, archives):
        name = archive.rsplit("@", 1)[0].replace("\\", "/")
        parts = name.split("/")
        if name.startswith("/") or ".." in parts or not os.path.isfile(os.path.join(folder, name)):
            continue
        serial, type_name, bench = db.execute(
            "SELECT m.[Serial], t.[Name], b.[Name] FROM [MainData] m JOIN [TypeId] t ON t.[ID] = m.[Type] "
            "JOIN [BenchId] b ON b.[ID] = m.[TestBench] WHERE m.[PkIdent] = ?", (ident,)).fetchone()
        rows.append("%s|%s|%s" % (serial, type_name, bench))
    for row in sorted(rows):
        print(row)


if __name__ == "__main__":
    main()
