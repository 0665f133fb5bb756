#!/usr/bin/env python3
"""A power unit on the far side of a pseudo-terminal, answering from the unit's reply table.

Arguments: the master descriptor, the slave descriptor, the unit password the unit expects, and
the idle time in ms after which it ends (once something arrived; "silent" as a fifth argument
makes it answer nothing). Prints "READY" once it runs, then one JSON object: the lines received
and the line settings as termios reports them on the slave side ("38400,N,8,1" form).
"""
import json
import os
import select
import sys
import termios
import time

SPEEDS = {getattr(termios, "B%d" % rate): rate for rate in
          (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200)}


def settings(fd):
    iflag, oflag, cflag, lflag, ispeed, ospeed, cc = termios.tcgetattr(fd)
    size = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}[cflag & termios.CSIZE]
    parity = "N" if not cflag & termios.PARENB else ("O" if cflag & termios.PARODD else "E")
    stop = 2 if cflag & termios.CSTOPB else 1
    return "%d,%s,%d,%d" % (SPEEDS.get(ospeed, -1), parity, size, stop)


class Unit:
    def __init__(self, password):
        self.password = password
        self.power = 0
        self.unlocked = False

    def answer(self, line):
        """The reply lines of one command line."""
        replies = {
            "cr Sh": ["Pwr_Gen, Resonant generator 2.4", "Pwr_Gen_HW board C", "Pwr_Gen_FW 1.17"],
            "cr Wo": ["PWM_active = %d" % self.power],
            "cr Wt": ["TMP101 temperature = 35.7"],
            "cr Wf": ["frequency: 12.345"],
            "cr Wi": ["VOLT: 24.5", "ISNS: 1.234"],
            "cr A2": ["IANT: 0.5"],
            "cr Pi": ["duty cycle = 45.5"],
            "cw Wf+": [], "cw Wf-": [], "cw Wd+": [], "cw Wd-": [], "cw Ws0": [],
            "cw Ws1": ["eep_pwm_freq_found = 1"],
        }
        if line in replies:
            return replies[line]
        if line in ("cw Wo1", "cw Wo0"):
            self.power = int(line[-1])
            return ["PWM_active = %d" % self.power]
        if line.startswith("cw Se"):
            self.unlocked = line[5:] == self.password
            return ["uart_eep_wr_mode = %d" % int(self.unlocked)]
        if line == "cw Wesave" and self.unlocked:
            return ["eep_pwm_duty_reg = 455", "eep_pwm_freq_reg = 12345"]
        return ["unknown command"]


def main():
    master, slave = int(sys.argv[1]), int(sys.argv[2])
    unit = Unit(sys.argv[3])
    idle = int(sys.argv[4]) / 1000.0
    silent = len(sys.argv) > 5 and sys.argv[5] == "silent"
    print("READY", flush=True)
    received = []
    pending = b""
    last = None
    line_settings = None
    deadline = time.monotonic() + 30.0
    while time.monotonic() < deadline:
        if last is not None and time.monotonic() - last > idle:
            break
        ready, _, _ = select.select([master], [], [], 0.05)
        if not ready:
            continue
        pending += os.read(master, 4096)
        last = time.monotonic()
        if line_settings is None:
            line_settings = settings(slave)
        while b"\r\n" in pending:
            raw, pending = pending.split(b"\r\n", 1)
            line = raw.decode("latin-1")
            received.append(line)
            if silent:
                continue
            for reply in unit.answer(line):
                os.write(master, (reply + "\r\n").encode("latin-1"))
    print(json.dumps({"lines": received, "rest": pending.decode("latin-1"), "settings": line_settings}))


if __name__ == "__main__":
    main()
