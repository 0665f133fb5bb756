#!/usr/bin/python3
"""The database-backed test run as a test (run_testrun_database.py: the parameter-database
module reads the parameters from make_param_db.py's SQLite database at every insert). Each run
in its own folder below WORK_FOLDER, the program started in another, empty folder:
  fresh    a new database: the answers, verdicts and archives against numpy's order-4 level and
           the type's polygon as sqlite3 reads it (0.2, and 0.6 or 0.4 from order 3.75 to 4.25);
           the cached lakes (read by the evaluation's Python lake reader) hold make_lakes.py's
           template with each type's polygon; the database is read, never changed.
  edited   that database edited as the limit editor stores a raised polygon (GBX-FAIL's points
           from 0.4 to 0.6, the versions one higher), kept, on a bench with the first run's cache:
           GBX-FAIL is read again for its new version, GBX-PASS comes from its cache; all pass.
  moved    the database moved away, the first run's cache there: every lookup warns that it
           falls back to the cache files and the bench judges by their data and version.
  missing  no database and no cache: every insert is refused, no verdict, no archive; and the
           runner given a missing database with --keep-database says so and exits 1, no run.
With --kestrim KESTRIM (when that program is built) the limit editor opens a copy of the fresh
database headless and reads its versions.
    check_testrun_database.py PROGRAM WORK_FOLDER [LIMIT] [--kestrim KESTRIM]
Exits 0 when every check holds, 1 with the failed checks listed, 77 when the program or the
parameter-database plug-in (Stemwood) is not built.
"""
import hashlib
import os
import re
import shutil
import sqlite3
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "evaluation", "tests", "model"))
import check_testrun as base  # noqa: E402
import make_fixture  # noqa: E402
import make_lakes  # noqa: E402
import read_archive  # noqa: E402
import run_testrun  # noqa: E402
import run_testrun_database as dbrun  # noqa: E402
from verdict_model import read_lake  # noqa: E402  (the evaluation's Python lake reader)

# What the database is to give each type's order spectrum: 0.2, and this from order 3.75 to 4.25.
LEVELS = {"GBX-PASS": 0.6, "GBX-FAIL": 0.4}
RAISED = "order-4 limit of GBX-FAIL raised to 0.6"
# Sections the database gives otherwise than the template: the limits, the polygons, the type list.
CHANGED = {"<TLimSValue>", "<TLimCValue>", "<TIpPolygon>", "<TIpPolygonValue>", "<TIpPolygonProperty>",
           "<TAliasType>"}
FRESH_CACHE = r"Current candidate cache file '.*' not found or empty!$"
FALLBACK = "Unable to open database. Falling back to cache files"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def polygons(database):
    """Per type, by sqlite3: the polygon that bounds its order spectrum from above (instrument
    2500, parameter 170): (id, name, points ordered by number)."""
    db = sqlite3.connect(database)
    out = {}
    for name, ident, title in db.execute(
            "SELECT a.AliasName, p.Id, p.Name FROM LimCValue l JOIN AliasType a ON a.TypeId = l.TypeId "
            "JOIN IpPolygon p ON p.Id = l.MaxBoundIdx WHERE l.InstrumentId = 2500 AND l.InstrParamId = 170"):
        points = db.execute("SELECT x, y FROM IpPolygonValue WHERE Id = ? ORDER BY Nr", (ident,)).fetchall()
        out[name] = (ident, title, points)
    db.close()
    return out


def limit_at(points, x):
    """The polygon's limit at x: straight lines between its points, its end values beyond them."""
    return float(np.interp(x, [p[0] for p in points], [p[1] for p in points]))


def numpy_verdicts(check, shapes):
    """numpy's order-4 level over the run-up and the verdict it gets from each type's polygon."""
    levels = base.order_levels(1.0, 19.0)
    level = float(np.median(levels))
    verdicts = {name: int(levels.max() <= limit_at(points, make_fixture.ORDER)) for name, (_, _, points) in
                shapes.items()}
    print("     numpy: order-4 level %.4f (%.4f to %.4f); verdicts %r" % (level, levels.min(), levels.max(), verdicts))
    return verdicts, level


def versions(log):
    """(general, type) of each lookup's report, in order."""
    return [(int(g), int(t)) for g, t in re.findall(r"General version is (-?\d+), Candidate version is (-?\d+)", log)]


