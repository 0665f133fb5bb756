#!/usr/bin/python3
"""The test run as a test: runs the program on a fresh copy of the test-run project (see
run_testrun.py) and checks it end to end against independent figures: numpy resamples the fixture
by the angle of its pulse channel and takes the order-4 amplitude of every block of 8
revolutions; the limits come from the lakes' text; the archives are read back by read_archive.py
and, with --reader, by the archive library's reader (TestRunArchiveReader), which must agree.
With --bad, the bad-input configuration (bad/: an unknown playback line, a type without lake, a
fixture whose microphone has an unknown signal id) is run instead; with --missing, the project
without its fixture, which must end the run at once with an error. --start relative starts the
program in the project folder with the base file's name only, --start elsewhere in another, empty
folder with the base file's full path (the default: in the project folder with the full path);
every name of the project must still be found in the project folder. With --plc the project's
second base file runs (run_plc_testrun.py: the Modbus PLC through the parallel image) and the
PLC's reading of insert results, verdicts, error codes, life and busy bits is checked too;
with --plc-bad a faulty PLC runs before one good object (see plc_bad_run); --plc --box runs the
PLC's base file on the simulated box (plc-box/), --plc --box --faults the same with the box's
faults (see fault_run), --plc [--box] --plc-lost with the PLC killed mid-test and a second one
later (see plc_lost_run), --plc --plc-back with a new PLC inside the hold time (see
plc_back_run), --plc --plc-silent with the PLC stopped and continued (see plc_silent_run), --plc --box --no-box with the box left out (see no_box_run; --box
--no-box: the same with the playback PLC, see box_missing_run), --plc
--box --nan-clock with the box configuration's clock spoilt (see nan_clock_run), [--plc] --box
--stall with the box's stream stalled in the second of three measurements (--box --stall-late:
just before its stop; see stall_run), --plc --box --stall-next with the stall lasting into the
next test (see stall_next_run), --plc --two-plcs with a second PLC beside the first (see
two_plcs_run), --plc --never-inserted with commands for an object never inserted (see
never_inserted_run), --plc --term with SIGTERM mid-measurement (see term_run), --disk-full and --disk-small with the archive folder on a
small file system of its own (see disk_full.py). The Modbus server listens on a port nothing listens on when the run
starts, or on --port PORT. With --box the
project acquires from the simulated box instead of the wave player (box/: Linkwell, Fenwick and
the box simulator, the fixture at 48 kHz played by the box's channels 0 and 1): the same answers,
verdicts and archives against numpy at that rate, the box found and its register log written.
Exits 0 when every check holds, 1 with the failed checks listed, 77 (skipped) when the program is
not built.
    check_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER [LIMIT] [--bad | --missing]
                     [--start relative|elsewhere] [--reader TestRunArchiveReader] [--plc | --plc-bad]
                     [--port PORT] [--plc-lost | --plc-back | --plc-silent | --two-plcs |
                     --never-inserted | --term]
                     [--box [--faults | --no-box | --nan-clock | --stall | --stall-late | --stall-next]]
                     [--disk-full | --disk-small]
"""
import json
import os
import re
import subprocess
import sys
import threading
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import disk_full  # noqa: E402
import make_fixture  # noqa: E402
import make_lakes  # noqa: E402
import plc_modbus  # noqa: E402
import read_archive  # noqa: E402
import run_plc_testrun  # noqa: E402
import run_testrun  # noqa: E402
import summary  # noqa: E402

# The archive library's independent reader of the curve export's files (PNG by zlib and struct).
PNG_READER = os.path.join(HERE, "..", "..", "archive", "testdata", "check_curve_export.py")

# The one line of the output log that the run writes and that is known: the refused datagram.
KNOWN = [r"datagram from 127\.0\.0\.2:\d+ dropped: peer not allowed"]
# The same in the run of the Modbus PLC: the refused connection.
KNOWN_PLC = r"CifxModbus: connection from 127\.0\.0\.2:\d+ to port \d+ refused: peer not allowed"
WARNING = re.compile(r"unknown|unable|not defined|not allowed|giving up|no output|only \d+ output|too slow|beyond|"
                     r"cancel|deleted|not found|missing|error|failed|couldn't|warning|no lake", re.IGNORECASE)
# Relative agreement of the program's order level with numpy's (the resampling's filter passband
# and the block positions differ a little): 1 %.
TOLERANCE = 0.01
# The fixture's rate in the box run: the box's clock. Its channels' range is 1 V, whose full-scale
# sample the box system reads as 1 / 0.8881 of the signal's unit (the converter's full-scale factor).
BOX_RATE = 48000
BOX_SCALE = 1.0 / 0.8881
SAMPLES_PER_REV = 128
# The objects the playback file and the PLC insert, in order: serial and type.
OBJECTS = [("SN0001", "GBX-PASS"), ("SN0002", "GBX-FAIL"), ("SN0001", "GBX-PASS")]
REVS_PER_BLOCK = 8


def lake_limits(folder):
    """Upper limit of the order-4 level (instrument 1001, parameter 150) per type, read from the
    text of each "<type>.lake": the row of "<TLimSValue>" keyed 3 1001 1 1 150 1."""
    limits = {}
    for name in os.listdir(folder):
        if not name.endswith(".lake") or name.startswith("$"):
            continue
        text = read_lake(os.path.join(folder, name))
        section = re.search(r"<TLimSValue>: \{(.*?)\}", text, re.S).group(1)
        for row in section.splitlines():
            f = row.split()
            if f[:6] == ["3", "1001", "1", "1", "150", "1"] and f[6] == "1":
                limits[name[:-5]] = (float(f[7]), float(f[8]))
    return limits


