#!/usr/bin/python3
"""Independent reader of WAV measurement files, with struct only.

Walks the file chunk by chunk, checks the framing (sizes, pad bytes, even offsets, RIFF size)
and prints one line per chunk and per field. Exits with 1 and a message on a framing fault.
    wav_reader.py FILE
"""
import struct
import sys


def fail(message):
    print("FAULT " + message)
    sys.exit(1)


def walk(data, start, end):
    """(id, body offset, body bytes) of the chunks in [start, end), framing checked."""
    chunks = []
    pos = start
    while pos < end:
        if pos % 2:
            fail("chunk at odd offset %d" % pos)
        if pos + 8 > end:
            fail("header cut at %d" % pos)
        cid, size = struct.unpack_from("<4sI", data, pos)
        body = pos + 8
        if body + size > end:
            fail("chunk %r beyond its parent" % cid)
        if size % 2:
            if body + size >= end:
                fail("pad byte missing after %r" % cid)
            if data[body + size] != 0:
                fail("pad byte of %r not zero" % cid)
        chunks.append((cid.decode("latin-1"), body, data[body:body + size]))
        pos = body + size + (size % 2)
    return chunks


def text0(raw, encoding):
    if not raw.endswith(b"\0"):
        fail("text without terminator")
    return raw[:-1].decode(encoding)


def info(body):
    out = []
    for cid, _, raw in walk(body, 4, len(body)):
        if cid in ("NRes", "TZon", "NAdM", "NMFl"):
            out.append("INFO %s=%d" % (cid, int(text0(raw, "ascii"))))
        else:
            out.append("INFO %s=%s" % (cid, text0(raw, "cp1252" if cid == "INAM" else "utf-8")))
    return out


def cinf(index, raw):
    version, n = struct.unpack_from("<iB", raw, 0)
    pos = 5
    name = raw[pos:pos + 2 * n].decode("utf-16-le")
    pos += 2 * n
    usize, = struct.unpack_from("<i", raw, pos)
    pos += 4
    unit = struct.unpack_from("<IhhfI", raw, pos)
    pos += usize
    sig, stype, calib, logref, scale, dtype, kind, pulses, dc = struct.unpack_from("<iifffiiif", raw, pos)
    pos += 36
    vyr = raw[pos:pos + 40].decode("utf-16-le").split("\0")[0]
    pos += 40
    if pos != len(raw):
        fail("cInf %d: %d bytes left" % (index, len(raw) - pos))
    return ["cInf %d version=%d name=%s unitsize=%d unit=%d,%d,%d,%r,%d" % ((index, version, name, usize) + unit),
            "cInf %d sig=%d type=%d calib=%r logref=%r scale=%r dtype=%d kind=%d pulses=%d dc=%r vyr=%s"
            % (index, sig, stype, calib, logref, scale, dtype, kind, pulses, dc, vyr)]


def brnl(body):
    out = []
    index = 0
    for cid, _, raw in walk(body, 4, len(body)):
        if cid == "vInf":
            out.append("vInf version=%d blocklen=%d size=%d" % (struct.unpack_from("<iI", raw) + (len(raw),)))
        elif cid == "cInf":
            out += cinf(index, raw)
            index += 1
        elif cid == "ASIf":
            version, count = struct.unpack_from("<ii", raw)
            out.append("ASIf version=%d count=%d" % (version, count))
            pos = 8
            for _ in range(count):
                n, = struct.unpack_from("<i", raw, pos)
                name = raw[pos + 4:pos + 4 + 2 * n].decode("utf-16-le")
                pos += 4 + 2 * n
                out.append("ASIf %s id=%d attr=%d,%d,%d" % ((name,) + struct.unpack_from("<iiii", raw, pos)))
                pos += 16
            if pos != len(raw):
                fail("ASIf: bytes left")
        out.append("Brnl sub %s" % cid)
    return out


def zocp(raw):
    version, count = struct.unpack_from("<ii", raw)
    out = ["ZoCP version=%d count=%d" % (version, count)]
    pos = 8
    for i in range(count):
        out.append("cue %d sample=%d kind=%d param=%d" % ((i,) + struct.unpack_from("<Iii", raw, pos)))
        pos += 12
    while True:
        mode, = struct.unpack_from("<i", raw, pos)
        pos += 4
        if mode == -1:
            break
        k = raw[pos]
        out.append("mode %d=%s" % (mode, text0(raw[pos + 1:pos + 1 + k], "utf-8")))
        pos += 1 + k
    if pos != len(raw):
        fail("ZoCP: bytes left")
    return out


def dcan(raw):
    version, count = struct.unpack_from("<ii", raw)
    out = ["DcaN version=%d count=%d" % (version, count)]
    pos = 8
    for i in range(count):
        rv, rid, number = struct.unpack_from("<iii", raw, pos)
        pos += 12
        texts = []
        for _ in range(2):
            length, = struct.unpack_from("<i", raw, pos)
            pos += 4
            if length > 0:
                texts.append(text0(raw[pos:pos + length + 1], "utf-8"))
                pos += length + 1
            else:
                texts.append("")
        reserved, = struct.unpack_from("<i", raw, pos)
        pos += 4
        out.append("DcaN %d rv=%d id=%d number=%d text1=%s path=%s reserved=%d" % (i, rv, rid, number, texts[0],
                                                                                 texts[1], reserved))
    if pos != len(raw):
        fail("DcaN: bytes left")
    return out


def id3(raw):
    if raw[:3] != b"ID3" or raw[3:6] != b"\3\0\0":
        fail("id3 header")
    size_bytes = list(raw[6:10])
    size = 0
    for b in size_bytes:
        if b & 0x80:
            fail("id3 size not synchsafe")
        size = (size << 7) | b
    if 10 + size != len(raw):
        fail("id3 size %d for %d bytes of frames" % (size, len(raw) - 10))
    out = ["id3 sizebytes=%s" % ",".join(str(b) for b in size_bytes)]
    pos = 10
    while pos < len(raw):
        fid, fsize, flags = struct.unpack_from(">4sIH", raw, pos)
        body = raw[pos + 10:pos + 10 + fsize]
        if body[0] != 0:
            fail("id3 frame encoding")
        out.append("id3 %s=%s" % (fid.decode("ascii"), body[1:].decode("cp1252")))
        pos += 10 + fsize
    return out


def main(path):
    data = open(path, "rb").read()
    cid, size, form = struct.unpack_from("<4sI4s", data, 0)
    if cid != b"RIFF" or form != b"WAVE":
        fail("no RIFF WAVE")
    if size + 8 != len(data):
        fail("RIFF size %d for a file of %d bytes" % (size, len(data)))
    lines = []
    order = []
    for cid, body, raw in walk(data, 12, len(data)):
        if cid == "LIST":
            kind = raw[:4].decode("latin-1")
            order.append("LIST/" + kind)
            lines += info(raw) if kind == "INFO" else brnl(raw) if kind == "Brnl" else []
        else:
            order.append(cid)
        if cid == "fmt ":
            lines.append("fmt size=%d tag=%d channels=%d rate=%d avg=%d align=%d bits=%d ext=%d"
                         % ((len(raw),) + struct.unpack_from("<HHIIHHH", raw)))
        elif cid == "data":
            lines.append("data offset=%d size=%d" % (body, len(raw)))
        elif cid == "ZoCP":
            lines += zocp(raw)
        elif cid == "DcaN":
            lines += dcan(raw)
        elif cid == "id3 ":
            lines += id3(raw)
    print("order " + "|".join(order))
    for line in lines:
        print(line)


if __name__ == "__main__":
    main(sys.argv[1])
