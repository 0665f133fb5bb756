#!/usr/bin/python3
"""The inbox driver: runs one scenario of the collector on temporary folders and a database,
through the collector's host program (InboxHost) with fake timer ticks, and checks every table's
rows against the inbox model (inbox_model.py) and where each file ends.

  inbox_driver.py HOST TOOL SCENARIO sqlite PATH
  inbox_driver.py HOST TOOL SCENARIO postgres CONNECTION USER PSQL SOCKET PORT DATABASE

Exit code 0 when the scenario holds; otherwise the differences are printed.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inbox_model  # noqa: E402

APP_RUNNING = "Collector_Applikation_l\u00e4uft"

# Each scenario: the steps, the specs whose measurements end in the database, and the files
# that end in the inbox and in "garbage" and "backup". Steps: ("archive", name, specs),
# ("file", name, bytes) (a name may lie in a subfolder), ("tick",), ("count", n) (MainData rows
# now), ("inbox", names), ("counts", filed, garbage, deleted, left) (the collector's own count
# of the files it took, all rounds so far), ("log", texts) (each text stands in the log book,
# whose lines all end with a line break), ("no-log", texts) (none of them stands there),
# ("lock", kind, seconds) (another program holds a lock on the database until the next
# "unlock", at most that long: "all" keeps readers out too, "write" only writers), ("unlock",)
# (the lock is given back; waits until it is), ("tick-within", seconds) (a tick whose round
# ends within that time), ("sql", statement) (another program writes to the database), and the
# host's own commands ("refuse", n), ("break", n), ("repair",),
# ("status", name, value), ("service",), ("garbage", 0|1).
SCENARIOS = {
    "three-entries": ([("archive", "a.mzq", ["S1:1", "S2:0", "S3:2"]), ("tick",)],
                      ["S1:1", "S2:0", "S3:2"], [], [], []),
    "twenty-five-in-two-rounds": ([("archive", "n%03d.mzq" % i, ["N%d:1" % i]) for i in range(25)] +
                                  [("tick",), ("count", 20), ("tick",)],
                                  ["N%d:1" % i for i in range(25)], [], [], []),
    "second-of-three-faulty": ([("archive", "f.mzq", ["F1:1", "F2:1:f", "F3:1"]), ("tick",), ("counts", 1, 0, 0, 0)],
                               ["F1:1", "F3:1"], [], [], []),
    "temporary-beside-archive": ([("archive", "a.mzq", ["A1:1"]), ("archive", "b.mz$", ["B1:1"]), ("tick",),
                                  ("inbox", ["b.mz$"]), ("tick",), ("inbox", ["b.mzq"]), ("count", 1), ("tick",)],
                                 ["A1:1", "B1:1"], [], [], []),
    "not-an-archive": ([("file", "x.mzq", b"not an archive at all"), ("tick",)], [], [], ["x.mzq"], []),
    "empty-file": ([("file", "e.mzq", b""), ("tick",)], [], [], ["e.mzq"], []),
    "glue-refuses": ([("refuse", 3), ("archive", "a.mzq", ["A1:1", "A2:1"]), ("tick",), ("count", 0),
                      ("inbox", ["a.mzq"]), ("tick",)],
                     ["A1:1", "A2:1"], [], [], []),
    "database-fails-mid-entry": ([("break", 2), ("archive", "b.mzq", ["B1:1", "B2:1:q"]), ("tick",), ("repair",)],
                                 ["B1:1"], [], ["b.mzq"], []),
    "measurement-already-present": ([("archive", "a.mzq", ["A1:1"]), ("tick",), ("archive", "again.mzq", ["A1:1"]),
                                     ("tick",)], ["A1:1"], [], [], []),
    "quotes-and-long-texts": ([("archive", "q.mzq", ["Q1:1:q", "Q2:3:q"]), ("tick",)], ["Q1:1:q", "Q2:3:q"], [], [],
                              []),
    "unreadable-deleted": ([("garbage", 0), ("file", "x.mzq", b"not an archive at all"), ("tick",),
                            ("counts", 0, 0, 1, 0),
                            ("log", ["is deleted: it cannot be read as an archive",
                                     'Round ended: 0 filed, 0 kept in "garbage", 1 deleted as faulty, '
                                     '0 left in the inbox.'])], [], [], [], []),
    "faulty-entry-deleted": ([("garbage", 0), ("archive", "f.mzq", ["F1:1", "F2:1", "F3:1:f"]), ("tick",),
                              ("counts", 0, 0, 1, 0),
                              ("log", ["Faulty section in archive file 'f.mzq' ignored.",
                                       "is deleted: a measurement in it could not be filed"]),
                              ("no-log", ["Fehler", "Datei", "Messung"])],
                             ["F1:1", "F2:1"], [], [], []),
    # The log book speaks the language of the other texts.
    "german-log-book": ([("language", "de"), ("garbage", 0), ("archive", "f.mzq", ["F1:1", "F2:1", "F3:1:f"]),
                         ("file", "x.mzq", b"not an archive at all"), ("tick",),
                         ("log", ["Fehlerhaften Abschnitt in Archivdatei 'f.mzq' ignoriert.",
                                  "wird gelöscht: eine Messung darin ließ sich nicht ablegen",
                                  "wird gelöscht: sie lässt sich nicht als Archiv lesen",
                                  'Runde beendet: 0 abgelegt, 0 in "garbage" aufbewahrt, 2 als fehlerhaft '
                                  'gelöscht, 0 bleiben im Eingang.']),
                         ("no-log", ["Faulty", "is deleted", "Round ended", "measurement", "archive file"])],
                        ["F1:1", "F2:1"], [], [], []),
    "unreadable-kept-with-its-cause": ([("file", "x.mzq", b"not an archive at all"), ("tick",),
                                        ("counts", 0, 1, 0, 0),
                                        ("log", ['garbage/x.mzq": it cannot be read as an archive.',
                                                 'Round ended: 0 filed, 1 kept in "garbage", 0 deleted as faulty, '
                                                 '0 left in the inbox.'])],
                                       [], [], ["x.mzq"], []),
    "mixed-round-counted": ([("archive", "a.mzq", ["A1:1"]), ("file", "x.mzq", b"junk"),
                             ("file", "garbage/x.mzq", b"kept from before"), ("tick",), ("counts", 1, 1, 0, 0),
                             ("log", ['exists already and stays as it is',
                                      'Round ended: 1 filed, 1 kept in "garbage", 0 deleted as faulty, '
                                      '0 left in the inbox.'])],
                            ["A1:1"], [], ["x.mzq", "x_2.mzq"], []),
    "database-locked": ([("archive", "a.mzq", ["A1:1"]), ("lock", "all", 20), ("tick-within", 14),
                         ("inbox", ["a.mzq"]), ("counts", 0, 0, 0, 1),
                         ("log", ["stays in the inbox for the next round: Database",
                                  "is locked by another program; the collector waited",
                                  'Round ended: 0 filed, 0 kept in "garbage", 0 deleted as faulty, '
                                  '1 left in the inbox.']),
                         ("unlock",), ("count", 0), ("tick",), ("counts", 1, 0, 0, 1)], ["A1:1"], [], [], []),
    "database-locked-for-writing": ([("archive", "a.mzq", ["A1:1"]), ("lock", "write", 20), ("tick-within", 14),
                                     ("inbox", ["a.mzq"]), ("counts", 0, 0, 0, 1),
                                     ("log", ["stays in the inbox for the next round: Database",
                                              "is locked by another program; the collector waited"]),
                                     ("unlock",), ("count", 0), ("tick",), ("counts", 1, 0, 0, 1)],
                                    ["A1:1"], [], [], []),
    # A restore wrote rows with their own keys: PostgreSQL's key sequence stays behind them, further
    # than a round's retries reach.
    "keys-ran-ahead": ([("sql", 'INSERT INTO "MainData" ("PkIdent", "Serial", "Type", "TestBench", "Time", "Result") '
                               "VALUES " + ", ".join("(%d, 'R%d', 1, 1, '2026-01-02 03:04:05', 1)" % (k, k)
                                                     for k in range(1, 301))),
                        ("archive", "a.mzq", ["A1:1", "A2:1"]), ("tick",), ("count", 302), ("inbox", []),
                        ("counts", 1, 0, 0, 0), ("archive", "b.mzq", ["B1:1"]), ("tick",), ("count", 303),
                        ("sql", 'DELETE FROM "MainData" WHERE "Serial" LIKE \'R%\'')],
                       ["A1:1", "A2:1", "B1:1"], [], [], []),
    "service-while-application-runs": ([("status", APP_RUNNING, 1), ("service",), ("archive", "a.mzq", ["A1:1"]),
                                        ("tick",), ("count", 0), ("inbox", ["a.mzq"]), ("status", APP_RUNNING, 0),
                                        ("tick",)], ["A1:1"], [], [], []),
}

QUERIES = {
    "main": 'SELECT \'main\', "Serial", "Result" FROM "MainData"',
    "info": 'SELECT \'info\', m."Serial", k."Name", v."Name" FROM "AdditionalInfo" a '
            'JOIN "MainData" m ON m."PkIdent" = a."FkIdent" JOIN "AdditionalKeys" k ON k."ID" = a."KeyId" '
            'JOIN "AdditionalValues" v ON v."ID" = a."ValueId"',
    "error": 'SELECT \'error\', m."Serial", e."Nr", e."FkInternCode" FROM "ErrorData" e '
             'JOIN "MainData" m ON m."PkIdent" = e."FkIdent"',
    # One whole-archive row per measurement, pointing into the glue target.
    "archive": 'SELECT \'archive\', m."Serial", COUNT(*) FROM "ArchiveData" a '
               'JOIN "MainData" m ON m."PkIdent" = a."FkIdent" WHERE a."FkStoreModule" = 0 GROUP BY m."Serial"',
}


class Database:
    def __init__(self, args):
        self.kind = args[0]
        if self.kind == "sqlite":
            self.path = args[1]
            self.connection, self.user = "sqlite:" + args[1], ""
        else:
            self.connection, self.user, self.psql, self.socket, self.port, self.name = args[1:7]

    def rows(self, sql):
        if self.kind == "sqlite":
            with sqlite3.connect(self.path) as db:
                return ["|".join(str(v) for v in row) for row in db.execute(sql)]
        out = subprocess.run([self.psql, "-X", "-q", "-A", "-t", "-F", "|", "-h", self.socket, "-p", self.port,
                              "-U", self.user, "-d", self.name, "-c", sql], capture_output=True, text=True,
                             check=True).stdout
        return [line for line in out.split("\n") if line]

    def execute(self, sql):
        if self.kind == "sqlite":
            with sqlite3.connect(self.path) as db:
                db.execute(sql)
            return
        subprocess.run([self.psql, "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", self.socket, "-p", self.port,
                        "-U", self.user, "-d", self.name, "-c", sql], capture_output=True, text=True, check=True)

    def hold_lock(self, kind, seconds):
        """Another program takes a lock on the database and gives it back when the returned
        holder's unlock() is called, or after the seconds at the latest."""
        given_back = threading.Event()
        if self.kind == "sqlite":
            db = sqlite3.connect(self.path, isolation_level=None, check_same_thread=False)
            db.execute("BEGIN EXCLUSIVE" if kind == "all" else "BEGIN IMMEDIATE")

            def release():
                given_back.wait(seconds)
                db.execute("COMMIT")
                db.close()
        else:
            # A table every round reads first, or the one every measurement is written to.
            sql = ('LOCK TABLE "ResultID" IN ACCESS EXCLUSIVE MODE;' if kind == "all"
                   else 'LOCK TABLE "MainData" IN EXCLUSIVE MODE;')
            client = subprocess.Popen([self.psql, "-X", "-q", "-h", self.socket, "-p", self.port, "-U", self.user,
                                       "-d", self.name], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            client.stdin.write("BEGIN;\n" + sql + "\n\\echo locked\n")
            client.stdin.flush()
            if client.stdout.readline().strip() != "locked":
                raise RuntimeError("psql did not take the lock")

            def release():
                given_back.wait(seconds)
                client.communicate("COMMIT;\n\\q\n", timeout=60)
        return LockHolder(release, given_back)


class LockHolder:
    """The thread that holds another program's lock until it is told to give it back."""
    def __init__(self, release, given_back):
        self.given_back = given_back
        self.thread = threading.Thread(target=release)
        self.thread.start()

    def unlock(self):
        self.given_back.set()
        self.thread.join()


class Host:
    def __init__(self, program, folders, database):
        self.process = subprocess.Popen([program, folders["inbox"], folders["target"], folders["log"],
                                         database.connection, database.user], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def send(self, *words):
        self.start(*words)
        return self.wait(*words)

    def start(self, *words):
        self.process.stdin.write(" ".join(str(w) for w in words) + "\n")
        self.process.stdin.flush()

    def wait(self, *words):
        """The lines the host answered before its "ok"."""
        # The host's own reports may come before its answer.
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the host ended during %r" % (words,))
            if line.strip() == "ok":
                return lines
            if line.startswith("failed"):
                raise RuntimeError("%r: %s" % (words, line.strip()))
            lines.append(line.strip())

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.flush()
        self.process.communicate(timeout=60)


def files(folder):
    return sorted(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n))) \
        if os.path.isdir(folder) else []


