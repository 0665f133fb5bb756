#!/usr/bin/env python3
"""Runs the program Kestrim from the command line, headless, on fixture databases:

    check_program.py KESTRIM MAKE_FIXTURES

Each case runs in a fresh folder with a registry of its own and checks the exit code and what
the program wrote to its error output; databases are read back with Python's sqlite3.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

KESTRIM, FIXTURES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
failures = []


def run(folder, *args):
    env = dict(os.environ, SONVARA_REGISTRY_DIR=os.path.join(folder, "registry"), QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([KESTRIM, *args], cwd=folder, env=env, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def fixture(folder, name="Params.mdb"):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([sys.executable, FIXTURES, path, "current"], check=True)
    return path


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


with tempfile.TemporaryDirectory() as folder:
    rc, out, err = run(folder, "--help")
    check("help", rc == 0 and out.startswith("Usage: Kestrim") and "-replay FILE" in out, (rc, out))
    rc, out, err = run(folder, "-nonsense")
    check("unknown option", rc == 2 and "unknown option '-nonsense'" in err, (rc, err))
    rc, out, err = run(folder)
    check("no file", rc == 1 and "no file was opened" in err, (rc, err))

with tempfile.TemporaryDirectory() as folder:
    db = fixture(folder)
    replay = write(folder, "r.txt", "command 32835\ncommand 57665\n")
    rc, out, err = run(folder, "-attachdebug", db, "-ATTACHDEBUG", "-replay", replay)
    check("attachdebug", rc == 0 and err.count("einen Debugger anzubinden") == 2, (rc, err))
    check("versions", "GeneralVersion = 6" in err, err)
    # The location table is read with the database now: no stand-in line for it.
    check("location table", "Location, Type, BaseOrder" not in err, err)
    # The database used last opens without a file on the command line.
    rc, out, err = run(folder, "-replay", replay)
    check("last used", rc == 0 and "GeneralVersion = 6" in err, (rc, err))

with tempfile.TemporaryDirectory() as folder:
    db = fixture(folder, "Data.mdb.d/Params.db")
    project = os.path.join(folder, "P.ksmp")
    replay = write(folder, "r.txt", f"file {project}\ncommand 32812\ncommand 57665\n")
    rc, out, err = run(folder, db, "-replay", replay)
    check("save as project", rc == 0 and os.path.exists(project), (rc, err))
    with open(project, encoding="utf-8-sig") as f:
        text = f.read()
    check("project file", "Kestrim Project File" in text and db in text, text)
    rc, out, err = run(folder, project, "-replay", write(folder, "q.txt", "command 57665\n"))
    check("open project", rc == 0, (rc, err))
    rows = sqlite3.connect(db).execute("SELECT count(*) FROM KestrimSeaBase").fetchone()[0]
    check("settings stored", rows > 0, rows)

with tempfile.TemporaryDirectory() as folder:
    db = fixture(folder)
    before = open(db, "rb").read()
    for text, where in [("command 32835\njump\n", "r.txt:2: unknown action"),
                        ("answer yes\ncommand 57603\n", "r.txt:1: no question took this answer"),
                        ("command 57665\ncommand 32835\n", "r.txt:2: the program has ended")]:
        replay = write(folder, "r.txt", text)
        rc, out, err = run(folder, db, "-replay", replay)
        check("replay " + where, rc == 1 and where in err, (rc, err))
    check("untouched", not os.path.exists(db + ".kestrim-bak"), "backup left")

# A replay edits two points of polygon 3 in the table view and one in the plot view, cancels a
# drag, answers a paste question, stores and commits: the database holds exactly those points.
STORE_MODEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testdata", "polygon_store_model.py")
with tempfile.TemporaryDirectory() as folder:
    db = fixture(folder)
    sqlite3.connect(db).execute("DROP TABLE IpPolygon").connection.commit()
    subprocess.run([sys.executable, STORE_MODEL, "make", db, "store"], check=True)
    # Polygon 3 is 10:1 20:2.5 30:3; the plot's default grid is x 10, y 1.
    text = ("polygon 3\n"
            "cell 1 1 7\n"            # 20:2.5 -> 20:7
            "cell 3 0 40\n"           # the add row: 40 with the last y (3)
            "drag 40 3 40 5.2\n"      # snapped to 40:5
            "drag 10 1 30 6 cancel\n"  # nothing changes
            "command 32788\n"
            "commit keep (replay): edited\n"
            "command 57603\n"
            "command 57665\n")
    rc, out, err = run(folder, db, "-replay", write(folder, "r.txt", text))
    check("replay edits", rc == 0, (rc, err))
    rows = sqlite3.connect(db).execute("SELECT x, y FROM IpPolygonValue WHERE Id = 3 ORDER BY Nr").fetchall()
    check("replay edits stored", rows == [(10.0, 1.0), (20.0, 7.0), (30.0, 3.0), (40.0, 5.0)], rows)
    for text, where in [("cell 0 0 5\n", "r.txt:1: no view took this action"),
                        ("polygon 3\ncell 1 1 nan\n", "r.txt:2: the table view takes no such number"),
                        ("polygon 3\ncell 1 1 0,6\n", "r.txt:2: the table view takes no such number"),
                        ("polygon 3\ncell 0 0 1e39\n", "r.txt:2: the table view takes no such number"),
                        ("polygon 99\n", "r.txt:1: no such polygon"),
                        ("drag 1 2 3\n", "r.txt:1: a drag needs two places"),
                        ("paste maybe\n", "r.txt:1: the paste answer is none of ok OFFSET, cancel"),
                        ("paste ok 2.5\n", "r.txt:1: no question took this answer")]:
        rc, out, err = run(folder, db, "-replay", write(folder, "r.txt", text))
        check("replay " + where, rc == 1 and where in err, (rc, err))

# A replay opens polygon 7 by a double click on its tree item, edits a point and stores it; a
# path that names no item stops the run.
NAVI_MODEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testdata", "navi_tree_model.py")
with tempfile.TemporaryDirectory() as folder:
    db = os.path.join(folder, "Params.mdb")
    subprocess.run([sys.executable, NAVI_MODEL, "make", db, "fixed", "0"], check=True)
    text = ("tree Polygones/General Polygons/for Order/GBX-FAIL order spectrum\n"
            "cell 1 1 8.5\n"
            "command 32788\n"
            "commit keep (replay): from the tree\n"
            "command 57603\n"
            "command 57665\n")
    rc, out, err = run(folder, db, "-replay", write(folder, "r.txt", text))
    check("replay tree", rc == 0, (rc, err))
    rows = sqlite3.connect(db).execute("SELECT x, y FROM IpPolygonValue WHERE Id = 7 ORDER BY Nr").fetchall()
    check("replay tree stored", rows == [(10.0, 2.0), (20.0, 8.5), (30.0, 4.0)], rows)
    for path in ["Polygones/General Polygons/for Order/nothing", "Polygones//for Order", "Polygones/General Polygons/",
                 "*/nothing", "*/General Polygons/GBX-FAIL order spectrum"]:
        rc, out, err = run(folder, db, "-replay", write(folder, "r.txt", f"tree {path}\n"))
        check("replay tree " + path, rc == 1 and "r.txt:1: the navigation tree has no item at this path" in err,
              (rc, err))
    # From any depth: the item's text alone, or the end of its path. The change is discarded at
    # the exit: "No" to the save question, or "Yes" and "No, discard changes" in the commit dialog;
    # after "Cancel" to the save question the program goes on, and the next exit asks again.
    for path, exit in [("*/GBX-FAIL order spectrum", "answer no\ncommand 57665\n"),
                       ("*/for Order/GBX-FAIL order spectrum", "answer yes\ncommit discard\ncommand 57665\n"),
                       ("*/GBX-FAIL order spectrum", "answer cancel\ncommand 57665\nanswer no\ncommand 57665\n")]:
        before = open(db, "rb").read()
        text = f"tree {path}\ncell 1 1 9.5\ncommand 32788\n" + exit
        rc, out, err = run(folder, db, "-replay", write(folder, "r.txt", text))
        case = path + " " + exit.replace("\n", "; ")
        check("replay tree " + case, rc == 0, (rc, err))
        check("replay tree discarded " + case, open(db, "rb").read() == before, "the database changed")
        check("replay tree no backup " + case, not os.path.exists(db + ".kestrim-bak"), "backup left")

with tempfile.TemporaryDirectory() as folder:
    plain = os.path.join(folder, "Plain.mdb")
    sqlite3.connect(plain).execute("CREATE TABLE Other (Id INTEGER)")
    rc, out, err = run(folder, plain)
    check("no parameter database", rc == 1 and "Vyr" in err, (rc, err))

for failure in failures:
    print("FAILED", failure)
print("0 failed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
