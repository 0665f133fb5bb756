#!/usr/bin/python3
"""The PLC of the test run on Modbus/TCP (standard library only): it drives the objects through
the parallel image of plc/ParIoConf.sea, which Fieldor's server shares as registers (the card's
input area as holding registers, its output area as input registers, two bytes a register, high
byte first; byte n of an identifier is byte n - 1 of its area).
    plc_modbus.py PORT [--faults FILE] [bad:|never:]TYPE|SERIAL[|FAULTS] [[bad:|never:]TYPE|SERIAL[|FAULTS] ...]
After connecting it waits SETTLE_SECONDS, then per object: type and serial into their areas, a Serial pulse, Insert raised until its response
bit (the insert result read then), the test step "Run up" and a Mode pulse, Measure raised for
MEASURE_SECONDS and dropped (the stop), Result asked (verdict + 1), for an object that did not
pass its error codes, one Codes pulse each, down to 0, then Remove. "bad:" before an object makes a faulty
PLC of it instead (see bad_input), "never:" every command of a test but the insert (see never_inserted).
FAULTS, comma-separated, are faults of the simulated box
(BOX) that the PLC appends to FILE (the box simulator's fault file) at fixed points of the
object's test: "stall" before the insert and "flow" a second into the measurement, "midstall"
a stall 1.2 s into the measurement and "flow" after the removal ("longstall": the stall alone,
"flowlater": the flow after the removal alone), "overflow" half a second into
it, "unplug" after the removal, "plug" before the insert (then PLUG_SECONDS for the box to come
back). All along it watches the status byte: the life bit's toggles and the
busy bit. Prints one JSON object with every exchange and the output bytes it read first and last.
"""
import json
import os
import struct
import sys
import time

# The Modbus client of Fieldor's server tests: MBAP framing, functions 3, 4 and 16.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "io-backends", "modbus",
                                "tests"))
import modbus_plc  # noqa: E402
# Input area: the command byte, the type, the serial and the test step (20 bytes each).
COMMANDS = 0
TYPE_AREA, SERIAL_AREA, MODE_AREA, AREA_LENGTH = 1, 21, 41, 20
INSERT, REMOVE, MEASURE, MODE, RESULT, SERIAL, CODES = range(7)
# Output area: status, responses, insert result, mode result, result, error code.
STATUS, RESPONSES, INSERT_RESULT, MODE_RESULT, RESULT_VALUE, CODE = range(6)
LIFE_BIT, ONLINE_BIT, BUSY_BIT, INSERTED_BIT, MEASURING_BIT = 7, 6, 5, 4, 3
OUTPUT_BYTES = 16
MEASURE_SECONDS = 3.0
# When the stream stalls in a measurement ("midstall").
MIDSTALL_SECONDS = 1.2
# As the playback file's PLC, it lets the bench settle after connecting (the start-up playback
# starts the wave player meanwhile; an insert before that finds no signal source).
SETTLE_SECONDS = 2.0
STEP = "Run up"
CYCLE = 0.01
BOX = "TR0001"
PLUG_SECONDS = 2.0


PlcError = modbus_plc.StepFailed


