#!/usr/bin/python3
"""Runs the test-run project headless and plays the PLC over UDP on loopback.
    run_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER [LIMIT [VARIANT|- [FIXTURE_OPTIONS...]]]
Copies the project into WORK_FOLDER (with the files of the folder VARIANT over it), writes the
fixture and starts the program, whose playback file drives the run. The program starts in the
project folder with the base file's full path; run() can also give it the base file's name only
("relative") or start it in another, empty folder with the full path ("elsewhere"). As the peer of the UDP port
it records every answer of the decoder and, after the first, sends a datagram "Insert:X" from
127.0.0.2 (not an allowed peer). Neither the PLC's protocol nor the playback port has a command
that ends the program, so once every command of the playback file is answered and the last
removal is done, the script ends the program with SIGTERM, which ends the run in order (at LIMIT
seconds, default 120, in any case). Prints one JSON object: exit code, how the run ended, the
commands and answers, the archives written and the output log.
"""
import glob
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "testdata"))
from demo_program import read_text  # noqa: E402  (a file's text, "" while it does not exist)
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


def playback_commands(path):
    """The command lines ("S ...") of a playback file, in order."""
    with open(path, encoding="utf-8") as f:
        return [line[2:].strip() for line in f.read().splitlines() if line.startswith("S ")]


def own_objects():
    """A namespace of the program's machine-wide objects (the simulated box's mutex, the project
    table) of this run alone, so that runs side by side, of this tree or another, never meet."""
    return "testrun-%d-%s" % (os.getpid(), uuid.uuid4().hex[:8])


def headless_environment(work):
    """The program's environment: Qt's offscreen platform, no display, settings in the work folder,
    machine-wide objects of its own."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SONVARA_REGISTRY_DIR=os.path.join(work, ".settings"),
               SONVARA_OBJECT_NAMESPACE=own_objects())
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def logs_and_archives(work):
    """The output logs' text and the archives' paths in the work folder."""
    logs = ""
    for path in sorted(glob.glob(os.path.join(work, "Output-Log*.txt"))):
        logs += read_text(path)
    archives = sorted(os.path.relpath(p, work) for p in glob.glob(os.path.join(work, "**", "*.mzq"), recursive=True))
    return logs, archives


def end_in_order(process):
    """SIGTERM unless the program ended; its exit code ("killed" when it outlasts 60 s more)."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        return process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        return "killed"


def free_port(kind=socket.SOCK_STREAM):
    """A port of 127.0.0.1 of that kind that nothing uses at this moment (the kernel's pick)."""
    with socket.socket(socket.AF_INET, kind) as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def use_free_ports(sea, peer):
    """Binds the peer to a free port and gives the copy's UDP settings a free local port and that
    peer port, so that runs side by side (or anything else on this machine) never meet; returns
    the local port. A copy without the UDP line keeps the project's fixed ports."""
    text = open(sea, "rb").read()
    line = re.search(rb"^Udp-Params: 127\.0\.0\.1 lo (\d+) (\d+)", text, re.M)
    if line is None:
        peer.bind(("127.0.0.1", PEER_PORT))
        return LOCAL_PORT
    peer.bind(("127.0.0.1", 0))
    local = free_port(socket.SOCK_DGRAM)
    ports = b"%d %d" % (local, peer.getsockname()[1])
    with open(sea, "wb") as out:
        out.write(text[:line.start(1)] + ports + text[line.end(2):])
    return local


def application_file(base):
    """The application sea a base file names."""
    with open(base, encoding="utf-8") as f:
        return re.search(r"^ApplicationFile:\s*(.+?)\s*$", f.read(), re.M).group(1)


