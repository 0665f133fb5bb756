#!/usr/bin/env python3
"""Fixtures of the box configuration document and what its queries find, by a plain walk of the
element tree (not XPath): the module elements with an "Active" descendant of value 1, those
without "touched", and those without "touched" that have one. Writes config/*.xml and
config/queries.txt (one line per fixture and query: the "Address" values in document order)."""

import os
import xml.etree.ElementTree as ET

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "config")

FIXTURES = {
    "order_3_1_2.xml": """<?xml version="1.0" encoding="UTF-8"?>
<VYR>
  <Before>first</Before>
  <Modules>
    <VyrAdc96 Address="A.3" Kind="0" Id="3" Box="0" Module="3"><VyrAdc96Channel Id="0"><Active>1</Active></VyrAdc96Channel></VyrAdc96>
    <VyrClock Address="A.1" Kind="2" Id="1" Box="0" Module="1" touched="true"><ClockFrequency text="48 kHz (85 ms)">48</ClockFrequency></VyrClock>
    <VyrQrtModule Address="A.2" Kind="3" Id="2" Box="0" Module="2"/>
  </Modules>
  <After a="x">last</After>
  <After>later</After>
</VYR>
""",
    "order_10_9_2.xml": """<?xml version="1.0" encoding="UTF-8"?>
<VYR>
  <Modules>
    <VyrAdc96 Address="A.10" Kind="0" Id="10"/>
    <VyrAdc96 Address="A.9" Kind="0" Id="9"/>
    <VyrAdc96 Address="A.2" Kind="0" Id="2"/>
  </Modules>
</VYR>
""",
    "queries.xml": """<?xml version="1.0" encoding="UTF-8"?>
<VYR>
  <Modules>
    <VyrAdc96 Address="A.1" Kind="0" Id="1" touched="true"><VyrAdc96Channel Id="0"><Active>1</Active></VyrAdc96Channel></VyrAdc96>
    <VyrAdc96 Address="A.2" Kind="0" Id="2"><VyrAdc96Channel Id="1"><Active>1</Active></VyrAdc96Channel></VyrAdc96>
    <VyrAdc96 Address="A.3" Kind="0" Id="3"><VyrAdc96Channel Id="0"><Active>0</Active></VyrAdc96Channel></VyrAdc96>
    <VyrQrtModule Address="A.4" Kind="3" Id="4" touched="true"><VyrQrtModule Id="0"><CVyrRpmQrtChannel Id="1"><Active>1</Active></CVyrRpmQrtChannel></VyrQrtModule></VyrQrtModule>
    <VyrSpdifModule Address="A.5" Kind="6" Id="5"/>
    <VyrClock Address="A.0" Kind="2" Id="0" touched="true"/>
  </Modules>
  <Active>1</Active>
</VYR>
""",
    "other_root.xml": """<?xml version="1.0" encoding="UTF-8"?>
<vyr><Modules/></vyr>
""",
}


def active(element):
    return any(e.tag == "Active" and (e.text or "").strip() == "1" for e in element.iter() if e is not element)


def main():
    os.makedirs(HERE, exist_ok=True)
    lines = []
    for name, text in FIXTURES.items():
        with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
            f.write(text)
        root = ET.fromstring(text.encode("utf-8"))
        modules = root.find("Modules")
        if root.tag != "VYR" or modules is None:
            continue
        children = list(modules)
        found = {
            "active": [m for m in children if active(m)],
            "untouched": [m for m in children if "touched" not in m.attrib],
            "untouched_active": [m for m in children if "touched" not in m.attrib and active(m)],
            "after_clear_untouched": children,
        }
        for query, elements in found.items():
            lines.append(" ".join([name, query] + [m.get("Address", "?") for m in elements]))
    with open(os.path.join(HERE, "queries.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


main()
