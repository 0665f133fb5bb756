#!/usr/bin/env python3
"""Model of the CAN sink over lanes of blocks, decoding with canmatrix, and a writer of CAN
stream records.

model DBC CASE: CASE holds a line "rate lanes frames bus", a line of ties "signal:id:kind ..."
  (kind s for a speed list, v for a control-value list), then one line of lane bytes as hex per
  block; prints per block "block id n:v n:v ..." for every tied id in ascending order, the
  values as 32-bit floats (%.9g).
write DBC SEED BLOCKS LANES FRAMES BUS: random frames of the DBC's messages (and of another bus)
  written as records at 4-byte positions into the lanes of each block, as the CAN source module
  writes them; some share a frame, some stand at frame 0; prints one hex line per block.
"""
import math
import random
import struct
import sys
import warnings

warnings.simplefilter("ignore")
import canmatrix
import canmatrix.formats

FLT_MAX = struct.unpack("<f", b"\xff\xff\x7f\x7f")[0]


def f32(x):
    if x != x:
        return x
    if abs(x) >= FLT_MAX:
        return math.copysign(FLT_MAX, x) if abs(x) <= FLT_MAX * (1 + 2**-24) else math.copysign(math.inf, x)
    return struct.unpack("<f", struct.pack("<f", x))[0]


def load(path):
    return next(iter(canmatrix.formats.loadp(path).values()))


def records(data, lanes):
    """(word position, bus, identifier, data) of every record the scan finds."""
    pos = 0
    total = len(data)
    while pos + 8 <= total:
        if data[pos] != 0x55 or data[pos + 3] != 0xAA or data[pos + 2] > 8:
            pos += 4
            continue
        n = data[pos + 2]
        if pos + 8 + n > total:
            break
        ident = struct.unpack_from("<I", data, pos + 4)[0]
        yield pos // 4, data[pos + 1], ident, bytes(data[pos + 8:pos + 8 + n])
        pos = (pos + 8 + n + 3) & ~3


def decode(db, ident, payload):
    """(signal name, value) in the order of the message's signals, the switch left out. A signal
    (or a switch) that reaches past the frame's data is not decoded: its value would change with
    the bytes that were not sent."""
    # Bit 31 marks an extended frame, as does an identifier beyond 11 bits; bits 29 and 30 are no
    # part of an identifier: such a record is no frame.
    if ident & 0x60000000:
        return []
    plain = ident & 0x1FFFFFFF
    frame = db.frame_by_id(canmatrix.ArbitrationId(plain, extended=bool(ident & 0x80000000) or plain > 0x7FF))
    if frame is None:
        return []
    low = frame.decode(bytearray(payload + bytes(8 - len(payload))))
    high = frame.decode(bytearray(payload + b"\xff" * (8 - len(payload))))
    out = []
    for signal in frame.signals:
        if frame.is_multiplexed and signal.mux_val is None:
            continue
        if signal.name not in low or signal.name not in high:
            continue
        if frame.is_multiplexed and low[signal.name].signal.mux_val != high[signal.name].signal.mux_val:
            continue
        if low[signal.name].raw_value != high[signal.name].raw_value:
            continue
        out.append((signal.name, float(low[signal.name].phys_value)))
    return out


def model(dbc, case):
    db = load(dbc)
    with open(case) as f:
        lines = [line.strip() for line in f if line.strip()]
    rate_text, lanes, frames, bus = lines[0].split()
    rate, lanes, frames, bus = f32(float(rate_text)), int(lanes), int(frames), int(bus)
    ties = {}
    for item in lines[1].split():
        name, ident, kind = item.split(":")
        ties[name] = (int(ident), kind)
    kinds = {ident: kind for ident, kind in ties.values()}
    state = {ident: {"last": 0.0, "received": False} for ident in kinds}
    for block, hexline in enumerate(lines[2:]):
        data = bytes.fromhex(hexline)
        lists = {ident: [] for ident in kinds}
        last_frame = {ident: -1 for ident in kinds}
        for word, record_bus, ident, payload in records(data, lanes):
            if record_bus != bus:
                continue
            frame = word // lanes
            for name, value in decode(db, ident, payload):
                if name not in ties:
                    continue
                sid, kind = ties[name]
                value = f32(value)
                if not math.isfinite(value) or (kind == "s" and value < 0):
                    continue
                delta = frame
                if last_frame[sid] >= 0:
                    delta = frame - last_frame[sid]
                    if delta <= 0:
                        continue
                if kind == "s":
                    d = FLT_MAX if value == 0 else min(60.0 * rate / value, FLT_MAX)
                    d = f32(d)
                else:
                    d = value
                if delta > 0:
                    lists[sid].append((delta, d))
                last_frame[sid] = frame
                state[sid]["last"] = d
                state[sid]["received"] = True
        for sid in sorted(kinds):
            entries = lists[sid]
            if not entries:
                if state[sid]["received"]:
                    entries.append((frames, state[sid]["last"]))
            else:
                rest = frames - sum(n for n, _ in entries)
                if rest > 0:
                    entries.append((rest, entries[-1][1] if kinds[sid] == "s" else state[sid]["last"]))
            print(block, sid, " ".join("%d:%.9g" % (n, v) for n, v in entries))


def write(dbc, seed, blocks, lanes, frames, bus):
    db = load(dbc)
    rng = random.Random(seed)
    messages = [m for m in db.frames]
    cap = frames * lanes * 4
    for _ in range(blocks):
        out = bytearray(cap)
        pos = 0
        while True:
            # Mostly a gap, sometimes none (the same frame), now and then frame 0 first.
            pos += rng.choice([0, 4, 4 * lanes, 4 * lanes * rng.randint(1, 9)])
            message = rng.choice(messages)
            ident = message.arbitration_id.id | (0x80000000 if message.arbitration_id.extended else 0)
            n = 8 if rng.random() < 0.9 else rng.randint(0, 7)
            other = rng.random() < 0.1
            if pos + 8 + n > cap:
                break
            payload = bytes(rng.getrandbits(8) for _ in range(n))
            head = struct.pack("<BBBBI", 0x55, (bus + 1 if other else bus) & 0xFF, n, 0xAA, ident)
            out[pos:pos + 8 + n] = head + payload
            pos = (pos + 8 + n + 3) & ~3
        print(out.hex())


if __name__ == "__main__":
    if sys.argv[1] == "model":
        model(sys.argv[2], sys.argv[3])
    else:
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7]))
