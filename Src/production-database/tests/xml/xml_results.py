#!/usr/bin/python3
"""Result files for the XML collector, and an independent model of what entering them writes.

  xml_results.py write FILE SPEC     writes one result file
  xml_results.py model SPEC...       prints the rows that entering the files in this order gives

A SPEC is a JSON object. Fields of the tested object: "serial", "type", "bench", "date" [day,
month, year], "time" [hour, minute, second], "kind" (test kind), "prod" (the CandidateProdType
text), "result" (the ResultCode text), "errors" (lists of one to three quoted values and the
text: [code, kind, position, text]; a text of null leaves the text line out, as a last line).
A field that is absent is not written. "lines" replaces all of them with the lines given.
"coding" is "utf-8-sig", "utf-16" (little-endian with its mark) or "cp1252" (the default);
"eol" is "crlf" (the default), "lf", "cr" or "lfcr".

"model" prints, sorted:
  main|serial|type|bench|result|property|testkind
  error|serial|nr|code|location|priority   (priority empty when the row has none)
  code|code|text
  blob|serial|77
The result is 1 for ResultCode 1, 2 for 0, else 3; the property 256, +32 for result 1, +64 for
result 2, +1 for a product kind "N...", +2 for "R..."; the test kind as given or 1. With a result
code, a third error value of 0 or more puts a row of that number and that error's code at no
location with priority 100000 (once); every error gets the next number at "TestStand", with
priority 100000 when its kind begins with "Abrech"; a later copy of the same measurement
replaces its "TestStand" rows. An error on the last line (text null) is dropped.
"""
import json
import sys

EOLS = {"crlf": "\r\n", "lf": "\n", "cr": "\r", "lfcr": "\n\r"}


def lines(spec):
    if "lines" in spec:
        return spec["lines"]
    out = ['<?xml version="1.0"?>', "<Result>", "<Candidate>"]
    for key, tag in (("serial", "Serial"), ("type", "Type"), ("bench", "TestStand")):
        if key in spec:
            out.append("<%s>%s</%s>" % (tag, spec[key], tag))
    out.append("<Timestamp>")
    for key, tag, names in (("date", "Date", ("Day", "Month", "Year")), ("time", "Time", ("Hour", "Minute", "Second"))):
        if key in spec:
            out.append("<%s " % tag + " ".join('%s="%s"' % (n, v) for n, v in zip(names, spec[key])) + "/>")
    out.append("</Timestamp>")
    if "kind" in spec:
        out.append("<TestKind>%s</TestKind>" % spec["kind"])
    if "prod" in spec:
        out.append("<CandidateProdType>%s</CandidateProdType>" % spec["prod"])
    out.append("</Candidate>")
    out.append("<TestResult>")
    if "result" in spec:
        out.append("<ResultCode>%s</ResultCode>" % spec["result"])
    out.append("<ErrorCodes>")
    last = None
    for error in spec.get("errors", []):
        values, text = error[:-1], error[-1]
        names = ("Code", "Typ", "QuarnPos")
        out.append("<Error " + " ".join('%s="%s"' % (names[i], v) for i, v in enumerate(values)) + ">")
        if text is None:
            last = True
            break
        out.append("<Text>%s</Text>" % text)
        out.append("</Error>")
    if not last:
        out += ["</ErrorCodes>", "</TestResult>", "</Result>"]
    return out


def write(path, spec):
    eol = EOLS[spec.get("eol", "crlf")]
    coding = spec.get("coding", "cp1252")
    text = eol.join(lines(spec))
    if not spec.get("no_final_eol"):
        text += eol
    data = text.encode("utf-16-le") if coding == "utf-16" else text.encode(coding)
    if coding == "utf-16":
        data = b"\xff\xfe" + data
    with open(path, "wb") as f:
        f.write(data)


def integer(text):
    """The leading digits with an optional sign; none give 0."""
    i, sign = 0, 1
    if text[:1] in ("+", "-"):
        sign = -1 if text[0] == "-" else 1
        i = 1
    digits = ""
    while i < len(text) and text[i].isdigit():
        digits += text[i]
        i += 1
    return sign * int(digits) if digits else 0


def model(specs):
    main, errors, codes, blobs = {}, {}, {}, set()
    for spec in specs:
        key = (spec["serial"], spec["type"])
        present = "result" in spec
        code = integer(spec["result"]) if present else 2
        result = 1 if present and code == 1 else 2 if present and code == 0 else 3
        prop = 256 + (32 if result == 1 else 64 if result == 2 else 0)
        prod = spec.get("prod", "")
        prop += 1 if prod.startswith("N") else 2 if prod.startswith("R") else 0
        kind = integer(str(spec["kind"])) if "kind" in spec else 1
        bench = spec.get("renamed", spec.get("bench", ""))
        # A later copy of a measurement finds it; the tests give copies the same values.
        main.setdefault(key, (bench, result, prop, kind))
        blobs.add(spec["serial"])
        rows = errors.setdefault(key, {})
        if not present:
            continue
        listed = [e for e in spec.get("errors", []) if e[-1] is not None]
        position = None
        for e in spec.get("errors", []):
            if len(e) >= 4 and integer(str(e[2])) >= 0:
                position = (integer(str(e[2])), integer(str(e[0])))
        if position is not None:
            if position[0] not in rows:
                rows[position[0]] = (position[1], "", 100000)
            else:
                rows[position[0]] = (rows[position[0]][0], rows[position[0]][1], 100000)
        for nr in [n for n, r in rows.items() if r[1] == "TestStand"]:
            del rows[nr]
        for e in listed:
            c = integer(str(e[0]))
            # Stored texts carry apostrophes as U+2032.
            codes[c] = e[-1].replace("'", "\u2032")
            nr = max(rows) + 1 if rows else 0
            priority = 100000 if len(e) >= 3 and str(e[1]).startswith("Abrech") else ""
            rows[nr] = (c, "TestStand", priority)
        if position is not None and position[1] not in codes:
            codes[position[1]] = ""
    out = []
    for (serial, typ), (bench, result, prop, kind) in main.items():
        out.append("main|%s|%s|%s|%d|%d|%d" % (serial, typ, bench, result, prop, kind))
        for nr, (c, location, priority) in errors[(serial, typ)].items():
            out.append("error|%s|%d|%d|%s|%s" % (serial, nr, c, location, priority))
        out.append("blob|%s|77" % serial)
    for c, text in codes.items():
        out.append("code|%d|%s" % (c, text))
    for line in sorted(out):
        print(line)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "write":
        write(sys.argv[2], json.loads(sys.argv[3]))
    elif len(sys.argv) >= 2 and sys.argv[1] == "model":
        model([json.loads(a) for a in sys.argv[2:]])
    else:
        sys.exit(__doc__)
