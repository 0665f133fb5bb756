#!/usr/bin/python3
"""Runs the test-run project headless with its second base file (plc/TestRunPlc.vyrprj): a PLC
on Modbus/TCP (plc_modbus.py) drives the objects through the parallel image instead of the
playback file and UDP port.
    run_plc_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER [LIMIT] [--port PORT] [--box]
Copies the project into WORK_FOLDER with the files of plc/ over it, sets the Modbus server's
port (PORT, or one nothing listens on, picked now, so that runs can go side by side), writes
the fixture, starts the program; once the Modbus server listens, a peer at 127.0.0.2 (not allowed) tries to raise
insert; then the PLC runs on A (SN0001, the passing type), B (SN0002, the failing type) and
A again. Once the PLC is done and the last removal ended, the program gets SIGTERM, which ends
the run in order (at LIMIT seconds, default 120, in any case). With --box the measurement comes
from the simulated box: box/ and plc-box/ go over the project too, the base file is
plc-box/TestRunPlcBox.vyrprj and the fixture is written at the box's clock, 48 kHz. Prints one
JSON object of the kind run_testrun.py prints (summary.py reads both): the PLC's exchanges as commands and
answers, its record ("plc"), the archives and the output log.
"""
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "testdata"))
from demo_program import read_text  # noqa: E402
sys.path.insert(0, HERE)
import run_testrun  # noqa: E402
OBJECTS = ["GBX-PASS|SN0001", "GBX-FAIL|SN0002", "GBX-PASS|SN0001"]
BOX_RATE = 48000


def set_port(base_file, port):
    """Sets the port of the Modbus server's address line in the configuration base_file."""
    with open(base_file, encoding="latin-1", newline="") as stream:
        text = stream.read()
    text, count = re.subn(r"^(ModbusCard0_Address:[ \t]*\S+[ \t]+)\d+", lambda m: m.group(1) + str(port), text,
                          flags=re.M)
    if count != 1:
        raise ValueError("%s: %d Modbus address lines, not one" % (base_file, count))
    with open(base_file, "w", encoding="latin-1", newline="") as stream:
        stream.write(text)


def as_commands(exchanges):
    """The PLC's exchanges in the form of the playback run: "Insert: TYPE|SERIAL" answered 1 or
    0, "Result:" answered with the verdict code (the PLC reads verdict + 1)."""
    commands, replies = [], []
    for exchange in exchanges:
        name, argument, answer = exchange["command"], exchange["argument"], exchange["answer"]
        commands.append("%s: %s" % (name, argument) if argument else name + ":")
        replies.append(str(answer - 1 if name == "Result" else answer))
    return commands, replies


def end_in_order_with_cpu(process):
    """As run_testrun.end_in_order, and the program's CPU time (user + system, seconds)."""
    if process.poll() is not None:
        return process.returncode, None
    process.send_signal(signal.SIGTERM)
    end = time.monotonic() + 60
    while time.monotonic() < end:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid == process.pid:
            process.returncode = os.waitstatus_to_exitcode(status)
            return process.returncode, round(usage.ru_utime + usage.ru_stime, 2)
        time.sleep(0.05)
    process.kill()
    process.wait()
    return "killed", None


def stranger(port, seconds=30.0):
    """A peer at 127.0.0.2, off the server's list, writes the insert bit once the server listens:
    whether it was answered (it must not be) and after how many connection attempts."""
    end = time.monotonic() + seconds
    tries = 0
    while time.monotonic() < end:
        tries += 1
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as sock:
                sock.bind(("127.0.0.2", 0))
                sock.settimeout(5)
                sock.connect(("127.0.0.1", port))
                # Function 16: register 0 = 0x0100, the insert bit of the command byte.
                try:
                    sock.sendall(struct.pack(">HHHBBHHBH", 1, 0, 9, 0xFF, 16, 0, 1, 2, 0x0100))
                    answer = sock.recv(64)
                except (ConnectionResetError, BrokenPipeError):
                    answer = b""
                return {"answered": bool(answer), "tries": tries}
        except (ConnectionRefusedError, socket.timeout):
            time.sleep(0.05)
    return {"answered": None, "tries": tries}


def leave_box_out(base_file):
    """Takes the simulated box out of the configuration base_file: the box system finds none."""
    with open(base_file, encoding="latin-1", newline="") as stream:
        text = stream.read()
    text, count = re.subn(r"^SimulatedVyrBoxes:[^\n]*\n", "", text, flags=re.M)
    if count != 1:
        raise ValueError("%s: %d lines of simulated boxes, not one" % (base_file, count))
    with open(base_file, "w", encoding="latin-1", newline="") as stream:
        stream.write(text)


def start_plc(port, objects, work, box):
    faults = ["--faults", os.path.join(work, "box-faults.txt")] if box else []
    return subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "plc_modbus.py"), str(port)] + faults +
                            list(objects), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def plc_result(plc):
    """The record a PLC printed (a killed one printed none)."""
    if plc.poll() is None:
        plc.kill()
    plc_out, plc_err = plc.communicate()
    try:
        return json.loads(plc_out)
    except ValueError:
        return {"error": "no record from the PLC: " + plc_err.strip()[-400:], "exchanges": []}


def spoil_clock(configuration):
    """Writes NaN for the clock of the box configuration file; the line it stands on."""
    with open(configuration, encoding="utf-8", newline="") as stream:
        text = stream.read()
    text, count = re.subn(r"(<ClockFrequency>)[^<]*(</ClockFrequency>)", r"\1NaN\2", text)
    if count != 1:
        raise ValueError("%s: %d clocks, not one" % (configuration, count))
    with open(configuration, "w", encoding="utf-8", newline="") as stream:
        stream.write(text)
    return text[:text.find("NaN")].count("\n") + 1


