#!/usr/bin/env python3
"""Writes a playback file in three codings and the commands a playback of three cycles must give.

Usage: playback_gen.py <folder> <parameter text>

The expected file holds one item per line, in order:
  flow <code> [<text>]          a flow-control command (no text when it carries none or an empty one)
  dispatch <name> <n> [<text>]  a named dispatcher command
  canned <text>                 a raw line on the CannedSpsCommands wire
  wait <ms>                     a timed wait of that many milliseconds
"""
import os
import sys

folder, parameter = sys.argv[1], sys.argv[2]

# (file line, items it gives; "{serial}" stands for the cycle's serial, "{param}" for the parameter)
script = [
    ("; playback for three cycles", []),
    ("", []),
    ("TestStandName:  Prüfstand Süd", ["flow 19 Prüfstand Süd"]),
    ("Insert: GBX-200", ["flow 1 GBX-200"]),
    ("Serial: $auto", ["flow 8 {serial}"]),
    ("   ; an indented comment", []),
    ("TestProcedure: $Param$", ["flow 18 {param}"]),
    ("Mode: Run1", ["flow 3 Run1"]),
    ("Measure: On", ["flow 4"]),
    ("Wait: 1.5", ["wait 1500"]),
    ("Measure: Off", ["flow 5 Report"]),
    ("Mode: Run2", ["flow 3 Run2"]),
    ("Measure: 1", ["flow 4"]),
    ("Wait: abc", ["wait 0"]),
    ("Measure: 0", ["flow 5 Report"]),
    ("Measure: x", ["flow 16"]),
    ("Measure:", []),
    ("EndMode", ["flow 3 $Nil"]),
    ("Start", ["flow 4"]),
    ("M-Stop", ["flow 5 Report"]),
    ("Text! Bitte prüfen", ["flow 12 Bitte prüfen"]),
    ("Text: x", ["flow 12 x"]),
    ("Text:", ["flow 12"]),
    ("Dispatch: PlaybackProbe 7 hello world", ["dispatch PlaybackProbe 7 hello world"]),
    ("Dispatch: PlaybackProbe", ["dispatch PlaybackProbe 0"]),
    ("Dispatch:\tPlaybackProbe\t3\t$Param$", ["dispatch PlaybackProbe 3 {param}"]),
    ("+Status", ["canned Status"]),
    ("Hello there", []),
    ("Serial:", []),
    ("EndOfTest", ["flow 26"]),
    ("Remove", ["flow 2"]),
    ("Wait: 0.25", ["wait 250"]),
]

lines = [line for line, _ in script]
content = "\r\n".join(lines) + "\r\n"
with open(os.path.join(folder, "play-utf8.txt"), "wb") as f:
    f.write(b"\xef\xbb\xbf" + content.encode("utf-8"))
with open(os.path.join(folder, "play-utf16.txt"), "wb") as f:
    f.write(b"\xff\xfe" + content.replace("\r\n", "\n").encode("utf-16-le"))
with open(os.path.join(folder, "play-1252.txt"), "wb") as f:
    f.write(content.replace("\r\n", "\r").encode("cp1252"))

# The cycle counter grows when the last command of the list is taken, before it runs; the
# serial of a cycle is the counter plus one at the time the serial command runs.
commands = [items for _, items in script if items]
with open(os.path.join(folder, "expected.txt"), "w", encoding="utf-8") as f:
    for cycle in range(3):
        for index, items in enumerate(commands):
            completed = cycle + (1 if index == len(commands) - 1 else 0)
            for item in items:
                f.write(item.format(serial="%06d" % (completed + 1), param=parameter) + "\n")
