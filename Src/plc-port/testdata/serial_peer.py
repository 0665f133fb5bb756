#!/usr/bin/env python3
"""A PLC on the far side of a pseudo-terminal.

Arguments: the master descriptor, the slave descriptor and a JSON list of steps (or "@" and the
name of a file holding it, removed after reading):
  ["w", "hex bytes"]  write the bytes to the line
  ["s", ms]           sleep
  ["r", ms]           read whatever arrives for that long
Prints "READY" once it runs, then one JSON object: the chunks read with their arrival time in ms since the start, and the
line settings as termios reports them on the slave side, written in the "9600,N,8,1" form.
"""
import json
import os
import select
import sys
import termios
import time

SPEEDS = {getattr(termios, "B%d" % rate): rate for rate in
          (50, 75, 110, 134, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400,
           57600, 115200, 230400)}
CMSPAR = 0o10000000000


def settings(fd):
    iflag, oflag, cflag, lflag, ispeed, ospeed, cc = termios.tcgetattr(fd)
    size = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}[cflag & termios.CSIZE]
    if not cflag & termios.PARENB:
        parity = "N"
    elif cflag & CMSPAR:
        parity = "M" if cflag & termios.PARODD else "S"
    else:
        parity = "O" if cflag & termios.PARODD else "E"
    stop = 2 if cflag & termios.CSTOPB else 1
    return {"text": "%d,%s,%d,%d" % (SPEEDS.get(ospeed, -1), parity, size, stop),
            "rtscts": bool(cflag & termios.CRTSCTS),
            "xonxoff": bool(iflag & termios.IXON)}


def main():
    master, slave = int(sys.argv[1]), int(sys.argv[2])
    argument = sys.argv[3]
    if argument.startswith("@"):
        with open(argument[1:]) as file:
            argument = file.read()
        os.unlink(sys.argv[3][1:])
    steps = json.loads(argument)
    # The test waits for this line before it lets the port send.
    print("READY", flush=True)
    start = time.monotonic()
    reads = []
    line = None
    for step in steps:
        kind, value = step
        if kind == "w":
            data = bytes.fromhex(value)
            while data:
                data = data[os.write(master, data):]
        elif kind == "s":
            time.sleep(value / 1000.0)
        elif kind == "r":
            end = time.monotonic() + value / 1000.0
            while True:
                left = end - time.monotonic()
                if left <= 0:
                    break
                ready, _, _ = select.select([master], [], [], left)
                if ready:
                    chunk = os.read(master, 65536)
                    reads.append([round((time.monotonic() - start) * 1000.0, 1), chunk.hex()])
        elif kind == "t":
            line = settings(slave)
    print(json.dumps({"reads": reads, "settings": line}))


if __name__ == "__main__":
    main()
