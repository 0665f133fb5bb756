#!/usr/bin/python3
"""Independent checker of the ATFX files the exporter writes, with ElementTree only.

Checks the document's frame, the application model against the list below (element order,
base types, attribute and relation kinds, every relation's inverse naming it back, no empty
"base_relation"), and the instances: every "*_iid" id resolving to an instance of the relation's
target and listed back by that instance's inverse relation, number formats, "global_flag" 15,
values of DT_LONG and DT_BOOLEAN attributes. Prints "model ..." and one line per instance
("instance ID ELEMENT NAME"), "unlinked ELEMENT.RELATION NAME" for a required relation left
empty, and "ok" at the end; "FAULT ..." lines (exit code 1) for every fault found.
    atfx_check.py FILE
"""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.asam.net}"

# Element, base type, then its attributes: "name=base" on a base attribute, "name:TYPE" of its
# own type, "name:DT_ENUM:enum" enumerated; relations "name>target/inverse/min/max/base".
MODEL = [
    ("env", "AoEnvironment", "description=description env_iid=id iname=name",
     "prj_iid>prj/env_iid/0/Many/tests"),
    ("prj", "AoTest", "prj_iid=id iname=name",
     "env_iid>env/prj_iid/1/1/environment tstser_iid>tstser/prj_iid/0/Many/children"),
    ("dim", "AoPhysicalDimension",
     "dim_iid=id iname=name len=length_exp mass=mass_exp tim=time_exp cur=current_exp t=temperature_exp "
     "mol=molar_amount_exp lum=luminous_intensity_exp angle:DT_LONG",
     "unt_iid>unt/dim_iid/0/Many/units"),
    ("gru", "AoUnitGroup", "gru_iid=id iname=name", "unt_iid>unt/gru_iid/0/Many/"),
    ("unt", "AoUnit",
     "unt_iid=id iname=name offset=offset factor=factor dB:DT_BOOLEAN dB_reference_factor:DT_FLOAT",
     "dim_iid>dim/unt_iid/1/1/phys_dimension quantity_iid>quantity/unt_iid/0/Many/quantities "
     "meq_iid>meq/unt_iid/0/Many/ par_iid>par/unt_iid/0/Many/ gru_iid>gru/unt_iid/0/Many/groups"),
    ("grq", "AoQuantityGroup", "grq_iid=id iname=name", "quantity_iid>quantity/grq_iid/0/Many/"),
    ("quantity", "AoQuantity", "quantity_iid=id iname=name mime_type=mime_type",
     "unt_iid>unt/quantity_iid/1/1/default_unit meq_iid>meq/quantity_iid/0/Many/measurement_quantities "
     "grq_iid>grq/quantity_iid/0/Many/groups"),
    ("tstser", "AoSubTest", "tstser_iid=id iname=name mime_type:DT_STRING",
     "mea_iid>mea/tstser_iid/0/Many/children prj_iid>prj/tstser_iid/1/1/parent_test"),
    ("mea", "AoSubTest",
     "mea_iid=id iname=name auftrdat:DT_STRING ausfuehrdat:DT_STRING cidate:DT_DATE cirevision:DT_STRING "
     "discpath:DT_STRING expert:DT_STRING expertdiv:DT_STRING ins:DT_STRING kontierung:DT_STRING label=version "
     "measdate:DT_DATE meastime:DT_STRING mime_type=mime_type orderer:DT_STRING ordererdiv:DT_STRING "
     "postproc:DT_STRING prj:DT_STRING seq:DT_STRING size:DT_LONG state:DT_STRING swrevision:DT_STRING "
     "swstate:DT_STRING touchdate:DT_DATE tstser:DT_STRING tststand:DT_STRING tstsubject:DT_STRING typ:DT_STRING "
     "uut:DT_STRING mtnr:DT_STRING steuergeraetenr:DT_STRING pressemotor:DT_STRING ladernr:DT_STRING "
     "comment:DT_STRING version:DT_STRING",
     "dts_iid>dts/mea_iid/0/Many/children tstser_iid>tstser/mea_iid/1/1/parent_test"),
    ("dts", "AoMeasurement",
     "dts_iid=id iname=name measbegin=measurement_begin measend=measurement_end mime_type=mime_type "
     "version=version",
     "mea_iid>mea/dts_iid/1/1/test meq_iid>meq/dts_iid/0/Many/measurement_quantities pas_iid>pas/dts_iid/0/Many/ "
     "sm_iid>sm/dts_iid/0/Many/submatrices"),
    ("meq", "AoMeasurementQuantity",
     "meq_iid=id iname=name aodt=datatype description=description mime_type=mime_type",
     "dts_iid>dts/meq_iid/1/1/measurement quantity_iid>quantity/meq_iid/1/1/quantity unt_iid>unt/meq_iid/1/1/unit "
     "pas_iid>pas/meq_iid/0/Many/ lc_iid>lc/meq_iid/0/Many/local_columns"),
    ("par", "AoParameter", "par_iid=id iname=name ptyp=parameter_datatype pval=pvalue",
     "pas_iid>pas/par_iid/1/1/parameter_set unt_iid>unt/par_iid/1/1/unit"),
    ("pas", "AoParameterSet",
     "pas_iid=id iname=name version=version description=description mime_type=mime_type",
     "par_iid>par/pas_iid/0/Many/parameters meq_iid>meq/pas_iid/0/Many/ dts_iid>dts/pas_iid/0/Many/"),
    ("sm", "AoSubmatrix", "sm_iid=id iname=name mime_type=mime_type number_of_rows=number_of_rows",
     "lc_iid>lc/sm_iid/0/Many/local_columns dts_iid>dts/sm_iid/1/1/measurement"),
    ("lc", "AoLocalColumn",
     "lc_iid=id iname=name independent=independent values=values sequence_representation=sequence_representation "
     "generation_parameters=generation_parameters raw_datatype=raw_datatype global_flag=global_flag "
     "axistype:DT_ENUM:axistype",
     "sm_iid>sm/lc_iid/1/1/submatrix meq_iid>meq/lc_iid/1/1/measurement_quantity"),
]

