#!/usr/bin/python3
"""The test run as a test: runs the program on a fresh copy of the test-run project (see
run_testrun.py) with the first object of its playback file only, and checks what the run
reaches end to end. Exits 0 when every check holds,
1 with the failed checks listed, 77 (skipped) when the program is not built.
    check_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER SECONDS
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_testrun  # noqa: E402


def checks(record):
    log = "\n".join(record["log"])
    failed = []

    def check(condition, text):
        print(("ok   " if condition else "FAIL ") + text)
        if not condition:
            failed.append(text)

    def pending(condition, text):
        """What the run does not reach yet: told, not failed."""
        print(("ok   " if condition else "todo ") + text)

    check(record["exit"] == 0, "the program ends in order with exit code 0 (%r)" % record["exit"])
    check("Dispatch 'WavPlayerRemoteControl': 2" in log and "Starting wave playback" in log,
          "the start-up playback starts the wave player")
    check(re.search(r'1 +"Microphone" +\[1\]', log) is not None and re.search(r'20 +"Pulses" +\[2\]', log) is not None,
          "the wave player reads the fixture's channels with their signal ids")
    check(re.search(r"\[>\] Insert: GBX-PASS\|SN0001", log) is not None,
          "the playback port sends its lines to the line decoder")
    check("MCC: INSERT: GBX-PASS" in log and "MCC: SERIAL: SN0001" in log,
          "object A is inserted with its type's lake and serial")
    check("MCC: MODE Run up" in log and "MCC: MS_START" in log and "MCC: MS_STOP" in log,
          "the test step is set and the measurement started and stopped")
    # The UDP peer gets the decoder's answers to the playback's lines: the first is the insert's.
    check(record["ready"] and record["replies"][:1] == ["1"],
          "the UDP peer records the answers, the insert's first (%r)" % record["replies"][:3])
    dropped = [line for line in record["log"] if "127.0.0.2" in line]
    check(len(dropped) == 1 and "dropped: peer not allowed" in dropped[0],
          "the datagram from 127.0.0.2 is dropped and reported once")
    check("Insert: X" not in log and "INSERT: X" not in log, "the refused datagram inserts nothing")
    pending("no output generated" not in log, "the resampling job puts out order blocks")
    pending("MCC: CUT_MARK" in log, "the measurement's stop completes")
    pending("MCC: END-OF-TEST" in log and "MCC: REMOVE" in log, "the test ends and the object is removed")
    pending(record["replies"][4:5] == ["1"], "\"Result\" answers 1 for the passing type")
    pending("Archive SN0001.mzq" in " ".join(record["archives"]), "the archive \"Archive SN0001.mzq\" is written")
    return failed


def main(program, source, work, seconds):
    if not os.path.exists(program):
        print("program not built: " + program)
        return 77
    record = run_testrun.run(program, source, work, seconds, one_object=True)
    print("run: %.1f s, answers %s, archives %s" % (record["seconds"], record["replies"], record["archives"]))
    failed = checks(record)
    if failed:
        print("\n".join(["", "output log:"] + record["log"]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])))
