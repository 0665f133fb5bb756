#!/usr/bin/env python3
"""What the limit editor's working copy leaves beside a parameter database file.

predict FOLDER NAME CHANGES ACTION OUT: from the folder as it is now, the state after CHANGES
changes and ACTION ("commit", "discard" or "none"), written to OUT.
check FOLDER NAME OUT: the folder against that state; prints each difference, exit code 1 if any.

The rules: the first change copies the database to NAME.kestrim-bak, later changes copy nothing;
a commit moves that copy to Backup/<version>_NAME (the version read before the commit), keeps the
14 newest files named <digits>_NAME there, and adds the row of version + 1 by "Kestrim"; a
discard puts the copy back over the database. A state line is "path sha256", "path changed"
(any content but the one before), "path database" (the database's content) or "version N OPERATOR".
"""
import hashlib
import os
import sqlite3
import sys

KEPT = 14


def digest(path):
    """The bytes of a plain file; of a database its rows, as sqlite3 dumps them (storing the same
    settings again changes a counter in the file's header, not its contents)."""
    with open(path, "rb") as f:
        head = f.read(16)
    if head != b"SQLite format 3\x00":
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()
    with sqlite3.connect("file:" + path + "?mode=ro", uri=True) as db:
        return hashlib.sha256("\n".join(db.iterdump()).encode()).hexdigest()


def files(folder, name):
    found = {}
    for entry in sorted(os.listdir(folder)):
        if entry == name or entry.startswith(name + "."):
            found[entry] = digest(os.path.join(folder, entry))
    for sub in ("Backup", "Active"):
        path = os.path.join(folder, sub)
        if os.path.isdir(path):
            for entry in sorted(os.listdir(path)):
                found[sub + "/" + entry] = digest(os.path.join(path, entry))
    return found


def latest(database):
    with sqlite3.connect("file:" + database + "?mode=ro", uri=True) as db:
        row = db.execute("SELECT Version, Operator FROM Version ORDER BY Version DESC LIMIT 1").fetchone()
    return row


def own_backup(entry, name):
    number, sep, rest = entry.partition("_")
    return sep == "_" and rest == name and number.isdigit()


def predict(folder, name, changes, action):
    state = files(folder, name)
    before = state[name]
    version, operator = latest(os.path.join(folder, name))
    if changes == 0:
        return state, (version, operator)
    state[name] = "changed:" + before
    state[name + ".kestrim-bak"] = before
    if action == "commit":
        del state[name + ".kestrim-bak"]
        state["Backup/%d_%s" % (version, name)] = before
        backup = os.path.join(folder, "Backup")
        own = [e[len("Backup/"):] for e in state if e.startswith("Backup/") and own_backup(e[len("Backup/"):], name)]
        # The new one is the newest; the others by their times on disc.
        fresh = "%d_%s" % (version, name)
        others = sorted((e for e in own if e != fresh), key=lambda e: os.stat(os.path.join(backup, e)).st_mtime_ns)
        for gone in others[:max(0, len(others) + 1 - KEPT)]:
            del state["Backup/" + gone]
        if os.path.isdir(os.path.join(folder, "Active")):
            state["Active/" + name] = "database"
        return state, (version + 1, "Kestrim")
    if action == "discard":
        del state[name + ".kestrim-bak"]
        state[name] = before
        return state, (version, operator)
    return state, (version, operator)


def main():
    mode, folder, name = sys.argv[1], sys.argv[2], sys.argv[3]
    if mode == "predict":
        changes, action, out = int(sys.argv[4]), sys.argv[5], sys.argv[6]
        state, (version, operator) = predict(folder, name, changes, action)
        with open(out, "w") as f:
            for path in sorted(state):
                f.write("%s %s\n" % (path, state[path]))
            f.write("version %d %s\n" % (version, operator))
        return 0
    expected = {}
    with open(sys.argv[4]) as f:
        for line in f:
            key, value = line.rstrip("\n").split(" ", 1)
            expected[key] = value
    actual = files(folder, name)
    version, operator = latest(os.path.join(folder, name))
    wrong = []
    for path in sorted(set(expected) | set(actual)):
        if path == "version":
            continue
        want, have = expected.get(path), actual.get(path)
        if want is None or have is None:
            wrong.append("%s: expected %s, found %s" % (path, "absent" if want is None else "present",
                                                        "absent" if have is None else "present"))
        elif want.startswith("changed:"):
            if have == want[len("changed:"):]:
                wrong.append("%s: unchanged" % path)
        elif want == "database":
            if have != actual.get(name):
                wrong.append("%s: not the database" % path)
        elif want != have:
            wrong.append("%s: other content" % path)
    if expected["version"] != "%d %s" % (version, operator):
        wrong.append("version: expected %s, found %d %s" % (expected["version"], version, operator))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