faults = []


def fault(text):
    faults.append(text)


def local(tag):
    return tag[len(NS):] if tag.startswith(NS) else tag


def kids(node):
    return [(local(c.tag), c) for c in node]


def text(node):
    return node.text or ""


def check_model(model):
    elements = [c for t, c in kids(model) if t == "application_element"]
    counts = {"E": 0, "A": 0, "T": 0, "N": 0, "R": 0}
    relations = {}
    types = {}
    if len(elements) != len(MODEL):
        fault("model has %d elements" % len(elements))
    for node, (name, base, attributes, rels) in zip(elements, MODEL):
        counts["E"] += 1
        children = kids(node)
        if [t for t, _ in children[:2]] != ["name", "basetype"] or text(children[0][1]) != name \
                or text(children[1][1]) != base:
            fault("element %s: name or base type" % name)
        written_attrs = [c for t, c in children if t == "application_attribute"]
        written_rels = [c for t, c in children if t == "relation_attribute"]
        tags = [t for t, _ in children[2:]]
        if tags != sorted(tags, key=lambda t: t == "relation_attribute"):
            fault("element %s: a relation before an attribute" % name)
        wanted = attributes.split()
        if len(written_attrs) != len(wanted):
            fault("element %s: %d attributes" % (name, len(written_attrs)))
        for a, w in zip(written_attrs, wanted):
            got = {t: text(c) for t, c in kids(a)}
            order = [t for t, _ in kids(a)]
            if "=" in w:
                n, b = w.split("=")
                ok = order == ["name", "base_attribute"] and got["name"] == n and got["base_attribute"] == b
                counts["A"] += 1
            else:
                parts = w.split(":")
                n, dt = parts[0], parts[1]
                if len(parts) == 3:
                    ok = order == ["name", "datatype", "enumtype"] and got.get("enumtype") == parts[2]
                    counts["N"] += 1
                else:
                    ok = order == ["name", "datatype"]
                    counts["T"] += 1
                ok = ok and got["name"] == n and got["datatype"] == dt
                types[(name, n)] = dt
            if not ok:
                fault("element %s: attribute %s" % (name, w))
        wanted = rels.split()
        if len(written_rels) != len(wanted):
            fault("element %s: %d relations" % (name, len(written_rels)))
        for r, w in zip(written_rels, wanted):
            counts["R"] += 1
            n, rest = w.split(">")
            target, inverse, lo, hi, base = rest.split("/")
            order = [t for t, _ in kids(r)]
            got = {t: text(c) for t, c in kids(r)}
            expected = ["name", "ref_to"] + (["base_relation"] if base else []) + \
                ["min_occurs", "max_occurs", "inverse_name"]
            if order != expected:
                fault("relation %s.%s: children %s" % (name, n, order))
            if "base_relation" in got and not got["base_relation"]:
                fault("relation %s.%s: empty base_relation" % (name, n))
            if (got.get("name"), got.get("ref_to"), got.get("inverse_name"), got.get("min_occurs"),
                    got.get("max_occurs"), got.get("base_relation", "")) != (n, target, inverse, lo, hi, base):
                fault("relation %s.%s: %s" % (name, n, got))
            relations[(name, n)] = (target, inverse, lo)
    for (name, n), (target, inverse, _) in relations.items():
        back = relations.get((target, inverse))
        if back is None or back[0] != name or back[1] != n:
            fault("relation %s.%s: the inverse %s.%s does not name it back" % (name, n, target, inverse))
    enums = [c for t, c in kids(model) if t == "application_enumeration"]
    items = []
    if len(enums) == 1:
        items = [(text(i.find(NS + "name")), text(i.find(NS + "value"))) for i in enums[0].findall(NS + "item")]
    if len(enums) != 1 or text(enums[0].find(NS + "name")) != "axistype" or \
            items != [("Xaxis", "0"), ("Yaxis", "1"), ("Both", "2")]:
        fault("enumeration axistype")
    total = sum(counts.values())
    print("model %d E%d A%d T%d N%d R%d" % (total, counts["E"], counts["A"], counts["T"], counts["N"], counts["R"]))
    return relations, types


