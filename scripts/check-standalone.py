#!/usr/bin/env python3
"""Checks that every source of a unity build compiles on its own.

In a unity batch a source sees what the sources before it included, so a missing include goes
unnoticed until someone builds without batches (a plain `cmake -S . -B build`).
This compiles each batched source alone with its target's flags (-fsyntax-only), but only those
whose text or whose batch's headers changed since they last passed: a record of the passed
sources' keys is kept beside the compiler cache, so a warm run checks only what changed. A key
is made of the source's flags, its text and the text of every header its batch read (from the
build's own dependency log), with the tree's and the build folder's paths left out, so a clone
in another folder finds the same keys.

Without a record (a fresh machine, whose compiler cache is empty too) only the sources that differ
from the landed main (the merge base with the branch the tree was cloned from; on a main without
one, the last day's commits) or that the uncommitted changes touched are checked, and the others
are recorded as checked: they landed through this check, and a full pass costs more than the
whole unity build (--all runs one).

    check-standalone.py BUILD_DIR [-j JOBS] [--all] [--top TREE]

--all checks every batched source, whatever the record says.

Exit code 0 when every checked source compiled, 1 when one did not (each named with its first
errors), 2 when the build folder has no compile commands.
"""

import argparse
import hashlib
import json
import os
import shlex
import subprocess
import sys
import tempfile
import re
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # --top sets another tree
FORMAT = "3"
UNITY_BATCH = re.compile(r"/Unity/(?:[^/]+/)?unity_[0-9]+_cxx\.cxx$")


def record_path():
    explicit = os.environ.get("SONVARA_STANDALONE_RECORD")
    if explicit:
        return explicit
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "sonvara", "standalone-checked.txt")


def read_record(path):
    try:
        with open(path, encoding="ascii") as f:
            lines = f.read().split()
    except FileNotFoundError:
        return None
    if not lines or lines[0] != "v" + FORMAT:
        return None
    return set(lines[1:])


def write_record(path, keys):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".standalone-", dir=os.path.dirname(path))
    with os.fdopen(fd, "w", encoding="ascii") as f:
        f.write("v" + FORMAT + "\n")
        f.writelines(k + "\n" for k in sorted(keys))
    os.replace(tmp, path)


