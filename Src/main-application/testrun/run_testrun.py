#!/usr/bin/python3
"""Runs the test-run project headless and plays the PLC over UDP on loopback.
    run_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER [SECONDS]
Copies the project into WORK_FOLDER, writes the fixture, starts the program, and, as the PLC's
peer on the UDP port, sends the "S" lines of the project's playback file, each followed by its
"W" wait for an answer; a datagram "Insert:X" from 127.0.0.2 (not an allowed peer) comes in
between. Waits for the program's end and prints one JSON object: exit code, the replies per
command, the archives written and the output log's warnings.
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


def playback_steps(path):
    """[(text, wait seconds)] of the playback file's send lines with the wait that follows."""
    steps = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith(";"):
                continue
            word, _, argument = line.partition(" ")
            if word[0] in "Ss>":
                steps.append([argument.strip(), 0.0])
            elif word[0] in "Ww" and steps:
                try:
                    steps[-1][1] += float(argument)
                except ValueError:
                    steps[-1][1] += 10.0
    return steps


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


def main(program, source, work, seconds=90):
    program = os.path.abspath(program)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(source, work)
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_fixture.py"), os.path.join(work, "runup.wav")],
                   check=True)
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.bind(("127.0.0.1", PEER_PORT))
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sender.bind(("127.0.0.1", 0))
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
        # The port answers "Ping" once the tree is up.
        ready = False
        for _ in range(60):
            sender.sendto(b"Ping", ("127.0.0.1", LOCAL_PORT))
            if receive(peer, 0.5):
                ready = True
                break
            if process.poll() is not None:
                break
        replies = []
        if ready:
            for index, (text, wait) in enumerate(playback_steps(os.path.join(work, "playback.txt"))):
                sender.sendto(text.encode("utf-8"), ("127.0.0.1", LOCAL_PORT))
                replies.append([text, receive(peer, wait or 10.0)])
                if index == 0:
                    stranger.sendto(b"Insert:X", ("127.0.0.1", LOCAL_PORT))
                    replies.append(["Insert:X from 127.0.0.2", receive(peer, 1.0)])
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
    print(json.dumps({"exit": code, "ready": ready, "seconds": round(time.monotonic() - started, 1),
                      "replies": replies, "archives": archives, "log": logs.splitlines()}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 90))