def number_form(token, digits):
    try:
        value = float(token)
    except ValueError:
        return False
    return token == ("%." + str(digits) + "g") % value


def check_instances(data, relations, types, files):
    instances = {}
    by_id = {}
    for tag, node in kids(data):
        own = node.find(NS + tag + "_iid")
        if own is None or not re.fullmatch(r"[1-9][0-9]*", text(own)):
            fault("instance %s without its id" % tag)
            continue
        iid = int(text(own))
        if iid in by_id:
            fault("id %d twice" % iid)
        by_id[iid] = (tag, node)
        instances.setdefault(tag, {})[iid] = node
        name = node.find(NS + "iname")
        print("instance %d %s %s" % (iid, tag, text(name) if name is not None else ""))
    for iid, (tag, node) in sorted(by_id.items()):
        for child_tag, child in kids(node):
            if child_tag == tag + "_iid" or not child_tag.endswith("_iid"):
                continue
            relation = relations.get((tag, child_tag))
            if relation is None:
                fault("%s %d: %s is no relation of the model" % (tag, iid, child_tag))
                continue
            target, inverse, lo = relation
            tokens = text(child).split()
            if text(child) and not text(child).endswith(" ") and len(tokens) > 1:
                fault("%s %d: %s list without its trailing blank" % (tag, iid, child_tag))
            if not tokens and lo == "1":
                print("unlinked %s.%s %s" % (tag, child_tag, text(node.find(NS + "iname"))))
            for token in tokens:
                other = instances.get(target, {}).get(int(token)) if token.isdigit() else None
                if other is None:
                    fault("%s %d: %s %s does not resolve to a %s" % (tag, iid, child_tag, token, target))
                    continue
                back = other.find(NS + inverse)
                if back is None or str(iid) not in text(back).split():
                    fault("%s %d: %s %s is not listed back in %s" % (tag, iid, child_tag, token, inverse))
        for child_tag, child in kids(node):
            kind = types.get((tag, child_tag))
            if kind == "DT_LONG" and not re.fullmatch(r"-?[0-9]+", text(child)):
                fault("%s %d: %s %r is no DT_LONG" % (tag, iid, child_tag, text(child)))
            if kind == "DT_BOOLEAN" and text(child) not in ("true", "false"):
                fault("%s %d: %s %r is no DT_BOOLEAN" % (tag, iid, child_tag, text(child)))
        if tag == "dim":
            for e in ("len", "mass", "tim", "cur", "t", "mol", "lum"):
                if not re.fullmatch(r"-?[0-9]+", text(node.find(NS + e))):
                    fault("dim %d: %s" % (iid, e))
        if tag == "unt":
            for e in ("offset", "factor"):
                if not number_form(text(node.find(NS + e)), 18):
                    fault("unt %d: %s %r" % (iid, e, text(node.find(NS + e))))
            if not number_form(text(node.find(NS + "dB_reference_factor")), 6):
                fault("unt %d: dB_reference_factor" % iid)
        if tag == "lc":
            check_column(iid, node, files)
    return instances


