#!/usr/bin/python3
"""Runs the database-backed test-run project headless (see run_testrun.py for the run itself).
    run_testrun_database.py PROGRAM WORK_FOLDER DATABASE [LIMIT] [--keep-database]
The project is the lake-based one with the files of project-db/ over it: the parameter-database
module (Stemwood) in place of the test-run plug-in's lake reader, its cache in the copy's
"CacheData/" folder. The copy's lake files are removed, and its setting "DataBase" names
DATABASE (made absolute), which stays where it is: the run reads it and leaves it in place.
DATABASE is first written afresh by make_param_db.py; with --keep-database it is used as it is
(edited by the limit editor, for example) and must exist. Prints the run's record as one JSON
object (with "work" and "database"); a missing database gives a message, exit code 1 and no run.
"""
import glob
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_param_db  # noqa: E402
import run_testrun  # noqa: E402

PROJECT = os.path.join(HERE, "project")
VARIANT = os.path.join(HERE, "project-db")
CACHE = "CacheData"


def point_at(database, cache=None):
    """What run_testrun.run() does to the copy before the program starts: its lakes removed, its
    setting "DataBase" set to `database` (absolute), and, with `cache`, the files of that folder
    put into the copy's cache folder (a bench that ran before)."""
    database = os.path.abspath(database)

    def prepare(work):
        for path in glob.glob(os.path.join(work, "*.lake")):
            os.remove(path)
        sea = os.path.join(work, "TestRun.sea")
        with open(sea, encoding="utf-8") as f:
            text = f.read()
        text, count = re.subn(r"^DataBase: .*$", lambda m: 'DataBase: "%s"' % database, text, flags=re.M)
        if count != 1:
            raise ValueError("%s: no single line \"DataBase\"" % sea)
        with open(sea + ".tmp", "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(sea + ".tmp", sea)
        if cache is not None:
            shutil.copytree(cache, os.path.join(work, CACHE))
    return prepare


def run(program, work, database, limit=120, keep=False, cache=None, start="project"):
    """The run's record (run_testrun.run()'s, with "work" and "database"). Without `keep` the
    database is written afresh first; with it, it must be there (FileNotFoundError). `cache`
    and `start`: see point_at() and run_testrun.run()."""
    database = os.path.abspath(database)
    if not keep:
        os.makedirs(os.path.dirname(database), exist_ok=True)
        make_param_db.write(database)
    elif not os.path.isfile(database):
        raise FileNotFoundError("no parameter database '%s' (the file does not exist)" % database)
    record = run_testrun.run(program, PROJECT, work, limit, VARIANT, start=start, prepare=point_at(database, cache))
    record["work"] = os.path.abspath(work)
    record["database"] = database
    return record


def main(argv):
    keep = "--keep-database" in argv[1:]
    args = [a for a in argv[1:] if a != "--keep-database"]
    if len(args) not in (3, 4) or not all(args):
        print(__doc__)
        return 2
    limit = int(args[3]) if len(args) == 4 else 120
    try:
        record = run(args[0], args[1], args[2], limit, keep)
    except FileNotFoundError as error:
        print("run_testrun_database.py: %s" % error, file=sys.stderr)
        return 1
    print(json.dumps(record, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