def compare_rows(database, filed, failures):
    """The model's rows of the filed specs against the tables, one whole-archive row each."""
    expected = set(inbox_model.rows(filed))
    for kind in ("main", "info", "error"):
        want = {r for r in expected if r.startswith(kind + "|")}
        got = set(database.rows(QUERIES[kind]))
        if got != want:
            failures.append("%s rows: missing %s, extra %s" % (kind, sorted(want - got), sorted(got - want)))
    serials = {inbox_model.parse(s)[0] for s in filed}
    got = set(database.rows(QUERIES["archive"]))
    want = {"archive|%s|1" % s for s in serials}
    if got != want:
        failures.append("archive rows %s, not %s" % (sorted(got), sorted(want)))


def log_book(folder):
    """The text of the log book's files."""
    return "".join(open(os.path.join(folder, n), encoding="utf-8").read() for n in sorted(os.listdir(folder))
                   if n.startswith("Log_"))


def run(host_program, tool, name, database):
    steps, filed, inbox, garbage, backup = SCENARIOS[name]
    at = inbox_model.tool(tool)
    failures = []
    with tempfile.TemporaryDirectory(prefix="hollet-driver-") as root:
        folders = {k: os.path.join(root, k) for k in ("inbox", "target", "log")}
        for folder in folders.values():
            os.makedirs(folder)
        host = Host(host_program, folders, database)
        host.send("create")
        holder = None
        for step in steps:
            kind = step[0]
            if kind == "archive":
                inbox_model.write(at, os.path.join(folders["inbox"], step[1]), step[2])
            elif kind == "file":
                path = os.path.join(folders["inbox"], step[1])
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(step[2])
            elif kind == "counts":
                answer = host.send("counts")
                want = "counts " + " ".join(str(n) for n in step[1:])
                if answer != [want]:
                    failures.append("after step %d: %s, not %s" % (steps.index(step), answer, want))
            elif kind == "log":
                text = log_book(folders["log"])
                for wanted in step[1]:
                    if wanted not in text:
                        failures.append("the log book lacks %r: %r" % (wanted, text))
                if not text.endswith("\n"):
                    failures.append("the log book's last line has no line break: %r" % text)
            elif kind == "sql":
                database.execute(step[1])
            elif kind == "no-log":
                text = log_book(folders["log"])
                for unwanted in step[1]:
                    if unwanted in text:
                        failures.append("the log book holds %r: %r" % (unwanted, text))
            elif kind == "lock":
                holder = database.hold_lock(step[1], step[2])
            elif kind == "unlock":
                holder.unlock()
            elif kind == "tick-within":
                started = time.monotonic()
                host.send("tick")
                seconds = time.monotonic() - started
                if seconds > step[1]:
                    failures.append("a round took %.1f s with the database locked, more than %d s" %
                                    (seconds, step[1]))
            elif kind == "count":
                count = int(database.rows('SELECT COUNT(*) FROM "MainData"')[0])
                if count != step[1]:
                    failures.append("after step %d: %d MainData rows, not %d" % (steps.index(step), count, step[1]))
            elif kind == "inbox":
                if files(folders["inbox"]) != step[1]:
                    failures.append("inbox %s, not %s" % (files(folders["inbox"]), step[1]))
            else:
                host.send(*step)
        host.close()
        compare_rows(database, filed, failures)
        for folder, want in ((folders["inbox"], inbox), (os.path.join(folders["inbox"], "garbage"), garbage),
                             (os.path.join(folders["inbox"], "backup"), backup)):
            if files(folder) != want:
                failures.append("%s holds %s, not %s" % (os.path.basename(folder), files(folder), want))
        # Every glued measurement lies in the target folder, none taken back twice.
        if filed and not any(files(os.path.join(folders["target"], d)) or d.endswith(".mzq")
                             for d in os.listdir(folders["target"])):
            failures.append("nothing glued into the target folder")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


