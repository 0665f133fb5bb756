#!/usr/bin/env python3
"""desktop_session.Session.dump against a stand-in program: a request made while the program has
made its request FIFO but not yet opened it waits for the program and gets its answer; a program
that never reads its FIFO is named when the time is up; a program that has ended (reaped, or a
zombie not yet reaped) is named at once, not after the time.

    check_session_dump_test.py DESKTOP_FOLDER
"""
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # nothing written into the tree
sys.path.insert(0, os.path.abspath(sys.argv[1]))
import desktop_session  # noqa: E402

failures = []
pid = os.getpid()  # the stand-in program runs in this process


def answer_later(folder, delay):
    """The program's side: opens its FIFO after `delay`, answers one request."""
    fifo = os.path.join(folder, "%d.request" % pid)
    time.sleep(delay)
    reader = os.open(fifo, os.O_RDONLY)
    request = b""
    while not request.endswith(b"\n"):
        chunk = os.read(reader, 64)
        if not chunk:
            break
        request += chunk
    os.close(reader)
    with open(os.path.join(folder, "%d.json" % pid), "w", encoding="utf-8") as target:
        json.dump({"request": request.decode().strip(), "windows": [{"title": "Sonvara"}]}, target)


with tempfile.TemporaryDirectory() as folder:
    session = desktop_session.Session()
    session.dumps = folder
    os.mkfifo(os.path.join(folder, "%d.request" % pid))
    program = threading.Thread(target=answer_later, args=(folder, 0.5), daemon=True)
    program.start()
    try:
        dump = session.dump(pid, seconds=10)
        if dump.get("windows") != [{"title": "Sonvara"}]:
            failures.append("the answer read is not the program's: %r" % dump)
    except Exception as error:  # noqa: BLE001 - any failure is the finding
        failures.append("a request before the program reads its FIFO failed: %r" % error)
    program.join(timeout=15)

with tempfile.TemporaryDirectory() as folder:
    session = desktop_session.Session()
    session.dumps = folder
    os.mkfifo(os.path.join(folder, "%d.request" % pid))
    started = time.monotonic()
    try:
        session.dump(pid, seconds=1)
        failures.append("a FIFO nobody reads gave an answer")
    except desktop_session.SessionError as error:
        if str(pid) not in str(error) or time.monotonic() - started > 5:
            failures.append("a FIFO nobody reads: %s (after %.1f s)" % (error, time.monotonic() - started))
    except Exception as error:  # noqa: BLE001
        failures.append("a FIFO nobody reads raised %r instead of naming the program" % error)

# A program that ended leaves its FIFO behind, unread.
for reaped in (True, False):
    with tempfile.TemporaryDirectory() as folder:
        session = desktop_session.Session()
        session.dumps = folder
        ended = subprocess.Popen(["/bin/true"])
        if reaped:
            ended.wait()
        else:
            time.sleep(0.5)  # exited, not yet waited for: a zombie
        os.mkfifo(os.path.join(folder, "%d.request" % ended.pid))
        started = time.monotonic()
        try:
            session.dump(ended.pid, seconds=30)
            failures.append("an ended program gave an answer")
        except desktop_session.SessionError as error:
            took = time.monotonic() - started
            if "%d has ended" % ended.pid not in str(error) or took > 5:
                failures.append("an ended program (%s): %s (after %.1f s)" %
                                ("reaped" if reaped else "zombie", error, took))
        ended.wait()

for failure in failures:
    print("FAILED: " + failure)
sys.exit(1 if failures else 0)