class Plc(modbus_plc.Plc):
    def __init__(self, port, connect_seconds=60.0):
        super().__init__()
        end = time.monotonic() + connect_seconds
        while True:
            try:
                self.connect("127.0.0.1", port)
                break
            except OSError:
                if time.monotonic() > end:
                    raise PlcError("no Modbus server on 127.0.0.1:%d" % port)
                time.sleep(0.2)
        self.commands = 0
        self.started = time.monotonic()
        self.exchanges = []
        self.life = []      # (seconds, value) at each change of the life bit
        self.busy = []      # (seconds, value) at each change of the busy bit
        self.requests = 0
        self.last = None
        self.first = None   # the output bytes at the first read
        self.recent = None  # and at the last

    def request(self, pdu):
        self.requests += 1
        return super().request(pdu)

    def write_input(self, offset, payload):
        self.write_bytes(offset, payload)

    def outputs(self):
        out = self.read_bytes(4, 0, OUTPUT_BYTES)
        now = round(time.monotonic() - self.started, 3)
        if self.first is None:
            self.first = list(out)
        self.recent = list(out)
        status = out[STATUS]
        if self.last is None or (status ^ self.last) & (1 << LIFE_BIT):
            self.life.append((now, status >> LIFE_BIT & 1))
        if self.last is None or (status ^ self.last) & (1 << BUSY_BIT):
            self.busy.append((now, status >> BUSY_BIT & 1))
        self.last = status
        return out

    def text(self, offset, value):
        encoded = value.encode("cp1252")[:AREA_LENGTH]
        self.write_input(offset, encoded + b"\0" * (AREA_LENGTH - len(encoded)))

    def command(self, bit, value):
        self.commands = self.commands | 1 << bit if value else self.commands & ~(1 << bit)
        self.write_input(COMMANDS, bytes([self.commands]))

    def wait(self, test, seconds, what):
        end = time.monotonic() + seconds
        while True:
            out = self.outputs()
            if test(out):
                return out
            if time.monotonic() > end:
                raise PlcError("timed out waiting for " + what)
            time.sleep(CYCLE)

    def hold(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.outputs()
            time.sleep(CYCLE)

    def raise_command(self, name, bit, seconds=20.0):
        """Raises the command bit and waits for its response bit; the output bytes then."""
        self.command(bit, 1)
        return self.wait(lambda out: out[RESPONSES] >> bit & 1, seconds, name + "'s response bit")

    def drop_command(self, name, bit):
        self.command(bit, 0)
        self.wait(lambda out: not out[RESPONSES] >> bit & 1, 20.0, name + "'s response bit to drop")

    def record(self, name, argument, answer):
        self.exchanges.append({"at": round(time.monotonic() - self.started, 3), "command": name,
                               "argument": argument, "answer": answer})

    def pulse(self, name, bit, argument="", read=None):
        out = self.raise_command(name, bit)
        answer = out[read] if read is not None else 1
        self.drop_command(name, bit)
        self.record(name, argument, answer)
        return answer

    def fault(self, what):
        """Appends a fault line for the simulated box to the fault file."""
        with open(self.faults, "a") as stream:
            stream.write("%s %s\n" % (BOX, what))
        self.record("Fault", what, 1)

    def test_object(self, kind, serial, faults=()):
        if "plug" in faults:
            self.fault("plug")
            self.hold(PLUG_SECONDS)
        if "stall" in faults:
            self.fault("stall")
        self.wait(lambda out: out[STATUS] >> ONLINE_BIT & 1, 30.0, "the online bit")
        self.text(TYPE_AREA, kind)
        self.text(SERIAL_AREA, serial)
        self.pulse("Serial", SERIAL, serial)
        out = self.raise_command("Insert", INSERT)
        inserted = out[INSERT_RESULT] & 1
        self.drop_command("Insert", INSERT)
        self.record("Insert", "%s|%s" % (kind, serial), inserted)
        if not inserted:
            return
        self.text(MODE_AREA, STEP)
        self.pulse("Mode", MODE, STEP, MODE_RESULT)
        self.raise_command("Measure", MEASURE)
        self.record("Measure", "1", 1)
        if "overflow" in faults:
            self.hold(0.5)
            self.fault("overflow")
            self.hold(MEASURE_SECONDS - 0.5)
        elif "stall" in faults:
            self.hold(1.0)
            self.fault("flow")
            self.hold(MEASURE_SECONDS - 1.0)
        elif "midstall" in faults or "longstall" in faults:
            self.hold(MIDSTALL_SECONDS)
            self.fault("stall")
            self.hold(MEASURE_SECONDS - MIDSTALL_SECONDS)
        else:
            self.hold(MEASURE_SECONDS)
        self.drop_command("Measure", MEASURE)
        self.record("Measure", "0", 1)
        result = self.pulse("Result", RESULT, "", RESULT_VALUE)
        if result != 2:
            for _ in range(64):
                if self.pulse("Codes", CODES, "", CODE) == 0:
                    break
        self.pulse("Remove", REMOVE)
        if "midstall" in faults or "flowlater" in faults:
            self.fault("flow")
            self.hold(1.0)
        if "unplug" in faults:
            self.fault("unplug")
            self.hold(1.0)


    def never_inserted(self, kind, serial):
        """Every command of a test but the insert, for an object the PLC never inserts: type and
        serial, a Serial pulse, the test step and a Mode pulse, Measure raised for a second and
        dropped, one Result and one Codes pulse, then Remove. Each exchange records its answer; the
        first Measure record holds the status byte's inserted and measuring bits while it is raised."""
        self.wait(lambda out: out[STATUS] >> ONLINE_BIT & 1, 30.0, "the online bit")
        self.text(TYPE_AREA, kind)
        self.text(SERIAL_AREA, serial)
        self.pulse("Serial", SERIAL, serial)
        self.text(MODE_AREA, STEP)
        self.pulse("Mode", MODE, STEP, MODE_RESULT)
        self.raise_command("Measure", MEASURE)
        self.hold(1.0)
        self.record("Measure", "1", self.outputs()[STATUS] & (1 << INSERTED_BIT | 1 << MEASURING_BIT))
        self.drop_command("Measure", MEASURE)
        self.record("Measure", "0", 1)
        self.pulse("Result", RESULT, "", RESULT_VALUE)
        self.pulse("Codes", CODES, "", CODE)
        self.pulse("Remove", REMOVE)

    def exception_code(self, pdu):
        """The exception code the server answers a request with (None for a normal answer)."""
        self.transaction = (self.transaction + 1) & 0xFFFF
        self.requests += 1
        self.sock.sendall(struct.pack(">HHHB", self.transaction, 0, len(pdu) + 1, modbus_plc.UNIT) + pdu)
        _, _, length, _ = struct.unpack(">HHHB", self.receive(7))
        answer = self.receive(length - 1)
        return answer[1] if answer[0] & 0x80 else None

    def bad_input(self, kind, serial):
        """What a faulty PLC does: frames with counts beyond the areas, a type of 40 characters
        written over its 20-byte area (into the serial's), and insert toggled every cycle."""
        self.wait(lambda out: out[STATUS] >> ONLINE_BIT & 1, 30.0, "the online bit")
        codes = [self.exception_code(struct.pack(">BHH", 3, 2040, 100)),
                 self.exception_code(struct.pack(">BHH", 4, 0, 126)),
                 self.exception_code(struct.pack(">BHHB", 16, 2047, 2, 4) + bytes(4))]
        self.record("Beyond the areas", "", codes)
        self.write_input(TYPE_AREA, ("T" * 40).encode("ascii"))
        self.pulse("Serial", SERIAL, "")
        out = self.raise_command("Insert", INSERT)
        inserted = out[INSERT_RESULT] & 1
        self.drop_command("Insert", INSERT)
        self.record("Insert", "T" * 40, inserted)
        self.text(TYPE_AREA, kind)
        self.text(SERIAL_AREA, serial)
        self.pulse("Serial", SERIAL, serial)
        for _ in range(50):
            self.command(INSERT, 1 - (self.commands & 1))
            self.outputs()
            time.sleep(0.02)
        self.command(INSERT, 0)
        self.hold(1.0)
        self.record("Insert toggled", "50", self.outputs()[STATUS] >> INSERTED_BIT & 1)
        if self.last >> INSERTED_BIT & 1:
            self.pulse("Remove", REMOVE)
        # Remove while the insert is pending (both bits in one write): the insert's completion
        # still answers it.
        self.commands |= 1 << INSERT | 1 << REMOVE
        self.write_input(COMMANDS, bytes([self.commands]))
        answered = 0
        end = time.monotonic() + 2.0
        while time.monotonic() < end:
            out = self.outputs()
            answered |= (out[RESPONSES] >> INSERT & 1) | (out[INSERT_RESULT] & 1) << 1
            time.sleep(CYCLE)
        self.commands &= ~(1 << INSERT | 1 << REMOVE)
        self.write_input(COMMANDS, bytes([self.commands]))
        self.hold(0.5)
        self.record("Insert and remove", "", answered)
        if self.outputs()[STATUS] >> INSERTED_BIT & 1:
            self.pulse("Remove", REMOVE)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    plc = Plc(int(argv[1]))
    plc.faults = None
    items = argv[2:]
    if items[:1] == ["--faults"]:
        plc.faults, items = items[1], items[2:]
    error = None
    try:
        plc.hold(SETTLE_SECONDS)
        for item in items:
            bad = item.startswith("bad:")
            never = item.startswith("never:")
            kind, serial, faults = (item[4 if bad else 6 if never else 0:].split("|") + [""])[:3]
            if bad:
                plc.bad_input(kind, serial)
            elif never:
                plc.never_inserted(kind, serial)
            else:
                plc.test_object(kind, serial, [f for f in faults.split(",") if f])
        plc.hold(0.2)
    except (PlcError, OSError) as failure:
        error = str(failure)
    toggles = [b[0] - a[0] for a, b in zip(plc.life, plc.life[1:])]
    print(json.dumps({"error": error, "exchanges": plc.exchanges, "life": plc.life, "life_intervals": toggles,
                      "busy": plc.busy, "requests": plc.requests, "first_outputs": plc.first,
                      "last_outputs": plc.recent}, indent=1))
    return 0 if error is None else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
