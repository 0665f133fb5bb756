#!/usr/bin/env python3
"""A PLC on UDP over the loopback network.

Arguments: the module's local port, the proxy port this peer listens on, and a JSON list of steps:
  ["send", "text", "127.0.0.1"]  one datagram (UTF-8) from that loopback address to the module
  ["sleep", ms]
  ["recv", ms]                   collects the datagrams that arrive within that time
Prints "READY" once it listens, then one JSON object with the datagrams received (as text).
"""
import json
import socket
import sys
import time


def main():
    local_port, proxy_port = int(sys.argv[1]), int(sys.argv[2])
    steps = json.loads(sys.argv[3])
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 21)
    listener.bind(("127.0.0.1", proxy_port))
    senders = {}
    print("READY", flush=True)
    received = []
    for step in steps:
        if step[0] == "send":
            source = step[2]
            if source not in senders:
                sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                sender.bind((source, 0))
                senders[source] = sender
            senders[source].sendto(step[1].encode("utf-8"), ("127.0.0.1", local_port))
        elif step[0] == "sleep":
            time.sleep(step[1] / 1000.0)
        elif step[0] == "recv":
            end = time.monotonic() + step[1] / 1000.0
            while True:
                left = end - time.monotonic()
                if left <= 0:
                    break
                listener.settimeout(left)
                try:
                    data, _ = listener.recvfrom(70000)
                except socket.timeout:
                    break
                received.append(data.decode("utf-8"))
    print(json.dumps({"received": received}))


if __name__ == "__main__":
    main()
