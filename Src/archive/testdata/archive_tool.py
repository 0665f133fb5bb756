#!/usr/bin/env python3
"""Independent reader and writer of measurement archives (main chunks, base tables, information
chunks), with explicit offsets and struct.

  archive_tool.py check FILE      walks every chunk, checks the layout, prints one line per field
  archive_tool.py fixtures DIR    writes archives for the C++ reader to read
  archive_tool.py chunkfixtures DIR   writes archives of single-value, report and protocol chunks
  archive_tool.py track-rewrite OLD NEW
                                  compares each track chunk of NEW, an archive written again from
                                  OLD, with the model's rewrite of OLD's track; "same" or where
                                  they differ
  archive_tool.py catalogue FILE [search]
                                  lists the project information and the tests as a reader's
                                  catalogue (foreign chunks skipped, deleted tests counted); with
                                  search, goes on behind damage at the next main chunk's magic
"""
import struct
import sys

MAGICS = {
    "MainChunkStore": 886221, "InfoStore": 28109, "ReportStore": 118829, "EzakeweStore": 216397,
    "ProtokollStore": 990125, "BerichtsStore": 414157, "MesskurvenStore": 1725485, "ValMonStore": 114989,
}
TYPE_OF_MAGIC = {886221: b"Gtr ", 28109: b"GtIS", 1725485: b"GtCS", 497: b"GtMC", 114989: b"GtVS", 385: b"GtVC",
                 401: b"GtVs", 216397: b"Ezkw", 118829: b"RpSt", 990125: b"GtPS", 414157: b"GtRS"}
READABLE = set(b" -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
TABLES = ["modes", "instruments", "channels", "locations", "parameters", "sensors", "units"]


def name_hash(name):
    h = 0
    for b in name.encode("utf-8"):
        s = b - 256 if b >= 128 else b
        h = ((h << 1) ^ (s & 0xFFFFFFFF)) & 0xFFFFFFFF
    return h


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data, start, end):
        self.data, self.pos, self.end = data, start, end

    def take(self, n):
        if n < 0 or self.pos + n > self.end:
            raise Bad("read of %d bytes at %d beyond %d" % (n, self.pos, self.end))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def counted(self):
        n = self.u32()
        if n > 0x3FFF:
            raise Bad("counted text of %d bytes" % n)
        return self.take(n).decode("utf-8")


def header(data, pos, end):
    if pos + 16 > end:
        raise Bad("header at %d does not fit" % pos)
    length, sub, magic, typ = struct.unpack_from("<III4s", data, pos)
    if length == 0 or typ == b"\0\0\0\0" or magic <= 384 or sub >= length:
        raise Bad("unsound header at %d" % pos)
    if any(c not in READABLE for c in typ):
        raise Bad("unreadable type at %d" % pos)
    if pos + length > end:
        raise Bad("chunk at %d of length %d runs past its parent's end %d" % (pos, length, end))
    return length, sub, magic, typ


def field_text(raw, codec):
    return raw.split(b"\0", 1)[0].decode(codec)


UNITS = {}
NAMES = {}


def read_tables(r, out):
    UNITS.clear()
    NAMES.clear()
    version = r.u32()
    if version >= 3:
        raise Bad("base tables version %d" % version)
    out.append("tables.version=%d" % version)
    for name in TABLES:
        r.u32()
        count = r.u16()
        last = None
        for _ in range(count):
            ident = r.i32()
            if last is not None and ident <= last:
                raise Bad("table %s ids not ascending" % name)
            last = ident
            text = r.take(r.u8()).decode("utf-8")
            out.append("%s.%d=%s" % (name, ident, text))
            NAMES.setdefault(name, {})[ident] = text
            if name == "units":
                UNITS[ident] = text


def main_common(data, pos, own_end, tables_out):
    """The main chunk's common part and its three fields: reader, version, codec and the fields."""
    r = Reader(data, pos + 16, own_end)
    version = 0
    if data[r.pos] == 0:
        r.u8()
        version = r.u32()
    if version > 3:
        raise Bad("main chunk version %d" % version)
    codec = "utf-8" if version >= 3 else "cp1252"
    f = {"typename": field_text(r.take(40), codec), "time": r.u32()}
    f["block"] = r.take(r.u32())
    if version == 1:
        r.take(r.i32())
    if version >= 2:
        read_tables(r, tables_out)
    f["serial"] = field_text(r.take(20), codec)
    f["bench"] = field_text(r.take(20), codec)
    f["verdict"] = r.u32()
    return r, version, codec, f


def read_main(data, pos, length, sub, out):
    end = pos + length
    own_end = pos + sub if sub else end
    tables = []
    r, version, codec, f = main_common(data, pos, own_end, tables)
    block = f["block"]
    out.append("version=%d" % version)
    out.append("typename=%s" % f["typename"])
    out.append("time=%d" % f["time"])
    out.extend(tables)
    out.append("serial20=%s" % f["serial"])
    out.append("bench20=%s" % f["bench"])
    out.append("verdict=%d" % f["verdict"])
    if sub and r.pos != own_end:
        raise Bad("subchunk offset %d is not 16 plus own data %d" % (sub, r.pos - pos - 16))
    if block:
        read_block(Reader(block, 0, len(block)), codec, out)
    return version


def read_block(b, codec, out):
    layout = b.u32()
    out.append("layout=%d" % layout)
    out.append("line20=%s" % field_text(b.take(20), codec))
    if layout < 1:
        return
    out.append("basetype20=%s" % field_text(b.take(20), codec))
    out.append("counter=%d" % b.u32())
    out.append("kind=%d" % b.u32())
    s = b.u32()
    out.append("serialbytes=%d" % s)
    if s >= 20:
        out.append("serial80=%s" % field_text(b.take(80), codec))
    if layout < 2:
        return
    out.append("properties=%d" % b.u32())
    if b.u32() != 0:
        raise Bad("reserved field not 0")
    for name in ["type", "serial", "bench", "line", "basetype"]:
        c = b.u32()
        raw = b.take(c)
        if c and raw[-1] != 0:
            raise Bad("block text %s without terminator" % name)
        out.append("text.%s=%s" % (name, raw[:-1].decode(codec) if c else ""))
    if b.pos != b.end:
        raise Bad("data block has %d bytes left" % (b.end - b.pos))


def read_info(data, pos, length, sub, out):
    own_end = pos + sub if sub else pos + length
    r = Reader(data, pos + 16, own_end)
    out.append("info.serial=%s" % r.counted())
    r.take(r.u32())
    r.take(r.u32())
    for _ in range(r.u32()):
        name = r.counted()
        raw_len = struct.unpack_from("<I", data, r.pos)[0] if r.pos + 4 <= own_end else 0
        value = r.counted()
        out.append("info.item.%s=%s|%d" % (name, value, raw_len))
    if r.pos < own_end:
        out.append("info.commentname=%s" % r.counted())
    if r.pos != own_end:
        raise Bad("information chunk has %d bytes left" % (own_end - r.pos))


