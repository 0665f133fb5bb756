#!/usr/bin/env python3
"""The PLC on the master side of a pseudo-terminal: sends each line of its table and checks the
lines that come back (lines end in CR LF both ways).

Run: plc_peer.py <master fd> <table file>
The table file holds one step a line: the line to send, then a tab and each expected reply line
(one reply may span several lines), or a single "-" when nothing may come back within 0.4 s.
Prints "READY", then one line per mismatch and "DONE <n> <mismatches>".
"""
import os
import select
import sys
import time


def read_line(fd, pending, timeout):
    end = time.monotonic() + timeout
    while b"\n" not in pending:
        left = end - time.monotonic()
        if left <= 0:
            return None, pending
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            pending += os.read(fd, 4096)
    line, _, rest = pending.partition(b"\n")
    return line.rstrip(b"\r").decode("latin-1"), rest


def main():
    fd = int(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as table:
        steps = [row.rstrip("\n").split("\t") for row in table if row.strip()]
    print("READY", flush=True)
    pending = b""
    mismatches = 0
    for step in steps:
        line, expected = step[0], step[1:]
        os.write(fd, line.encode("latin-1") + b"\r\n")
        if expected == ["-"]:
            reply, pending = read_line(fd, pending, 0.4)
            if reply is not None:
                mismatches += 1
                print("MISMATCH %r: %r, expected nothing" % (line, reply), flush=True)
            continue
        for want in expected:
            reply, pending = read_line(fd, pending, 5.0)
            if reply != want:
                mismatches += 1
                print("MISMATCH %r: %r, expected %r" % (line, reply, want), flush=True)
    print("DONE %d %d" % (len(steps), mismatches), flush=True)


if __name__ == "__main__":
    main()
