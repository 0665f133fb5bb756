#!/usr/bin/env python3
"""Independent reader and writer of measurement archives (main chunks, base tables, information
chunks), with explicit offsets and struct.

  archive_tool.py check FILE      walks every chunk, checks the layout, prints one line per field
  archive_tool.py fixtures DIR    writes archives for the C++ reader to read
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
                 401: b"GtVs"}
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


def read_tables(r, out):
    UNITS.clear()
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


def labels(r, n):
    names = {"mode": "", "channel": "", "location": "", "instrument": "", "parameter": "", "sensor": ""}
    order = [("mode", 12), ("channel", 12), ("location", 40), ("block", 40), ("parameter", 40)]
    for name, width in order[:n]:
        if name == "block":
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


def read_mcc(data, pos, length, sub, out):
    own_end = pos + sub if sub else pos + length
    r = Reader(data, pos + 16, own_end)
    version = 0
    if data[r.pos] == 0:
        r.u8()
        version = r.u32()
    out.append("mcc.version=%d" % version)
    out.append("mcc.labels=%s" % joined(labels(r, 5 if version else 2)))
    content = r.u32()
    out.append("mcc.content=%d" % (content & 0xFF))
    out.append("mcc.curvefileversion=%d" % (content >> 8))
    if content & 0xFF:
        out.append("mcc.xunit=%s" % unit_field(r.take(10)))
        out.append("mcc.yunit=%s" % unit_field(r.take(10)))


def read_vmc(data, pos, length, sub, out):
    own_end = pos + sub if sub else pos + length
    r = Reader(data, pos + 16, own_end)
    version = 0
    if data[r.pos] == 0:
        r.u8()
        version = r.u32()
    out.append("vmc.version=%d" % version)
    out.append("vmc.labels=%s" % joined(labels(r, 5)))
    orders = struct.unpack("<24f", r.take(96))
    numbers = struct.unpack("<24i", r.take(96))
    first, second = r.i32(), r.i32()
    out.append("vmc.orders=%g,%g|%d,%d|%d,%d" % (orders[0], orders[23], numbers[0], numbers[23], first, second))
    if version >= 2:
        out.append("vmc.flags=%d" % r.u32())
    content = r.u32()
    out.append("vmc.content=%d" % (content & 0xFF))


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
    track_info = chunk(name_hash("VMC-TrackInfo"), b"ChnI",
                       struct.pack("<HH", 2, 0) + counted("Welle") + struct.pack("<f", 2.0) +
                       counted("H1-O0.5;H1+O0.5") + b"\1" + counted("[ 1.50;  2.50] ") +
                       counted(" 2.00;  (\u2192 2.5 @ Motor)") + counted("Ch1 Max") + struct.pack("<ff", 5.0, 0.0))
    orders = struct.pack("<24f", *([1.5] + [0.0] * 23)) + struct.pack("<24i", *([0] * 23 + [9])) + struct.pack("<ii", 3, 4)
    vmc = chunk(MAGICS_CURVES["VMC"], b"GtVC",
                b"\0" + struct.pack("<I", 2) + label_set(5, "Run", "Ch1", "Loc", "Pegel", "RMS", "") + orders +
                struct.pack("<II", 0, 2 << 8), track_info)
    tracks = chunk(MAGICS["ValMonStore"], b"GtVS",
                   struct.pack("<II", 1, 0) + label_set(3, "Ch1", "Run", "Loc", "", "", ""), vmc)
    return main_chunk(3, "Kurven", "S", "B", 1, table_entries={"modes": {0: "Drive"}}, nested=spectra + tracks)


MAGICS_CURVES = {"MCC": 497, "VMC": 385, "VMS": 401}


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
        "curves.mzq": curves_fixture(),
        "deleted.mzq": main_chunk(3, "@@@ GELOESCHT @@@ Typ", "S", "B", 1,
                                  gtr_block(2, "L", "", 0, 1, "S", 0, ["Typ", "S", "B", "L", ""])),
    }
    files.update(reader_fixtures())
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
    elif len(sys.argv) == 2 and sys.argv[1] == "magics":
        for name, magic in MAGICS.items():
            assert name_hash(name) == magic, name
        print("ok")
    else:
        print(__doc__)
        sys.exit(2)
