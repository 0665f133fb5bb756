#!/usr/bin/python3
"""Reads a back-up record with ElementTree.

Argument: the path of backup.xml. Prints the root's tag, then "Tag=text" for every child in
document order. Exits with 1 unless the root is Backup with exactly the five elements Depth,
SrcBaseDir, SrcTopDir, DstBaseDir, DstTopDir in this order.
"""
import sys
import xml.etree.ElementTree as ET

EXPECTED = ["Depth", "SrcBaseDir", "SrcTopDir", "DstBaseDir", "DstTopDir"]


def main():
    root = ET.parse(sys.argv[1]).getroot()
    print(root.tag)
    for child in root:
        print("%s=%s" % (child.tag, child.text or ""))
    if root.tag != "Backup" or [child.tag for child in root] != EXPECTED:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