def run(program, source, work, limit=120, objects=OBJECTS, port=None, box=False, no_box=False, kill=None,
        nan_clock=False, beside=None, term=None):
    """`kill` = (measurement, seconds, later, objects[, "stop"]): the PLC is killed `seconds`
    after the program's `measurement`-th measurement start, and `later` seconds after that a
    second PLC runs `objects`. With "stop" the PLC is stopped (SIGSTOP) instead, its socket left
    open, continued (SIGCONT) `later` seconds after, and the second PLC starts once it ended.
    `beside` = (seconds, objects): a second PLC connects `seconds` after the first while it is
    served and runs `objects` (its record is "beside"). `term` = (measurement, seconds): the
    program gets SIGTERM `seconds` after its `measurement`-th measurement start; "term" holds
    the seconds it took to end."""
    program = os.path.abspath(program)
    work = os.path.abspath(work)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(source, work)
    for variant in ["plc"] + (["box", "plc-box"] if box else []):
        folder = os.path.join(HERE, variant)
        for name in os.listdir(folder):
            shutil.copy(os.path.join(folder, name), os.path.join(work, name))
    base = "TestRunPlcBox" if box else "TestRunPlc"
    port = port or run_testrun.free_port()
    set_port(os.path.join(work, base + ".sea"), port)
    if no_box:
        leave_box_out(os.path.join(work, base + ".sea"))
    clock_line = spoil_clock(os.path.join(work, "VyrConfiguration.xml")) if nan_clock else None
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_fixture.py"), os.path.join(work, "runup.wav")] +
                   (["--rate", str(BOX_RATE)] if box else []), check=True)
    env = run_testrun.headless_environment(work)
    err_path = os.path.join(work, "Sonvara-stderr.txt")
    started = time.monotonic()
    answered = None
    ended_by = "limit"
    plc_record = {"error": "the PLC did not run", "exchanges": []}
    with open(os.path.join(work, "Sonvara-stdout.txt"), "w") as out, open(err_path, "w") as err:
        process = subprocess.Popen([program, os.path.join(work, base + ".vyrprj")], stdout=out, stderr=err,
                                   env=env, cwd=work)
        knock = stranger(port)
        plc = start_plc(port, objects, work, box)
        other = None
        if beside is not None:
            time.sleep(beside[0])
            other = start_plc(port, beside[1], work, box)
        killed = None
        termed = None
        while time.monotonic() - started < limit:
            if process.poll() is not None:
                ended_by = "itself"
                break
            if term is not None and read_text(err_path).count("MCC: MS_START") >= term[0]:
                time.sleep(term[1])
                process.send_signal(signal.SIGTERM)
                sent = time.monotonic()
                try:
                    process.wait(60)
                    termed = round(time.monotonic() - sent, 2)
                except subprocess.TimeoutExpired:
                    pass
                ended_by = "SIGTERM"
                break
            if kill is not None and killed is None and \
                    read_text(err_path).count("MCC: MS_START") >= kill[0]:
                time.sleep(kill[1])
                if kill[4:] == ("stop",):
                    plc.send_signal(signal.SIGSTOP)
                    killed = {"at": round(time.monotonic() - started, 3), "utc": time.time()}
                    time.sleep(kill[2])
                    # Whether the program ended the test by the lost link while the PLC was stopped.
                    killed["ended_report"] = "no communication with the PLC" in \
                        run_testrun.logs_and_archives(work)[0] + read_text(err_path)
                    plc.send_signal(signal.SIGCONT)
                    killed["continued"] = round(time.monotonic() - started, 3)
                    try:
                        plc.wait(30)
                    except subprocess.TimeoutExpired:
                        pass
                    killed["ended"] = round(time.monotonic() - started, 3)
                    killed["record"] = plc_result(plc)
                else:
                    plc.kill()
                    killed = {"at": round(time.monotonic() - started, 3), "utc": time.time(),
                              "record": plc_result(plc)}
                    time.sleep(kill[2])
                plc = start_plc(port, kill[3], work, box)
                continue
            if plc.poll() is not None and (other is None or other.poll() is not None):
                if answered is None:
                    answered = time.monotonic() - started
                text = read_text(err_path)
                done = text.rfind("MCC: POST-REMOVE") > text.rfind("MCC: REMOVE\n")
                if done or time.monotonic() - started - answered > 10:
                    ended_by = "last answer"
                    break
            time.sleep(0.2)
        plc_record = plc_result(plc)
        other_record = plc_result(other) if other is not None else None
        code, cpu = end_in_order_with_cpu(process)
    logs, archives = run_testrun.logs_and_archives(work)
    commands, replies = as_commands(plc_record.get("exchanges", []))
    return {"exit": code, "seconds": round(time.monotonic() - started, 1),
            "answered": round(answered, 1) if answered is not None else None, "ended_by": ended_by, "port": port,
            "commands": commands, "replies": replies, "plc": plc_record, "stranger": knock, "cpu": cpu, "archives": archives,
            "killed": killed if kill is not None else None, "clock_line": clock_line, "beside": other_record,
            "term": termed,
            "log": logs.splitlines(), "stderr": read_text(err_path).splitlines()}


def main(argv):
    box = "--box" in argv
    argv = [a for a in argv if a != "--box"]
    port = None
    if "--port" in argv:
        at = argv.index("--port")
        port = int(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
    if len(argv) < 4:
        print(__doc__)
        return 2
    limit = int(argv[4]) if len(argv) > 4 else 120
    print(json.dumps(run(argv[1], argv[2], argv[3], limit, port=port, box=box), indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