def run_checks(check, record, shapes, known=()):
    """The answers, the inserts, the log and the archives of a run that judged every object."""
    log = "\n".join(record["log"])
    base.common_checks(check, record)
    verdicts, level = numpy_verdicts(check, shapes)
    base.answers_checks(check, record, verdicts)
    check("no lake" not in log and "CTestRunLakes" not in log, "no lake reader answers")
    unexpected = [line for line in record["log"] if base.WARNING.search(line) and
                  not any(re.search(k, line) for k in base.KNOWN + list(known))]
    check(not unexpected, "the output log holds no warning beyond the known ones %r" % unexpected[:5])
    check(record["archives"] == ["Archive SN0001.mzq", "Archive SN0002.mzq"],
          "the archives \"Archive SN0001.mzq\" and \"Archive SN0002.mzq\" (%r)" % record["archives"])
    if len(record["archives"]) != 2:
        return verdicts
    tests = {name: read_archive.read(os.path.join(record["work"], name)) for name in record["archives"]}
    check([len(tests[n]) for n in record["archives"]] == [2, 1], "SN0001's two tests in its archive, SN0002's one")
    for name, archived in tests.items():
        for test in archived:
            kind = test["typename"]
            what = "%s, test at %d" % (name, test["at"])
            check(test["serial"] == name[8:14] and test["verdict"] == verdicts.get(kind),
                  "%s: serial %s, type %s, verdict %r" % (what, test["serial"], kind, test["verdict"]))
            spectra = test["spectra"]
            if not check(len(spectra) == 1 and "limit" in spectra[0], "%s: one order spectrum with its limit" % what):
                continue
            curve, limit = spectra[0]["curve"], spectra[0]["limit"]
            spacing = (curve["xmax"] - curve["xmin"]) / len(curve["values"])
            peak = int(np.argmax(curve["values"]))
            check(peak * spacing == make_fixture.ORDER and abs(curve["values"][peak] - level) <= base.TOLERANCE * level,
                  "%s: the spectrum peaks at order 4 with numpy's level (%g)" % (what, curve["values"][peak]))
            points = shapes[kind][2]
            wrong = [i for i, v in enumerate(limit["values"]) if abs(v - limit_at(points, i * spacing)) > 1e-4]
            check(not wrong and abs(limit["values"][peak] - limit_at(points, make_fixture.ORDER)) < 1e-4,
                  "%s: the limit curve is the type's polygon, %g at order 4 (lines off it: %r)" %
                  (what, limit["values"][peak], wrong[:5]))
    return verdicts


def cache_checks(check, work, shapes, cached_versions, raised=()):
    """The cached lakes against make_lakes.py's template (the evaluation's lake reader), with
    each type's polygon as the database holds it (0.6 around order 4 for the `raised` types) and
    the version the type is cached at."""
    cache = os.path.join(work, dbrun.CACHE)
    general = read_lake(os.path.join(cache, "General.sea"))
    for kind, (ident, title, points) in shapes.items():
        path = os.path.join(cache, kind + ".sea")
        if not check(os.path.exists(path), "%s: cached in %s" % (kind, path)):
            continue
        lake = dict(general)
        lake.update(read_lake(path))
        template_path = os.path.join(work, kind + ".template")
        with open(template_path, "w", encoding="utf-8") as out:
            out.write(make_lakes.lake(kind))
        template = read_lake(template_path)
        os.remove(template_path)
        # An empty section and none are the same data.
        differ = [s for s in template if s not in CHANGED and lake.get(s, []) != template[s]]
        check(not differ, "%s: the cached lakes hold the template's sections (%r differ)" % (kind, differ))
        order4 = [r for r in lake.get("<TLimSValue>", []) if r[:6] == ["3", "1001", "1", "1", "150", "1"]]
        check(len(order4) == 1 and order4[0][6] == "0", "%s: the order-4 level's limit is off (%r)" % (kind, order4))
        curve = [r for r in lake.get("<TLimCValue>", []) if r[:6] == ["3", "2500", "1", "1", "170", "1"]]
        check(len(curve) == 1 and curve[0][6:9] == ["1", "-1", str(ident)],
              "%s: its spectrum's upper bound is polygon %d (%r)" % (kind, ident, curve))
        check(lake.get("<TIpPolygon>") == [[str(ident), "2500", title]] and title == kind + " order spectrum",
              "%s: the polygon \"%s\" (%r)" % (kind, title, lake.get("<TIpPolygon>")))
        cached = [(float(x), float(y)) for i, x, y in lake.get("<TIpPolygonValue>", []) if i == str(ident)]
        check(cached == points, "%s: the cached points are the database's %r" % (kind, cached))
        xs = np.arange(0.0, 8.0, 0.125)
        model = np.where((xs >= 3.75) & (xs <= 4.25), 0.6 if kind in raised else LEVELS[kind], 0.2)
        check(np.allclose([limit_at(points, x) for x in xs], model),
              "%s: 0.2, and %g from order 3.75 to 4.25 on every line" % (kind, model[32]))
        with open(path, encoding="utf-8-sig") as f:
            version = re.search(r"^CandidateDbVersion: (\d+)", f.read(), re.M)
        check(version and int(version.group(1)) == cached_versions[kind],
              "%s: cached at version %s" % (kind, version and version.group(1)))
    check(["Test-run bench"] in general.get("<QTestBenches>", []), "the bench is listed in the general data")
    check(sorted(general.get("<TAliasType>", [])) == [["1", "GBX-PASS"], ["2", "GBX-FAIL"]],
          "the general data list both types (%r)" % general.get("<TAliasType>"))