def qtext(r, width):
    start = r.pos
    field = r.take(width)
    if field[0] == 1:
        r.pos = start + 2
        raw = r.take(field[1])
        if not raw or raw[-1] != 0:
            raise Bad("long quantity text without terminator")
        return raw[:-1].decode("utf-8")
    return field.split(b"\0", 1)[0].decode("utf-8")


def labels(r, n, tail=None):
    """The first n labels of a label set; with a list for tail, the last byte of the channel's
    field (short or long form) is appended to it."""
    names = {"mode": "", "channel": "", "location": "", "instrument": "", "parameter": "", "sensor": ""}
    order = [("mode", 12), ("channel", 12), ("location", 40), ("block", 40), ("parameter", 40)]
    for name, width in order[:n]:
        if name == "channel" and tail is not None:
            names[name] = qtext(r, width)
            tail.append(r.data[r.pos - 1])
        elif name == "block":
            block = r.take(40)
            names["instrument"] = block.split(b"\0", 1)[0].decode("utf-8")
            if block[39] == 1:
                names["sensor"] = block[26:39].split(b"\0", 1)[0].decode("utf-8")
            elif block[39] != 0:
                raise Bad("label block flag %d" % block[39])
        else:
            names[name] = qtext(r, width)
    return names


def joined(names):
    return "|".join(names[k] for k in ["mode", "channel", "location", "instrument", "parameter", "sensor"])


def unit_field(raw):
    text = raw.split(b"\0", 1)[0].decode("cp1252")
    if text.startswith("$"):
        return UNITS[int(text[1:])]
    return text


def read_curve_container(data, pos, length, sub, out, valmon=False):
    own_end = pos + sub if sub else pos + length
    r = Reader(data, pos + 16, own_end)
    count = r.u32()
    version = r.u32()
    out.append("curves.count=%d" % count)
    out.append("curves.version=%d" % version)
    if valmon:
        n = 5 if version & 2 else 3
    else:
        n = 5 if version & 0xFF else 2
    for i in range(count):
        names = labels(r, n)
        if not (valmon and version & 2):
            names["mode"], names["channel"] = names["channel"], names["mode"]
        out.append("directory.%d=%s" % (i, joined(names)))
    if valmon and version:
        spectrograms = r.u32()
        out.append("spectrograms.count=%d" % spectrograms)
        for i in range(spectrograms):
            channel = r.take(12).split(b"\0", 1)[0].decode("utf-8")
            mode = r.take(12).split(b"\0", 1)[0].decode("utf-8")
            out.append("spectrogram.%d=%s|%s" % (i, mode, channel))
    if r.pos != own_end:
        raise Bad("curve directory has %d bytes left" % (own_end - r.pos))


def curve_body(data, pos, length, sub):
    """A reader of a curve chunk's own data behind its version field, where they end, and the
    version (0 when the field is left out: the body then begins with a label's first byte)."""
    own_end = pos + sub if sub else pos + length
    r = Reader(data, pos + 16, own_end)
    version = 0
    if data[r.pos] == 0:
        r.u8()
        version = r.u32()
    return r, own_end, version


def read_mcc(data, pos, length, sub, out):
    r, _, version = curve_body(data, pos, length, sub)
    out.append("mcc.version=%d" % version)
    out.append("mcc.labels=%s" % joined(labels(r, 5 if version else 2)))
    content = r.u32()
    out.append("mcc.content=%d" % (content & 0xFF))
    out.append("mcc.curvefileversion=%d" % (content >> 8))
    if content & 0xFF:
        out.append("mcc.xunit=%s" % unit_field(r.take(10)))
        out.append("mcc.yunit=%s" % unit_field(r.take(10)))


def read_vmc(data, pos, length, sub, out):
    r, _, version = curve_body(data, pos, length, sub)
    out.append("vmc.version=%d" % version)
    f = vmc_fields(r, version)
    out.append("vmc.labels=%s" % joined(f["names"]))
    orders = struct.unpack("<24f", f["orders"])
    numbers = struct.unpack("<24i", f["numbers"])
    first, second = struct.unpack("<ii", f["values"])
    out.append("vmc.orders=%g,%g|%d,%d|%d,%d" % (orders[0], orders[23], numbers[0], numbers[23], first, second))
    out.append("vmc.flags=%d" % f["flags"])
    out.append("vmc.content=%d" % (f["content"] & 0xFF))


def vmc_fields(r, version):
    """The own fields of a track chunk up to its content word, after the version field. Version 0:
    mode and channel, the 24 orders, the two values, the location in 40 bytes (no order numbers);
    from version 1 the five labels and the whole order table. Below version 2 the track flags are
    the last byte of the channel field."""
    tail = []
    if version == 0:
        names = labels(r, 2, tail)
        orders, numbers, values = r.take(96), bytes(96), r.take(8)
        names["location"] = r.take(40).split(b"\0", 1)[0].decode("utf-8")
    else:
        names = labels(r, 5, tail)
        orders, numbers, values = r.take(96), r.take(96), r.take(8)
    flags = r.u32() if version >= 2 else tail[0]
    return {"names": names, "orders": orders, "numbers": numbers, "values": values, "flags": flags,
            "content": r.u32()}


def read_vms(data, pos, length, sub, out):
    own_end = pos + sub if sub else pos + length
    r = Reader(data, pos + 16, own_end)
    if r.u32() != 0xFEDC:
        raise Bad("spectrogram chunk without marker")
    flags = r.u32()
    if flags not in (2, 0xFFFFFF82):
        raise Bad("spectrogram flags %x" % flags)
    names = [r.take(40).split(b"\0", 1)[0].decode("utf-8") for _ in range(6)]
    out.append("vms.flags=%x" % (flags & 0xFF))
    out.append("vms.names=%s" % "|".join(names))
    out.append("vms.hasdata=%d" % r.u32())


def walk_nested(data, start, end, out):
    pos = start
    while pos < end:
        length, sub, magic, typ = header(data, pos, end)
        expected = TYPE_OF_MAGIC.get(magic)
        if expected is not None and expected != typ:
            raise Bad("magic %d with type %r" % (magic, typ))
        out.append("chunk=%s@%d" % (typ.decode(), magic))
        if typ == b"GtIS":
            read_info(data, pos, length, sub, out)
        if typ == b"GtCS":
            read_curve_container(data, pos, length, sub, out)
        if typ == b"GtVS":
            read_curve_container(data, pos, length, sub, out, valmon=True)
        if typ == b"GtVC":
            read_vmc(data, pos, length, sub, out)
        if typ == b"GtVs":
            read_vms(data, pos, length, sub, out)
        if typ == b"GtMC":
            read_mcc(data, pos, length, sub, out)
        if typ in CHUNK_READERS:
            own_end = pos + sub if sub else pos + length
            CHUNK_READERS[typ](Reader(data, pos + 16, own_end), out)
        if sub:
            walk_nested(data, pos + sub, pos + length, out)
        pos += length
    if pos != end:
        raise Bad("nested chunks end at %d, parent at %d" % (pos, end))


