#!/usr/bin/env python3
"""Checks a loopback bus log against the frames the read monitors saw.

Usage: check_candump.py LOG MONITOR...

LOG is read by python-can's candump log reader. Each MONITOR file holds one received frame a
line: "id extended dlc hexdata ticks" (id and data in hex, ticks of 125 µs since bus-on, which
is at bus time 0). Every frame of the log must have been seen by exactly one monitor (the
handle that did not send it), with the same identifier, extended flag, data and tick of its time.
Prints "ok N" and exits 0 when all agree; prints the first difference and exits 1 otherwise.
"""
import sys

import can


def main(log_path, monitor_paths):
    # A frame's stamp is the 125 µs tick its time of writing falls in.
    logged = [(m.arbitration_id, m.is_extended_id, bytes(m.data), round(m.timestamp * 1e6) // 125)
              for m in can.io.CanutilsLogReader(log_path)]
    seen = []
    for path in monitor_paths:
        with open(path) as monitor:
            for line in monitor:
                ident, extended, dlc, data, ticks = line.split()
                payload = bytes.fromhex(data) if data != "-" else b""
                if len(payload) != int(dlc):
                    print(f"{path}: length {dlc} with {len(payload)} bytes")
                    return 1
                seen.append((int(ident, 16), extended == "1", payload, int(ticks)))
    if not logged:
        print("the log is empty")
        return 1
    if sorted(logged) != sorted(seen):
        missing = sorted(set(logged) - set(seen))
        extra = sorted(set(seen) - set(logged))
        print(f"logged {len(logged)}, seen {len(seen)}; only logged: {missing[:3]}; only seen: {extra[:3]}")
        return 1
    print(f"ok {len(logged)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
