#!/usr/bin/env python3
"""A PLC as a Modbus/TCP client, written from the Modbus application protocol (functions 3, 4
and 16 over the MBAP header), standard library only. The card's input area is the server's
holding registers, its output area the input registers, two bytes a register, high byte first.

It runs a script, one step a line ('#' starts a comment):
  connect HOST PORT                  opens the connection
  refused HOST PORT                  the server must close a new connection before answering
  set OFFSET HEX                     input bytes (read, changed, written back)
  bit BYTE BIT VALUE                 one input bit
  text OFFSET LENGTH "TEXT"          plain text, zero-filled to the length
  ctext OFFSET LENGTH COUNTER "TEXT" counter byte, length byte, text, zero-filled
  readback OFFSET HEX                the input bytes read back (function 3) are these
  wait OFFSET HEX MS                 until the output bytes (function 4) are these
  waitbit BYTE BIT VALUE MS          until an output bit has the value
  waittext OFFSET LENGTH "TEXT" MS   until the plain reply is the text
  waitctext OFFSET COUNTER "TEXT" MS until a counter-mode reply with this counter is the text
  exception FUNCTION HEXDATA CODE    a request of the function with these data bytes gets
                                     this exception code
  garbage HEX                        raw bytes; the server must close the connection
  sleep MS
Exit code 0 when every step passed, 1 when a step failed, 2 for a script it cannot run; the
reason goes to standard error.
  modbus_plc.py SCRIPT
"""

import shlex
import socket
import struct
import sys
import time

UNIT = 0xFF


class StepFailed(Exception):
    pass


