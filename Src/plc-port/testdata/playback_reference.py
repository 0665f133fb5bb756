#!/usr/bin/env python3
"""The playback port's interpreter, written from its description, run on simulated ticks.

Arguments: the playback file, the number of ticks, the tick period in ms, the wait alias and a
JSON object {"on_send": {text: answer}, "at_tick": {tick: answer}}: an answer to a sent text
(compared without its leading separator) arrives right after the send; an answer at a tick
arrives before that tick's step. Prints one line per event: "tick send <text>" and
"tick pass <n>", and at the end "current <text>".
"""
import json
import sys


def main():
    path, ticks, period, alias = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    answers = json.loads(sys.argv[5])
    with open(path, encoding="utf-8") as file:
        lines = [line.rstrip("\n") for line in file.read().split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    state = {"paused": False, "waiting": False, "answered": False, "expected": "",
             "early": [], "wait_start": 0, "wait_length": 0, "position": 0, "passes": 0, "current": ""}
    events = []

    def answer(text):
        if len(text) >= 2 and text[0] == "#":
            state["paused"] = text[1] == "1"
        elif not state["waiting"]:
            state["answered"] = True
            if len(state["early"]) < 32:
                state["early"].append(text)
        elif state["expected"] == "" or state["expected"] == text:
            state["waiting"] = False

    def next_line(tick):
        while True:
            if state["position"] >= len(lines):
                state["position"] = 0
                state["passes"] += 1
                events.append("%d pass %d" % (tick, state["passes"]))
            line = lines[state["position"]].rstrip("\r")
            state["position"] += 1
            if line.startswith(";") or line.strip(" \t\r\n") == "":
                continue
            return line

    for tick in range(ticks):
        now = tick * period
        if str(tick) in answers["at_tick"]:
            answer(answers["at_tick"][str(tick)])
        if state["paused"] or state["waiting"]:
            continue
        if state["wait_length"] and now - state["wait_start"] < state["wait_length"]:
            continue
        state["wait_length"] = 0
        line = next_line(tick)
        letter = line[0]
        if letter == alias[0]:
            letter = "W"
        ends = [i for i, c in enumerate(line) if c in " \t"]
        argument = line[ends[0]:] if ends else ""
        if letter in ">Ss":
            state["answered"] = False
            state["early"] = []
            events.append("%d send %s" % (tick, argument))
            reply = answers["on_send"].get(argument[1:])
            if reply is not None:
                answer(reply)
        elif letter in "Aa":
            expected = argument[1:].rstrip()
            # An answer that came before the line ends its wait at once and is used up.
            if expected in state["early"]:
                del state["early"][:state["early"].index(expected) + 1]
            else:
                state["early"] = []
                state["waiting"] = True
                state["expected"] = expected
        elif letter in "Ww":
            state["expected"] = ""
            try:
                seconds = float(argument) if argument.strip() else 0.0
            except ValueError:
                seconds = 0.0
            state["wait_length"] = int(seconds * 1000) if seconds > 0 else 0
            if state["wait_length"] > 0:
                state["wait_start"] = now
            elif not state["answered"]:
                state["waiting"] = True
        elif letter == "X":
            state["paused"] = True
        if letter == "W":
            state["current"] += "  (%s)" % line
        else:
            state["current"] = line
    for event in events:
        print(event)
    print("current %s" % state["current"])


if __name__ == "__main__":
    main()