def check(path):
    data = open(path, "rb").read()
    out = []
    pos = 0
    while pos < len(data):
        length, sub, magic, typ = header(data, pos, len(data))
        if typ != b"Gtr " or magic != MAGICS["MainChunkStore"]:
            raise Bad("top-level chunk %r magic %d" % (typ, magic))
        out.append("test@%d" % pos)
        read_main(data, pos, length, sub, out)
        if sub:
            walk_nested(data, pos + sub, pos + length, out)
        pos += length
    return out


# ---- catalogue ----

MAIN_PAIR = struct.pack("<I4s", 886221, b"Gtr ")


def vyr_header(data, pos):
    if pos + 20 > len(data):
        return None
    typ, sub, version, start, length = struct.unpack_from("<4s4sIII", data, pos)
    if length == 0 or start >= length or any(c not in READABLE for c in typ + sub):
        return None
    return typ, sub, version, start, length


def classic_header(data, pos):
    if pos + 16 > len(data):
        return None
    length, sub, magic, typ = struct.unpack_from("<III4s", data, pos)
    if length == 0 or typ == b"\0\0\0\0" or magic <= 384 or sub >= length or any(c not in READABLE for c in typ):
        return None
    return length, sub, magic, typ


def project_pairs(data, out):
    v = vyr_header(data, 0)
    if not v or v[0] != b"PInf" or v[1] != b"LIST":
        return 0
    end = 20 + v[4]
    limit = min(end, len(data))
    pos = 20
    while pos + 4 <= limit:
        k = struct.unpack_from("<I", data, pos)[0]
        if k == 0 or k > 199 or pos + 4 + k + 4 > limit:
            break
        key = data[pos + 4:pos + 4 + k].decode("utf-8")
        pos += 4 + k
        n = struct.unpack_from("<I", data, pos)[0]
        if n > 199 or pos + 4 + n > limit:
            break
        out.append("project.%s=%s" % (key, data[pos + 4:pos + 4 + n].decode("utf-8")))
        pos += 4 + n
    return end


def main_entry(data, pos, length, sub):
    """The catalogue fields of the main chunk at pos, as the fields and the data block give them."""
    own_end = min(pos + sub if sub else pos + length, len(data))
    r, version, codec, f = main_common(data, pos, own_end, [])
    typename = f["typename"]
    e = {"type": typename, "time": f["time"], "line": "", "base": "", "kind": 1, "props": 0,
         "serial": f["serial"], "bench": f["bench"], "verdict": f["verdict"]}
    block = f["block"]
    if block:
        b = Reader(block, 0, len(block))
        layout = b.u32()
        e["line"] = field_text(b.take(20), codec)
        if layout >= 1:
            e["base"] = field_text(b.take(20), codec)
            b.u32()
            e["kind"] = b.u32()
            s = b.u32()
            if 20 <= s <= 80:
                e["serial"] = field_text(b.take(80), codec)
            if layout >= 2:
                e["props"] = b.u32()
                b.u32()
                for name in ["type", "serial", "bench", "line", "base"]:
                    c = b.u32()
                    if c:
                        e[name] = field_text(b.take(c), codec)
    return e, typename.startswith("@@@ GELOESCHT @@@")


def catalogue(path, search=False):
    data = open(path, "rb").read()
    out = []
    pos = project_pairs(data, out)
    last_found = None
    while True:
        v = vyr_header(data, pos)
        if v:
            out.append("vyr@%d" % pos)
            pos += v[4] + (20 if pos == 0 and v[0] == b"PInf" and v[1] == b"LIST" else 0)
            continue
        c = classic_header(data, pos)
        if c and c[3] == b"Gtr ":
            try:
                e, deleted = main_entry(data, pos, c[0], c[1])
            except (Bad, struct.error, UnicodeDecodeError, IndexError):
                break
            if deleted:
                out.append("deleted@%d" % pos)
            else:
                out.append("entry@%d|%s|%s|%s|%s|%s|%d|%d|%d|%d" % (
                    pos, e["type"], e["base"], e["serial"], e["bench"], e["line"], e["verdict"], e["kind"],
                    e["props"], e["time"]))
            pos += c[0]
            continue
        if c:
            pos += c[0]
            continue
        if not search:
            break
        start = pos if last_found is None else max(pos, last_found + 9)
        at = data.find(MAIN_PAIR, start)
        while 0 <= at < 8:
            at = data.find(MAIN_PAIR, at + 1)
        if at < 0:
            break
        pos = last_found = at - 8
        out.append("found@%d" % pos)
    return out


# ---- writer ----

def chunk(magic, typ, own, nested=b""):
    sub = 16 + len(own) if nested else 0
    return struct.pack("<III4s", 16 + len(own) + len(nested), sub, magic, typ) + own + nested


def fixed(text, size, codec):
    raw = text.encode(codec)[:size - 1]
    return raw + b"\0" * (size - len(raw))


def tables(entries):
    out = struct.pack("<I", 2)
    for name in TABLES:
        items = sorted(entries.get(name, {}).items())
        out += struct.pack("<IH", 0, len(items))
        for ident, text in items:
            raw = text.encode("utf-8")
            out += struct.pack("<iB", ident, len(raw)) + raw
    return out


def counted(text, width=0):
    raw = text.encode("utf-8")
    raw += b" " * max(0, width - len(raw))
    return struct.pack("<I", len(raw)) + raw


def info_chunk(serial, items, comment_name=None):
    own = counted(serial) + struct.pack("<II", 0, 0) + struct.pack("<I", len(items))
    for name, value, width in items:
        own += counted(name) + counted(value, width)
    if comment_name is not None:
        own += counted(comment_name)
    return chunk(MAGICS["InfoStore"], b"GtIS", own)


def gtr_block(layout, line, basetype="", counter=0, kind=1, serial="", props=0, texts=None, codec="utf-8"):
    out = struct.pack("<I", layout) + fixed(line, 20, codec)
    if layout >= 1:
        raw = serial.encode(codec)
        s = len(raw) + 1 if len(raw) + 1 <= 80 else 0
        out += fixed(basetype, 20, codec) + struct.pack("<III", counter, kind, s)
        if s >= 20:
            out += fixed(serial, 80, codec)
    if layout >= 2:
        out += struct.pack("<II", props, 0)
        for t in texts:
            raw = t.encode(codec) + b"\0"
            out += struct.pack("<I", len(raw)) + raw
    return out


def main_chunk(version, typename, serial, bench, verdict, block=b"", table_entries=None, nested=b"",
               codec=None, time=1700000000):
    codec = codec or ("utf-8" if version >= 3 else "cp1252")
    own = b"" if version == 0 else b"\0" + struct.pack("<I", version)
    own += fixed(typename, 40, codec) + struct.pack("<II", time, len(block)) + block
    if version == 1:
        own += struct.pack("<i", 5) + b"skip!"
    if version >= 2:
        own += tables(table_entries or {})
    own += fixed(serial, 20, codec) + fixed(bench, 20, codec) + struct.pack("<I", verdict)
    return chunk(MAGICS["MainChunkStore"], b"Gtr ", own, nested)


def qtext_field(text, width):
    raw = text.encode("utf-8")
    if len(raw) + 1 <= width:
        return raw + b"\0" * (width - len(raw))
    return bytes([1, len(raw) + 1]) + raw + b"\0"


