#!/usr/bin/python3
"""ATFX files shaped as other tools write them, with ElementTree only.

Every shape describes the same measurement: a begin date with milliseconds, units "s", "Pa"
(dB reference 2e-05) and "V", and four measurement quantities with the ids 30, 10, 20 and 40:
an implicit time axis, a microphone in a WAV-like component file, a voltage in a second component
file and written values with a unit id that names no unit. The shapes:
  plain     the base names as application names, no namespace
  renamed   application elements, attributes and relations under names of their own
  ns        renamed, in a default namespace, without byte-order mark
  bom       the same with a UTF-8 byte-order mark
  order     renamed, children of the model and of every instance in reversed order
  extra     renamed, with enumerations, comments, elements of other base types, unknown children
  prefixed  renamed, with prefixed namespace declarations and attributes, and a foreign element
  duplicates renamed, with a second quantity and component of ids already used (first holds)
Writes FOLDER/SHAPE.atfx for each and prints the shape names.
    atfx_shapes.py FOLDER
"""
import os
import sys
import xml.etree.ElementTree as ET

ODS = "http://www.asam.net/ODS/5.3.0/Schema"

# Element: base type, its own name when renamed, attributes (base, own name), relations
# (base, own name, target element).
MODEL = [
    ("AoUnit", "Einheit", [("id", "EinheitNr"), ("name", "Kurz"), ("dB", "Dezibel"),
                           ("dB_reference_factor", "Bezug"), ("factor", "Faktor")], []),
    ("AoMeasurement", "Messung", [("id", "MessNr"), ("name", "Titel"), ("measurement_begin", "Anfang")], []),
    ("AoMeasurementQuantity", "Kanal",
     [("id", "KanalNr"), ("name", "Bezeichnung"), ("mime_type", "Art")],
     [("unit", "ZurEinheit", "AoUnit"), ("local_columns", "ZurSpalte", "AoLocalColumn")]),
    ("AoSubmatrix", "Block", [("id", "BlockNr"), ("name", "Titel"), ("number_of_rows", "Zeilen")],
     [("local_columns", "Spalten", "AoLocalColumn")]),
    ("AoLocalColumn", "Spalte",
     [("id", "SpaltenNr"), ("name", "Titel"), ("independent", "Unabh"),
      ("sequence_representation", "Darstellung"), ("generation_parameters", "Parameter"), ("values", "Werte")],
     [("submatrix", "ImBlock", "AoSubmatrix"), ("measurement_quantity", "VonKanal", "AoMeasurementQuantity")]),
]

UNITS = [(1, "s", "false", "1"), (2, "Pa", "false", "2e-05"), (3, "V", "0", "1")]
# id, name, unit, column
QUANTITIES = [(30, "time", 1, 300), (10, "mic", 2, 100), (20, "volt", 3, 200), (40, "table", 9, 400)]
# id, quantity, submatrix, independent, representation, parameters, values (text or component)
COLUMNS = [
    (300, 30, 1, "1", "implicit_linear", "0 0.0001", "0 0.0001"),
    (100, 10, 1, "0", "raw_linear_calibrated", "0 3.0517578125e-05 0.333333333333333315",
     ("f1", "A_INT16", 1000, 44, 4, 2)),
    (200, 20, 2, "0", "external_component", "", ("f2", "ieeefloat4", 1000, 0, 4, 0)),
    (400, 40, 3, "0", "explicit", "", "1.5 2.25 -3"),
]
MATRICES = [(1, "mux", "1000", "300 100"), (2, "volts", "1000", "200"), (3, "table", "3", "400")]
FILES = [("f1", "rec.wav"), ("f2", "volts.bin")]


def names(renamed):
    """Base type -> (element name, {base attribute: name}, {base relation: name})."""
    out = {}
    for base, own, attributes, relations in MODEL:
        element = own if renamed else base
        out[base] = (element, {b: (o if renamed else b) for b, o in attributes},
                     {b: (o if renamed else b) for b, o, _ in relations})
    return out


def sub(parent, tag, text=None):
    node = ET.SubElement(parent, tag)
    if text is not None:
        node.text = text
    return node