def check_column(iid, node, files):
    children = kids(node)
    if children[-1][0] != "global_flag" or text(children[-1][1]) != "15":
        fault("lc %d: global_flag" % iid)
    representation = text(node.find(NS + "sequence_representation"))
    parameters = node.find(NS + "generation_parameters")
    if representation.startswith("explicit") or representation.startswith("external_component"):
        if parameters is not None:
            fault("lc %d: generation_parameters with %s" % (iid, representation))
    elif parameters is None:
        fault("lc %d: no generation_parameters" % iid)
    else:
        for token in text(parameters).split(" ")[:-1]:
            if not number_form(token, 18):
                fault("lc %d: generation parameter %r" % (iid, token))
    values = node.find(NS + "values")
    component = values.find(NS + "component") if values is not None else None
    if component is not None:
        identifier = text(component.find(NS + "identifier"))
        if identifier not in files:
            fault("lc %d: component %r not in files" % (iid, identifier))
        order = [t for t, _ in kids(component)]
        if order != ["identifier", "datatype", "length", "inioffset", "blocksize", "valperblock", "valoffsets"]:
            fault("lc %d: component children %s" % (iid, order))


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    root = ET.parse(path).getroot()
    if root.tag != NS + "atfx_file" or root.attrib:
        fault("root %s %s" % (root.tag, root.attrib))
    order = [t for t, _ in kids(root)]
    if order not in (["base_model_version", "application_model", "instance_data"],
                     ["base_model_version", "application_model", "files", "instance_data"]):
        fault("document order %s" % order)
    if text(root.find(NS + "base_model_version")) != "28":
        fault("base_model_version")
    relations, types = check_model(root.find(NS + "application_model"))
    files = {}
    block = root.find(NS + "files")
    if block is not None:
        for n, component in enumerate(block.findall(NS + "component"), 1):
            identifier = text(component.find(NS + "identifier"))
            if identifier != "filename_%d" % n or [t for t, _ in kids(component)] != ["identifier", "filename"]:
                fault("files: component %d" % n)
            files[identifier] = text(component.find(NS + "filename"))
            print("file %s %s" % (identifier, files[identifier]))
    check_instances(root.find(NS + "instance_data"), relations, types, files)
    for f in faults:
        print("FAULT " + f)
    if faults:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
