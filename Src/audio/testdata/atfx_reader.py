#!/usr/bin/python3
"""An ATFX reader of its own, with ElementTree only, written from the rules of the reader: the
application model maps base types, base attributes and base relations to the file's names; the
instances of five base types are read through them; the description is built per measurement
quantity in ascending id order.

Prints the description as the C++ tests print theirs: "begin TIME", then per quantity one line
"q NAME<TAB>REPRESENTATION<TAB>FILE<TAB>START<TAB>BLOCK<TAB>VALUES<TAB>KIND<TAB>LENGTH<TAB>TYPE
<TAB>UNIT<TAB>DB<TAB>REFERENCE<TAB>INDEPENDENT", numbers with 17 digits, the reference factor as
a 32-bit float with 9. Prints "FAIL reason" (exit code 1) where the reader answers false.
    atfx_reader.py FILE
"""
import re
import struct
import sys
import time
import xml.etree.ElementTree as ET

BASES = ["AoUnit", "AoMeasurement", "AoMeasurementQuantity", "AoParameter", "AoSubmatrix", "AoLocalColumn"]
DATA_TYPES = {"DT_BOOLEAN": 1, "DT_BYTE": 0, "DT_BYTESTR": 2, "DT_COMPLEX": 0, "DT_DATE": 0, "DT_DCOMPLEX": 0,
              "DT_DOUBLE": 4, "DT_ENUM": 0, "DT_EXTERNALREFERENCE": 0, "DT_FLOAT": 3, "DT_ID": 0, "DT_LONG": 9,
              "DT_LONGLONG": 10, "DT_SHORT": 8, "DT_STRING": 0, "DT_UNKNOWN": 0,
              "A_ASCIISTRING": 0, "A_BYTEFIELD": 2, "A_BITFIELD": 0, "A_BOOLEAN": 1, "A_FLOAT32": 3,
              "A_FLOAT64": 4, "A_FLOAT32_BEO": 5, "A_FLOAT64_BEO": 6, "A_INT8": 7, "A_INT16": 8, "A_INT32": 9,
              "A_INT64": 10, "A_INT16_BEO": 11, "A_INT32_BEO": 12, "A_INT64_BEO": 13, "A_UINT8": 14,
              "A_UINT16": 15, "A_UINT32": 16, "A_UINT64": 17,
              "dt_boolean": 1, "dt_byte": 0, "dt_short": 8, "dt_long": 9, "dt_longlong": 10, "ieeefloat4": 3,
              "ieeefloat8": 4, "dt_short_beo": 11, "dt_long_beo": 12, "dt_longlong_beo": 13,
              "ieeefloat4_beo": 5, "ieeefloat8_beo": 6, "dt_string": 0, "dt_bytestr": 2, "dt_blob": 0}
REPRESENTATIONS = ["explicit", "implicit_constant", "implicit_linear", "implicit_saw", "raw_linear",
                   "raw_polynomial", "formula", "external_component", "raw_linear_external",
                   "raw_polynomial_external", "raw_linear_calibrated", "raw_linear_calibrated_external"]
CAN_MATRIX = "application/x-asam.aosubmatrix.bus.can_dataframe"
CAN_TIME = "application/x-asam.aomeasurementquantity.bus.can_dataframe.time"


class Fail(Exception):
    pass


def child(node, name):
    if node is None:
        return None
    for c in node:
        if c.tag == name:
            return c
    return None


def text(node):
    return "" if node is None else "".join(node.itertext())


def integer(node):
    if node is None:
        return 0
    try:
        return int(text(node).strip())
    except ValueError:
        raise Fail("no integer: %r" % text(node))


def relation_id(node):
    return 0 if node is not None and not text(node).strip() else integer(node)


def flag(node):
    if node is None:
        return False
    t = text(node).strip()
    if t.lower() in ("true", "false"):
        return t.lower() == "true"
    try:
        return float(t) != 0.0
    except ValueError:
        raise Fail("no flag: %r" % t)


def leading_float(node):
    match = re.match(r"\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", text(node))
    return float(match.group(0)) if match else 0.0