def document(shape):
    renamed = shape != "plain"
    n = names(renamed)
    root = ET.Element("atfx_file", {"version": "atfx_file: V1.2.0"})
    if shape == "prefixed":
        root.set("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance")
        root.set("xsi:schemaLocation", ODS + " atfx.xsd")
        root.set("xmlns:ext", "urn:other-tool")
    files = sub(root, "files")
    for identifier, filename in FILES + ([("f1", "other.wav")] if shape == "duplicates" else []):
        component = sub(files, "component")
        sub(component, "identifier", identifier)
        sub(component, "filename", filename)
    model = sub(root, "application_model")
    if shape == "extra":
        enum = sub(model, "application_enumeration")
        sub(enum, "name", "axistype")
        sub(sub(enum, "item"), "name", "Xaxis")
        test = sub(model, "application_element")
        sub(test, "name", "Versuch")
        sub(test, "basetype", "AoTest")
        attribute = sub(test, "application_attribute")
        sub(attribute, "name", "VersuchNr")
        sub(attribute, "base_attribute", "id")
    for base, own, attributes, relations in MODEL:
        element = sub(model, "application_element")
        children = [("name", n[base][0]), ("basetype", base)]
        for b, _ in attributes:
            children.append(("attribute", (n[base][1][b], b)))
        for b, _, target in relations:
            children.append(("relation", (n[base][2][b], b, n[target][0])))
        if shape == "extra":
            children.append(("attribute", ("Kommentar", None)))
        if shape == "order":
            children.reverse()
        for kind, value in children:
            if kind in ("name", "basetype"):
                sub(element, kind, value)
            elif kind == "attribute":
                attribute = sub(element, "application_attribute")
                sub(attribute, "name", value[0])
                if value[1] is not None:
                    sub(attribute, "base_attribute", value[1])
                if shape == "extra":
                    sub(attribute, "datatype", "DT_STRING")
                    sub(attribute, "obligatory", "false")
            else:
                relation = sub(element, "relation_attribute")
                sub(relation, "name", value[0])
                sub(relation, "ref_to", value[2])
                sub(relation, "base_relation", value[1])
                if shape == "extra":
                    sub(relation, "inverse_name", "zurueck")
    data = sub(root, "instance_data")

    def instance(base, values):
        element = sub(data, n[base][0])
        items = list(values)
        if shape == "order":
            items.reverse()
        if shape == "extra":
            items.insert(1, (None, "unbekannt", "x"))
        for kind, key, text in items:
            tag = {"a": n[base][1], "r": n[base][2]}.get(kind, {}).get(key, key)
            child = sub(element, tag)
            if isinstance(text, tuple):
                component = sub(child, "component")
                for field, value in zip(("identifier", "datatype", "length", "inioffset", "blocksize",
                                         "valoffsets"), text):
                    sub(component, field, str(value))
                sub(component, "valperblock", "1")
            else:
                child.text = text
        return element

    quantities = [("AoMeasurementQuantity", [("a", "id", str(i)), ("a", "name", name), ("a", "mime_type", ""),
                                             ("r", "unit", str(u)), ("r", "local_columns", str(c))])
                  for i, name, u, c in QUANTITIES]
    units = [("AoUnit", [("a", "id", str(i)), ("a", "name", name), ("a", "dB", db), ("a", "dB_reference_factor", ref),
                         ("a", "factor", "1")]) for i, name, db, ref in UNITS]
    instances = ([("AoMeasurement", [("a", "id", "5"), ("a", "name", "m"),
                                     ("a", "measurement_begin", "20230615083000123")])] + quantities + units +
                 [("AoSubmatrix", [("a", "id", str(i)), ("a", "name", name), ("a", "number_of_rows", rows),
                                   ("r", "local_columns", lcs)]) for i, name, rows, lcs in MATRICES] +
                 [("AoLocalColumn", [("a", "id", str(i)), ("a", "name", "c%d" % i), ("a", "independent", ind),
                                     ("a", "sequence_representation", rep), ("a", "generation_parameters", gp),
                                     ("a", "values", values), ("r", "submatrix", str(sm)),
                                     ("r", "measurement_quantity", str(q))])
                  for i, q, sm, ind, rep, gp, values in COLUMNS])
    if shape == "order":
        instances.reverse()
    if shape == "duplicates":
        instances.append(("AoMeasurementQuantity", [("a", "id", "10"), ("a", "name", "second"),
                                                    ("r", "unit", "1"), ("r", "local_columns", "300")]))
        instances.append(("AoMeasurement", [("a", "id", "6"), ("a", "measurement_begin", "19991231235959")]))
    for base, values in instances:
        instance(base, values)
    if shape == "extra":
        parameter = sub(data, "Parameter")
        sub(parameter, "ParNr", "1")
        sub(data, "Versuch").append(ET.Comment("a test instance"))
    if shape == "prefixed":
        note = sub(data, "ext:note")
        note.text = "written by another tool"
    text = ET.tostring(root, encoding="unicode")
    if shape in ("ns", "bom"):
        text = text.replace("<atfx_file ", '<atfx_file xmlns="%s" ' % ODS, 1)
    if shape == "extra":
        text = text.replace("<instance_data>", "<instance_data><!-- instances -->", 1)
    head = '<?xml version="1.0" encoding="UTF-8"?>\n'
    return (b"\xef\xbb\xbf" if shape == "bom" else b"") + (head + text + "\n").encode("utf-8")


def main(folder):
    for shape in ("plain", "renamed", "ns", "bom", "order", "extra", "prefixed", "duplicates"):
        with open(os.path.join(folder, shape + ".atfx"), "wb") as out:
            out.write(document(shape))
        print(shape)


if __name__ == "__main__":
    main(sys.argv[1])
