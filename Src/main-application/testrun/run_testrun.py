#!/usr/bin/python3
"""Runs the test-run project headless and plays the PLC over UDP on loopback.
    run_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER [SECONDS [--one-object]]
Copies the project into WORK_FOLDER, writes the fixture and starts the program, whose playback
file drives the run. As the peer of the UDP port it records every answer of the decoder and,
after the first, sends a datagram "Insert:X" from 127.0.0.2 (not an allowed peer). Waits for the
program's end and prints one JSON object: exit code, the answers, the archives written and the
output log.
"""
import glob
import json
import os
import shutil
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LOCAL_PORT = 47165
PEER_PORT = 47166


def receive(sock, seconds):
    """Datagrams that arrive within `seconds`; stops early after the first one."""
    end = time.monotonic() + seconds
    out = []
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return out
        sock.settimeout(left)
        try:
            data, _ = sock.recvfrom(65536)
        except socket.timeout:
            return out
        out.append(data.decode("utf-8", "replace").rstrip("\r\n\0"))
        sock.settimeout(0.3)
        try:
            while True:
                data, _ = sock.recvfrom(65536)
                out.append(data.decode("utf-8", "replace").rstrip("\r\n\0"))
        except socket.timeout:
            return out


def first_object_only(path):
    """Cuts the playback file after the first object's removal and its wait; "X" ends it."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    end = next(i for i, line in enumerate(lines) if line.startswith("S Remove"))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines[:end + 2] + ["X", ""]))


def run(program, source, work, seconds=90, one_object=False):
    """The run's record as a dict (see the module's text); `one_object` plays object A only."""
    program = os.path.abspath(program)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(source, work)
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_fixture.py"), os.path.join(work, "runup.wav")],
                   check=True)
    if one_object:
        first_object_only(os.path.join(work, "playback.txt"))
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.bind(("127.0.0.1", PEER_PORT))
    stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    stranger.bind(("127.0.0.2", 0))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SONVARA_REGISTRY_DIR=os.path.join(work, ".settings"))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    started = time.monotonic()
    with open(os.path.join(work, "Sonvara-stdout.txt"), "w") as out, \
            open(os.path.join(work, "Sonvara-stderr.txt"), "w") as err:
        process = subprocess.Popen([program, os.path.join(work, "TestRun.vyrprj"), "-runfor", str(seconds)],
                                   stdout=out, stderr=err, env=env, cwd=work)
        # The playback file drives the run; this peer records every answer and, once the first
        # arrived, sends a datagram from an address the port does not allow.
        replies = []
        deadline = time.monotonic() + seconds + 5
        stranger_sent = False
        while time.monotonic() < deadline and process.poll() is None:
            got = receive(peer, 0.5)
            replies.extend(got)
            if got and not stranger_sent:
                stranger.sendto(b"Insert:X", ("127.0.0.1", LOCAL_PORT))
                stranger_sent = True
        ready = stranger_sent
        try:
            code = process.wait(timeout=seconds + 60)
        except subprocess.TimeoutExpired:
            process.kill()
            code = "killed"
    logs = ""
    for path in sorted(glob.glob(os.path.join(work, "Output-Log*.txt"))):
        with open(path, encoding="utf-8", errors="replace") as f:
            logs += f.read()
    archives = sorted(os.path.relpath(p, work) for p in glob.glob(os.path.join(work, "**", "*.mzq"), recursive=True))
    with open(os.path.join(work, "Sonvara-stderr.txt"), encoding="utf-8", errors="replace") as f:
        stderr = f.read()
    return {"exit": code, "ready": ready, "seconds": round(time.monotonic() - started, 1), "replies": replies,
            "archives": archives, "log": logs.splitlines(), "stderr": stderr.splitlines()}


def main(program, source, work, seconds=90, one_object=False):
    print(json.dumps(run(program, source, work, seconds, one_object), indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 90,
                  "--one-object" in sys.argv[5:]))