def label_set(n, mode, channel, location, instrument, parameter, sensor):
    out = b""
    fields = [qtext_field(mode, 12), qtext_field(channel, 12), qtext_field(location, 40)]
    block = bytearray(40)
    inst = instrument.encode("utf-8")[:25 if sensor else 38]
    block[:len(inst)] = inst
    if sensor:
        raw = sensor.encode("utf-8")[:13]
        block[26:26 + len(raw)] = raw
        block[39] = 1
    fields.append(bytes(block))
    fields.append(qtext_field(parameter, 40))
    for f in fields[:n]:
        out += f
    return out


def empty_unit_record():
    # A measuring unit of version 0 without text: no unit index, exponent, power and log reference.
    return struct.pack("<BB", 0, 0) + b"\0" * 8


def curve_record(name, x_min, x_max, values):
    """A windowed curve of curve-file version 2, unpacked: signal section (name, x and y unit),
    data head, the values as floats, then date and valid range."""
    raw = name.encode("ascii")[:39]
    out = raw + b"\0" * (40 - len(raw)) + empty_unit_record() + empty_unit_record()
    payload = struct.pack("<%df" % len(values), *values)
    out += struct.pack("<iIiffff", 0, len(payload), 28 + len(payload), x_min, x_max, min(values), max(values))
    return out + payload + struct.pack("<fff", 0.0, x_min, x_max)


def curves_fixture():
    entries = [("Drive", "Kanal-lang-12b", "Loc", "Spec", "Max", "Mic"), ("Coast", "Ch2", "Track", "Spec", "", "")]
    directory = b""
    for mode, channel, location, instrument, parameter, sensor in entries:
        directory += label_set(5, channel, mode, location, instrument, parameter, sensor)
    channel_info = chunk(name_hash("MCC-ChannelInfo"), b"ChnI",
                         struct.pack("<HHHf", 1, 0, 1, 0.5) + b"S" + counted("Welle") + struct.pack("<H", 1) +
                         counted("Rad") + struct.pack("<f", 17.0))
    mcc = chunk(MAGICS_CURVES["MCC"], b"GtMC",
                b"\0" + struct.pack("<I", 1) + label_set(5, *entries[0]) + struct.pack("<I", 2 << 8), channel_info)
    spectra = chunk(MAGICS["MesskurvenStore"], b"GtCS", struct.pack("<II", 2, 1) + directory, mcc)
    track_info = track_info_chunk()
    orders = struct.pack("<24f", *([1.5] + [0.0] * 23)) + struct.pack("<24i", *([0] * 23 + [9])) + struct.pack("<ii", 3, 4)
    vmc = chunk(MAGICS_CURVES["VMC"], b"GtVC",
                b"\0" + struct.pack("<I", 2) + label_set(5, "Run", "Ch1", "Loc", "Pegel", "RMS", "") + orders +
                struct.pack("<II", 0, 2 << 8), track_info)
    tracks = chunk(MAGICS["ValMonStore"], b"GtVS",
                   struct.pack("<II", 1, 0) + label_set(3, "Ch1", "Run", "Loc", "", "", ""), vmc)
    return main_chunk(3, "Kurven", "S", "B", 1, table_entries={"modes": {0: "Drive"}}, nested=spectra + tracks)


MAGICS_CURVES = {"MCC": 497, "VMC": 385, "VMS": 401}


def track_info_chunk():
    return chunk(name_hash("VMC-TrackInfo"), b"ChnI",
                 struct.pack("<HH", 2, 0) + counted("Welle") + struct.pack("<f", 2.0) +
                 counted("H1-O0.5;H1+O0.5") + b"\1" + counted("[ 1.50;  2.50] ") +
                 counted(" 2.00;  (\u2192 2.5 @ Motor)") + counted("Ch1 Max") + struct.pack("<ff", 5.0, 0.0))


def unit_record(index, text):
    """A measuring unit's file record (record version 2): the text, the unit index, exponent 0,
    power 1, decibel reference 0, no flags."""
    raw = text.encode("cp1252")
    return struct.pack("<BB", 2, len(raw)) + raw + struct.pack("<IhhfI", index, 0, 1, 0.0, 0)


def pair_record(name, x_unit, y_unit, pairs, capacity):
    """A point-pair record of curve file version 1 or 2: name and the two unit records, then the
    pair block with room for `capacity` pairs, the first len(pairs) used."""
    raw = name.encode("utf-8")[:39]
    name_field = raw + b"\0" * (40 - len(raw))
    spare = [0.0] * (capacity - len(pairs))
    block = struct.pack("<IIIfi", 2 * capacity, 0, len(pairs), 0.0, 0) + b"\0" * 20 + name_field
    block += struct.pack("<%df" % capacity, *([x for x, _ in pairs] + spare))
    block += struct.pack("<%df" % capacity, *([y for _, y in pairs] + spare))
    return name_field + unit_record(*x_unit) + unit_record(*y_unit) + block


OLD_TRACK_PAIRS = [(1000.0, 0.5), (1500.0, 1.25), (2000.0, 2.0), (3000.0, 0.75)]


def old_track_fixture():
    """A test of an older archive (main chunk version 2) whose value monitor holds one track of
    version 0, "Kanal 2": mode and channel, the channel field's last byte the track flags (point
    pairs, no curve, no limit), the 24 orders and the two values without order numbers, the
    location in 40 bytes; then measured point pairs (curve file version 1) and the track
    information. The container's directory (three labels) names no parameter."""
    channel = bytearray(qtext_field("Kanal 2", 12))
    channel[11] = 1 | 2 | 4
    orders = struct.pack("<24f", *([2.0, 4.5] + [0.0] * 21 + [48.0])) + struct.pack("<ii", 3, -1)
    own = qtext_field("Hochlauf", 12) + bytes(channel) + orders + fixed("Getriebe", 40, "utf-8")
    own += struct.pack("<I", 4 | 1 << 8) + fixed("Hz", 10, "cp1252") + fixed("Pa", 10, "cp1252")
    own += pair_record("Kanal 2 Pegel", (8, "Hz"), (13, "Pa"), OLD_TRACK_PAIRS, 6)
    vmc = chunk(MAGICS_CURVES["VMC"], b"GtVC", own, track_info_chunk())
    tracks = chunk(MAGICS["ValMonStore"], b"GtVS",
                   struct.pack("<II", 1, 0) + label_set(3, "Kanal 2", "Hochlauf", "Getriebe", "", "", ""), vmc)
    return main_chunk(2, "Getriebe alt", "S-7", "Stand-2", 1, gtr_block(1, "Linie 1", "Basis", 0, 1, "S-7"),
                      {"modes": {0: "Hochlauf"}}, nested=tracks)


def find_chunks(data, typ, start=0, end=None):
    """The positions of the chunks of that type, at any depth, in file order."""
    end = len(data) if end is None else end
    pos = start
    while pos < end:
        length, sub, _, t = header(data, pos, end)
        if t == typ:
            yield pos
        if sub:
            yield from find_chunks(data, typ, pos + sub, pos + length)
        pos += length


