"""The PLC's calibration commands on the calibrator, modelled from their description: answers,
staged values and results for each line of a playback file.

remote_commands_model.py PLAYBACK MEASURED_FACTOR
Signals: Acc (factor 0.1, offset 0, source "Shaker", maximum deviation 3 dB); the rest of the
type has names with blanks, which a command cannot name. A factor run of Acc measures
MEASURED_FACTOR. Prints "answer <0|1> <result of Acc>" per command line, then
"Acc <factor> <offset> <result> <marked>" and "applied <0|1>".
"""
import math
import sys

WITHIN, BEYOND, SOURCE = 10, 11, 8


def number(text):
    allowed = set("0123456789+-.eE")
    if not text or any(c not in allowed for c in text):
        return None
    try:
        value = float(text)
    except ValueError:
        return None
    if not math.isfinite(value) or abs(value) > 3.4028234663852886e38:
        return None
    return value


def main():
    playback, measured = sys.argv[1], float(sys.argv[2])
    acc = {"factor": 0.1, "offset": 0.0, "result": SOURCE, "marked": 0}
    state = {"run": None, "applied": 0}

    def stage(kind, value):
        before = acc["factor"]
        if kind == "Offset":
            acc["offset"] = value
            acc["result"] = WITHIN
        else:
            acc["factor"] = value
            change = abs(20 * math.log10(value / before))
            acc["result"] = BEYOND if change > 3.0 else WITHIN
        acc["marked"] = 1

    for raw in open(playback, encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line.startswith("S "):
            if line.startswith("X") and state["run"] == "Factor":
                # The test feeds blocks here: the run ends and stages what it measured.
                state["run"] = None
                stage("Factor", measured)
            continue
        command, _, argument = line[2:].partition(":")
        fields = argument.split()
        answer = 0
        if command == "ApplyCalib":
            if acc["marked"]:
                acc["result"] = SOURCE
                acc["marked"] = 0
            state["applied"] = 1
            answer = 1
        elif len(fields) >= 2 and fields[0] == "Acc" and fields[1] in ("Offset", "Factor"):
            kind = fields[1]
            if command == "SetCalib" and len(fields) >= 3:
                value = number(fields[2])
                if value is not None and (kind == "Offset" or value > 0):
                    stage(kind, value)
                    answer = 1
            elif command == "CtrlCalib" and state["run"] is None:
                state["run"] = kind
                acc["result"] = SOURCE
                acc["marked"] = 0
                answer = 1
        print("answer", answer, acc["result"])
    print("Acc %.6g %.6g %d %d" % (acc["factor"], acc["offset"], acc["result"], acc["marked"]))
    print("applied", state["applied"])


main()
