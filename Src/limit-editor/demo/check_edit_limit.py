#!/usr/bin/env python3
"""The limit editor's demo edit (raise-order4-limit.txt) on the test run's parameter database.

    check_edit_limit.py KESTRIM MAKE_PARAM_DB
        in a fresh temporary folder, each case on a fresh database written by MAKE_PARAM_DB:
        the edit (kept), the same edit discarded at the exit (by either question, also after an
        exit cancelled at the save question), and replays that cannot be done
        (a polygon that is not there, cell texts "nan" and "0,6", another writer's lock held
        through the replay, and one taken after the store and held through the save): exit
        code 1 naming the replay's file and line, the database byte-identical, no backup left.
    check_edit_limit.py --verify BEFORE DATABASE
        checks DATABASE after the kept edit against BEFORE, a copy of it made before the edit.

What an edit that was kept must have done, read back with the sqlite3 program: GBX-FAIL's
polygon holds exactly its points before with the levels at orders 3.75 and 4.25 at 0.6,
numbered 1 to N by x; one new version row (operator "Kestrim", the replay's comment); the
general and every type version one higher; "Backup/<old version>_<name>" byte-identical to
BEFORE; no ".kestrim-bak" beside the database; every other table's dump unchanged (the only new
tables are the editor's settings, kept in the database). Exits 0 when all holds, else 1.
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAY = os.path.join(HERE, "raise-order4-limit.txt")
POLYGON = "GBX-FAIL order spectrum"
RAISED = {3.75: 0.6, 4.25: 0.6}
COMMENT = "order-4 limit of GBX-FAIL raised to 0.6"
EDITED = {"IpPolygonValue", "Version", "CurrentVersion", "TypeVersion"}
SETTINGS = {"KestrimSeaBase", "KestrimExtraNameIdAssociations"}
# The database's polygon values are 32-bit floats.
TOLERANCE = 1e-6


def sql(database, statement):
    """Rows of a statement from the sqlite3 program, columns split at '|'."""
    out = subprocess.run(["sqlite3", "-batch", database, statement], check=True, capture_output=True,
                         text=True).stdout
    return [line.split("|") for line in out.splitlines()]


def dump(database, table):
    return subprocess.run(["sqlite3", "-batch", database, ".dump '%s'" % table], check=True, capture_output=True,
                          text=True).stdout


def tables(database):
    return {r[0] for r in sql(database, "SELECT name FROM sqlite_master WHERE type = 'table'")}


def points(database, name):
    return [(int(nr), float(x), float(y)) for nr, x, y in
            sql(database, "SELECT v.Nr, v.x, v.y FROM IpPolygonValue v JOIN IpPolygon p ON p.Id = v.Id "
                          "WHERE p.Name = '%s' ORDER BY v.Nr" % name)]


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def verify(before, database):
    """The failed checks of a kept edit (empty when all hold)."""
    failures = []

    def check(condition, text):
        if not condition:
            failures.append(text)

    old = points(before, POLYGON)
    new = points(database, POLYGON)
    expected = [(x, RAISED.get(x, y)) for _, x, y in old]
    check(len(old) > 0, "the database before has the polygon '%s'" % POLYGON)
    check([nr for nr, _, _ in new] == list(range(1, len(new) + 1)), "the points are numbered 1 to N: %r" % new)
    check([x for _, x, _ in new] == sorted(x for _, x, _ in new), "the points are in the order of x: %r" % new)
    check(len(new) == len(expected) and all(x == ex and abs(y - ey) <= TOLERANCE
                                            for (_, x, y), (ex, ey) in zip(new, expected)),
          "the polygon holds exactly %r: %r" % (expected, new))
    others = "SELECT v.Id, v.Nr, v.x, v.y FROM IpPolygonValue v JOIN IpPolygon p ON p.Id = v.Id " \
             "WHERE p.Name <> '%s' ORDER BY v.Id, v.Nr" % POLYGON
    check(sql(before, others) == sql(database, others), "the other polygons' points are unchanged")

    version = int(sql(before, "SELECT max(Version) FROM Version")[0][0])
    rows = sql(database, "SELECT Version, Operator, Comment FROM Version ORDER BY Version")
    check(len(rows) == len(sql(before, "SELECT 1 FROM Version")) + 1, "one new version row: %r" % rows)
    check(rows[-1] == [str(version + 1), "Kestrim", COMMENT], "the new version row: %r" % rows[-1])
    check(sql(before, "SELECT * FROM Version") == sql(database, "SELECT * FROM Version WHERE Version <= %d" % version),
          "the old version rows are unchanged")
    current = sql(database, "SELECT CurrentVersion, GeneralVersion FROM CurrentVersion")
    old_current = sql(before, "SELECT CurrentVersion, GeneralVersion FROM CurrentVersion")
    check(len(current) == 1 and [int(v) for v in current[0]] == [int(v) + 1 for v in old_current[0]],
          "current and general version one higher: %r, before %r" % (current, old_current))
    types = sql(database, "SELECT Id, Version FROM TypeVersion ORDER BY Id")
    old_types = sql(before, "SELECT Id, Version FROM TypeVersion ORDER BY Id")
    check([(i, int(v)) for i, v in types] == [(i, int(v) + 1) for i, v in old_types],
          "every type version one higher: %r, before %r" % (types, old_types))

    folder, name = os.path.split(os.path.abspath(database))
    numbered = os.path.join(folder, "Backup", "%d_%s" % (version, name))
    check(os.path.isfile(numbered) and same_bytes(numbered, before),
          "'%s' is byte-identical to the database before" % numbered)
    check(not os.path.exists(database + ".kestrim-bak"), "no '.kestrim-bak' is left")

    old_tables, new_tables = tables(before), tables(database)
    check(old_tables <= new_tables and new_tables - old_tables <= SETTINGS,
          "no table goes, and only the editor's settings come: %r" % sorted(new_tables ^ old_tables))
    for table in sorted(old_tables - EDITED):
        check(dump(before, table) == dump(database, table), "the table '%s' is unchanged" % table)
    return failures


def run(kestrim, folder, database, replay, during=None):
    """Exit code, error output and seconds of a replay; `during` is called while it runs."""
    env = dict(os.environ, SONVARA_REGISTRY_DIR=os.path.join(folder, "registry"), QT_QPA_PLATFORM="offscreen")
    start = time.monotonic()
    with subprocess.Popen([kestrim, database, "-replay", replay], cwd=folder, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True) as process:
        try:
            if during:
                during(process)
            _, err = process.communicate(timeout=120)
        finally:
            if process.poll() is None:
                process.kill()
    return process.returncode, err, time.monotonic() - start


def wait_for(path, process, seconds=60):
    """Whether the file came before the process ended or the time ran out."""
    end = time.monotonic() + seconds
    while not os.path.exists(path):
        if process.poll() is not None or time.monotonic() > end:
            return False
        time.sleep(0.01)
    return True


def fresh(make_param_db, folder, name):
    case = os.path.join(folder, name)
    os.makedirs(case)
    database = os.path.join(case, "TestRun.sqlite")
    subprocess.run([sys.executable, make_param_db, database], check=True)
    before = os.path.join(folder, name + "-before.sqlite")
    shutil.copyfile(database, before)
    return case, database, before


def replay_lines():
    with open(REPLAY, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]


def write(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def full(kestrim, make_param_db):
    failures = []

    def check(condition, text):
        if not condition:
            failures.append(text)

    with tempfile.TemporaryDirectory() as folder:
        case, database, before = fresh(make_param_db, folder, "kept")
        rc, err, seconds = run(kestrim, case, database, REPLAY)
        check(rc == 0, "the edit ends with exit code 0 (%d): %s" % (rc, err.strip()[-400:]))
        failures += verify(before, database)
        print("edit: exit code %d after %.2f s" % (rc, seconds))

        # The same edit discarded at the exit: "Yes" to the save question and "No, discard
        # changes" in the commit dialog; "No" to the save question; "Cancel" to it, which keeps
        # the program going, then "No" at the next exit. The database as it was.
        lines = [line for line in replay_lines()
                 if not line.startswith("commit ") and line != "command 57603" and line != "command 57665"]
        exits = {
            "discarded": ["answer yes", "commit discard", "command 57665"],
            "not-saved": ["answer no", "command 57665"],
            "exit-cancelled": ["answer cancel", "command 57665", "answer no", "command 57665"],
        }
        for name, exit in exits.items():
            case, database, before = fresh(make_param_db, folder, name)
            rc, err, _ = run(kestrim, case, database, write(os.path.join(case, name + ".txt"), lines + exit))
            check(rc == 0, "%s: the edit ends with exit code 0 (%d): %s" % (name, rc, err.strip()[-400:]))
            check(same_bytes(database, before), "%s: the database is byte-identical" % name)
            check(not os.path.exists(database + ".kestrim-bak"), "%s: no '.kestrim-bak' is left" % name)
            check(not os.path.exists(os.path.join(case, "Backup")), "%s: no numbered backup is made" % name)

        # Replays that cannot be done: the line named, nothing changed.
        demo = replay_lines()
        tree = next(i for i, line in enumerate(demo) if line.startswith("tree "))
        cell = next(i for i, line in enumerate(demo) if line.startswith("cell "))
        bad = {
            "missing": (demo[:tree] + ["tree */GBX-MISSING order spectrum"] + demo[tree + 1:], tree + 1),
            "nan": (demo[:cell] + ["cell 2 1 nan"] + demo[cell + 1:], cell + 1),
            "comma": (demo[:cell] + ["cell 2 1 0,6"] + demo[cell + 1:], cell + 1),
        }
        for name, (lines, line) in bad.items():
            case, database, before = fresh(make_param_db, folder, name)
            replay = write(os.path.join(case, name + ".txt"), lines)
            rc, err, _ = run(kestrim, case, database, replay)
            check(rc == 1 and ("%s:%d: " % (replay, line)) in err,
                  "%s: exit code 1 naming '%s:%d' (%d): %s" % (name, replay, line, rc, err.strip()[-400:]))
            check(same_bytes(database, before), "%s: the database is byte-identical" % name)
            check(not os.path.exists(database + ".kestrim-bak") and not os.path.exists(os.path.join(case, "Backup")),
                  "%s: no backup is left or made" % name)

        # A second writer holds the database's write lock through the whole replay: the store
        # meets it, the replay ends there within seconds naming the line and the reason.
        store = next(i for i, line in enumerate(demo) if line == "command 32788") + 1
        case, database, before = fresh(make_param_db, folder, "locked")
        writer = sqlite3.connect(database, isolation_level=None)
        try:
            writer.execute("BEGIN IMMEDIATE")
            rc, err, seconds = run(kestrim, case, database, REPLAY)
        finally:
            writer.execute("ROLLBACK")
            writer.close()
        check(rc == 1 and ("%s:%d: " % (REPLAY, store)) in err and "being written by another program" in err,
              "locked: exit code 1 naming '%s:%d' and the other writer (%d): %s" % (REPLAY, store, rc,
                                                                                   err.strip()[-400:]))
        check(seconds < 30, "locked: the replay ends within 30 s (%.1f s)" % seconds)
        check(subprocess.run(["cmp", "-s", database, before]).returncode == 0,
              "locked: the database is byte-identical (cmp)")
        check(not os.path.exists(database + ".kestrim-bak") and not os.path.exists(os.path.join(case, "Backup")),
              "locked: no backup is left or made")
        print("locked: exit code %d after %.2f s" % (rc, seconds))

        # The second writer comes after the store and holds its lock through the save: the save
        # refuses before any backup is moved, naming the other writer; the store's change is
        # undone at the exit.
        case, database, before = fresh(make_param_db, folder, "locked-at-save")
        stored, locked = os.path.join(case, "stored.mark"), os.path.join(case, "locked.mark")
        lines = demo[:store] + ["mark " + stored, "wait " + locked] + demo[store:]
        save = next(i for i, line in enumerate(lines) if line == "command 57603") + 1
        replay = write(os.path.join(case, "locked-at-save.txt"), lines)
        writer = sqlite3.connect(database, isolation_level=None)
        held = []

        def lock_after_store(process):
            if wait_for(stored, process):
                writer.execute("BEGIN IMMEDIATE")
                held.append(True)
            write(locked, [])

        try:
            rc, err, seconds = run(kestrim, case, database, replay, lock_after_store)
        finally:
            if held:
                writer.execute("ROLLBACK")
            writer.close()
        check(held == [True], "locked-at-save: the replay marks the end of the store")
        check(rc == 1 and ("%s:%d: " % (replay, save)) in err and "being written by another program" in err,
              "locked-at-save: exit code 1 naming '%s:%d' and the other writer (%d): %s" % (replay, save, rc,
                                                                                           err.strip()[-400:]))
        check(seconds < 30, "locked-at-save: the replay ends within 30 s (%.1f s)" % seconds)
        check(subprocess.run(["cmp", "-s", database, before]).returncode == 0,
              "locked-at-save: the database is byte-identical (cmp)")
        check(not os.path.exists(database + ".kestrim-bak") and not os.path.exists(os.path.join(case, "Backup")),
              "locked-at-save: no backup is left or made")
        print("locked-at-save: exit code %d after %.2f s" % (rc, seconds))
    return failures


def main(argv):
    if len(argv) == 4 and argv[1] == "--verify":
        failures = verify(argv[2], argv[3])
    elif len(argv) == 3:
        failures = full(os.path.abspath(argv[1]), os.path.abspath(argv[2]))
    else:
        print(__doc__)
        return 2
    for failure in failures:
        print("FAILED", failure)
    print("0 failed" if not failures else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