def track_flags(mask):
    if mask == 0:
        return 0
    return (0 if mask & 1 else 2) | (0 if mask & 2 else 4) | (1 if mask & 4 else 0) | (8 if mask & 8 else 0)


def track_content(flags):
    return (0 if flags & 2 else 1) | (0 if flags & 4 else 2) | (4 if flags & 1 else 0) | (8 if flags & 8 else 0)


def track_rewritten(data, pos):
    """The track chunk at pos as a writer (track version 2, curve file version 2) writes it again
    from what it read: the same names, the names it has no label for empty, the same orders, the
    track flags and content rebuilt, the same curve records and nested chunks. Only point-pair
    records are modelled (their layout is the same in curve file versions 1 and 2); the unit fields
    are then those of the measured curve, which a track of pairs leaves without values and unit
    ("-"). Returns the bytes and the (offset, field) where each field begins."""
    length, sub, magic, _ = header(data, pos, len(data))
    r, own_end, version = curve_body(data, pos, length, sub)
    f = vmc_fields(r, version)
    mask, curve_version = f["content"] & 0xFF, f["content"] >> 8
    if mask:
        mask = track_content(f["flags"])
    if mask & (1 | 2 | 16) or curve_version not in (1, 2):
        raise Bad("only point-pair records of curve file version 1 or 2 are modelled")
    n = f["names"]
    parts = [("version", b"\0" + struct.pack("<I", 2)), ("mode", qtext_field(n["mode"], 12)),
             ("channel", qtext_field(n["channel"], 12)), ("location", qtext_field(n["location"], 40)),
             ("instrument and sensor", label_set(5, "", "", "", n["instrument"], "", n["sensor"])[64:104]),
             ("parameter", qtext_field(n["parameter"], 40)), ("orders", f["orders"]),
             ("order numbers", f["numbers"]), ("values", f["values"]), ("track flags", struct.pack("<I", track_flags(mask))),
             ("content", struct.pack("<I", mask | 2 << 8))]
    if mask:
        parts += [("unit fields", fixed("-", 10, "cp1252") * 2), ("curve records", data[r.pos + 20:own_end])]
    own = b"".join(p for _, p in parts)
    nested = data[pos + sub:pos + length] if sub else b""
    fields, at = [("header", 0)], 16
    for name, part in parts:
        fields.append((name, at))
        at += len(part)
    fields.append(("nested chunks", at))
    return chunk(magic, b"GtVC", own, nested), fields


def track_rewrite(old_path, new_path):
    """Compares every track chunk of the rewritten archive with the model's rewrite of the track
    in the same place of the old one; one line per track."""
    old, new = open(old_path, "rb").read(), open(new_path, "rb").read()
    old_tracks, new_tracks = list(find_chunks(old, b"GtVC")), list(find_chunks(new, b"GtVC"))
    if len(old_tracks) != len(new_tracks):
        raise Bad("%d tracks before, %d after" % (len(old_tracks), len(new_tracks)))
    out = []
    for i, (a, b) in enumerate(zip(old_tracks, new_tracks)):
        expected, fields = track_rewritten(old, a)
        written = new[b:b + header(new, b, len(new))[0]]
        at = next((k for k in range(min(len(expected), len(written))) if expected[k] != written[k]),
                  None if len(expected) == len(written) else min(len(expected), len(written)))
        if at is None:
            out.append("track.%d=same" % i)
            continue
        field, start = [(name, s) for name, s in fields if s <= at][-1]
        out.append("track.%d=differs at %d (%s, byte %d of the body): expected %s, written %s" % (
            i, at, field, at - 16, expected[at:at + 8].hex(), written[at:at + 8].hex()))
    return out


def old_spectrum_fixture():
    """An end spectrum of version 0 (mode and location only) under a directory entry without a
    parameter."""
    directory = label_set(5, "Ch1", "Drive", "Loc", "Spec", "", "")
    mcc = chunk(MAGICS_CURVES["MCC"], b"GtMC", label_set(2, "Drive", "Loc", "", "", "", "") + struct.pack("<I", 0))
    spectra = chunk(MAGICS["MesskurvenStore"], b"GtCS", struct.pack("<II", 1, 1) + directory, mcc)
    return main_chunk(3, "Kurven", "S", "B", 1, nested=spectra)


def project_block(pairs):
    body = b""
    for key, value in pairs:
        k, v = key.encode("utf-8"), value.encode("utf-8")
        body += struct.pack("<I", len(k)) + k + struct.pack("<I", len(v)) + v
    body += struct.pack("<I", 0)
    return struct.pack("<4s4sIII", b"PInf", b"LIST", 1, 0, len(body)) + body


def vyr_chunk(typ, sub, payload):
    return struct.pack("<4s4sIII", typ, sub, 3, 20, 20 + len(payload)) + payload


def test_chunk(name, serial, verdict, line, time, comment="", nested=True, deleted=False):
    typename = ("@@@ GELOESCHT @@@ " if deleted else "") + name
    info = info_chunk(serial, [("Comment", comment, 40)], "Comment") if nested else b""
    return main_chunk(3, typename, serial, "Stand-1", verdict,
                      gtr_block(2, line, "Basis", 3, 2, serial, 5, [typename, serial, "Stand-1", line, "Basis"]),
                      {"modes": {0: "Hochlauf"}}, info, time=time)


