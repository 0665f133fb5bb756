#!/usr/bin/python3
"""An AQDEF (.dfq) writer of its own, for golden files:

    aqdef_writer.py DESCRIPTION.xml WORLD.json OUT.dfq

The description: root "aqdef", lists "values" (item text = user name, attributes "mode" and
"active") and "head" (attribute "key", text = value). The world: the test object (serial,
platform, insert time "yyyy-mm-dd.hh:mm:ss", maker), the key user names in key order, the mode
ids, and the stored final values (mode, instrument, channel, location, parameter, sensor, value,
limit direction, limit, unit text).

Header fields K0100, K1001, K0004/0, K2004/0, K2005/0, K2006/0, K2022/0, K2406/0, K2410/0, then
the head items (a key already present keeps its first value; a key that is not "K", four digits
and optionally "/" and an index is left out); nine fields per characteristic.
Keys sort by index (none first), then by name. A value with both limit directions has no usable
limit. CR and LF inside a value become blanks. Lines end in CR LF, the text is Windows-1252.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET

import numpy as np


def key_of(text):
    """(index, name) of a K-field key, None for any other text."""
    m = re.fullmatch(r"(K[0-9]{4})(?:/([0-9]+))?", text)
    if not m:
        return None
    index = int(m.group(2)) if m.group(2) is not None else -1
    return (index, m.group(1)) if index <= 2**31 - 1 else None


def key_text(key):
    index, name = key
    return name if index == -1 else "%s/%d" % (name, index)


def flat(text):
    return text.replace("\r", " ").replace("\n", " ")


def fixed(value):
    return "%.6f" % float(np.float32(value))


def boolean(text):
    if text is None:
        return False
    t = text.strip().lower()
    if t in ("true", "false"):
        return t == "true"
    try:
        return float(t) != 0.0
    except ValueError:
        return False


def main():
    root = ET.parse(sys.argv[1]).getroot()
    world = json.load(open(sys.argv[2], encoding="utf-8"))
    names = {}
    for entry in world["usernames"]:
        names.setdefault(entry[5], tuple(entry[:5]))  # instrument, channel, sensor, location, parameter
    chars = []
    values = root.find("values") if root.tag == "aqdef" else None
    for item in (values if values is not None else []):
        if item.tag != "item" or not boolean(item.get("active")):
            continue
        name = (item.text or "").strip()
        if name in names:
            chars.append((names[name], item.get("mode", ""), name))

    header = {}

    def put(table, name, index, value):
        table.setdefault((index, name), value)

    put(header, "K0100", -1, str(len(chars)))
    put(header, "K1001", -1, flat(world["serial"]))
    put(header, "K2004", 0, "0")
    put(header, "K2005", 0, "3")
    put(header, "K2006", 0, "0")
    put(header, "K2022", 0, "6")
    put(header, "K2406", 0, flat(world["maker"]))
    put(header, "K2410", 0, flat(world["platform"]))
    put(header, "K0004", 0, world["time"].replace(".", "/"))
    head = root.find("head") if root.tag == "aqdef" else None
    for item in (head if head is not None else []):
        key = item.get("key")
        if item.tag == "item" and key and key_of(key) is not None:
            header.setdefault(key_of(key), flat((item.text or "").strip()))

    stored = {}
    for row in world["values"]:
        stored[tuple(row[:6])] = row[6:]
    body = {}
    for i, (key5, mode, name) in enumerate(chars, start=1):
        instrument, channel, sensor, location, parameter = key5
        value = None
        if mode in world["modes"]:
            value = stored.get((world["modes"][mode], instrument, channel, location, parameter, sensor))
        if value is not None:
            measured, direction, limit, unit = value
            limited = direction in (1, 2)
            fields = [fixed(measured), "0", str(i), name + " " + mode, fixed(limit) if limited else "0",
                      fixed(limit) if limited else "0", "1" if direction == 1 else "0",
                      "1" if direction == 2 else "0", flat(unit)]
        else:
            fields = ["0", "255", str(i), name + " " + mode, "0", "0", "0", "0", ""]
        for field, text in zip(["K0001", "K0002", "K2001", "K2002", "K2110", "K2111", "K2120", "K2121", "K2142"],
                               fields):
            put(body, field, i, text)

    lines = []
    for table in (header, body):
        for key in sorted(table):
            lines.append(key_text(key) + " " + table[key] + "\r\n")
    open(sys.argv[3], "wb").write("".join(lines).encode("cp1252", errors="replace"))


main()
