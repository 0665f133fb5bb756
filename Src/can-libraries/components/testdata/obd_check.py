#!/usr/bin/env python3
"""Checks an OBD exchange on a loopback bus log against the SAE J1979 scalings.

Usage: obd_check.py LOG LOAD COOLANT RPM SPEED THROTTLE

LOG is read by python-can's candump log reader. A request is an 11-bit frame from 7DF or 7E0 of
at least 3 bytes whose first byte is 02 (a single frame of two bytes) and second 01 (service 01).
Every request for a PID the vehicle knows (00, 04, 05, 0C, 0D, 11) must be answered once, later,
from 7E8 with 8 bytes: length, 41, PID, the value bytes by the public scalings of the given
values, zero padding. Nothing else may come from 7E8. Prints "ok REQUESTS ANSWERS" and exits 0.
"""
import sys

import can


def value_bytes(pid, values):
    load, coolant, rpm, speed, throttle = values
    if pid == 0x00:
        bits = 0
        for known in (0x04, 0x05, 0x0C, 0x0D, 0x11):
            bits |= 1 << (32 - known)
        return bits.to_bytes(4, "big")
    if pid == 0x04:
        return bytes([int(load * 255 / 100 + 0.5)])
    if pid == 0x05:
        return bytes([int(coolant + 40 + 0.5)])
    if pid == 0x0C:
        return int(rpm * 4 + 0.5).to_bytes(2, "big")  # rpm = (256 A + B) / 4
    if pid == 0x0D:
        return bytes([int(speed + 0.5)])
    if pid == 0x11:
        return bytes([int(throttle * 255 / 100 + 0.5)])
    return None


def main(path, values):
    pending = []
    requests = answers = 0
    for m in can.io.CanutilsLogReader(path):
        data = bytes(m.data)
        if (m.arbitration_id in (0x7DF, 0x7E0) and not m.is_extended_id and len(data) >= 3
                and data[0] == 0x02 and data[1] == 0x01):
            if value_bytes(data[2], values) is not None:
                pending.append(data[2])
                requests += 1
            continue
        if m.arbitration_id != 0x7E8:
            continue
        if len(data) != 8 or data[1] != 0x41 or data[2] not in pending:
            print(f"an answer without its request: {data.hex()}")
            return 1
        pid = data[2]
        expected = value_bytes(pid, values)
        want = bytes([2 + len(expected), 0x41, pid]) + expected
        want += bytes(8 - len(want))
        if data != want:
            print(f"PID {pid:02X}: {data.hex()} instead of {want.hex()}")
            return 1
        pending.remove(pid)
        answers += 1
    if pending:
        print(f"unanswered: {[f'{p:02X}' for p in pending]}")
        return 1
    print(f"ok {requests} {answers}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], [float(v) for v in sys.argv[2:7]]))