class Plc:
    def __init__(self):
        self.sock = None
        self.transaction = 0

    def connect(self, host, port):
        self.sock = socket.create_connection((host, port), timeout=5)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def receive(self, count):
        data = b""
        while len(data) < count:
            part = self.sock.recv(count - len(data))
            if not part:
                raise StepFailed("the server closed the connection")
            data += part
        return data

    def request(self, pdu):
        """Sends one request PDU, returns the answer's PDU (an exception is returned too)."""
        self.transaction = (self.transaction + 1) & 0xFFFF
        self.sock.sendall(struct.pack(">HHHB", self.transaction, 0, len(pdu) + 1, UNIT) + pdu)
        transaction, protocol, length, unit = struct.unpack(">HHHB", self.receive(7))
        if transaction != self.transaction or protocol != 0 or unit != UNIT or not 2 <= length <= 254:
            raise StepFailed("bad answer header %d %d %d %d" % (transaction, protocol, length, unit))
        answer = self.receive(length - 1)
        if answer[0] & 0x80:
            if answer[0] != pdu[0] | 0x80 or len(answer) != 2:
                raise StepFailed("bad exception answer %s" % answer.hex())
        elif answer[0] != pdu[0]:
            raise StepFailed("answer of function %d to function %d" % (answer[0], pdu[0]))
        return answer

    def read_registers(self, function, first, count):
        answer = self.request(struct.pack(">BHH", function, first, count))
        if answer[0] & 0x80:
            raise StepFailed("function %d at %d for %d: exception %d" % (function, first, count, answer[1]))
        if answer[1] != 2 * count or len(answer) != 2 + 2 * count:
            raise StepFailed("function %d: %d bytes for %d registers" % (function, answer[1], count))
        return list(struct.unpack(">%dH" % count, answer[2:]))

    def write_registers(self, first, values):
        data = struct.pack(">%dH" % len(values), *values)
        answer = self.request(struct.pack(">BHHB", 16, first, len(values), len(data)) + data)
        if answer[0] & 0x80:
            raise StepFailed("function 16 at %d for %d: exception %d" % (first, len(values), answer[1]))
        if answer[1:] != struct.pack(">HH", first, len(values)):
            raise StepFailed("function 16: answer %s" % answer.hex())

    def read_bytes(self, function, offset, length):
        if length == 0:
            return b""
        first, last = offset // 2, (offset + length - 1) // 2
        data = b""
        while first <= last:
            count = min(125, last - first + 1)
            data += struct.pack(">%dH" % count, *self.read_registers(function, first, count))
            first += count
        start = offset % 2
        return data[start:start + length]

    def write_bytes(self, offset, payload):
        if not payload:
            return
        first = offset // 2
        last = (offset + len(payload) - 1) // 2
        current = bytearray(self.read_bytes(3, first * 2, (last - first + 1) * 2))
        current[offset % 2:offset % 2 + len(payload)] = payload
        values = list(struct.unpack(">%dH" % (len(current) // 2), bytes(current)))
        while values:
            self.write_registers(first, values[:123])
            first += len(values[:123])
            values = values[123:]

    def wait(self, test, ms, what):
        end = time.monotonic() + ms / 1000.0
        while True:
            if test():
                return
            if time.monotonic() > end:
                raise StepFailed("timed out waiting for " + what)
            time.sleep(0.001)


def text_bytes(text, length):
    encoded = text.encode("cp1252")[:length]
    return encoded + b"\0" * (length - len(encoded))


def run(lines):
    plc = Plc()
    for number, line in enumerate(lines, 1):
        words = shlex.split(line, comments=True)
        if not words:
            continue
        step, args = words[0], words[1:]
        try:
            if step == "connect":
                plc.connect(args[0], int(args[1]))
            elif step == "refused":
                probe = socket.create_connection((args[0], int(args[1])), timeout=5)
                probe.sendall(struct.pack(">HHHBBHH", 1, 0, 6, UNIT, 3, 0, 1))
                try:
                    answer = probe.recv(16)
                except ConnectionResetError:
                    answer = b""
                probe.close()
                if answer:
                    raise StepFailed("a peer off the list was answered: " + answer.hex())
            elif step == "set":
                plc.write_bytes(int(args[0]), bytes.fromhex(args[1]))
            elif step == "bit":
                offset, bit, value = int(args[0]), int(args[1]), int(args[2])
                byte = plc.read_bytes(3, offset, 1)[0]
                byte = byte | (1 << bit) if value else byte & ~(1 << bit)
                plc.write_bytes(offset, bytes([byte]))
            elif step == "text":
                plc.write_bytes(int(args[0]), text_bytes(args[2], int(args[1])))
            elif step == "ctext":
                length = int(args[1])
                body = args[3].encode("cp1252")
                plc.write_bytes(int(args[0]), bytes([int(args[2]), len(body)]) + text_bytes(args[3], length - 2))
            elif step == "readback":
                expected = bytes.fromhex(args[1])
                got = plc.read_bytes(3, int(args[0]), len(expected))
                if got != expected:
                    raise StepFailed("read back %s, not %s" % (got.hex(), expected.hex()))
            elif step == "wait":
                expected = bytes.fromhex(args[1])
                plc.wait(lambda: plc.read_bytes(4, int(args[0]), len(expected)) == expected, int(args[2]),
                         "output " + args[1])
            elif step == "waitbit":
                offset, bit, value = int(args[0]), int(args[1]), int(args[2])
                plc.wait(lambda: (plc.read_bytes(4, offset, 1)[0] >> bit) & 1 == value, int(args[3]),
                         "output bit %d.%d = %d" % (offset, bit, value))
            elif step == "waittext":
                expected = text_bytes(args[2], int(args[1]))
                plc.wait(lambda: plc.read_bytes(4, int(args[0]), len(expected)) == expected, int(args[3]),
                         "reply " + args[2])
            elif step == "waitctext":
                body = args[2].encode("cp1252")
                expected = bytes([int(args[1]), len(body)]) + body
                plc.wait(lambda: plc.read_bytes(4, int(args[0]), len(expected)) == expected, int(args[3]),
                         "counted reply " + args[2])
            elif step == "exception":
                answer = plc.request(bytes([int(args[0])]) + bytes.fromhex(args[1]))
                if answer != bytes([int(args[0]) | 0x80, int(args[2])]):
                    raise StepFailed("answer %s, not exception %s" % (answer.hex(), args[2]))
            elif step == "garbage":
                plc.sock.sendall(bytes.fromhex(args[0]))
                plc.sock.settimeout(2)
                try:
                    left = plc.sock.recv(16)
                except ConnectionResetError:
                    left = b""
                if left:
                    raise StepFailed("garbage was answered: " + left.hex())
                plc.sock.close()
                plc.sock = None
            elif step == "sleep":
                time.sleep(int(args[0]) / 1000.0)
            else:
                print("line %d: unknown step %s" % (number, step), file=sys.stderr)
                return 2
        except (IndexError, ValueError) as error:
            print("line %d: cannot run %r: %s" % (number, line, error), file=sys.stderr)
            return 2
        except (StepFailed, OSError) as error:
            print("line %d: %s: %s" % (number, line.strip(), error), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    with open(sys.argv[1], encoding="utf-8") as script:
        sys.exit(run(script.read().splitlines()))
