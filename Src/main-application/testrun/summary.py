#!/usr/bin/python3
"""Sums up a test run from its project folder and the record run_testrun.py wrote: the exit
code, the objects the command centre inserted, the answers the UDP peer recorded, the archives
written and the warnings of the run.
    summary.py PROJECT RECORD.json
"""
import json
import re
import sys


def main(folder, record_path):
    with open(record_path, encoding="utf-8") as f:
        record = json.load(f)
    log = "\n".join(record["log"])
    print()
    print("== Summary")
    print("Exit code: %s after %.1f s" % (record["exit"], record["seconds"]))
    inserted = re.findall(r"MCC: INSERT: (\S+)", log)
    serials = re.findall(r"MCC: SERIAL: (\S+)", log)
    print("Objects inserted: %s" % (", ".join("%s (%s)" % pair for pair in zip(serials, inserted)) or "none"))
    print("Answers on the UDP port: %s" % (" ".join(record["replies"]) or "none"))
    print("Archives: %s" % (", ".join(record["archives"]) or "none"))
    warnings = [line for line in record["log"] if re.search(r"unknown|not connected|giving up|no output|too slow|"
                                                           r"cancelled|deleted|not found", line)]
    print("Warnings (%d):" % len(warnings))
    for line in warnings:
        print("  " + line)
    print("Logs: %s/Output-Log*.txt, %s/Sonvara-stderr.txt" % (folder, folder))
    return 0 if record["exit"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
