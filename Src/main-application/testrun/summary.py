#!/usr/bin/python3
"""Sums up a test run from its project folder and the record run_testrun.py wrote: how the
program ended, each object the PLC inserted with the verdict the PLC got for it and the archive
its test went to, the answers on the UDP port and the log lines worth a look.
    summary.py PROJECT RECORD.json
"""
import json
import os
import re
import sys

VERDICTS = {"1": "OK", "0": "not OK", "2": "not evaluated", "3": "system error"}
NOTABLE = re.compile(r"unknown|unable|not defined|not allowed|giving up|no output|too slow|beyond|cancel|deleted|"
                     r"not found|missing|error|failed|couldn't|no lake", re.IGNORECASE)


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


def main(folder, record_path):
    with open(record_path, encoding="utf-8") as f:
        record = json.load(f)
    log = "\n".join(record["log"])
    print()
    print("== Summary")
    print("Exit code: %s after %.1f s (%s; the PLC's last answer after %s s)" %
          (record["exit"], record["seconds"], "ended by SIGTERM after the PLC's last answer"
           if record["ended_by"] == "last answer" else "ended at the time limit", record["answered"]))
    written = re.findall(r"Storage: '.*?([^\\/]+\.mzq)' written", log)
    print("Objects (serial, type: verdict, archive):")
    tests = 0
    for serial, kind, verdict in objects(record["commands"], record["replies"]):
        archive = ""
        if tests < len(written) and serial in written[tests]:
            archive = ", test in \"%s\"" % written[tests]
            tests += 1
        print("  %s, %s: %s%s" % (serial, kind, verdict or "no verdict", archive))
    print("Archives in %s: %s" % (folder, ", ".join("%s (%d bytes)" % (name, os.path.getsize(os.path.join(folder, name)))
                                                    for name in record["archives"]) or "none"))
    print("Answers on the UDP port: %s" % (" ".join(record["replies"]) or "none"))
    notable = [line for line in record["log"] if NOTABLE.search(line)]
    print("Log lines worth a look (%d):" % len(notable))
    for line in notable:
        print("  " + line)
    print("Logs: %s/Output-Log*.txt, %s/Sonvara-stderr.txt" % (folder, folder))
    return 0 if record["exit"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