def edit_as_the_limit_editor(database):
    """GBX-FAIL's polygon points at 0.4 raised to 0.6 and the versions raised, as the limit
    editor stores a polygon and saves."""
    db = sqlite3.connect(database)
    ident = db.execute("SELECT l.MaxBoundIdx FROM LimCValue l JOIN AliasType a ON a.TypeId = l.TypeId "
                       "WHERE a.AliasName = 'GBX-FAIL' AND l.InstrumentId = 2500").fetchone()[0]
    db.execute("UPDATE IpPolygonValue SET y = 0.6 WHERE Id = ? AND abs(y - 0.4) < 1e-9", (ident,))
    counter = db.execute("SELECT Max(CurrentVersion) FROM CurrentVersion").fetchone()[0] + 1
    version = db.execute("SELECT Max(Version) FROM Version").fetchone()[0] + 1
    db.execute("UPDATE CurrentVersion SET CurrentVersion = ?, GeneralVersion = ?", (counter, counter))
    db.execute("INSERT INTO Version VALUES (?, '2026-02-01 09:00:00', 'Kestrim', ?, ?)", (version, RAISED, counter))
    db.execute("UPDATE TypeVersion SET Version = ? WHERE Id = (SELECT TypeId FROM AliasType WHERE AliasName = "
               "'GBX-FAIL')", (counter,))
    db.commit()
    db.close()
    return counter


