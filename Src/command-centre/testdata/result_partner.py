#!/usr/bin/env python3
"""The outside partner of the result string, on the master side of a pseudo-terminal: sends
each request and reports how long the reply took.

Run: result_partner.py <master fd> <request> [<request> ...]
A request "+N" waits N milliseconds before the next one instead; "!text" sends without waiting
for a reply; "?" sends nothing and only listens. After each other line it waits up to 1.5 s for a
reply line and prints "REPLY <milliseconds> <text>" or "NONE"; then "DONE".
"""
import os
import select
import sys
import time


def main():
    fd = int(sys.argv[1])
    print("READY", flush=True)
    pending = b""
    for request in sys.argv[2:]:
        if request.startswith("+"):
            time.sleep(int(request[1:]) / 1000.0)
            continue
        if request.startswith("!"):
            os.write(fd, request[1:].encode("utf-8") + b"\r\n")
            continue
        if request != "?":
            os.write(fd, request.encode("utf-8") + b"\r\n")
        sent = time.monotonic()
        end = sent + 1.5
        while b"\n" not in pending and time.monotonic() < end:
            ready, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
            if ready:
                pending += os.read(fd, 4096)
        if b"\n" in pending:
            line, _, pending = pending.partition(b"\n")
            elapsed = int((time.monotonic() - sent) * 1000)
            print("REPLY %d %s" % (elapsed, line.rstrip(b"\r").decode("utf-8", "replace")), flush=True)
        else:
            print("NONE", flush=True)
    print("DONE", flush=True)


if __name__ == "__main__":
    main()
