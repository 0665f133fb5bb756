#!/usr/bin/python3
"""Sums up a test run from its project folder and the record run_testrun.py wrote: how the
program ended, each object the PLC inserted with the verdict the PLC got for it and the archive
its test went to, the answers on the UDP port (or the exchanges of the Modbus PLC) and the log
lines worth a look (apart from those the demo gives on purpose or always, which are listed with
the reason).
    summary.py PROJECT RECORD.json [EXPECTED]
With EXPECTED (lines of serial, type, verdict and archive, tab-separated, "#" for comments) the
objects must be those, in that order, and the program must have ended with exit code 0; the
exit code is 1 otherwise, with what differed.
"""
import json
import os
import re
import sys

VERDICTS = {"1": "OK", "0": "not OK", "2": "not evaluated", "3": "system error"}
NOTABLE = re.compile(r"unknown|unable|not defined|not allowed|giving up|no output|too slow|beyond|cancel|deleted|"
                     r"not found|missing|error|failed|couldn't|no lake", re.IGNORECASE)
# Lines that a demo run gives on purpose or always, and why; they are listed apart from the rest.
EXPECTED = [
    (re.compile(r"127\.0\.0\.2"),
     "the demo's own peer at 127.0.0.2, which is not on the allowed list: refused on purpose"),
    (re.compile(r"cache file .*not found or empty", re.IGNORECASE),
     "a fresh project copy holds no cached parameters yet: the module reads the database and caches them"),
]


def sorted_lines(log):
    """The notable log lines as (reason, lines) for each expected kind that occurs, and the rest."""
    expected = [(reason, []) for _, reason in EXPECTED]
    rest = []
    for line in log:
        if not NOTABLE.search(line) and not any(pattern.search(line) for pattern, _ in EXPECTED):
            continue
        for (pattern, _), (_, lines) in zip(EXPECTED, expected):
            if pattern.search(line):
                lines.append(line)
                break
        else:
            rest.append(line)
    return [(reason, lines) for reason, lines in expected if lines], rest


def objects(commands, replies):
    """(serial, type, answer to "Result") per "Insert" of the playback file, in order."""
    out = []
    for command, reply in zip(commands, replies):
        name, _, argument = command.partition(":")
        if name == "Insert":
            kind, _, serial = argument.strip().partition("|")
            out.append([serial.strip(), kind.strip(), None if reply == "1" else "refused (%s)" % reply])
        elif name == "Result" and out and out[-1][2] is None:
            out[-1][2] = VERDICTS.get(reply, reply)
    return out


def pictures_written(log):
    """The paths of the curve export's pictures, in the order the log names them."""
    return [m.group(1) for m in (re.search(r"Save curves as pictures: (.*\.png) saved\.$", line) for line in log) if m]


def archive_written_words():
    """The storage's "written" of every language its string table gives (the log is in the
    program's language)."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "archive", "Cairnel.str")
    words = []
    with open(table, encoding="utf-8") as f:
        for line in f:
            key, _, text = line.rstrip("\n").partition("\t")
            if key.split(" ")[0] == "1151" and text:
                words.append(re.escape(text))
    return words


def archives_written(log):
    """The archive names the storage's log lines report written, in order."""
    return re.findall(r"Storage: '.*?([^\\/]+\.mzq)' (?:%s)\." % "|".join(archive_written_words()), log)


def expected_objects(path):
    with open(path, encoding="utf-8") as f:
        return [tuple(line.split("\t")) for line in f.read().splitlines() if line.strip() and not line.startswith("#")]


def main(folder, record_path, expected_path=None):
    with open(record_path, encoding="utf-8") as f:
        record = json.load(f)
    log = "\n".join(record["log"])
    print()
    print("== Summary")
    print("Exit code: %s after %.1f s (%s; the PLC's last answer after %s s)" %
          (record["exit"], record["seconds"], "ended by SIGTERM after the PLC's last answer"
           if record["ended_by"] == "last answer" else "ended at the time limit", record["answered"]))
    written = archives_written(log)
    print("Objects (serial, type: verdict, archive):")
    tests = 0
    seen = []
    for serial, kind, verdict in objects(record["commands"], record["replies"]):
        archive = ""
        if tests < len(written) and serial in written[tests]:
            archive = written[tests]
            tests += 1
        seen.append((serial, kind, verdict or "no verdict", archive))
        print("  %s, %s: %s%s" % (serial, kind, verdict or "no verdict", ", test in \"%s\"" % archive if archive else ""))
    print("Archives in %s: %s" % (folder, ", ".join("%s (%d bytes)" % (name, os.path.getsize(os.path.join(folder, name)))
                                                    for name in record["archives"]) or "none"))
    pictures = pictures_written(record["log"])
    if pictures:
        print("Pictures written (%d):" % len(pictures))
        for path in pictures:
            print("  " + os.path.basename(path))
    if "plc" in record:
        plc = record["plc"]
        print("The PLC's exchanges on Modbus/TCP (%d requests):" % plc.get("requests", 0))
        for exchange in plc["exchanges"]:
            print("  %7.3f s %s%s: %s" % (exchange["at"], exchange["command"],
                                         " " + exchange["argument"] if exchange["argument"] else "", exchange["answer"]))
        intervals = plc.get("life_intervals", [])
        if intervals:
            print("Life bit: %d toggles, every %.3f to %.3f s" % (len(intervals), min(intervals), max(intervals)))
        print("Busy bit: %d changes" % max(len(plc.get("busy", [])) - 1, 0))
        if record.get("cpu") is not None:
            print("CPU time of the program: %.1f s in %.1f s" % (record["cpu"], record["seconds"]))
        if "stranger" in record:
            print("The demo's own Modbus peer at 127.0.0.2 (not allowed, on purpose): %s" %
                  ("answered" if record["stranger"]["answered"] else "disconnected unanswered"))
        if plc.get("error"):
            print("The PLC failed: %s" % plc["error"])
    else:
        print("Answers on the UDP port: %s" % (" ".join(record["replies"]) or "none"))
    expected, notable = sorted_lines(record["log"])
    for reason, lines in expected:
        print("Expected log lines, %s (%d):" % (reason, len(lines)))
        for line in lines:
            print("  " + line)
    print("Log lines worth a look (%d):" % len(notable))
    for line in notable:
        print("  " + line)
    if any("VYR USB device not found" in line for line in record["log"]):
        print("The box system found no box: the simulated box TR0001 serves one program at a time, and another "
              "(another 'demo.sh --box' run, or a box test) held it. Run again when that one has ended.")
    print("Logs: %s/Output-Log*.txt, %s/Sonvara-stderr.txt" % (folder, folder))
    if record["exit"] != 0:
        print("The program ended with exit code %s, not 0." % record["exit"])
        return 1
    if record.get("plc", {}).get("error"):
        return 1
    if expected_path is not None:
        expected = expected_objects(expected_path)
        if seen != expected:
            print("The objects differ from %s:" % expected_path)
            for i in range(max(len(seen), len(expected))):
                want = "\t".join(expected[i]) if i < len(expected) else "(none)"
                got = "\t".join(seen[i]) if i < len(seen) else "(none)"
                print("  %s %d: expected %s, got %s" % ("  " if want == got else "!!", i + 1, want, got))
            return 1
        print("Verdicts and archives as expected (%s)." % os.path.basename(expected_path))
    return 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
