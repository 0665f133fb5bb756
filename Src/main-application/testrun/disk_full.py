#!/usr/bin/python3
"""The test run with its archive folder on a small file system of its own, for check_testrun.py
(--disk-full, --disk-small): this process enters a user and a mount namespace of its own and
mounts a tmpfs of a given size on the folder "Archives" of the project copy, which the copy's
storage module then writes into; the program, started from here, sees that file system, nothing
else on the machine does, and it goes when the process ends. It needs no privileges where the
kernel lets users make namespaces, and works the same as root. The namespace has a shared-memory
folder (/dev/shm) of its own too, so the program's named mutexes and project table are its own,
whoever made those of other runs.

With --disk-full the file system holds 112 MiB: room for the archives beside the 100 MiB the
storage module keeps free. Three objects of the passing type are tested; from the second
measurement on a filler leaves 50 MiB free, and it is deleted when the third measurement starts.
With --disk-small the file system holds 16 MiB, below those 100 MiB, from the start.
"""
import ctypes
import ctypes.util
import os
import re

import read_archive

CLONE_NEWNS = 0x00020000
CLONE_NEWUSER = 0x10000000
MS_REC = 0x4000
MS_PRIVATE = 1 << 18
MIB = 1 << 20

FULL_MIB = 112
SMALL_MIB = 16
# Left free by the filler: below the storage module's 100 MiB.
LEFT_FREE_MIB = 50
SERIALS = ["SN0001", "SN0002", "SN0003"]
# The storage module's error code for a test it cannot archive (the copy's "Storage-MaxDirSize"
# code) and the lakes' record of it: internal code, external code (what the PLC reads), text.
STORAGE_CODE = (25, 15, "Archive not written")


class Unavailable(Exception):
    """No namespace or no tmpfs here: the check cannot run (skipped)."""


def _libc():
    return ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


def _fail(what):
    raise Unavailable("%s: %s" % (what, os.strerror(ctypes.get_errno())))


def mount_small_file_system(folder, mib):
    """Enters a user and mount namespace (this process and what it starts) and mounts a tmpfs of
    `mib` MiB on `folder`, which is made when missing."""
    uid, gid = os.getuid(), os.getgid()
    libc = _libc()
    if libc.unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0:
        _fail("unshare")
    try:
        for name, text in (("setgroups", "deny"), ("uid_map", "0 %d 1" % uid), ("gid_map", "0 %d 1" % gid)):
            with open("/proc/self/" + name, "w") as stream:
                stream.write(text)
    except OSError as error:
        raise Unavailable("user namespace map: %s" % error)
    if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        _fail("mount --make-rprivate /")
    if libc.mount(b"tmpfs", b"/dev/shm", b"tmpfs", 0, b"mode=1777") != 0:
        _fail("mount tmpfs /dev/shm")
    os.makedirs(folder, exist_ok=True)
    if libc.mount(b"tmpfs", os.fsencode(folder), b"tmpfs", 0, b"size=%dm,mode=0755" % mib) != 0:
        _fail("mount tmpfs")
    total = os.statvfs(folder)
    if total.f_blocks * total.f_frsize != mib * MIB:
        raise Unavailable("the tmpfs on %s holds %d bytes, not %d MiB" % (folder, total.f_blocks * total.f_frsize,
                                                                          mib))


def free_mib(folder):
    stat = os.statvfs(folder)
    return stat.f_bavail * stat.f_frsize / MIB


def prepare(work, mib):
    """The copy's storage module writes into "Archives", on its own file system of `mib` MiB,
    and enters STORAGE_CODE for a test it cannot archive; the lakes know the code; the three
    objects are of the passing type; the PLC asks the error codes after each result."""
    sea = os.path.join(work, "TestRun.sea")
    with open(sea, encoding="latin-1", newline="") as stream:
        text = stream.read()
    text, count = re.subn(r"^Storage-Directory: \.$", "Storage-Directory: Archives\nStorage-MaxDirSize: 0 0 %d 0" %
                          STORAGE_CODE[0], text, flags=re.M)
    if count != 1:
        raise ValueError("%s: %d archive folder lines, not one" % (sea, count))
    with open(sea, "w", encoding="latin-1", newline="") as stream:
        stream.write(text)
    for name in ("GBX-PASS.lake", "GBX-FAIL.lake", "$General.lake"):
        path = os.path.join(work, name)
        with open(path, encoding="utf-8", newline="") as stream:
            text = stream.read()
        text, count = re.subn(r'^(\t1 1 "System error" 9 3 1)$', r'\1' + '\n\t%d %d "%s" 9 3 1' % STORAGE_CODE, text,
                              flags=re.M)
        if count != 1:
            raise ValueError("%s: %d system error records, not one" % (path, count))
        with open(path, "w", encoding="utf-8", newline="") as stream:
            stream.write(text)
    playback = os.path.join(work, "playback.txt")
    with open(playback, encoding="utf-8", newline="") as stream:
        lines = stream.read().split("\n")
    inserts = [i for i, line in enumerate(lines) if line.startswith("S Insert: ")]
    if len(inserts) != len(SERIALS):
        raise ValueError("%s: %d inserts, not %d" % (playback, len(inserts), len(SERIALS)))
    for at, serial in zip(inserts, SERIALS):
        lines[at] = "S Insert: GBX-PASS|" + serial
    with open(playback, "w", encoding="utf-8", newline="") as stream:
        stream.write("\n".join(lines))
    mount_small_file_system(os.path.join(work, "Archives"), mib)