def numbers(node, kind=float):
    out = []
    for token in text(node).split():
        try:
            out.append(kind(token))
        except ValueError:
            break
    return out


class Element:
    def __init__(self, node):
        self.name = text(child(node, "name"))
        self.base_type = text(child(node, "basetype"))
        self.base_attributes, self.attributes, self.base_relations = {}, {}, {}
        relations = {}
        for c in node:
            if c.tag == "application_attribute":
                own = text(child(c, "name"))
                base = child(c, "base_attribute")
                index, key = (self.base_attributes, text(base)) if base is not None else (self.attributes, own)
                if key in index:
                    raise Fail("attribute %s twice in %s" % (key, self.name))
                index[key] = own
            elif c.tag == "relation_attribute":
                own = text(child(c, "name"))
                base = child(c, "base_relation")
                index, key = (self.base_relations, text(base)) if base is not None else (relations, own)
                if key in index:
                    raise Fail("relation %s twice in %s" % (key, self.name))
                index[key] = own

    def attribute(self, node, base):
        name = self.base_attributes.get(base)
        return child(node, name) if name is not None else None

    def own_attribute(self, node, name):
        return child(node, name) if name in self.attributes else None

    def relation(self, node, base):
        name = self.base_relations.get(base)
        return child(node, name) if name is not None else None


def without_default_namespaces(source):
    def tag(match):
        return re.sub(r"\s+xmlns\s*=\s*(\"[^\"]*\"|'[^']*')", "", match.group(0))
    return re.sub(r"<[^!?/][^>]*>", tag, source)


