#!/usr/bin/python3
"""The standalone check on a small unity build: a source that compiles only after its batch
neighbour's include is found and named, a passed source is not checked again until its text or a
header its batch read changes, a fresh machine's record starts from the untouched tree, and on a
branch from what differs from the main it branched off.
    check_standalone_test.py CHECK_SCRIPT CMAKE
"""
import os
import subprocess
import sys
import tempfile

SCRIPT, CMAKE = sys.argv[1], sys.argv[2]

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(Probe CXX)
add_library(probe STATIC a.cpp b.cpp c.cpp)
# A header folder outside the tree, whose path sorts between the two trees' paths.
target_include_directories(probe PRIVATE ${OUTSIDE})
"""
FILES = {
    "CMakeLists.txt": PROJECT,
    "h.h": "#pragma once\ninline int h() { return 1; }\n",
    "a.cpp": '#include <vector>\n#include "h.h"\nint a() { return int(std::vector<int>(2).size()) + h(); }\n',
    # Compiles only behind a.cpp in the batch: <vector> is not included.
    "b.cpp": "int b() { return int(std::vector<int>(3).size()); }\n",
    "c.cpp": '#include "h.h"\n#include "outside.h"\nint c() { return h() + outside(); }\n',
}


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


def run(*args, **kw):
    return subprocess.run(list(args), capture_output=True, text=True, **kw)


def check(src, build, record):
    r = run(sys.executable, SCRIPT, build, "-j", "2", "--top", src,
            env=dict(os.environ, SONVARA_STANDALONE_RECORD=record))
    return r.returncode, r.stdout + r.stderr


def build(out):
    r = run(CMAKE, "--build", out)
    assert r.returncode == 0, r.stdout + r.stderr


def configure_and_build(src, out):
    outside = os.path.join(os.path.dirname(src), "inside-out")
    r = run(CMAKE, "-S", src, "-B", out, "-G", "Ninja", "-DCMAKE_UNITY_BUILD=ON", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
            "-DOUTSIDE=" + outside)
    assert r.returncode == 0, r.stdout + r.stderr
    build(out)


def main():
    with tempfile.TemporaryDirectory(prefix="standalone-check-") as tmp:
        # "clone" < "inside-out" < "src": the outside header sorts after one tree's and before the
        # other's, so the key must not follow the paths' order.
        src, out, record = os.path.join(tmp, "src"), os.path.join(tmp, "build"), os.path.join(tmp, "record.txt")
        os.mkdir(src)
        os.mkdir(os.path.join(tmp, "inside-out"))
        write(os.path.join(tmp, "inside-out"), "outside.h", "#pragma once\ninline int outside() { return 3; }\n")
        for name, text in FILES.items():
            write(src, name, text)
        configure_and_build(src, out)

        # A fresh machine (no record, no commits touched anything here): nothing checked, all kept.
        code, text = check(src, out, record)
        assert code == 0 and "0 of 3 batched sources" in text, text
        os.remove(record)

        # --all finds b.cpp and only b.cpp.
        r = run(sys.executable, SCRIPT, out, "--all", "--top", src, env=dict(os.environ, SONVARA_STANDALONE_RECORD=record))
        assert r.returncode == 1, r.stdout + r.stderr
        assert "b.cpp does not compile on its own" in r.stdout and "b.cpp:1:" in r.stdout, r.stdout
        assert "a.cpp does not" not in r.stdout and "c.cpp does not" not in r.stdout, r.stdout

        # The failed source is checked again, the passed ones are not.
        code, text = check(src, out, record)
        assert code == 1 and "1 of 3 batched sources" in text and "b.cpp does not compile" in text, text

        # Mended: it passes, and after that nothing is left to check.
        write(src, "b.cpp", "#include <vector>\n" + FILES["b.cpp"])
        build(out)
        code, text = check(src, out, record)
        assert code == 0 and "1 of 3 batched sources" in text, text
        code, text = check(src, out, record)
        assert code == 0 and "0 of 3 batched sources" in text, text

        # A header the batch read changes: every source of the batch is checked again.
        write(src, "h.h", FILES["h.h"] + "inline int g() { return 2; }\n")
        build(out)
        code, text = check(src, out, record)
        assert code == 0 and "3 of 3 batched sources" in text, text

        # A clone in another folder with the same texts finds the same keys.
        clone, clone_out = os.path.join(tmp, "clone"), os.path.join(tmp, "clone-build")
        os.mkdir(clone)
        for name in FILES:
            with open(os.path.join(src, name)) as f:
                write(clone, name, f.read())
        configure_and_build(clone, clone_out)
        code, text = check(clone, clone_out, record)
        assert code == 0 and "0 of 3 batched sources" in text, text

        # A fresh machine on a branch: what differs from the main it branched off is checked,
        # commits of the main itself are not.
        git = ["git", "-C", clone, "-c", "user.name=t", "-c", "user.email=t@t"]
        for step in (["init", "-q", "-b", "main"], ["add", "-A"], ["commit", "-qm", "landed"],
                     ["checkout", "-qb", "work"]):
            r = run(*git, *step)
            assert r.returncode == 0, r.stdout + r.stderr
        write(clone, "c.cpp", FILES["c.cpp"] + "int d() { return 4; }\n")
        r = run(*git, "commit", "-qam", "work")
        assert r.returncode == 0, r.stdout + r.stderr
        build(clone_out)
        fresh = os.path.join(tmp, "fresh-record.txt")
        code, text = check(clone, clone_out, fresh)
        assert code == 0 and "1 of 3 batched sources that differ from the landed main" in text, text
    print("standalone check: all cases passed")


if __name__ == "__main__":
    main()