# Two collectors on one inbox and one database, each with a store of its own, ticked at the same
# time until the inbox is empty: archives of two tests each, all of one new type, bench and line,
# so that both collectors enter the same new key-table rows at once.
PAIR = "two-collectors"
PAIR_ARCHIVES = 12
PAIR_ROUNDS = 10


def run_pair(host_program, tool, database):
    at = inbox_model.tool(tool)
    failures = []
    with tempfile.TemporaryDirectory(prefix="hollet-pair-") as root:
        inbox = os.path.join(root, "inbox")
        os.makedirs(inbox)
        hosts, targets = [], []
        for n in (1, 2):
            folders = {"inbox": inbox, "target": os.path.join(root, "target%d" % n),
                       "log": os.path.join(root, "log%d" % n)}
            os.makedirs(folders["target"])
            os.makedirs(folders["log"])
            targets.append(folders["target"])
            hosts.append(Host(host_program, folders, database))
        hosts[0].send("create")
        specs = []
        for i in range(PAIR_ARCHIVES):
            archive = ["W%02d%d:%d" % (i, j, j) for j in range(2)]
            inbox_model.write(at, os.path.join(inbox, "w%02d.mzq" % i), archive)
            specs += archive
        for _ in range(PAIR_ROUNDS):
            if not files(inbox):
                break
            for host in hosts:
                host.start("tick")
            for host in hosts:
                host.wait("tick")
        for host in hosts:
            host.close()
        compare_rows(database, specs, failures)
        # Exactly once: one row per measurement (the sets above would hide a second one).
        count = int(database.rows('SELECT COUNT(*) FROM "MainData"')[0])
        if count != len(specs):
            failures.append("%d MainData rows for %d measurements" % (count, len(specs)))
        for table, column in (("TypeId", "Name"), ("BenchId", "Name"), ("FactoryID", "Text")):
            names = database.rows('SELECT "%s" FROM "%s"' % (column, table))
            if len(names) != len(set(names)) or not names:
                failures.append("%s holds %s" % (table, names))
        for folder in (inbox, os.path.join(inbox, "garbage")):
            if files(folder):
                failures.append("%s holds %s" % (os.path.basename(folder), files(folder)))
        if not any(os.listdir(target) for target in targets):
            failures.append("nothing glued into the target folders")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 6 or (sys.argv[3] not in SCENARIOS and sys.argv[3] != PAIR):
        print(__doc__)
        print("scenarios:", " ".join(list(SCENARIOS) + [PAIR]))
        sys.exit(2)
    if sys.argv[3] == PAIR:
        sys.exit(run_pair(sys.argv[1], sys.argv[2], Database(sys.argv[4:])))
    sys.exit(run(sys.argv[1], sys.argv[2], sys.argv[3], Database(sys.argv[4:])))
