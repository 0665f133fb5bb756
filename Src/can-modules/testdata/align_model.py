#!/usr/bin/env python3
"""Model of the block alignment of CAN frames into the lanes of a block, and a parser of the
lanes it writes.

model CASES: each line "lanes samples_per_tick length Tb0 step blocks grace [late,...] | t:id:dlc:ext ...";
  block b begins at Tb0 + b * step + late[b] (late 0 where not given); prints per case one line
  per block: the lane bytes as hex, then "/" and the ids still pending. ext 1 marks an extended
  frame: its record's identifier carries bit 31.
parse DUMP BYTES_PER_TICK: the lane bytes as hex on one line; prints "id ext dlc tick data" per
  record found at its 4-byte position (id the low 29 bits of the record's identifier, ext its
  bit 31), the tick of the slot that holds its last byte.
"""
import math
import struct
import sys

FUTURE = 16000
EXTENDED = 0x80000000


def size(dlc):
    n = min(dlc, 8)
    return 8 + (n + 3) // 4 * 4


def record(ch, fid, dlc, ext):
    n = min(dlc, 8)
    data = bytes((fid + k) & 0xFF for k in range(n))
    body = struct.pack("<BBBBI", 0x55, ch & 0xFF, n, 0xAA, fid | (EXTENDED if ext else 0)) + data
    return body + bytes(size(dlc) - len(body))


def rd4(n):
    return n // 4 * 4


def take(pending, k, j, pos, limit, out):
    """Writes the records of pending[k:j] from pos while they end at or before the limit."""
    while k < j and pos + size(pending[k]["dlc"]) <= limit:
        r = record(1, pending[k]["id"], pending[k]["dlc"], pending[k]["ext"])
        out[pos:pos + len(r)] = r
        pos += len(r)
        k += 1
    return k, pos


def block_end(lanes, spt, length, tb):
    """The first tick of no room in the block: what the block leaves to later blocks."""
    cap = length * 4 * lanes
    w = float(4 * lanes * spt)
    d = 1
    while rd4(int(d * w)) < cap:
        d += 1
    return tb + d


def align(pending, lanes, spt, length, tb, grace, end_before=None):
    """pending: list of dicts (time, id, dlc, carried) in time order; returns the lane bytes.
    end_before: the end of the block before (block_end), None for a first block."""
    cap = length * 4 * lanes
    w = float(4 * lanes * spt)  # bytes per tick
    out = bytearray(cap)
    # old frames; within the grace a carried rest stays, and so does what the block before left
    # over from its end on, carried from now on
    kept = []
    for e in pending:
        if e["time"] < tb:
            if e["time"] < tb - grace:
                continue
            if not e["carried"] and (end_before is None or e["time"] < end_before):
                continue
            e["carried"] = True
        kept.append(e)
    pending[:] = kept
    pos = 0
    i = 0
    while pos < cap and i < len(pending):
        t = pending[i]["time"]
        j = i
        while j < len(pending) and pending[j]["time"] == t:
            j += 1
        s = sum(size(e["dlc"]) for e in pending[i:j])
        d = max(t - tb, 0)
        D = rd4(int(d * w))
        if D >= cap:
            break
        if pending[i]["carried"]:
            k, pos = take(pending, i, j, pos, cap, out)
            if k < j:
                i = k
                break
            i = j
            continue
        # records carried in before push the slot on by what they cover of it
        pushed = max(pos - D, 0)
        limit = min(cap, rd4(int((d + 1) * w)) + pushed)
        h = limit - s - pos
        if h >= 0:
            _, pos = take(pending, i, j, pos + h, cap, out)
            i = j
            continue
        if D > pos:
            pos = D
        k, pos = take(pending, i, j, pos, limit, out)
        if k < j and limit == cap:
            for e in pending[k:j]:
                e["carried"] = True
            i = k
            break
        i = j
    del pending[:i]
    pending[:] = [e for e in pending if e["time"] < tb + FUTURE]
    return bytes(out)


def model(path):
    for line in open(path):
        head, _, frames = line.partition("|")
        fields = head.split()
        lanes, spt, length, tb0, step, blocks, grace = fields[:7]
        lanes, length, tb0, step, blocks, grace = map(int, (lanes, length, tb0, step, blocks, grace))
        spt = float(spt)
        late = [int(x) for x in fields[7].split(",")] if len(fields) > 7 else []
        late += [0] * (blocks - len(late))
        pending = []
        for tok in frames.split():
            t, fid, dlc, ext = map(int, tok.split(":"))
            pending.append({"time": t, "id": fid, "dlc": dlc, "ext": ext != 0, "carried": False})
        pending.sort(key=lambda e: e["time"])
        lines = []
        end_before = None
        for b in range(blocks):
            tb = tb0 + b * step + late[b]
            lanes_bytes = align(pending, lanes, spt, length, tb, grace, end_before)
            end_before = block_end(lanes, spt, length, tb)
            lines.append(lanes_bytes.hex() + "/" + ",".join(str(e["id"]) for e in pending))
        print(" ".join(lines))


def parse(dump, bpt):
    data = bytes.fromhex(open(dump).read().strip())
    bpt = float(bpt)
    p = 0
    while p + 8 <= len(data):
        if data[p] == 0x55 and data[p + 3] == 0xAA:
            n = data[p + 2]
            ident = struct.unpack_from("<I", data, p + 4)[0]
            sz = 8 + (n + 3) // 4 * 4
            tick = int(math.floor((p + sz - 1) / bpt))
            print(ident & 0x1FFFFFFF, ident >> 31, n, tick, data[p + 8:p + 8 + n].hex())
            p += sz
        else:
            p += 4


if __name__ == "__main__":
    if sys.argv[1] == "model":
        model(sys.argv[2])
    else:
        parse(sys.argv[2], sys.argv[3])