def run(program, source, work, limit=120, variant=None, fixture_args=(), start="project", fixture=True,
        prepare=None, base_name="TestRun.vyrprj", display=None, before_end=None, during=None, settings=None):
    """The run's record as a dict (see the module's text). `variant` is a folder whose files
    replace the project's (another playback file, for example); `prepare`, when given, is called
    with the copy's folder once those files are in place; `fixture_args` go to
    make_fixture.py; without `fixture` the project has no fixture. `start`: "project" starts the
    program in the project folder with the base file's full path, "relative" there with its name
    only, "elsewhere" in a fresh empty folder with the full path (the record's "elsewhere" lists
    what the program left in that folder). The program runs until the PLC's last answer and the
    last removal's end, then gets SIGTERM, which ends it in order; at `limit` seconds it gets
    SIGTERM in any case; a program that ends by itself ends the run ("itself"). `base_name` picks
    another base file of the copy (a variant's); `display`, when given, is the environment of a
    window session the program runs in instead of headless; `before_end`, when given, is called
    once the run is done, and the program gets its SIGTERM when it returns (a check that reads the
    program's windows waits there for what they show last); `during`, when given, is called with
    the program's standard error so far about every half second while the run goes on (a check
    that changes the program's surroundings mid-run acts there); `settings`, when given, is the
    folder of the program's registry store instead of one in the copy (kept from run to run)."""
    program = os.path.abspath(program)
    work = os.path.abspath(work)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(source, work)
    if variant is not None:
        for name in os.listdir(variant):
            shutil.copy(os.path.join(variant, name), os.path.join(work, name))
    if prepare is not None:
        prepare(work)
    if fixture:
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_fixture.py"), os.path.join(work, "runup.wav")] +
                       list(fixture_args), check=True)
    base = os.path.join(work, base_name)
    folder = work
    if start == "relative":
        base = base_name
    elif start == "elsewhere":
        folder = tempfile.mkdtemp(prefix="testrun-elsewhere-")
    elif start != "project":
        raise ValueError("start: project, relative or elsewhere, not %r" % start)
    commands = playback_commands(os.path.join(work, "playback.txt"))
    removals = sum(1 for c in commands if c.startswith("Remove"))
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    local_port = use_free_ports(os.path.join(work, application_file(os.path.join(work, base_name))), peer)
    stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    stranger.bind(("127.0.0.2", 0))
    env = headless_environment(work)
    if display is not None:
        env = dict(display, SONVARA_REGISTRY_DIR=env["SONVARA_REGISTRY_DIR"],
                   SONVARA_OBJECT_NAMESPACE=env["SONVARA_OBJECT_NAMESPACE"])
    if settings is not None:
        env["SONVARA_REGISTRY_DIR"] = os.path.abspath(settings)
    err_path = os.path.join(work, "Sonvara-stderr.txt")
    started = time.monotonic()
    answered = None
    with open(os.path.join(work, "Sonvara-stdout.txt"), "w") as out, open(err_path, "w") as err:
        process = subprocess.Popen([program, base], stdout=out, stderr=err, env=env, cwd=folder)
        # The playback file drives the run; this peer records every answer and, once the first
        # arrived, sends a datagram from an address the port does not allow.
        replies = []
        stranger_sent = False
        ended_by = "limit"
        while time.monotonic() - started < limit:
            if process.poll() is not None:
                ended_by = "itself"
                break
            got = receive(peer, 0.5)
            replies.extend(got)
            if during is not None:
                during(read_text(err_path))
            if got and not stranger_sent:
                stranger.sendto(b"Insert:X", ("127.0.0.1", local_port))
                stranger_sent = True
            if len(replies) >= len(commands):
                if answered is None:
                    answered = time.monotonic() - started
                # Nothing more comes from the PLC: end the program once the last removal is done
                # (the centre's post-removal, a second after the removal).
                text = read_text(err_path)
                done = removals == 0 or text.rfind("MCC: POST-REMOVE") > text.rfind("MCC: REMOVE\n")
                if done or time.monotonic() - started - answered > 10:
                    ended_by = "last answer"
                    if before_end is not None:
                        before_end()
                    break
        code = end_in_order(process)
        # Answers that came after the end are recorded too (there must be none).
        replies.extend(receive(peer, 0.2))
    logs, archives = logs_and_archives(work)
    results = "".join(read_text(p) for p in sorted(glob.glob(os.path.join(work, "Output-Log Test results*.txt"))))
    left = []
    if folder != work:
        left = sorted(os.listdir(folder))
        shutil.rmtree(folder, ignore_errors=True)
    return {"exit": code, "ready": stranger_sent, "elsewhere": left, "seconds": round(time.monotonic() - started, 1),
            "answered": round(answered, 1) if answered is not None else None, "ended_by": ended_by,
            "commands": commands, "replies": replies, "archives": archives, "log": logs.splitlines(),
            "results": results.splitlines(), "stderr": read_text(err_path).splitlines()}


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    limit = int(argv[4]) if len(argv) > 4 else 120
    variant = argv[5] if len(argv) > 5 and argv[5] != "-" else None
    print(json.dumps(run(argv[1], argv[2], argv[3], limit, variant, argv[6:]), indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