class Filler:
    """Called with the program's standard error while the run goes on: at the second measurement's
    start it fills the archive folder's file system to LEFT_FREE_MIB free, at the third's it
    deletes the filler. `events` records what it did and the free MiB afterwards."""

    def __init__(self, folder):
        self.folder = folder
        self.path = os.path.join(folder, "filler.bin")
        self.events = []

    def __call__(self, stderr):
        starts = stderr.count("MCC: MS_START")
        done = [what for what, _ in self.events]
        if starts >= 2 and "filled" not in done:
            size = int((free_mib(self.folder) - LEFT_FREE_MIB) * MIB)
            with open(self.path, "wb") as stream:
                os.posix_fallocate(stream.fileno(), 0, size)
            self.events.append(("filled", round(free_mib(self.folder), 1)))
        elif starts >= 3 and "filled" in done and "freed" not in done:
            os.remove(self.path)
            self.events.append(("freed", round(free_mib(self.folder), 1)))


def plc_tests(record):
    """Per object, what the playback PLC read: insert answer, result, the error codes."""
    tests, current = [], None
    for command, reply in zip(record["commands"], record["replies"]):
        name = command.split(":")[0]
        if name == "Insert":
            current = {"insert": reply, "codes": []}
            tests.append(current)
        elif current is not None and command.strip() == "Result:":
            current["result"] = reply
        elif current is not None and command.strip() == "Report: Codes":
            current["codes"] = [int(c) for c in re.findall(r"-?\d+", reply)]
    return tests


def archived_tests(path):
    """Serial and verdict of each test of an archive."""
    tests = []
    for line in read_archive.tool.check(path):
        key, _, value = line.partition("=")
        if line.startswith("test@"):
            tests.append({})
        elif key == "serial20":
            tests[-1]["serial"] = value
        elif key == "verdict":
            tests[-1]["verdict"] = int(value)
    return tests


def common(check, record):
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last answer (%r, %s)" % (record["exit"], record["ended_by"]))
    check(len(record["replies"]) == len(record["commands"]),
          "every command of the playback file is answered (%d of %d)" % (len(record["replies"]),
                                                                         len(record["commands"])))
    check("Test run cancelled" not in "\n".join(record["log"]), "no test run is cancelled")


def disc_lines(record):
    return [line for line in record["log"] if "nearly full" in line]


def small_lines(record):
    return [line for line in record["log"] if "lies on a file system of" in line]


def full_run(check, record, filler):
    """A passes and is archived; the disc fills during B's measurement: B reaches the PLC as
    failed with the storage code, is not archived, and the disc, named by its mount point, is
    reported once; space comes back during C's measurement: C passes and is archived."""
    work = record["work"]
    folder = os.path.join(work, "Archives")
    common(check, record)
    print("     filler: %r" % filler.events)
    check([what for what, _ in filler.events] == ["filled", "freed"] and filler.events[0][1] < 100 <=
          filler.events[1][1], "the archive folder's file system fills during B and has room again during C (%r)" %
          filler.events)
    tests = plc_tests(record)
    print("     PLC: %r" % tests)
    code = STORAGE_CODE[1]
    if check(len(tests) == 3, "three objects are tested (%d)" % len(tests)):
        a, b, c = tests
        check(a.get("result") == "1" and a["codes"] == [0], "A passes without codes (%r)" % a)
        check(b.get("result") == "0" and b["codes"][:1] == [code] and b["codes"][-1:] == [0],
              "B, not archived, reaches the PLC as failed with the storage code %d (%r)" % (code, b))
        check(c.get("result") == "1" and c["codes"] == [0], "C, with room again, passes without codes (%r)" % c)
    names = ["Archives/Archive SN0001.mzq", "Archives/Archive SN0003.mzq"]
    check(record["archives"] == names, "A and C are archived, B is not (%r)" % record["archives"])
    if record["archives"] == names:
        got = [archived_tests(os.path.join(work, name)) for name in names]
        check(got == [[{"serial": "SN0001", "verdict": 1}], [{"serial": "SN0003", "verdict": 1}]],
              "A's and C's archives hold their passed tests (%r)" % got)
    said = disc_lines(record)
    expected = "Storage: Disc '%s' nearly full! Writing of measurement archives is suspended!" % folder
    check(len(said) == 1 and said[0].endswith(expected),
          "the full disc is reported once, named by the archive folder's mount point (%r)" % said)
    written = [line for line in record["log"] if line.endswith("' written.")]
    check(len(written) == 2 and all("SN0002" not in line for line in written),
          "two archives are reported written, none of B (%r)" % written)
    check(small_lines(record) == [], "no small file system is reported (%r)" % small_lines(record))


def small_run(check, record):
    """The archive folder on a file system smaller than the room the archives must leave free:
    said once at start, naming the folder; each object reaches the PLC as failed with the storage
    code and is not archived, each with one line."""
    work = record["work"]
    folder = os.path.join(work, "Archives")
    common(check, record)
    said = small_lines(record)
    expected = ("Storage: the archive folder '%s/Archives/' lies on a file system of %d MiB ('%s'), less than the "
                "100 MiB that must stay free on it: no measurement archive can be written there!" %
                (work, SMALL_MIB, folder))
    check(len(said) == 1 and said[0].endswith(expected), "the small file system is said once (%r)" % said)
    first = next((i for i, line in enumerate(record["log"]) if "nearly full" in line), len(record["log"]))
    check(said and record["log"].index(said[0]) < first, "at start, before the first test's end")
    tests = plc_tests(record)
    print("     PLC: %r" % tests)
    code = STORAGE_CODE[1]
    check(len(tests) == 3 and all(t.get("result") == "0" and t["codes"][:1] == [code] for t in tests),
          "each object reaches the PLC as failed with the storage code %d (%r)" % (code, tests))
    check(record["archives"] == [], "nothing is archived (%r)" % record["archives"])
    check(len(disc_lines(record)) == 3, "each test not archived is reported once (%r)" % disc_lines(record))