def ninja_deps(build):
    """Object file (relative to the build folder) -> the files its compilation read."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(os.path.normpath(os.path.join(build, line.strip())))
    return deps


def compile_args(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out, obj, skip = [], None, False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if a == "-o":
            obj, skip = args[i + 1], True
            continue
        if a in ("-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == entry["file"]:
            continue
        out.append(a)
    return out, obj


class Hasher:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.memo = {}

    def name(self, path):
        """A path without the folders that differ between clones."""
        if path.startswith(self.build + os.sep):
            return "@BUILD@" + path[len(self.build):]
        if path.startswith(TOP + os.sep):
            return "@TOP@" + path[len(TOP):]
        return path

    def file(self, path):
        h = self.memo.get(path)
        if h is None:
            try:
                with open(path, "rb") as f:
                    h = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                h = "missing"
            self.memo[path] = h
        return h

    def key(self, args, source, deps):
        h = hashlib.sha256()
        for a in args:
            for prefix, token in ((self.build, "@BUILD@"), (TOP, "@TOP@")):
                a = a.replace(prefix, token)
            h.update(a.encode() + b"\0")
        h.update(self.name(source).encode() + b"\0" + self.file(source).encode() + b"\0")
        # Sorted by the names without the tree's folder: the order must not depend on where the
        # tree is (a clone in /tmp sorts before /usr, one in /work after it).
        for name, d in sorted((self.name(d), d) for d in set(deps)):
            h.update(name.encode() + b"\0" + self.file(d).encode() + b"\0")
        return h.hexdigest()


def batched_sources(build):
    """(source, flags, working folder, files its batch read) of every source in a unity batch."""
    path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(path):
        print(f"check-standalone: {path} is missing: configure the build first", file=sys.stderr)
        sys.exit(2)
    deps = ninja_deps(build)
    result = []
    for entry in json.load(open(path)):
        unity = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if not UNITY_BATCH.search(unity):
            continue  # compiled on its own by the build already
        args, obj = compile_args(entry)
        batch_deps = deps.get(obj)
        # A batch names its sources relative to its own folder (cmake/SonvaraUnity.cmake).
        with open(unity, errors="replace") as f:
            batch = [os.path.normpath(os.path.join(os.path.dirname(unity), line.split('"')[1]))
                     for line in f if line.startswith('#include "')]
        # A source's key leaves out its neighbours' texts (the batch read them, the source alone
        # does not) and the batch file (which names the tree's folder), but keeps every header
        # the batch read.
        neighbours = set(batch) | {unity}
        headers = None if batch_deps is None else [d for d in batch_deps if d not in neighbours]
        for source in batch:
            if source.startswith(TOP + os.sep) and not source.startswith(os.path.abspath(build) + os.sep):
                result.append((source, args, entry["directory"], headers))
    return result


def git(*args):
    r = subprocess.run(["git", "-C", TOP, *args], capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else None


def landed_base():
    """The commit this tree last took from the landed main: the merge base of HEAD with the branch
    it was cloned from, or with the local main when HEAD is on another branch; None on a main
    without an upstream (or outside git)."""
    for ref in ("@{upstream}", "origin/HEAD", "origin/main"):
        if git("rev-parse", "--verify", "-q", ref + "^{commit}"):
            return git("merge-base", "HEAD", ref)
    main = git("rev-parse", "--verify", "-q", "main^{commit}")
    if main and main != git("rev-parse", "HEAD"):
        return git("merge-base", "HEAD", "main")
    return None


def touched_sources():
    """The files changed since the landed main (the last day's commits where that is not known) and
    the uncommitted changes, with a phrase saying which."""
    base = landed_base()
    if base:
        committed = (git("diff", "--name-only", base, "HEAD") or "").split()
        how = f"that differ from the landed main {base[:10]}"
    else:
        committed = (git("log", "--since=24 hours ago", "--name-only", "--format=") or "").split()
        how = "whose text the last day's commits"
    status = (git("status", "--porcelain", "--untracked-files=all") or "").splitlines()
    touched = {os.path.join(TOP, p) for p in committed}
    touched |= {os.path.join(TOP, line[3:].split(" -> ")[-1]) for line in status if len(line) > 3}
    return touched, how + " or the uncommitted changes touched (no record of earlier checks)"


def check(source, args, directory):
    r = subprocess.run(args + ["-fsyntax-only", "-w", source], cwd=directory, capture_output=True, text=True)
    if r.returncode == 0:
        return None
    errors = [line for line in r.stderr.splitlines() if "error" in line][:4] or r.stderr.splitlines()[-4:]
    return "\n".join("    " + line.replace(TOP + "/", "") for line in errors)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--all", action="store_true", help="check every batched source")
    parser.add_argument("--top", help="the tree whose sources are checked (default: this script's)")
    opts = parser.parse_args()
    if opts.top:
        global TOP
        TOP = os.path.abspath(opts.top)
    build = os.path.abspath(opts.build)
    started = time.time()

    hasher = Hasher(build)
    record_file = record_path()
    record = set() if opts.all else read_record(record_file)
    touched, untouched_how = touched_sources() if record is None else (None, "")

    sources = batched_sources(build)
    kept, todo = set(), []
    for source, args, directory, deps in sources:
        if deps is None:  # the batch was never built: no key, always checked
            todo.append((source, args, directory, None))
            continue
        key = hasher.key(args, source, deps)
        if record is not None and key in record:
            kept.add(key)
        elif record is None and source not in touched:
            kept.add(key)
        else:
            todo.append((source, args, directory, key))

    how = "in all" if opts.all else "changed since their last check" if record is not None else untouched_how
    print(f"check-standalone: {len(todo)} of {len(sources)} batched sources {how}", flush=True)
    failed = []
    with ThreadPoolExecutor(max(1, opts.jobs)) as pool:
        futures = {pool.submit(check, s, a, d): (s, k) for s, a, d, k in todo}
        for future in as_completed(futures):
            source, key = futures[future]
            error = future.result()
            if error is None:
                if key:
                    kept.add(key)
            else:
                failed.append((source, error))
    write_record(record_file, kept)
    for source, error in sorted(failed):
        print(f"{os.path.relpath(source, TOP)} does not compile on its own (a unity batch hides it):\n{error}")
    print(f"check-standalone: {len(todo) - len(failed)} compiled alone, {len(failed)} did not "
          f"({time.time() - started:.1f} s; record {record_file})", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