def read(path):
    raw = open(path, "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        raw = raw[3:]
    try:
        source = raw.decode("utf-8")
    except UnicodeDecodeError:
        raise Fail("not UTF-8")
    root = ET.fromstring(without_default_namespaces(source))
    files = {}
    for c in child(root, "files") if child(root, "files") is not None else []:
        if c.tag == "component":
            files.setdefault(text(child(c, "identifier")), text(child(c, "filename")))
    elements, bases = [], {}
    model = child(root, "application_model")
    for c in model if model is not None else []:
        if c.tag != "application_element":
            continue
        e = Element(c)
        if e.base_type in BASES:
            if e.base_type in bases:
                raise Fail("base type %s twice" % e.base_type)
            bases[e.base_type] = e
        elements.append(e)
    data = child(root, "instance_data")
    maps = {}
    for base in ("AoMeasurement", "AoMeasurementQuantity", "AoUnit", "AoSubmatrix", "AoLocalColumn"):
        if base not in bases:
            raise Fail("no " + base)
        e, found = bases[base], {}
        for node in data if data is not None else []:
            if node.tag != e.name:
                continue
            record = load(base, e, node)
            if record["id"] < 0:
                raise Fail("negative id")
            found.setdefault(record["id"], record)
        maps[base] = found
    for c in maps["AoLocalColumn"].values():
        matrix = maps["AoSubmatrix"].get(c["submatrix"])
        if c["representation"] == 2 and matrix is not None and matrix["rows"] >= 0:
            c["length"] = matrix["rows"]
    return build(files, maps)


def load(base, e, node):
    r = {"id": integer(e.attribute(node, "id")), "name": text(e.attribute(node, "name"))}
    if base == "AoMeasurement":
        r["begin"] = text(e.attribute(node, "measurement_begin"))
    elif base == "AoMeasurementQuantity":
        r["mime"] = text(e.attribute(node, "mime_type"))
        r["unit"] = relation_id(e.relation(node, "unit"))
        r["column"] = relation_id(e.relation(node, "local_columns"))
    elif base == "AoUnit":
        def either(name):
            found = e.attribute(node, name)
            return found if found is not None else e.own_attribute(node, name)
        r["dB"] = flag(either("dB"))
        r["reference"] = struct.unpack("<f", struct.pack("<f", leading_float(either("dB_reference_factor"))))[0]
    elif base == "AoSubmatrix":
        r["mime"] = text(e.attribute(node, "mime_type"))
        r["columns"] = numbers(e.relation(node, "local_columns"), int)
        rows = e.attribute(node, "number_of_rows")
        r["rows"] = -1 if rows is None else max(integer(rows), -1)
    else:
        r["quantity"] = relation_id(e.relation(node, "measurement_quantity"))
        r["independent"] = flag(e.attribute(node, "independent"))
        r["submatrix"] = relation_id(e.relation(node, "submatrix"))
        representation = text(e.attribute(node, "sequence_representation"))
        if representation not in REPRESENTATIONS:
            raise Fail("representation " + representation)
        r["representation"] = REPRESENTATIONS.index(representation)
        r.update(file="", start=0, block=0, type=3, length=0, numbers=[])
        parameters = numbers(e.attribute(node, "generation_parameters"))
        if r["representation"] == 2:
            r["numbers"], r["length"] = parameters, len(parameters)
            return r
        values = e.attribute(node, "values")
        component = child(values, "component")
        if component is None:
            r["numbers"] = numbers(values)
            r["length"] = len(r["numbers"])
        else:
            kind = text(child(component, "datatype"))
            if kind not in DATA_TYPES:
                raise Fail("data type " + kind)
            r["type"] = DATA_TYPES[kind]
            r["file"] = text(child(component, "identifier"))
            r["start"] = integer(child(component, "inioffset")) + integer(child(component, "valoffsets"))
            r["block"] = integer(child(component, "blocksize"))
            r["length"] = integer(child(component, "length"))
        if parameters or not r["numbers"]:
            r["numbers"] = parameters
    return r


def independent(maps, q):
    quantities, columns, matrices = maps["AoMeasurementQuantity"], maps["AoLocalColumn"], maps["AoSubmatrix"]
    column = columns.get(quantities[q]["column"])
    matrix = matrices.get(column["submatrix"]) if column else None
    if matrix is None:
        return None
    ids = matrix["columns"]
    if len(ids) == 1:
        only = columns.get(ids[0])
        return only["quantity"] if only and only["quantity"] in quantities else None
    for i in ids:
        member = columns.get(i)
        if member is None:
            return None
        if matrix["mime"] == CAN_MATRIX:
            measured = quantities.get(member["quantity"])
            if measured is None:
                return None
            if measured["mime"] == CAN_TIME:
                return member["quantity"]
        elif member["independent"]:
            return member["quantity"] if member["quantity"] in quantities else None
    return None


def build(files, maps):
    lines, begin = [], 0
    measurements = maps["AoMeasurement"]
    if measurements and measurements[min(measurements)]["begin"]:
        d = measurements[min(measurements)]["begin"]
        parts = [int(d[a:b]) for a, b in ((0, 4), (4, 6), (6, 8), (8, 10), (10, 12), (12, 14))]
        begin = int(time.mktime((parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0, 0, 0)))
    lines.append("begin %d" % begin)
    order = sorted(maps["AoMeasurementQuantity"])
    for q in order:
        quantity = maps["AoMeasurementQuantity"][q]
        column = maps["AoLocalColumn"].get(quantity["column"])
        if column is None:
            raise Fail("no column for " + quantity["name"])
        file = ""
        if column["file"]:
            if column["file"] not in files:
                raise Fail("no file " + column["file"])
            file = files[column["file"]]
        unit = maps["AoUnit"].get(quantity["unit"])
        unit_text, db, reference = ("-", 0, 1.0) if unit is None else (unit["name"], int(unit["dB"]),
                                                                      unit["reference"])
        axis = independent(maps, q)
        kind = 1 if len(order) == 1 and unit_text == "s" else 0
        lines.append("q " + "\t".join([
            quantity["name"], str(column["representation"]), file, str(column["start"]), str(column["block"]),
            " ".join("%.17g" % v for v in column["numbers"]), str(kind), str(column["length"]), str(column["type"]),
            unit_text, str(db), "%.9g" % reference, str(order.index(axis) if axis is not None else -1)]))
    return lines


if __name__ == "__main__":
    try:
        print("\n".join(read(sys.argv[1])))
    except (Fail, ET.ParseError) as error:
        print("FAIL %s" % error)
        sys.exit(1)