def learn_file(names, values):
    """A learn file: a main chunk holding the id/name tables ("QTSt") and learned single values
    ("QLDC", table 2000, and an empty table 2002). names: five lists of (id, name) or, for the
    instrument parameters, (id, instrument, name); values: (key of six ids, mean, count)."""
    def wide(text):
        raw = (text + "\0").encode("utf-16-le")
        return struct.pack("<I", len(raw) // 2) + raw
    tables = struct.pack("<iiii", 1953, 16, 1, 5)
    for index, rows in enumerate(names):
        tables += struct.pack("<iii", 12, 1, index) + struct.pack("<iii", 12, 1, len(rows))
        for row in rows:
            tables += struct.pack("<i", row[0]) + (struct.pack("<i", row[1]) if index == 4 else b"") + wide(row[-1])

    def typed(records):
        return struct.pack("<I8sIIII", 28, b"++++++++", 2, 1, 2, len(records)) + b"".join(records)
    singles = [struct.pack("<6iiIiqqff", *key, 0, count, 0, 1700000000, 1700000000, mean, mean * mean)
               for key, mean, count in values]
    learned = struct.pack("<iiii", 1954, 16, 1, 2)
    learned += struct.pack("<iii", 12, 1, 2000) + typed(singles)
    learned += struct.pack("<iii", 12, 1, 2002) + typed([])
    nested = chunk(name_hash("QTableStore"), b"QTSt", struct.pack("<I", 0) + tables)
    nested += chunk(name_hash("QLearnDataStore"), b"QLDC", struct.pack("<I", 0) + learned)
    return main_chunk(3, "Lerndaten", "S", "B", 2, table_entries={}, nested=nested)


def reader_fixtures():
    a = test_chunk("Getriebe A", "SN-1", 1, "Linie 1", 1700000001, "erster")
    b = test_chunk("Getriebe B", "SN-2", 0, "Linie 1", 1700000002, deleted=True)
    c = main_chunk(2, "Größe C", "SN-ß", "Prüfstand", 0, gtr_block(1, "Straße", "Bäsis", 4, 2, "SN-ß", codec="cp1252"),
                   {"modes": {1: "Auslauf"}}, time=1700000003)
    d = test_chunk("Getriebe D", "SN-4", 1, "Linie 2", 1700000004, "vierter")
    foreign = chunk(999, b"Xtra", b"fremd")
    garbage = bytes([0xEE]) * 37 + MAIN_PAIR[:5]
    block = project_block([("PresentationPath", "D:/Praes/Getriebe"), ("Kunde", "Ä-Werk"), ("Los", "7")])
    return {
        "reader.mzq": block + a + vyr_chunk(b"Abcd", b"Efgh", b"xyz") + b + foreign + c + garbage + d,
        "plain.mzq": a + b + d,
        "only-deleted.mzq": test_chunk("X", "S", 1, "L", 1, deleted=True) + test_chunk("Y", "S", 1, "L", 2,
                                                                                       deleted=True),
        "cut.mzq": a + d[:len(d) - 10],
        "learn.qrc": learn_file([[(7, "Idle"), (8, "Unbekannt")], [(1001, "Level")], [(11, "Input shaft"), (12, "Housing")],
                                 [(9, "Bearing")], [(150, 1001, "RMS")]],
                                [((7, 1001, 11, 9, 150, 2), 1.5, 3), ((7, 1001, 12, 9, 150, 2), 2.5, 4),
                                 ((8, 1001, 11, 9, 150, 2), 9.5, 1)]),
    }


def fixtures(folder):
    t = {"modes": {0: "Drive", 2: "Coast"}, "instruments": {1: "Spektrum"}, "units": {0: "m/s²"}}
    files = {
        "v0.mzq": main_chunk(0, "Getriebe Ä", "S0", "P1", 1, gtr_block(0, "Linie 1")),
        "v1.mzq": main_chunk(1, "Typ1", "S1", "P1", 0, gtr_block(1, "L", "Basis", 4, 2, "SerienNummer-Lang-22")),
        "v2_1252.mzq": main_chunk(2, "Größe", "Nr-ß", "Prüfstand", 2,
                                  gtr_block(2, "Straße", "Bäsis", 9, 1, "Nr-ß", 3,
                                            ["Größe", "Nr-ß", "Prüfstand", "Straße", "Bäsis"], "cp1252"), t),
        "v3.mzq": main_chunk(3, "Typ", "S3", "B3", 1,
                             gtr_block(2, "L3", "BT", 7, 1, "S3", 0, ["Typ-lang", "S3", "B3", "L3", "BT"]), t,
                             info_chunk("S3", [("Comment", "abc", 80), ("{LocalTimeZone}", "-60 (UTC +1h)", 0)],
                                        "Comment")),
        "v4.mzq": main_chunk(3, "X", "S", "B", 1).replace(b"\0\3\0\0\0", b"\0\4\0\0\0", 1),
        "v0-three.mzq": b"".join(main_chunk(0, "Getriebe Ä", "S%d" % i, "P1", 1, gtr_block(0, "Linie 1"))
                                 for i in (1, 2, 3)),
        "v1-three.mzq": b"".join(main_chunk(1, "Typ Ü", "S%d" % i, "P1", 0,
                                            gtr_block(1, "L", "Basis", 4, 2, "SerienNummer-Lang-%d" % i))
                                 for i in (1, 2, 3)),
        "curves.mzq": curves_fixture(),
        "spectrum-v0.mzq": old_spectrum_fixture(),
        "track-v0.mzq": old_track_fixture(),
        "deleted.mzq": main_chunk(3, "@@@ GELOESCHT @@@ Typ", "S", "B", 1,
                                  gtr_block(2, "L", "", 0, 1, "S", 0, ["Typ", "S", "B", "L", ""])),
    }
    files.update(reader_fixtures())
    for name, data in files.items():
        with open(folder + "/" + name, "wb") as f:
            f.write(data)


# ---- single-value, report store, protocol and defect report chunks ----

def table_name(table, ident):
    return NAMES.get(table, {}).get(ident, "")


def key_names(ids):
    tables = ["modes", "instruments", "channels", "locations", "parameters", "sensors"]
    return "|".join(table_name(t, i) for t, i in zip(tables, ids))


def escaped(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def read_ezkw(r, out):
    version = r.u32()
    if version >= 3:
        raise Bad("single-value chunk version %d" % version)
    count = r.u32()
    out.append("ezkw.version=%d" % version)
    out.append("ezkw.count=%d" % count)
    for i in range(count):
        ids = struct.unpack("<6i", r.take(24))
        history = r.u32()
        value, limit, position = struct.unpack("<3f", r.take(12))
        mean = struct.unpack("<f", r.take(4))[0] if version == 2 else 0.0
        unit, state = r.i32(), r.u32()
        out.append("ezkw.%d=%s|%d|%g|%g|%g|%g|%s|%d" % (i, key_names(ids), history, value, limit, position, mean,
                                                      table_name("units", unit), state))
        out.append("ezkw.%d.ids=%s,%d" % (i, ",".join(str(x) for x in ids), unit))
    if r.pos != r.end:
        raise Bad("single-value chunk has %d bytes left" % (r.end - r.pos))


def read_rpst(r, out):
    version = r.u32()
    if version >= 5 or version == 0:
        raise Bad("report store version %d" % version)
    count = r.u32()
    out.append("rpst.version=%d" % version)
    out.append("rpst.count=%d" % count)
    for i in range(count):
        code, definition = struct.unpack("<2i", r.take(8))
        ids = struct.unpack("<6i", r.take(24))
        numbers = list(struct.unpack("<4f", r.take(16)))
        text = r.take(80).split(b"\0", 1)[0].decode("utf-8")
        unit = r.i32() if version >= 3 else -1
        if version == 1:
            numbers = [0.0 if n != n else n for n in numbers[1:] + [0.0]]
        out.append("rpst.%d=%d|%d|%s|%g|%g|%g|%g|%s|%s" % (i, code, definition, key_names(ids), numbers[0], numbers[1],
                                                         numbers[2], numbers[3], text,
                                                         table_name("units", unit) if unit != -1 else ""))
    if r.pos != r.end:
        raise Bad("report store has %d bytes left" % (r.end - r.pos))


def protocol_text(r):
    n = r.u32()
    if n >= 200:
        raise Bad("protocol item text of %d bytes" % n)
    return r.take(n).decode("utf-8")


def read_gtps(r, out):
    version = r.u32()
    if version >= 2:
        raise Bad("protocol chunk version %d" % version)
    count = r.u32()
    out.append("gtps.version=%d" % version)
    out.append("gtps.count=%d" % count)
    if version == 0:
        for i in range(count):
            location, instrument, parameter, mode, channel = [protocol_text(r) for _ in range(5)]
            r.take(8 + 16)
            label = protocol_text(r)
            protocol_text(r)
            r.take(8)
            value, limit, average, position = struct.unpack("<4f", r.take(16))
            unit, spec = protocol_text(r), protocol_text(r)
            r.take(16)
            out.append("gtps.item.%d=%s|%s|%s|%s|%s|%g|%g|%g|%s|%s|%s" % (
                i, mode, channel, location, instrument, parameter, value, limit, position, unit, label, spec))
    else:
        records = []
        for _ in range(count):
            raw = r.take(32)
            ids = struct.unpack_from("<5h", raw, 0)
            numbers = struct.unpack_from("<3f", raw, 12)
            texts = struct.unpack_from("<3h", raw, 24)
            records.append((ids, numbers, texts))
        for a, b in zip(records, records[1:]):
            if not a[0] < b[0]:
                raise Bad("protocol records not in ascending order of their ids")
        names = []
        for d in range(8):
            table = {}
            for _ in range(r.u32()):
                ident = r.i32()
                if ident in table or ident <= 0:
                    raise Bad("protocol name table %d: id %d" % (d, ident))
                table[ident] = r.take(r.u8()).decode("cp1252")
            names.append(table)
        for i, (ids, numbers, texts) in enumerate(records):
            parts = [names[d].get(ids[d], "") for d in range(5)] + ["%g" % n for n in numbers]
            parts += [names[5 + d].get(texts[d], "") for d in range(3)]
            out.append("gtps.%d=%s" % (i, "|".join(parts)))
    if r.pos != r.end:
        raise Bad("protocol chunk has %d bytes left" % (r.end - r.pos))


def unpack_runs(packed, at):
    out = bytearray()
    while at < len(packed) and packed[at] != 0:
        sign = packed[at]
        at += 1
        if sign in b" -" and at < len(packed):
            count = struct.unpack("<b", packed[at:at + 1])[0]
            at += 1
            out += bytes([sign]) * (count if count > 1 else 1)
        else:
            out.append(sign)
    return bytes(out), at + 1


def read_gtrs(r, out):
    version = r.u32()
    if version > 5:
        raise Bad("defect report chunk version %d" % version)
    sizes = r.u32(), r.u32()
    packed = r.take(r.u32())
    texts = []
    at = 0
    for _ in range(2):
        if version >= 5:
            stop = packed.find(b"\0", at)
            stop = len(packed) if stop < 0 else stop
            texts.append(packed[at:stop])
            at = stop + 1
        else:
            text, at = unpack_runs(packed, at)
            texts.append(text)
    out.append("gtrs.version=%d" % version)
    if version >= 5:
        out.append("gtrs.sizes=%d,%d" % sizes)
    out.append("gtrs.short=%s" % escaped(texts[0].decode("cp1252")))
    out.append("gtrs.long=%s" % escaped(texts[1].decode("cp1252")))
    n = r.u32() if version >= 1 else 0
    out.append("gtrs.count=%d" % n)
    codes = [struct.unpack("<3i", r.take(12)) for _ in range(n)]
    numbers = [(0.0, 0.0, 0.0)] * n
    fields = [["" for _ in range(7)] for _ in range(n)]

    def text():
        return r.take(r.u32()).decode("cp1252")[:79]
    if version >= 2:
        numbers = [tuple(0.0 if x != x else x for x in struct.unpack("<3f", r.take(12))) for _ in range(n)]
        for i in range(n):
            fields[i][0:3] = [text() for _ in range(3)]
    if version >= 3:
        for i in range(n):
            fields[i][3] = text()
    if version >= 4:
        for i in range(n):
            fields[i][4:7] = [text() for _ in range(3)]
    for i in range(n):
        out.append("gtrs.%d=%d|%d|%d|%g|%g|%g|%s" % ((i,) + codes[i] + numbers[i] + ("|".join(fields[i]),)))
    if r.pos != r.end:
        raise Bad("defect report chunk has %d bytes left" % (r.end - r.pos))


CHUNK_READERS = {b"Ezkw": read_ezkw, b"RpSt": read_rpst, b"GtPS": read_gtps, b"GtRS": read_gtrs}


def ezkw_chunk(version, records):
    own = struct.pack("<II", version, len(records))
    for ids, history, value, limit, position, mean, unit, state in records:
        own += struct.pack("<6iI3f", *(list(ids) + [history, value, limit, position]))
        if version == 2:
            own += struct.pack("<f", mean)
        own += struct.pack("<iI", unit, state)
    return chunk(MAGICS["EzakeweStore"], b"Ezkw", own)


def rpst_chunk(version, records):
    own = struct.pack("<II", version, len(records))
    for code, definition, ids, numbers, text, unit in records:
        own += struct.pack("<2i6i4f", *([code, definition] + list(ids) + list(numbers)))
        own += fixed(text, 80, "utf-8")
        if version >= 3:
            own += struct.pack("<i", unit)
    return chunk(MAGICS["ReportStore"], b"RpSt", own)


def protocol_item(mode, channel, location, instrument, parameter, value, limit, position, unit, label, spec,
                  entry=0):
    def t(text):
        raw = text.encode("utf-8")
        return struct.pack("<I", len(raw)) + raw
    out = t(location) + t(instrument) + t(parameter) + t(mode) + t(channel) + struct.pack("<ii", entry, 1)
    out += struct.pack("<IffI", 0, 0, 0, 0) + t(label) + t("") + struct.pack("<II", 1, 1)
    out += struct.pack("<4f", value, limit, 0.0, position) + t(unit) + t(spec) + struct.pack("<4i", 0, 0, 0, 0)
    return out


def gtps_v0(items):
    own = struct.pack("<II", 0, len(items)) + b"".join(protocol_item(*item) for item in items)
    return chunk(MAGICS["ProtokollStore"], b"GtPS", own)


def gtps_v1(records, names):
    """records: (five ids, three numbers, three text ids); names: eight dicts id -> name."""
    own = struct.pack("<II", 1, len(records))
    for ids, numbers, texts in records:
        own += struct.pack("<5h2x3f3h2x", *(list(ids) + list(numbers) + list(texts)))
    for table in names:
        own += struct.pack("<I", len(table))
        for ident, name in table.items():
            raw = name.encode("cp1252")
            own += struct.pack("<iB", ident, len(raw)) + raw
    return chunk(MAGICS["ProtokollStore"], b"GtPS", own)


def pack_runs(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c in b" -":
            n = 1
            while i + n < len(text) and text[i + n] == c and n < 127:
                n += 1
            out += bytes([c, n])
            i += n
        else:
            out.append(c)
            i += 1
    return bytes(out) + b"\0"


def gtrs_chunk(version, short, long_text, entries, sizes=None):
    """entries: (code, extern, group, value, limit, position, seven texts)."""
    s, l = short.encode("cp1252"), long_text.encode("cp1252")
    if version >= 5:
        packed = s + b"\0" + l + b"\0"
    else:
        packed = pack_runs(s) + pack_runs(l)
    sizes = sizes or (len(s) + 1, len(l) + 1)
    own = struct.pack("<IiiI", version, sizes[0], sizes[1], len(packed)) + packed

    def t(text):
        raw = text.encode("cp1252")
        return struct.pack("<I", len(raw)) + raw
    if version >= 1:
        own += struct.pack("<I", len(entries))
        own += b"".join(struct.pack("<3i", *e[0:3]) for e in entries)
    if version >= 2:
        own += b"".join(struct.pack("<3f", *e[3:6]) for e in entries)
        own += b"".join(t(e[6]) + t(e[7]) + t(e[8]) for e in entries)
    if version >= 3:
        own += b"".join(t(e[9]) for e in entries)
    if version >= 4:
        own += b"".join(t(e[10]) + t(e[11]) + t(e[12]) for e in entries)
    return chunk(MAGICS["BerichtsStore"], b"GtRS", own)


CHUNK_TABLES = {"modes": {0: "Drive", 1: "Coast"}, "instruments": {7: "Spektrum"}, "channels": {3: "Mic"},
                "locations": {4: "Gear"}, "parameters": {0: "RMS", 1: "Max"}, "sensors": {2: "S1"},
                "units": {0: "Pa", 1: "m/s\u00b2"}}
DEFECTS = [(17, 170, 2, 5.5, 4.0, 1200.0, "Drive", "Mic", "Gear", "Zu laut", "Spektrum", "RMS", "Pa"),
           (0, 0, 0, 1.0, 2.0, 3.0, "Coast", "Mic,S1", "", "", "", "", ""),
           (23, 230, 1, 0.25, 0.5, 99.0, "Coast", "Mic", "Gear", "Klappern", "Spektrum", "Max", "dB")]
SHORT = "Typ 4711: Serie 12  ---- n.i.O.\r\nZeile zwei  mit   Blanks"
LONG = "Langer Bericht: A  B\r\n-- Ende --"


def chunk_test(nested, typename="Chunks"):
    return main_chunk(3, typename, "S", "B", 0, table_entries=CHUNK_TABLES, nested=nested)


def chunkfixtures(folder):
    ezkw_records = [((0, 7, 3, 4, 0, 2), 0, 1.5, 2.0, 300.0, 1.25, 1, 3),
                    ((1, 7, 3, 4, 1, -1), 2, -0.5, 0.0, 0.0, 0.0, 0, 0)]
    rpst_records = [(17, 170, (0, 7, 3, 4, 0, 2), (5.0, 7.0, 1200.0, 4.5), "Zu laut \u00e4", 1),
                    (23, 23, (1, 7, 3, 4, 1, -1), (0.5, 0.25, 9.0, 0.0), "Defect code 23 undefined.", -1)]
    rpst_v1 = [(17, 170, (0, 7, 3, 4, 0, 2), (123.0, 5.0, 7.0, 1200.0), "Alt", 0)]
    names = [{1: "Drive", 2: "Coast"}, {1: "Mic,S1", 2: "Mic"}, {1: "Gear"}, {1: "Spektrum"}, {1: "RMS", 2: "Max"},
             {1: "Pa"}, {1: "Label"}, {1: "Spez \u00e4"}]
    gtps_records = [((1, 1, 1, 1, 1), (1.0, 2.0, 3.0), (1, 1, 1)), ((1, 2, 1, 1, 2), (4.0, 5.0, 6.0), (0, 0, 0)),
                    ((2, 2, 0, 1, 1), (7.0, 8.0, 9.0), (1, 0, 1))]
    items = [("Drive", "Mic", "Gear", "Spektrum", "RMS", 1.0, 2.0, 3.0, "Pa", "L", "Spez"),
             ("Coast", "Mic,S1", "Gear", "Spektrum", "Max", 4.0, 5.0, 6.0, "", "", ""),
             ("Drive", "Mic", "Gear", "Spektrum", "RMS", 7.0, 8.0, 9.0, "dB", "L2", "Spez2")]
    files = {
        "chunks-current.mzq": chunk_test(ezkw_chunk(2, ezkw_records) + rpst_chunk(4, rpst_records) +
                                         gtps_v1(gtps_records, names) + gtrs_chunk(5, SHORT, LONG, DEFECTS,
                                                                                   (200, 100))),
        "chunks-old.mzq": chunk_test(ezkw_chunk(1, ezkw_records) + rpst_chunk(1, rpst_v1) + gtps_v0(items) +
                                     gtrs_chunk(0, SHORT, LONG, []), "v0") +
        chunk_test(ezkw_chunk(0, ezkw_records[:1]) + rpst_chunk(2, rpst_records) + gtrs_chunk(1, SHORT, LONG, DEFECTS),
                   "v1") +
        chunk_test(rpst_chunk(3, rpst_records) + gtrs_chunk(2, SHORT, LONG, DEFECTS), "v2") +
        chunk_test(gtrs_chunk(3, SHORT, LONG, DEFECTS), "v3") + chunk_test(gtrs_chunk(4, SHORT, LONG, DEFECTS), "v4"),
        "chunk-gtrs-many.mzq": chunk_test(gtrs_chunk(4, "", "", [(i + 1,) + DEFECTS[0][1:] for i in range(100)])),
        "chunk-ezkw-v3.mzq": chunk_test(ezkw_chunk(3, [])),
        "chunk-rpst-v5.mzq": chunk_test(rpst_chunk(5, [])),
        "chunk-gtps-v2.mzq": chunk_test(gtps_v1([], [{}] * 8).replace(b"\1\0\0\0", b"\2\0\0\0", 1)),
        "chunk-gtrs-v6.mzq": chunk_test(gtrs_chunk(5, "", "", []).replace(b"GtRS\5", b"GtRS\6", 1)),
    }
    # Counts that promise more records than the chunk holds.
    overstated = {"ezkw": ezkw_chunk(2, ezkw_records), "rpst": rpst_chunk(4, rpst_records),
                  "gtps": gtps_v1(gtps_records, names), "gtrs": gtrs_chunk(5, SHORT, LONG, DEFECTS)}
    for name, data in overstated.items():
        data = bytearray(data)
        count_at = 16 + (4 if name != "gtrs" else 16 + struct.unpack_from("<I", data, 28)[0])
        struct.pack_into("<I", data, count_at, 0x7FFFFFFF)
        files["chunk-%s-count.mzq" % name] = chunk_test(bytes(data))
    for name, data in files.items():
        with open(folder + "/" + name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        try:
            lines = check(sys.argv[2])
        except (Bad, UnicodeDecodeError, struct.error, KeyError, ValueError) as error:
            print("BAD: %s" % error)
            sys.exit(1)
        print("\n".join(lines))
    elif len(sys.argv) in (3, 4) and sys.argv[1] == "catalogue":
        print("\n".join(catalogue(sys.argv[2], len(sys.argv) == 4 and sys.argv[3] == "search")))
    elif len(sys.argv) == 3 and sys.argv[1] == "fixtures":
        fixtures(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "chunkfixtures":
        chunkfixtures(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "track-rewrite":
        try:
            print("\n".join(track_rewrite(sys.argv[2], sys.argv[3])))
        except (Bad, UnicodeDecodeError, struct.error) as error:
            print("BAD: %s" % error)
            sys.exit(1)
    elif len(sys.argv) == 2 and sys.argv[1] == "magics":
        for name, magic in MAGICS.items():
            assert name_hash(name) == magic, name
        print("ok")
    else:
        print(__doc__)
        sys.exit(2)