def read_lake(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def order_levels(seconds_from, seconds_to, rate=make_fixture.RATE):
    """numpy's order-4 amplitudes of the fixture: the microphone resampled by the angle that the
    pulse channel's rising edges give, 128 samples per revolution, blocks of 8 revolutions advanced
    by 2, no window, peak amplitude of the order-4 line, for the blocks within the window."""
    mic, pulses = make_fixture.signals(rate)
    edges = np.flatnonzero((pulses[1:] >= 0.5) & (pulses[:-1] < 0.5)) + 1
    revs_at_edges = np.arange(len(edges)) / make_fixture.PULSES_PER_REV
    start = int(seconds_from * rate)
    stop = int(seconds_to * rate)
    first = np.searchsorted(edges, start)
    last = np.searchsorted(edges, stop) - 1
    angles = np.arange(revs_at_edges[first], revs_at_edges[last], 1.0 / SAMPLES_PER_REV)
    resampled = np.interp(np.interp(angles, revs_at_edges, edges), np.arange(len(mic)), mic)
    n = SAMPLES_PER_REV * REVS_PER_BLOCK
    line = make_fixture.ORDER * REVS_PER_BLOCK
    levels = []
    for begin in range(0, len(resampled) - n + 1, n // 4):
        spectrum = np.abs(np.fft.rfft(resampled[begin:begin + n])) * 2.0 / n
        levels.append(spectrum[line])
    return np.array(levels)


class Checks:
    def __init__(self):
        self.failed = []

    def __call__(self, condition, text):
        print(("ok   " if condition else "FAIL ") + text)
        if not condition:
            self.failed.append(text)
        return condition


def common_checks(check, record, wave=True):
    log = "\n".join(record["log"])
    check(record["exit"] == 0, "the program ends in order with exit code 0 (%r)" % record["exit"])
    check(record["ended_by"] == "last answer" and record["seconds"] < 120,
          "it ends after the PLC's last answer, within two minutes (%s, %.1f s)" % (record["ended_by"],
                                                                                   record["seconds"]))
    if wave:
        check("Dispatch 'WavPlayerRemoteControl': 2" in log and "Starting wave playback" in log,
              "the start-up playback starts the wave player")
    dropped = [line for line in record["log"] if "127.0.0.2" in line]
    check(len(dropped) == 1 and "dropped: peer not allowed" in dropped[0],
          "the datagram from 127.0.0.2 is dropped and reported once")
    check("Insert: X" not in log and "INSERT: X" not in log, "the refused datagram inserts nothing")
    check("giving up" not in log, "no command wait gives up")
    check(record["elsewhere"] == [], "nothing is written into the folder the program started in (%r)" %
          record["elsewhere"][:5])


def cpp_tests(reader, work, names):
    """The tests of the archives as the archive library's reader reads them (TestRunArchiveReader)."""
    result = subprocess.run([reader] + [os.path.join(work, n) for n in names], capture_output=True, text=True)
    tests = {}
    for line in result.stdout.splitlines():
        test = json.loads(line)
        tests.setdefault(os.path.basename(test["file"]), []).append(test)
    return result.returncode, tests


def same_tests(python, cpp):
    """Serial, type, verdict, single values and spectra with limits equal in both readings."""
    if len(python) != len(cpp):
        return False
    for a, b in zip(python, cpp):
        if (a["serial"], a["typename"], a["verdict"]) != (b["serial"], b["typename"], b["verdict"]):
            return False
        if [(v["key"], v["limit"], v["position"]) for v in a["values"]] != \
                [(v["key"], v["limit"], v["position"]) for v in b["values"]] or \
                any(abs(v["value"] - w["value"]) > 1e-6 for v, w in zip(a["values"], b["values"])):
            return False
        if len(a["spectra"]) != len(b["spectra"]):
            return False
        for x, y in zip(a["spectra"], b["spectra"]):
            for part in ("curve", "limit"):
                u, v = x[part]["values"], y[part]["values"]
                if len(u) != len(v) or max(abs(p - q) for p, q in zip(u, v)) > 1e-5:
                    return False
    return True


def numpy_verdicts(check, source, rate=make_fixture.RATE, scale=1.0):
    """The lakes' order-4 limits per type, numpy's verdict per type and numpy's level."""
    limits = lake_limits(source)
    check(set(limits) == {"GBX-PASS", "GBX-FAIL"}, "the lakes give the order-4 limits of both types (%r)" % limits)
    # numpy: the measurements lie within the run-up's first 20 s; the level is the same in all.
    levels = order_levels(1.0, 19.0, rate) * scale
    level = float(np.median(levels))
    print("     numpy: order-4 level %.4f (%.4f to %.4f over %d blocks)" % (level, levels.min(), levels.max(),
                                                                        len(levels)))
    verdicts = {name: int(levels.max() <= high and levels.min() >= low) for name, (low, high) in limits.items()}
    check(verdicts == {"GBX-PASS": 1, "GBX-FAIL": 0}, "numpy's verdicts from the lakes' limits (%r)" % verdicts)
    return limits, verdicts, level


def answers_checks(check, record, verdicts):
    """The playback run's answers on the UDP port, `verdicts` (per type) answering "Result", and
    the objects the centre inserted: those of OBJECTS, in order."""
    log = "\n".join(record["log"])
    expected = []
    for _, kind in OBJECTS:
        expected += ["1", "1", "1", "1", str(verdicts[kind]), "1", "1"]
    check(record["replies"] == expected, "the UDP peer records exactly the expected answers (%s)" %
          " ".join(record["replies"]))
    check(re.findall(r"MCC: SERIAL: (\S+)", log) == [o[0] for o in OBJECTS] and
          re.findall(r"MCC: INSERT: (\S+)", log) == [o[1] for o in OBJECTS],
          "the three objects are inserted with their serials and types")


def full_run(check, record, source, reader=None, box=False):
    common_checks(check, record, wave=not box)
    lakes = os.path.join(HERE, "box") if box else source
    stale = [n for n in make_lakes.TYPES
             if read_lake(os.path.join(lakes, n + ".lake")) != make_lakes.lake(n, 1 if box else 0)]
    check(not stale, "the project's lakes are those make_lakes.py writes (%r differ)" % stale)
    limits, verdicts, level = numpy_verdicts(check, source, *((BOX_RATE, BOX_SCALE) if box else (make_fixture.RATE,)))
    answers_checks(check, record, verdicts)
    unexpected = [line for line in record["log"] if WARNING.search(line) and
                  not any(re.search(k, line) for k in KNOWN)]
    check(not unexpected, "the output log holds no warning beyond the known ones %r" % unexpected[:5])
    archive_checks(check, record, source, reader, limits, verdicts, level)
    if not box:
        results_checks(check, record, verdicts)


def results_checks(check, record, verdicts):
    """The test report of each object in the "Test results" tab's log: serial, type and verdict, in
    the order of OBJECTS, a defect line under the failed one."""
    reports = re.findall(r"(\S+) \[GBX\] (\S+) >> (.+)", "\n".join(record["results"]))
    expected = [(kind, serial, "Test O.K." if verdicts[kind] else "n.OK") for serial, kind in OBJECTS]
    check(reports == expected, "the test results' log holds each object's report with its verdict (%r)" % reports)
    check(any(re.match(r"1012 .*Order 4 too high", line) for line in record["results"]),
          "the failed object's report names its defect")


def box_checks(check, record):
    """The box run's own: no replay, the simulated box found, configured and streaming at each
    insert, its register log written at the end."""
    log = "\n".join(record["log"])
    check("Starting wave playback" not in log, "no wave replay")
    check(log.count("Connected to VYR 'TR0001'") == 1, "the USB interface module connects to the box once")
    check("check_data_flow_delayed" not in log, "the box's data flow is never found missing or stopped")
    check("SetChannelScaling" not in log, "both box channels carry a signal with properties")
    path = os.path.join(record["work"], "box-registers.txt")
    lines = open(path).read().splitlines() if os.path.exists(path) else []
    if check(lines and all(re.fullmatch(r"TR0001( [0-9A-F]{2}){11}", line) for line in lines),
             "the box's register log is written, a record a line (%d lines)" % len(lines)):
        register_log_checks(check, record, [bytes.fromhex(line[7:]) for line in lines])


def register_log_checks(check, record, records):
    """The box's records in order: before its first start the box is configured (the clock of 48
    kHz written to every module, channels 0 and 1 of the module at 0x41 made active); from then on
    a start (0xF4) for each insert and a stop (0xF2) for each removal, in turn, the last a stop.
    A record: its length, then the address (0xF2, 0xF4: the command; 0xF3: every module, then the
    register) and for a module 3 (write) or 4 (read), the register and the values."""
    log = "\n".join(record["log"])
    inserts, removals = log.count("MCC: INSERT: "), log.count("MCC: REMOVE")
    starts = [i for i, r in enumerate(records) if r[:2] == b"\x01\xf4"]
    first = starts[0] if starts else len(records)
    before = records[:first]
    check(any(r[:4] == b"\x03\xf3\x0a\x30" for r in before) and
          any(r[:5] == b"\x04\x41\x03\x08\x03" for r in before),
          "before its first start the box gets the clock of 48 kHz and channels 0 and 1 active")
    turns = [r[1] for r in records[first:] if r[0] == 1 and r[1] in (0xF2, 0xF4)]
    check(turns == [0xF4, 0xF2] * inserts and inserts == removals == 3,
          "from then on a start for each of the %d inserts and a stop for each of the %d removals, in turn (%s)" %
          (inserts, removals, " ".join("%02X" % t for t in turns)))


def stream_benchmark(check, record):
    """The clean box run as a benchmark: the program's CPU time below half its wall time; no
    train dropped: the trains counted at the acquisition's sink (box-trains.txt) are the whole
    blocks of what the box streamed after each start (box-streamed.txt: its words, the words of
    a frame, the words after each start; a block the stop left unfilled is not sent); no FIFO
    overflow. Prints the wall time, the stream factor (seconds of stream per second of the run)
    and the CPU time per second of stream."""
    log = "\n".join(record["log"])

    def numbers(name):
        path = os.path.join(record["work"], name)
        return [line.split() for line in open(path).read().splitlines()] if os.path.exists(path) else []

    streamed, counted = numbers("box-streamed.txt"), dict(numbers("box-trains.txt"))
    if not check(len(streamed) == 1 and streamed[0][0] == "TR0001" and len(streamed[0]) > 3 and
                 {"trains", "samples", "largest"} <= set(counted),
                 "the box's stream and the sink's trains are counted (%r, %r)" % (streamed, counted)):
        return
    channels = 2
    frame = int(streamed[0][2])
    per_start = [int(w) * channels // frame for w in streamed[0][3:]]
    trains, got, block = int(counted["trains"]), int(counted["samples"]), int(counted["largest"])
    samples = sum(per_start)
    whole = samples // block if block else 0
    stream_seconds = samples / channels / BOX_RATE
    wall, cpu = record["seconds"], record.get("cpu")
    print("     benchmark: wall time %.1f s, CPU time %s s, %.2f s of stream (stream factor %.3f), CPU %.3f s per "
          "second of stream; %d trains of %d samples at the sink, %d whole blocks streamed" %
          (wall, cpu, stream_seconds, stream_seconds / wall, (cpu or 0) / stream_seconds if stream_seconds else 0,
           trains, block, whole))
    check(cpu is not None and cpu < wall / 2, "the program's CPU time stays below half its wall time (%s of %.1f s)" %
          (cpu, wall))
    check(len(per_start) == log.count("MCC: INSERT: ") and stream_seconds > 7.5 and block > 0 and
          whole - len(per_start) <= trains <= whole and got == trains * block,
          "no train dropped: the sink got the %d whole blocks streamed, less at most one at each of %d stops "
          "(%d trains, %d samples)" %
          (whole, len(per_start), trains, got))
    check("FIFO overflow" not in log, "no FIFO overflows")


def picture_checks(check, record, serials):
    """One PNG of the order spectrum and its limit per test, in the project folder, named by the
    serial; read back by the archive library's independent PNG reader: all of one size, the
    measured curve in green (palette 3) and the limit in red (palette 2)."""
    pictures = summary.pictures_written(record["log"])
    names = [os.path.basename(p) for p in pictures]
    check(len(pictures) == len(serials) and all(n.startswith(s + " ") and n.endswith("(Run up , Order spectrum , "
                                                                                   "Rotor A , Microphone).png")
                                                for n, s in zip(names, serials)) and
          all(os.path.dirname(p) == record["work"] for p in pictures),
          "one picture of the order spectrum per test in the project folder, named by serial (%r)" % names)
    sizes = set()
    for path in pictures:
        result = subprocess.run(["/usr/bin/python3", PNG_READER, "png", path], capture_output=True, text=True)
        lines = result.stdout.split("\n")
        if not check(result.returncode == 0 and len(lines) >= 2, "%s: read back (%s)" % (os.path.basename(path),
                                                                                         result.stderr.strip()[-200:])):
            continue
        width, height, colours = (int(v) for v in lines[0].split())
        red, green, _ = (int(v) for v in lines[1].split())
        sizes.add((width, height))
        check(width >= 400 and height >= 300 and colours > 2 and green > 500 and red > 500,
              "%s: %d x %d pixels, the curve in green (%d pixels) and the limit in red (%d pixels)" %
              (os.path.basename(path), width, height, green, red))
    check(len(sizes) <= 1, "the pictures share the configured size (%r)" % sorted(sizes))


def archive_checks(check, record, source, reader, limits, verdicts, level):
    """Both archives read back (and by the archive library's reader too, with `reader`): serials,
    types, verdicts, the order-4 level against numpy's, spectra and limit curves."""
    check(record["archives"] == ["Archive SN0001.mzq", "Archive SN0002.mzq"],
          "the archives \"Archive SN0001.mzq\" and \"Archive SN0002.mzq\" (%r)" % record["archives"])
    if len(record["archives"]) != 2:
        return
    work = record["work"]
    tests = {name: read_archive.read(os.path.join(work, name)) for name in record["archives"]}
    check(len(tests["Archive SN0001.mzq"]) == 2 and len(tests["Archive SN0002.mzq"]) == 1,
          "the second test of SN0001 is appended to its archive (%d tests)" % len(tests["Archive SN0001.mzq"]))
    if reader is not None:
        code, cpp = cpp_tests(reader, work, record["archives"])
        check(code == 0 and all(same_tests(tests[n], cpp.get(n, [])) for n in tests),
              "the archive library's reader reads the same serials, types, verdicts, single values, spectra "
              "and limit curves")
        # The reloader refills an empty value store with the first test of each archive.
        for name in record["archives"]:
            first = tests[name][0]
            result = subprocess.run([reader, "--reload", os.path.join(work, name),
                                     os.path.join(source, first["typename"] + ".lake")], capture_output=True, text=True)
            store = json.loads(result.stdout) if result.stdout.strip() else {"values": [], "curves": []}
            curve = first["spectra"][0]["curve"] if first["spectra"] else {"values": [], "xmin": 0, "xmax": 0}
            spacing = (curve["xmax"] - curve["xmin"]) / max(1, len(curve["values"]))
            check(result.returncode == 0 and len(store["values"]) == 1 and
                  abs(store["values"][0]["value"] - first["values"][0]["value"]) <= 1e-6 and
                  store["values"][0]["position"] == first["values"][0]["position"] and len(store["curves"]) == 1 and
                  store["curves"][0]["delta"] == spacing and
                  max(abs(a - b) for a, b in zip(store["curves"][0]["values"], curve["values"])) <= 1e-5,
                  "%s: the reloader refills an empty value store with the archived level and spectrum" % name)
    for name, archived in tests.items():
        for test in archived:
            kind = test["typename"]
            what = "%s, test at %d" % (name, test["at"])
            check(test["serial"] == name[8:14] and kind in limits, "%s: serial %s and type %s" %
                  (what, test["serial"], kind))
            check(test["verdict"] == verdicts.get(kind), "%s: verdict %r" % (what, test["verdict"]))
            values = test["values"]
            check(len(values) == 1 and abs(values[0]["value"] - level) <= TOLERANCE * level and
                  values[0]["limit"] == limits[kind][1] and values[0]["position"] == make_fixture.ORDER,
                  "%s: the order-4 level %s at order 4 with its limit, numpy's within 1 %%" %
                  (what, values and values[0]["value"]))
            spectra = test["spectra"]
            if not check(len(spectra) == 1 and "limit" in spectra[0], "%s: one order spectrum with its limit curve" %
                         what):
                continue
            curve, limit = spectra[0]["curve"], spectra[0]["limit"]
            spacing = (curve["xmax"] - curve["xmin"]) / len(curve["values"])
            peak = int(np.argmax(curve["values"]))
            check(curve["xunit"] == "ord" and peak * spacing == make_fixture.ORDER and
                  abs(curve["values"][peak] - level) <= TOLERANCE * level,
                  "%s: the spectrum peaks at order 4 with numpy's level (%g at line %d)" %
                  (what, curve["values"][peak], peak))
            hat = [i for i in range(len(limit["values"])) if 3.75 <= i * spacing <= 4.25]
            check(all(abs(limit["values"][i] - limits[kind][1]) < 1e-3 for i in hat) and
                  all(abs(v - 0.2) < 1e-3 for i, v in enumerate(limit["values"]) if i not in hat),
                  "%s: the limit curve is the type's limit over orders 3.75 to 4.25 and 0.2 elsewhere" % what)


def plc_run(check, record, source, reader=None, box=False):
    """The run of the second base file: the Modbus PLC drives the same objects through the
    parallel image; verdicts and archives as in the playback run. With `box` the measurement
    comes from the simulated box (plc-box/)."""
    log = "\n".join(record["log"])
    plc = record["plc"]
    check(record["exit"] == 0, "the program ends in order with exit code 0 (%r)" % record["exit"])
    check(record["ended_by"] == "last answer" and record["seconds"] < 120,
          "it ends after the PLC's last step, within two minutes (%s, %.1f s)" % (record["ended_by"],
                                                                                 record["seconds"]))
    check(plc.get("error") is None, "the PLC runs every step (%s)" % plc.get("error"))
    check(record["stranger"]["answered"] is False, "the Modbus peer at 127.0.0.2 is disconnected unanswered (%r)" %
          record["stranger"])
    refused = [line for line in record["log"] if "127.0.0.2" in line]
    check(len(refused) == 1 and re.search(KNOWN_PLC, refused[0]), "and reported once (%r)" % refused)
    check(len(refused) == 1 and refused[0].rstrip().endswith("to port %d refused: peer not allowed" % record["port"]),
          "on the port the run gave the server and the PLC (%d)" % record["port"])
    if not box:
        check("Starting wave playback" in log, "the start-up playback starts the wave player")
    limits, verdicts, level = numpy_verdicts(check, source, *((BOX_RATE, BOX_SCALE) if box else ()))
    objects = OBJECTS
    got = [(e["command"], e["answer"]) for e in plc["exchanges"] if e["command"] in ("Insert", "Result", "Remove")]
    expected = []
    for _, kind in objects:
        expected += [("Insert", 1), ("Result", verdicts[kind] + 1), ("Remove", 1)]
    check(got == expected, "the PLC reads insert results 1, results 2 for A and 1 for B (verdict + 1), removals 1 (%r)"
          % got)
    codes = [e["answer"] for e in plc["exchanges"] if e["command"] == "Codes"]
    check(codes and codes[-1] == 0 and all(c != 0 for c in codes[:-1]),
          "the PLC fetches B's error codes one per pulse down to 0 (%r)" % codes)
    check(re.findall(r"MCC: SERIAL: (\S+)", log) == [o[0] for o in objects] and
          re.findall(r"MCC: INSERT: (\S+)", log) == [o[1] for o in objects],
          "the three objects are inserted with their serials and types")
    first_insert = log.find("MCC: INSERT")
    check(first_insert >= 0 and "MCC: MEASURE" not in log[:first_insert] and "STOP" not in log[:first_insert],
          "the image's first cycle sends no measurement stop before the first insert")
    intervals = plc.get("life_intervals", [])[1:]
    # Never early; on average 500 ms plus a cycle and the PLC's poll; a late cycle of a loaded
    # machine (a sanitizer build beside other runs) now and then is not a fault: at most one in ten.
    mean = sum(intervals) / len(intervals) if intervals else 0
    late = [t for t in intervals if t > 0.8]
    check(len(intervals) >= 10 and all(t >= 0.45 for t in intervals) and 10 * len(late) <= len(intervals) and
          mean <= 0.6,
          "the life bit toggles every 500 ms plus at most a cycle and the PLC's poll (%d toggles, %s to %s s, "
          "mean %.3f s)" % (len(intervals), intervals and min(intervals), intervals and max(intervals), mean))
    busy = [v for _, v in plc.get("busy", [])]
    check(busy[:1] == [0] and 1 in busy and busy[-1] == 0, "the busy bit rises during flow-control calls and falls "
          "again (%d changes)" % (len(busy) - 1))
    unexpected = [line for line in record["log"] if WARNING.search(line) and not re.search(KNOWN_PLC, line)]
    check(not unexpected, "the output log holds no warning beyond the known one %r" % unexpected[:5])
    archive_checks(check, record, source, reader, limits, verdicts, level)
    picture_checks(check, record, [o[0] for o in objects])


FAULT_OBJECTS = ["GBX-PASS|SN0001|stall", "GBX-FAIL|SN0002|overflow,unplug", "GBX-PASS|SN0003",
                 "GBX-PASS|SN0004|plug"]


def fault_run(check, record, codes):
    """The Modbus PLC on the simulated box with faults (FAULT_OBJECTS): the stream stalled when A
    is inserted and flowing again during its measurement gives the data-flow code; a FIFO
    overflow during B the overflow code, besides B's limit code; the box unplugged after B gives
    the next object the missing code; plugged again, a fourth object passes. `codes`: the
    configuration's missing, overflow and data-flow codes as the PLC reads them (their records'
    external codes). The run ends in order."""
    missing, overflow, flow = codes
    log = "\n".join(record["log"])
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last step (%r, %s)" % (record["exit"], record["ended_by"]))
    check(record["plc"].get("error") is None, "the PLC runs every step (%s)" % record["plc"].get("error"))
    for fault in ("stall", "flow", "overflow", "unplug", "plug"):
        check(len(re.findall(r"BoxSimulator: box 'TR0001': %s$" % fault, log, re.M)) == 1,
              "the box simulator applies the fault %s once" % fault)
    tests = plc_objects(record)
    print("     objects: %r" % tests)
    if not check(len(tests) == 4, "four objects are inserted (%d)" % len(tests)):
        return
    a, b, c, d = tests
    check(a["result"] == 1 and flow in a["codes"],
          "A, its stream stalled at the start, fails with the data-flow code %d (%r)" % (flow, a))
    check(b["result"] == 1 and overflow in b["codes"] and 244 in b["codes"] and flow not in b["codes"],
          "B fails with the overflow code %d besides its limit code, without A's data-flow code (%r)" % (overflow, b))
    check("VYR USB device disconnected" in log and missing in c["codes"],
          "the object after the box was unplugged gets the missing code %d (%r)" % (missing, c))
    check(d["insert"] == 1 and d["result"] == 2, "the box plugged again, the fourth object passes (%r)" % d)
    check("Test run cancelled" not in log, "no test run is cancelled")


# The PLC killed 1.5 s into A's measurement; a second PLC 8 s later tests C.
LOST_OBJECTS = ["GBX-PASS|SN0001"]
LOST_KILL = (1, 1.5, 8.0, ["GBX-PASS|SN0003"])
LOST_CODE = (24, 14, "PLC connection lost")


def archive_report(path):
    """The archive's tests: serial, verdict, the report's error rows (internal code, external
    code, text) and how many measured values and spectra it holds."""
    tests = []
    for line in read_archive.tool.check(path):
        key, _, value = line.partition("=")
        if line.startswith("test@"):
            tests.append({"errors": [], "values": 0})
        elif key == "serial20":
            tests[-1]["serial"] = value
        elif key == "verdict":
            tests[-1]["verdict"] = int(value)
        elif re.fullmatch(r"rpst\.\d+", key):
            fields = value.split("|")
            tests[-1]["errors"].append((int(fields[0]), int(fields[1]), fields[12]))
        elif re.fullmatch(r"ezkw\.\d+", key):
            tests[-1]["values"] += 1
    return tests


def lost_link_checks(check, record, reason, serial, delay=0.0):
    """What the loss of the Modbus PLC gives, however it went: the server reports it once, with
    address, port, time (`delay` seconds at most after the PLC was killed or stopped, plus slack)
    and `reason`, and the second PLC once at its end; the image says once that the test under way
    ends by the fault; after that the measurement is stopped, the fault's code entered, the test
    ended, archived as `serial` and the object removed, before anything else is inserted; the
    image says once that the PLC communicates again; no double insert, no test run cancelled.
    The log's lines from the image's report on (None without one)."""
    log = record["log"]
    text = "\n".join(log)
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the second PLC's last step (%r, %s)" % (record["exit"], record["ended_by"]))
    lost = [i for i, line in enumerate(log) if re.search(r" lost at \d{4}-", line)]
    pattern = (r"CifxModbus: connection from 127\.0\.0\.1:\d+ to port %d lost at (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC "
               r"\(%s\); the inputs hold for 3 s, then the link counts as lost$" % (record["port"], re.escape(reason)))
    first = re.search(pattern, log[lost[0]]) if lost else None
    check(len(lost) == 2 and first, "the server reports the first PLC (%s), and the second at its end, with address, "
                                    "port and time (%r)" % (reason, [log[i] for i in lost]))
    if first and record["killed"]:
        at = time.mktime(time.strptime(first.group(1), "%Y-%m-%d %H:%M:%S")) - time.timezone
        check(record["killed"]["utc"] - 1 <= at <= record["killed"]["utc"] + delay + 2,
              "the loss is stamped with the time it was found (%s)" % first.group(1))
    ended = [i for i, line in enumerate(log) if "no communication with the PLC on board 0" in line]
    check(len(ended) == 1 and log[ended[0]].endswith(
        "PLC image: no communication with the PLC on board 0: the test under way ends by this fault and is archived "
        "as measured"), "the image says once that the test ends by the fault (%r)" % [log[i] for i in ended])
    if not (lost and ended):
        return None
    after = log[ended[0]:]
    steps = [line.split(" ", 1)[1] for line in after if re.search(r"MCC: (MS_STOP|SET_EXTERROR|END-OF-TEST|REMOVE|"
                                                                   r"SERIAL|INSERT)|Storage: ", line)]
    check(lost[0] < ended[0] and steps[:5] == ["MCC: MS_STOP", "MCC: SET_EXTERROR: %d" % LOST_CODE[0],
                                               "MCC: END-OF-TEST", "Storage: '%s/./Archive %s.mzq' written." %
                                               (record["work"], serial), "MCC: REMOVE"],
          "after the report the measurement is stopped, the fault's code entered, the test ended, archived as %s and "
          "the object removed, before the second PLC's serial (%r)" % (serial, steps[:6]))
    check("double insert" not in text and "Test run cancelled" not in text,
          "no double insert refused, no test run cancelled")
    check(len([line for line in after if line.endswith("PLC image: the PLC on board 0 communicates again")]) == 1,
          "the image says once that the PLC communicates again")
    return after


def archives_as_measured(check, record, expected):
    """The archives are those of `expected` (serial: the tests' verdicts, with True after a test
    that must hold the lost link's code), each holding only tests measured under its serial,
    each with measured values. The archives' reports by serial."""
    names = ["Archive %s.mzq" % serial for serial in sorted(expected)]
    check(record["archives"] == names, "the archives are %r (%r)" % (names, record["archives"]))
    reports = {}
    for serial in sorted(expected):
        path = os.path.join(record["work"], "Archive %s.mzq" % serial)
        reports[serial] = archive_report(path) if os.path.exists(path) else []
        tests = reports[serial]
        print("     %s: %r" % (serial, tests))
        got = [(t.get("verdict"), LOST_CODE in t["errors"]) for t in tests]
        want = [(v, False) if isinstance(v, int) else v for v in expected[serial]]
        check(got == want and all(t.get("serial") == serial and t["values"] >= 1 for t in tests),
              "%s's archive holds tests measured as %s only, verdicts and lost-link codes %r (%r)" %
              (serial, serial, want, got))
    return reports


def plc_lost_run(check, record):
    """The Modbus PLC killed 1.5 s into the measurement of A (the passing type): the server
    reports the lost peer at once, with its address and the time; the inputs hold the PLC's last
    commands for the configured 3 s, then the image ends the test: the measurement stopped with
    its report, the lakes' "PLC connection lost" entered, the object removed and archived with
    what was measured; a second PLC 8 s later is served (no double insert) and its object C
    passes."""
    check(record["killed"] is not None and record["killed"]["record"].get("exchanges") == [],
          "the first PLC was killed mid-test (it printed nothing)")
    if lost_link_checks(check, record, "closed by the peer", "SN0001") is None:
        return
    plc = record["plc"]
    got = [(e["command"], e["answer"]) for e in plc["exchanges"] if e["command"] in ("Insert", "Result", "Remove")]
    check(plc.get("error") is None and got == [("Insert", 1), ("Result", 2), ("Remove", 1)],
          "the second PLC inserts C, reads its pass (2) and removes it (%s, %r)" % (plc.get("error"), got))
    outputs = plc.get("first_outputs") or [0]
    check(not outputs[0] >> plc_modbus.INSERTED_BIT & 1 and not outputs[0] >> plc_modbus.MEASURING_BIT & 1,
          "the second PLC finds no object inserted and no measurement running (status %r)" % outputs[:1])
    print("     second PLC's first outputs: %r" % outputs)
    a = archives_as_measured(check, record, {"SN0001": [(0, True)], "SN0003": [1]}).get("SN0001", [])
    check(len(a) == 1 and LOST_CODE in a[0]["errors"],
          "A's archive holds the fault's code %d (%d, \"%s\") (%r)" % (LOST_CODE + (a,)))
    c = archive_report(os.path.join(record["work"], "Archive SN0003.mzq")) if len(record["archives"]) == 2 else []
    check(len(c) == 1 and c[0]["errors"] == [], "C passes without errors (%r)" % c)


# The Modbus PLC killed 1 s into B's measurement and a new one connected 1 s later, inside the
# hold, which tests B again and then C.
BACK_OBJECTS = ["GBX-PASS|SN0001", "GBX-FAIL|SN0002"]
BACK_KILL = (2, 1.0, 1.0, ["GBX-FAIL|SN0002", "GBX-PASS|SN0003"])


def plc_back_run(check, record):
    """A PLC that comes back inside the hold (BACK_KILL): its connection ends the hold at once,
    so the test under way (B, SN0002) ends by the lost link and is archived as SN0002 before the
    new PLC's writes count; the new PLC's serial renames nothing, its inserts are served, and it
    reads the verdicts of its own tests, each of them archived under its serial."""
    check(record["killed"] is not None and record["killed"]["record"].get("exchanges") == [],
          "the first PLC was killed mid-test (it printed nothing)")
    after = lost_link_checks(check, record, "closed by the peer", "SN0002")
    log = record["log"]
    pattern = (r"CifxModbus: connection from 127\.0\.0\.1:\d+ to port %d while the inputs hold: the link counts as "
               r"lost at once, then the new peer is served$" % record["port"])
    back = [line for line in log if "while the inputs hold" in line]
    check(len(back) == 1 and re.search(pattern, back[0]) and after is not None and back[0] not in after,
          "the server says once, before the image's report, that the new PLC ends the hold (%r)" % back)
    text = "\n".join(log)
    check(re.findall(r"MCC: SERIAL: (\S+)", text) == ["SN0001", "SN0002", "SN0002", "SN0003"] and
          re.findall(r"MCC: INSERT: (\S+)", text) == ["GBX-PASS", "GBX-FAIL", "GBX-FAIL", "GBX-PASS"],
          "A and B are inserted, then B again and C, each with its own serial")
    plc = record["plc"]
    got = [(e["command"], e["answer"]) for e in plc["exchanges"] if e["command"] in ("Insert", "Result", "Remove")]
    check(plc.get("error") is None and
          got == [("Insert", 1), ("Result", 1), ("Remove", 1), ("Insert", 1), ("Result", 2), ("Remove", 1)],
          "the new PLC inserts B and C, reads B's fail (1) and C's pass (2), removes both (%s, %r)" %
          (plc.get("error"), got))
    archives_as_measured(check, record, {"SN0001": [1], "SN0002": [(0, True), 0], "SN0003": [1]})


# The Modbus PLC stopped (its socket left open) 1 s into A's measurement and continued 12 s later;
# then a second PLC tests C.
SILENT_KILL = (1, 1.0, 12.0, ["GBX-PASS|SN0003"], "stop")
# The request time-out of the PLC's base files.
REQUEST_SECONDS = 2


def plc_silent_run(check, record):
    """A PLC that falls silent (SILENT_KILL): the server drops it after the request time-out,
    then the inputs hold for 3 s and the test under way ends by the lost link as if the PLC had
    closed, long before the PLC is continued; continued, the old PLC finds its connection closed
    and has read no verdict; a second PLC is served and its object C passes."""
    killed = record["killed"] or {}
    old = killed.get("record", {})
    names = [e["command"] for e in old.get("exchanges", [])]
    check(old.get("error") and names[-1:] == ["Measure"] and "Result" not in names,
          "continued, the stopped PLC finds its connection closed mid-measurement, without a verdict (%s, %r)" %
          (old.get("error"), names))
    after = lost_link_checks(check, record, "no request for %d s" % REQUEST_SECONDS, "SN0001", REQUEST_SECONDS)
    if after is not None and killed:
        # The end of the test falls before the PLC was continued: the image's report is in the
        # log once the PLC runs again.
        check(killed.get("ended_report") is True,
              "the test ended by the fault while the PLC was still stopped (%.1f s after the stop)" %
              (killed.get("continued", 0) - killed.get("at", 0)))
    times = [int(line[0:2]) * 3600 + int(line[3:5]) * 60 + int(line[6:8]) for line in record["log"]
             if re.match(r"\d\d:\d\d:\d\d MCC: MS_(START|STOP)$", line)]
    # Stopped 1 s in, dropped after the request time-out, the inputs held for 3 s; log times are
    # whole seconds, and a loaded machine may add one.
    most = 1 + REQUEST_SECONDS + 3 + 2
    check(len(times) >= 2 and (times[1] - times[0]) % 86400 <= most,
          "A's measurement ends at most %d s after its start (%r)" % (most, times[:2]))
    plc = record["plc"]
    got = [(e["command"], e["answer"]) for e in plc["exchanges"] if e["command"] in ("Insert", "Result", "Remove")]
    check(plc.get("error") is None and got == [("Insert", 1), ("Result", 2), ("Remove", 1)],
          "the second PLC inserts C, reads its pass (2) and removes it (%s, %r)" % (plc.get("error"), got))
    archives_as_measured(check, record, {"SN0001": [(0, True)], "SN0003": [1]})


# Three objects of the passing type; the box's stream stalls 1.2 s into the second measurement
# (with --stall-late 0.3 s before its stop, so that the stop waits for a block that does not
# come) and flows again once that object is removed.
STALL_OBJECTS = ["GBX-PASS|SN0001", "GBX-PASS|SN0002|midstall", "GBX-PASS|SN0003"]
STALL_SERIALS = ["SN0001", "SN0002", "SN0003"]
LATE_STALL_SECONDS = plc_modbus.MEASURE_SECONDS - 0.3
FLOW_CODE = (23, 13, "Box data flow")


def stall_playback(work):
    """The copy's playback file tests three objects of the passing type (SN0001, SN0002,
    SN0003), asks the error codes after each "Result" and waits 2 s before the third insert,
    so that the box flows again before it."""
    path = os.path.join(work, "playback.txt")
    with open(path, encoding="utf-8", newline="") as stream:
        lines = stream.read().split("\n")
    inserts = [i for i, line in enumerate(lines) if line.startswith("S Insert: ")]
    if len(inserts) != len(STALL_SERIALS):
        raise ValueError("%s: %d inserts, not %d" % (path, len(inserts), len(STALL_SERIALS)))
    for at, serial in zip(inserts, STALL_SERIALS):
        lines[at] = "S Insert: GBX-PASS|" + serial
    lines.insert(inserts[2], "W 2")
    with open(path, "w", encoding="utf-8", newline="") as stream:
        stream.write("\n".join(lines))
    ask_codes_after_result(work)


def stall_box_later(work, seconds=plc_modbus.MIDSTALL_SECONDS, limit=120):
    """As the PLC of the Modbus run does: a thread appends "TR0001 stall" to the box's fault file
    `seconds` after the program's second measurement start and "TR0001 flow" once the second
    object is removed."""
    err = os.path.join(work, "Sonvara-stderr.txt")
    faults = os.path.join(work, "box-faults.txt")

    def wait_for(text, count):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if run_testrun.read_text(err).count(text) >= count:
                return True
            time.sleep(0.02)
        return False

    def append(fault):
        with open(faults, "a") as stream:
            stream.write("%s %s\n" % (plc_modbus.BOX, fault))

    def run():
        if wait_for("MCC: MS_START", 2):
            time.sleep(seconds)
            append("stall")
            if wait_for("MCC: REMOVE\n", 2):
                append("flow")
    threading.Thread(target=run, daemon=True).start()


def stall_run(check, record, tests, flow, late=False):
    """The box's stream stalled 1.2 s into the second of three measurements of the passing type
    (`late`: 0.3 s before its stop), flowing again once that object is removed: the run does not
    hang and ends in order; the stall is reported once, with the box's serial, while that
    measurement runs (`late`: before the third starts); the second
    object fails with the data-flow code (`flow`, as the PLC reads it) and no pass on what was
    measured before; each of the three tests is archived with its measured values, the second
    with the data-flow code and the failed verdict; the first and third pass on their own."""
    log = record["log"]
    text = "\n".join(log)
    check(record["exit"] == 0 and record["ended_by"] == "last answer" and record["seconds"] < 60,
          "the program ends in order after the PLC's last step, within a minute (%r, %s, %.1f s)" %
          (record["exit"], record["ended_by"], record["seconds"]))
    for fault in ("stall", "flow"):
        check(len(re.findall(r"BoxSimulator: box 'TR0001': %s$" % fault, text, re.M)) == 1,
              "the box simulator applies the fault %s once" % fault)
    said = [i for i, line in enumerate(log) if "TR0001" in line and "stopped" in line]
    check(len(said) == 1 and re.search(r"CVyrBox::check_data_flow_delayed\(\) box '\w+': the stream of VYR 'TR0001' "
                                       r"stopped: no data for \d+ ms; the test under way gets the data-flow code$",
                                       log[said[0]]),
          "the stall is reported once with the box's serial (%r)" % [log[i] for i in said])
    starts = [i for i, line in enumerate(log) if line.endswith("MCC: MS_START")]
    stops = [i for i, line in enumerate(log) if line.endswith("MCC: MS_STOP")]
    if late:
        check(len(said) == 1 and len(starts) == 3 and starts[1] < said[0] < starts[2],
              "the stall is found before the third measurement starts")
    else:
        check(len(said) == 1 and len(starts) == 3 and len(stops) == 3 and starts[1] < said[0] < stops[1],
              "the stall is found while the second measurement runs")
    print("     objects: %r" % tests)
    if check(len(tests) == 3, "three objects are tested (%d)" % len(tests)):
        a, b, c = tests
        check(a["passed"] and not a["codes"], "the first object passes without codes (%r)" % a)
        check(not b["passed"] and flow in b["codes"],
              "the stalled object fails with the data-flow code %d (%r)" % (flow, b))
        check(c["passed"] and not c["codes"], "the third object passes on its own, without codes (%r)" % c)
    check("Test run cancelled" not in text, "no test run is cancelled")
    names = ["Archive %s.mzq" % s for s in STALL_SERIALS]
    check(record["archives"] == names, "the three tests are archived (%r)" % record["archives"])
    if record["archives"] != names:
        return
    a, b, c = (archive_report(os.path.join(record["work"], n)) for n in names)
    print("     archives: %r" % ([a, b, c],))
    check(len(b) == 1 and b[0]["verdict"] == 0 and FLOW_CODE in b[0]["errors"] and b[0]["values"] >= 1,
          "the stalled test is archived with its measured level, the data-flow code %r and the failed verdict" %
          (FLOW_CODE,))
    check(all(len(t) == 1 and t[0]["verdict"] == 1 and t[0]["errors"] == [] and t[0]["values"] >= 1 for t in (a, c)),
          "the first and third tests are archived passed, without errors")


# A second Modbus PLC connects a second after the first, while it is served, with objects of its own.
TWO_OBJECTS = ["GBX-PASS|SN0001", "GBX-FAIL|SN0002"]
TWO_BESIDE = (1.0, ["GBX-FAIL|SN0101", "GBX-PASS|SN0102"])


def two_plcs_run(check, record):
    """Two Modbus PLCs (TWO_BESIDE): the one served first tests its two objects and reads their
    own verdicts; the second is disconnected before any of its commands is answered and named
    once in the log, with the PLC served; only the first PLC's objects are inserted, each
    archived under its own serial with its own type's verdict."""
    log = record["log"]
    text = "\n".join(log)
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLCs' last step (%r, %s)" % (record["exit"], record["ended_by"]))
    plc, other = record["plc"], record["beside"] or {}
    got = [(e["command"], e["answer"]) for e in plc["exchanges"] if e["command"] in ("Insert", "Result", "Remove")]
    check(plc.get("error") is None and
          got == [("Insert", 1), ("Result", 2), ("Remove", 1), ("Insert", 1), ("Result", 1), ("Remove", 1)],
          "the first PLC inserts SN0001 and SN0002 and reads their own verdicts, 2 and 1 (%s, %r)" %
          (plc.get("error"), got))
    check(other.get("error") and other.get("exchanges") == [],
          "the second PLC is disconnected before any of its commands is answered (%s, %r)" %
          (other.get("error"), other.get("exchanges")))
    pattern = (r"CifxModbus: connection from 127\.0\.0\.1:\d+ to port %d refused: the PLC at 127\.0\.0\.1:\d+ is "
               r"served, and one PLC at a time writes the inputs$" % record["port"])
    refused = [line for line in log if "is served, and one PLC" in line]
    check(len(refused) == 1 and re.search(pattern, refused[0]), "the second PLC is named once (%r)" % refused)
    check(re.findall(r"MCC: SERIAL: (\S+)", text) == ["SN0001", "SN0002"] and
          re.findall(r"MCC: INSERT: (\S+)", text) == ["GBX-PASS", "GBX-FAIL"],
          "only the first PLC's objects are inserted, with their serials and types")
    archives_as_measured(check, record, {"SN0001": [1], "SN0002": [0]})


# An object the PLC never inserts between two it tests: every command of a test but the insert.
NEVER_OBJECTS = ["GBX-FAIL|SN0002", "never:GBX-PASS|SN0404", "GBX-PASS|SN0001"]


def never_inserted_run(check, record):
    """Commands for an object never inserted (SN0404, after the failed SN0002): the step is not
    set, no measurement starts, the result asked is "no result" (2, read as 3), never SN0002's
    fail, the code fetched is 0, never SN0002's; nothing is archived for it; the log names each
    refused command once, with the serial and the reason. The objects around it are tested on
    their own."""
    log = record["log"]
    text = "\n".join(log)
    plc = record["plc"]
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last step (%r, %s)" % (record["exit"], record["ended_by"]))
    check(plc.get("error") is None, "the PLC runs every step (%s)" % plc.get("error"))
    serials = [i for i, e in enumerate(plc["exchanges"]) if e["command"] == "Serial"]
    never = plc["exchanges"][serials[1]:serials[2]] if len(serials) == 3 else []
    answers = [(e["command"], e["argument"], e["answer"]) for e in never]
    print("     SN0404's exchanges: %r" % answers)
    check(answers == [("Serial", "SN0404", 1), ("Mode", "Run up", 0), ("Measure", "1", 0), ("Measure", "0", 1),
                      ("Result", "", 3), ("Codes", "", 0), ("Remove", "", 1)],
          "for SN0404 the step is refused (0), nothing is inserted or measured (status 0), the result is \"no "
          "result\" (3) and the code 0")
    at = text.find("MCC: SERIAL: SN0404")
    between = text[at:text.find("MCC: SERIAL: SN0001", at)] if at >= 0 else ""
    check(between and not re.search(r"MCC: (INSERT|MODE|MS_START|MS_STOP|END-OF-TEST|REMOVE)|Storage: ", between),
          "nothing is inserted, set, measured, ended or archived for SN0404")
    expected = ["MCC: 'Mode' refused: no test object is inserted (serial SN0404)",
                "MCC: 'Measure Start' refused: no test object is inserted (serial SN0404)",
                "MCC: 'Get Result' refused: no test object is inserted (serial SN0404); the answer is \"no result\"",
                "Process.Codes: refused: no test object is inserted; the PLC reads the code 0",
                "MCC: 'Remove' refused: no test object is inserted (serial SN0404)"]
    refused = [line.split(" ", 1)[1] for line in log if " refused: no test object" in line]
    check(refused == expected, "the log names each refused command once, with the serial and why (%r)" % refused)
    rest = plc["exchanges"][:serials[1]] + plc["exchanges"][serials[2]:] if len(serials) == 3 else []
    tests = plc_objects({"plc": {"exchanges": rest}})
    check(len(tests) == 2 and tests[0]["result"] == 1 and 244 in tests[0]["codes"] and tests[1]["result"] == 2,
          "SN0002 fails with its limit code 244 and SN0001 passes (%r)" % tests)
    archives_as_measured(check, record, {"SN0001": [1], "SN0002": [0]})


# The box's stream stalls 1.2 s into B's measurement and flows again only after C's removal; D
# follows.
STALL_NEXT_OBJECTS = ["GBX-PASS|SN0001", "GBX-PASS|SN0002|longstall", "GBX-PASS|SN0003|flowlater",
                      "GBX-PASS|SN0004"]


def stall_next_run(check, record, flow):
    """The box left stalled into the next test (STALL_NEXT_OBJECTS): B and C, whose tests the
    stalled box did not serve, fail with the data-flow code (`flow`, as the PLC reads it) and
    are archived with it and the failed verdict; A and D, the box flowing, pass without codes;
    for every object the PLC's verdict and codes and the archive's agree. The stall is reported
    once, with the box's serial; the run ends in order."""
    text = "\n".join(record["log"])
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last step (%r, %s)" % (record["exit"], record["ended_by"]))
    check(record["plc"].get("error") is None, "the PLC runs every step (%s)" % record["plc"].get("error"))
    check(len(re.findall(r"the stream of VYR 'TR0001' stopped", text)) == 1, "the stall is reported once")
    tests = plc_objects(record)
    print("     objects: %r" % tests)
    serials = [o.split("|")[1] for o in STALL_NEXT_OBJECTS]
    if not check(len(tests) == 4 and record["archives"] == ["Archive %s.mzq" % s for s in serials],
                 "four objects are tested and archived (%d, %r)" % (len(tests), record["archives"])):
        return
    archived = [archive_report(os.path.join(record["work"], "Archive %s.mzq" % s)) for s in serials]
    print("     archives: %r" % archived)
    for serial, test, archive, stalled in zip(serials, tests, archived, (False, True, True, False)):
        verdict = archive[0].get("verdict") if len(archive) == 1 else None
        if stalled:
            check(test["result"] == 1 and flow in test["codes"] and verdict == 0 and FLOW_CODE in archive[0]["errors"],
                  "%s, the box stalled, fails with the data-flow code for the PLC and in its archive (%r, %r)" %
                  (serial, test, archive))
        else:
            check(test["result"] == 2 and test["codes"] == [] and verdict == 1 and archive[0]["errors"] == [],
                  "%s, the box flowing, passes without codes for the PLC and in its archive (%r, %r)" %
                  (serial, test, archive))
    check("Test run cancelled" not in text, "no test run is cancelled")


# The program gets SIGTERM 1.5 s into the second object's measurement.
TERM_OBJECTS = ["GBX-PASS|SN0001", "GBX-PASS|SN0003"]
TERM_AT = (2, 1.5)


def term_run(check, record):
    """SIGTERM during the second object's measurement (TERM_AT): the program ends in order at once
    and says once that the test run is cancelled; the half test is not archived, the
    first object's test is; the PLC reads no verdict for the second object, and the last outputs
    it reads before its connection closes are all off: no life, no object inserted, no
    measurement, no response, no result."""
    log = record["log"]
    text = "\n".join(log)
    # About 0.3 s; a sanitizer build on a loaded machine takes longer.
    check(record["exit"] == 0 and record["ended_by"] == "SIGTERM" and record["term"] is not None and
          record["term"] < 5.0, "SIGTERM ends the program in order at once (%r, %s, %r s)" %
          (record["exit"], record["ended_by"], record["term"]))
    check(text.count("Test run cancelled") == 1, "the log says once that the test run is cancelled")
    second = text[text.find("MCC: SERIAL: SN0003"):]
    check("MCC: SERIAL: SN0003" in text and "MS_STOP" not in second and "Storage: " not in second,
          "the second object's measurement is not stopped as measured, nor its half test archived")
    archives_as_measured(check, record, {"SN0001": [1]})
    plc = record["plc"]
    names = [(e["command"], e["argument"]) for e in plc["exchanges"]]
    results = [e["answer"] for e in plc["exchanges"] if e["command"] == "Result"]
    check(plc.get("error") and names[-2:] == [("Mode", "Run up"), ("Measure", "1")] and results == [2],
          "the PLC read SN0001's pass and no verdict for SN0003, then its connection closed (%s, %r)" %
          (plc.get("error"), names[-3:]))
    check(plc.get("last_outputs") == [0] * plc_modbus.OUTPUT_BYTES,
          "the last outputs the PLC reads are all off (%r)" % plc.get("last_outputs"))


def playback_tests(record):
    """The playback run's objects: passed ("Result" answered 1) and the codes the PLC read."""
    tests, current = [], None
    for command, reply in zip(record["commands"], record["replies"]):
        if command.startswith("Insert:"):
            current = {"insert": reply, "passed": None, "codes": []}
            tests.append(current)
        elif current is not None and command == "Result:":
            current["passed"] = reply == "1"
        elif current is not None and command == "Report: Codes":
            current["codes"] = [int(c) for c in re.findall(r"-?\d+", reply) if c != "0"]
    return tests


def plc_objects(record):
    """The Modbus run's objects: insert result, result (verdict + 1) and every code the PLC read."""
    tests, current = [], None
    for e in record["plc"]["exchanges"]:
        if e["command"] == "Insert":
            current = {"insert": e["answer"], "result": None, "codes": []}
            tests.append(current)
        elif current is not None and e["command"] == "Result":
            current["result"] = e["answer"]
        elif current is not None and e["command"] == "Codes":
            current["codes"].append(e["answer"])
    return tests


def plc_tests(record):
    """The Modbus run's objects: passed (result 2) and the codes the PLC read before the 0."""
    return [{"insert": t["insert"], "passed": t["result"] == 2, "codes": [c for c in t["codes"] if c != 0]}
            for t in plc_objects(record)]


def archived_with_missing_code(check, record, missing):
    """No test run is cancelled, and the three objects' tests are archived, each with the missing
    code (internal 21, external `missing`) and a failed verdict."""
    check("Test run cancelled" not in "\n".join(record["log"]), "no test run is cancelled")
    archives = {name: archive_report(os.path.join(record["work"], name)) for name in record["archives"]}
    print("     archives: %r" % archives)
    code = (21, missing, "Box missing")
    check(sorted(archives) == ["Archive SN0001.mzq", "Archive SN0002.mzq"] and
          [len(archives[n]) for n in sorted(archives)] == [2, 1] and
          all(code in t["errors"] and t["verdict"] == 0 for tests_ in archives.values() for t in tests_),
          "the three tests are archived, each with the missing code and a failed verdict")


def no_box_run(check, record, missing):
    """The Modbus PLC with the box left out: the box system says so at start; each of the three
    objects is tested, gets the configured missing code (its external code `missing`), is
    removed and archived with it; the run ends in order, without a stall."""
    text = "\n".join(record["log"])
    plc = record["plc"]
    check(record["exit"] == 0 and record["ended_by"] == "last answer" and record["seconds"] < 60,
          "the program ends in order after the PLC's last step, within a minute (%r, %s, %.1f s)" %
          (record["exit"], record["ended_by"], record["seconds"]))
    check(plc.get("error") is None, "the PLC runs every step (%s)" % plc.get("error"))
    check("CVyrSystemModule::OnSpecialPostCreate(): VYR USB device not found." in text,
          "the box system reports the missing box at start")
    tests, current = [], None
    for e in plc["exchanges"]:
        if e["command"] == "Insert":
            current = {"insert": e["answer"], "result": None, "codes": [], "removed": None}
            tests.append(current)
        elif current is not None and e["command"] in ("Result", "Remove"):
            current[e["command"].lower() if e["command"] == "Result" else "removed"] = e["answer"]
        elif current is not None and e["command"] == "Codes":
            current["codes"].append(e["answer"])
    print("     objects: %r" % tests)
    check(len(tests) == 3 and all(t["insert"] == 1 and t["removed"] == 1 and t["result"] not in (None, 2) and
                                  missing in t["codes"] for t in tests),
          "each of the three objects is inserted, fails with the missing code %d and is removed (%r)" % (missing, tests))
    archived_with_missing_code(check, record, missing)


def ask_codes_after_result(work):
    """The copy's playback file asks the error codes ("Report: Codes") after each "Result"."""
    path = os.path.join(work, "playback.txt")
    with open(path, encoding="utf-8", newline="") as stream:
        text = stream.read()
    text, count = re.subn(r"^S Result:\nW\n", "S Result:\nW\nS Report: Codes\nW\n", text, flags=re.M)
    if count != len(OBJECTS):
        raise ValueError("%s: %d result requests, not %d" % (path, count, len(OBJECTS)))
    with open(path, "w", encoding="utf-8", newline="") as stream:
        stream.write(text)


def box_missing_run(check, record, missing):
    """The playback PLC with the box left out: the box system says so at start; each object's
    measurement ends when the PLC stops it (no block ever comes to wait for), the object fails
    with the configured missing code (its external code `missing`, which the PLC reads), is
    removed and archived with it, and the next object follows; the run ends in order."""
    text = "\n".join(record["log"])
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last answer (%r, %s)" % (record["exit"], record["ended_by"]))
    check("CVyrSystemModule::OnSpecialPostCreate(): VYR USB device not found." in text,
          "the box system reports the missing box at start")
    commands, replies = record["commands"], record["replies"]
    print("     commands: %s" % commands)
    print("     answers:  %r" % replies)
    check(len(replies) == len(commands), "every command of the playback file is answered (%d of %d)" %
          (len(replies), len(commands)))
    tests, current = [], None
    for command, reply in zip(commands, replies):
        name = command.split(":")[0]
        if name == "Insert":
            current = {"insert": reply}
            tests.append(current)
        elif current is not None:
            current[command.strip()] = reply
    codes = [[int(c) for c in re.findall(r"-?\d+", t.get("Report: Codes", ""))] for t in tests]
    check(len(tests) == 3 and all(t["insert"] == "1" and t.get("Measure: 0") == "1" and t.get("Result:") == "0" and
                                  t.get("Remove:") == "1" for t in tests),
          "each of the three objects is inserted, its measurement ends, it fails and is removed (%r)" % tests)
    check(len(codes) == 3 and all(c and c[0] == missing and c[-1] == 0 for c in codes),
          "the PLC reads the missing code %d first in each object's codes (%r)" % (missing, codes))
    archived_with_missing_code(check, record, missing)


def nan_clock_run(check, record):
    """The box configuration's clock spoilt to NaN: one report names the file, the line and the
    value, and the clock stays off; the box then streams nothing, which the layout says once, and
    the object does not pass; the run ends in order."""
    log = record["log"]
    said = [line for line in log if "is no number" in line]
    check(len(said) == 1 and said[0].endswith(
        "CVyrSystemModule: the box configuration '%s/VyrConfiguration.xml', line %d: the value 'NaN' of "
        "ClockFrequency is no number and is refused; the setting stays 'Off'" % (record["work"], record["clock_line"])),
        "one report names the file, line %s and the value (%r)" % (record["clock_line"], said))
    refused = [line for line in log if "layout refused" in line]
    check(len(refused) <= 1, "the clockless layout is refused in at most one line (%d)" % len(refused))
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last step (%r, %s)" % (record["exit"], record["ended_by"]))
    results = [e["answer"] for e in record["plc"]["exchanges"] if e["command"] == "Result"]
    check(results and 2 not in results, "the object does not pass (%r)" % results)


def plc_bad_run(check, record):
    """A faulty PLC before a good object: frames with counts beyond the areas get Modbus's
    exception codes, a 40-character type written over its 20-byte area is cut to 20 and refused
    with a report naming it, an insert bit toggled every cycle inserts once and every further
    edge is refused as a double insert (the object stays in, no test run is cancelled), an insert
    removed in the same cycle is still answered when the centre completes it; the good
    object passes and the run ends in order."""
    log = "\n".join(record["log"])
    exchanges = record["plc"]["exchanges"]
    check(record["exit"] == 0 and record["ended_by"] == "last answer",
          "the program ends in order after the PLC's last step (%r, %s)" % (record["exit"], record["ended_by"]))
    check(record["plc"].get("error") is None, "the PLC runs every step (%s)" % record["plc"].get("error"))
    answers = {e["command"]: e["answer"] for e in exchanges}
    check(answers.get("Beyond the areas") == [2, 3, 2],
          "reads and writes beyond the areas and a read of 126 registers get exceptions 2, 3, 2 (%r)" %
          answers.get("Beyond the areas"))
    cut = "T" * 20
    check([e["answer"] for e in exchanges if e["command"] == "Insert"][:1] == [0] and
          len(re.findall(r"no lake of type '%s'" % cut, log)) == 1 and "T" * 21 not in log.replace("SERIAL: " + "T" * 20, ""),
          "the 40-character type is cut to its area's 20 and its insert refused with one report")
    before_remove = log[:log.find("MCC: REMOVE")]
    check(before_remove.count("MCC: INSERT: GBX-PASS") == 1 and "double insert of GBX-PASS" in before_remove and
          "Test run cancelled" not in log, "the toggled insert bit inserts once; further edges are refused, "
                                           "nothing cancelled")
    check(answers.get("Insert and remove") is not None and answers["Insert and remove"] & 1 == 1,
          "an insert removed while pending still gets its response bit when the centre completes it (%r)" %
          answers.get("Insert and remove"))
    check(answers.get("Result") == 2 and record["archives"] == ["Archive SN0001.mzq"],
          "the good object after it passes and is archived (%r, %r)" % (answers.get("Result"), record["archives"]))


def bad_run(check, record):
    log = "\n".join(record["log"])
    common_checks(check, record)
    commands = record["commands"]
    print("     commands: %s" % commands)
    print("     answers:  %s" % record["replies"])
    check(record["replies"][:2] == ["?", "0"], "the unknown line answers \"?\", the type without lake 0")
    check(len([line for line in record["log"] if "no lake of type 'GBX-MISSING'" in line]) == 1,
          "the type without lake is reported once")
    check(len([line for line in record["log"] if "Frobnicate" in line and "unknown" in line.lower()]) == 1,
          "the unknown playback line is reported once")
    check(len([line for line in record["log"] if re.search(r'^77 +"Microphone" +\[1\]', line)]) == 1,
          "the fixture's unknown signal id is reported once")
    check(record["archives"] == [], "no archive for the refused objects (%r)" % record["archives"])


def missing_run(check, record):
    """The project without its fixture: the wave player cannot load the file the start-up playback
    names, so the run ends by itself at once, with the error and a failed exit code."""
    errors = "\n".join(record["stderr"])
    wave = os.path.join(record["work"], "runup.wav")
    check(record["exit"] == 1 and record["ended_by"] == "itself" and record["seconds"] < 60,
          "the program ends by itself with exit code 1 (%r, %s, %.1f s)" % (record["exit"], record["ended_by"],
                                                                             record["seconds"]))
    check("Error: file does not exist '%s'" % wave in errors, "the error names the missing file in the project folder")
    check("Sonvara: the unattended run ends after the error above" in errors, "the program says why the run ends")
    check(record["archives"] == [], "no archive (%r)" % record["archives"])
    check(record["elsewhere"] == [], "nothing is written into the folder the program started in")


def main(argv):
    program, source, work = argv[1], argv[2], argv[3]
    limit = int(argv[4]) if len(argv) > 4 and argv[4].isdigit() else 120
    if not os.path.exists(program):
        print("program not built: " + program)
        return 77
    bad = "--bad" in argv
    missing = "--missing" in argv
    start = argv[argv.index("--start") + 1] if "--start" in argv else "project"
    plc = "--plc" in argv
    plc_bad = "--plc-bad" in argv
    box = "--box" in argv
    faults = "--faults" in argv
    plc_lost = "--plc-lost" in argv
    plc_back = "--plc-back" in argv
    plc_silent = "--plc-silent" in argv
    no_box = "--no-box" in argv
    nan_clock = "--nan-clock" in argv
    stall_late = "--stall-late" in argv
    stall = "--stall" in argv or stall_late
    disk = "--disk-full" in argv or "--disk-small" in argv
    two_plcs = "--two-plcs" in argv
    never = "--never-inserted" in argv
    stall_next = "--stall-next" in argv
    term = "--term" in argv
    filler = None
    if plc or plc_bad:
        objects = (["bad:GBX-PASS|SN0009", "GBX-PASS|SN0001"] if plc_bad else
                   TWO_OBJECTS if two_plcs else NEVER_OBJECTS if never else STALL_NEXT_OBJECTS if stall_next else
                   TERM_OBJECTS if term else STALL_OBJECTS if stall else FAULT_OBJECTS if faults else BACK_OBJECTS if plc_back else
                   LOST_OBJECTS if plc_lost or plc_silent or nan_clock else run_plc_testrun.OBJECTS)
        port = int(argv[argv.index("--port") + 1]) if "--port" in argv else None
        record = run_plc_testrun.run(program, source, work, limit, objects, port, box=box and plc, no_box=no_box,
                                     kill=LOST_KILL if plc_lost else BACK_KILL if plc_back else
                                     SILENT_KILL if plc_silent else None, nan_clock=nan_clock,
                                     beside=TWO_BESIDE if two_plcs else None, term=TERM_AT if term else None)
        record["elsewhere"] = []
    elif disk:
        full = "--disk-full" in argv
        filler = disk_full.Filler(os.path.join(os.path.abspath(work), "Archives")) if full else None

        def prepare(folder):
            disk_full.prepare(folder, disk_full.FULL_MIB if full else disk_full.SMALL_MIB)
            ask_codes_after_result(folder)
        try:
            record = run_testrun.run(program, source, work, limit, start=start, prepare=prepare, during=filler)
        except disk_full.Unavailable as error:
            print("no file system of its own for the archive folder here (%s): skipped" % error)
            return 77
    elif bad:
        record = run_testrun.run(program, source, work, limit, os.path.join(HERE, "bad"), ["--unknown-signal"],
                                 start=start)
    elif box and stall:
        def prepare(folder):
            stall_playback(folder)
            stall_box_later(folder, LATE_STALL_SECONDS if stall_late else plc_modbus.MIDSTALL_SECONDS)
        record = run_testrun.run(program, source, work, limit, os.path.join(HERE, "box"), ["--rate", str(BOX_RATE)],
                                 start=start, prepare=prepare)
    elif box and no_box:
        def prepare(folder):
            run_plc_testrun.leave_box_out(os.path.join(folder, "TestRun.sea"))
            ask_codes_after_result(folder)
        record = run_testrun.run(program, source, work, limit, os.path.join(HERE, "box"), ["--rate", str(BOX_RATE)],
                                 start=start, prepare=prepare)
    elif box:
        record = run_testrun.run(program, source, work, limit, os.path.join(HERE, "box"), ["--rate", str(BOX_RATE)],
                                 start=start)
    else:
        record = run_testrun.run(program, source, work, limit, start=start, fixture=not missing)
    record["work"] = os.path.abspath(work)
    print("run: %.1f s (answered after %s s), answers %s, archives %s" %
          (record["seconds"], record["answered"], " ".join(record["replies"]), record["archives"]))
    check = Checks()
    if plc_bad:
        plc_bad_run(check, record)
    elif plc and two_plcs:
        two_plcs_run(check, record)
    elif plc and never:
        never_inserted_run(check, record)
    elif plc and box and stall_next:
        stall_next_run(check, record, 13)
    elif plc and term:
        term_run(check, record)
    elif plc and box and faults:
        fault_run(check, record, (11, 12, 13))
    elif plc and box and stall:
        stall_run(check, record, plc_tests(record), 13)
    elif box and stall:
        stall_run(check, record, playback_tests(record), 13, stall_late)
    elif plc and plc_lost:
        plc_lost_run(check, record)
    elif plc and plc_back:
        plc_back_run(check, record)
    elif plc and plc_silent:
        plc_silent_run(check, record)
    elif plc and no_box:
        no_box_run(check, record, 11)
    elif plc and nan_clock:
        nan_clock_run(check, record)
    elif plc:
        plc_run(check, record, source, argv[argv.index("--reader") + 1] if "--reader" in argv else None, box)
        if box:
            box_checks(check, record)
            stream_benchmark(check, record)
    elif box and no_box:
        box_missing_run(check, record, 11)
    elif disk and filler is not None:
        disk_full.full_run(check, record, filler)
    elif disk:
        disk_full.small_run(check, record)
    elif bad:
        bad_run(check, record)
    elif missing:
        missing_run(check, record)
    else:
        reader = argv[argv.index("--reader") + 1] if "--reader" in argv else None
        full_run(check, record, source, reader, box)
        if box:
            box_checks(check, record)
    if check.failed:
        print("\n".join(["", "output log:"] + record["log"]))
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
