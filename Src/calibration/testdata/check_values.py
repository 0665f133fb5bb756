#!/usr/bin/python3
"""Checks element texts of a calibration file against Python's "%g" of the float32 value.

Usage: check_values.py FILE PATH=VALUE ...   (PATH relative to the root, ElementTree syntax)
Prints one line per mismatch; exit code 1 when there was one.
"""
import struct
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
bad = 0
for pair in sys.argv[2:]:
    path, value = pair.split("=", 1)
    as_float32 = struct.unpack("<f", struct.pack("<f", float(value)))[0]
    expected = format(as_float32, "g")
    node = root.find(path)
    text = None if node is None else node.text
    if text != expected:
        print(f"{path}: {text!r} != {expected!r}")
        bad = 1
sys.exit(bad)