def kestrim_checks(check, kestrim, database, folder):
    """The limit editor opens a copy of the database, headless, shows its versions and ends."""
    os.makedirs(folder)
    copy = os.path.join(folder, "TestRun.sqlite")
    shutil.copy(database, copy)
    replay = os.path.join(folder, "exit.txt")
    with open(replay, "w") as out:
        # The versions of the database (32835), then the exit (57665).
        out.write("command 32835\ncommand 57665\n")
    env = dict(os.environ, SONVARA_REGISTRY_DIR=os.path.join(folder, "registry"), QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([kestrim, copy, "-replay", replay], cwd=folder, env=env, capture_output=True, text=True,
                          timeout=60)
    check(done.returncode == 0 and "GeneralVersion = 12" in done.stderr,
          "the limit editor opens the database and reads its general version 12 (%d, %r)" %
          (done.returncode, done.stderr.strip()[-300:]))


def main(argv):
    kestrim = None
    if "--kestrim" in argv:
        at = argv.index("--kestrim")
        kestrim = argv[at + 1] if at + 1 < len(argv) else ""
        argv = argv[:at] + argv[at + 2:]
    if len(argv) not in (3, 4) or kestrim == "":
        print(__doc__)
        return 2
    program, work = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    limit = int(argv[3]) if len(argv) == 4 else 120
    plugins = [os.path.join(os.path.dirname(program), "libStemwood%s.so" % d) for d in ("", "D")]
    if not os.path.exists(program) or not any(os.path.exists(p) for p in plugins):
        print("program or parameter-database plug-in not built: " + program)
        return 77
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    check = base.Checks()
    logs = []

    print("== fresh")
    database = os.path.join(work, "database", "TestRun.sqlite")
    record = dbrun.run(program, os.path.join(work, "fresh"), database, limit, start="elsewhere")
    logs.append(record["log"])
    shapes = polygons(database)
    check(sorted(shapes) == sorted(LEVELS), "the database bounds both types' spectra by polygons (%r)" % sorted(shapes))
    fresh = digest(database)
    verdicts = run_checks(check, record, shapes, [FRESH_CACHE])
    check(verdicts == {"GBX-PASS": 1, "GBX-FAIL": 0}, "numpy's verdicts from the polygons: GBX-FAIL fails")
    check(versions("\n".join(record["log"])) == [(12, -1)] + [(12, 12)] * 3,
          "the general lookup and each insert report version 12 (%r)" % versions("\n".join(record["log"])))
    cache_checks(check, record["work"], shapes, {k: 12 for k in LEVELS})
    check(digest(database) == fresh and os.path.exists(database), "the run leaves the database in place, unchanged")
    if kestrim is not None and os.path.exists(kestrim):
        kestrim_checks(check, kestrim, database, os.path.join(work, "kestrim"))
    first_cache = os.path.join(work, "fresh-cache")
    shutil.copytree(os.path.join(record["work"], dbrun.CACHE), first_cache)

    print("== edited")
    edited = os.path.join(work, "edited", "TestRun.sqlite")
    os.makedirs(os.path.dirname(edited))
    shutil.copy(database, edited)
    raised = edit_as_the_limit_editor(edited)
    before = digest(edited)
    record = dbrun.run(program, os.path.join(work, "edited-run"), edited, limit, keep=True, cache=first_cache)
    logs.append(record["log"])
    shapes = polygons(edited)
    verdicts = run_checks(check, record, shapes)
    check(verdicts == {"GBX-PASS": 1, "GBX-FAIL": 1}, "numpy's verdicts from the raised polygon: both pass")
    reported = versions("\n".join(record["log"]))
    check(reported == [(raised, -1), (raised, 12), (raised, raised), (raised, 12)],
          "the lookups report the raised general version, GBX-FAIL's raised one, GBX-PASS's 12 (%r)" % reported)
    cache = os.path.join(record["work"], dbrun.CACHE)
    check(digest(os.path.join(cache, "GBX-PASS.sea")) == digest(os.path.join(first_cache, "GBX-PASS.sea")),
          "GBX-PASS, whose version agrees, is served from its cache file, left as it was")
    cache_checks(check, record["work"], shapes, {"GBX-PASS": 12, "GBX-FAIL": raised}, {"GBX-FAIL"})
    check(digest(edited) == before, "the kept database is read, not changed")

    print("== moved")
    away = edited + ".away"
    os.rename(edited, away)
    record = run_testrun.run(program, dbrun.PROJECT, os.path.join(work, "moved"), limit, dbrun.VARIANT,
                             prepare=dbrun.point_at(edited, first_cache))
    record["work"] = os.path.join(work, "moved")
    logs.append(record["log"])
    log = "\n".join(record["log"])
    check(len([line for line in record["log"] if FALLBACK in line]) == 4,
          "each of the four lookups warns that it falls back to the cache files")
    # The general lookup has no type: its type version is that of the empty candidate lake, 0.
    check(versions(log) == [(12, 0)] + [(12, 12)] * 3, "and publishes the cache files' versions (%r)" % versions(log))
    run_checks(check, record, polygons(database), [FALLBACK])
    os.rename(away, edited)

    print("== missing")
    missing = os.path.join(work, "nowhere", "TestRun.sqlite")
    record = run_testrun.run(program, dbrun.PROJECT, os.path.join(work, "missing"), limit, dbrun.VARIANT,
                             prepare=dbrun.point_at(missing))
    logs.append(record["log"])
    log = "\n".join(record["log"])
    inserts = [r for c, r in zip(record["commands"], record["replies"]) if c.startswith("Insert")]
    results = [r for c, r in zip(record["commands"], record["replies"]) if c.startswith("Result")]
    check(inserts == ["0", "0", "0"] and all(r not in ("0", "1") for r in results),
          "without database and cache every insert is refused and nothing judged (%r, %r)" % (inserts, results))
    check(record["archives"] == [], "no archive (%r)" % record["archives"])
    check(log.count(FALLBACK) == 4 and log.count("Cache file empty") == 4,
          "each lookup warns of the missing database and the empty cache")
    done = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "run_testrun_database.py"), program,
                           os.path.join(work, "not-run"), missing, "--keep-database"], capture_output=True, text=True)
    check(done.returncode == 1 and missing in done.stderr and "does not exist" in done.stderr and not done.stdout and
          not os.path.exists(os.path.join(work, "not-run")),
          "the runner given a missing database says so, exits 1 and runs nothing (%d, %r)" %
          (done.returncode, done.stderr.strip()))

    if check.failed:
        for log in logs:
            print("\n".join(["", "output log:"] + log))
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
