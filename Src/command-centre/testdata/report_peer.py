#!/usr/bin/env python3
"""The PLC asking the line decoder for its reports, on the master side of a pseudo-terminal.

Run: report_peer.py <master fd>
The fixture below is what the test put into the result shop and the report window; the
replies are worked out here from the protocol's rules, framed as the serial port frames them
(a reply loses one trailing line feed and one carriage return, then gets CR LF). Prints
"READY", one line per mismatch and "DONE <steps> <mismatches>".
"""
import os
import select
import sys
import time

# Error entries in the order of importance: code, test step, instrument, location, signal,
# text, the four values (value, limit, reference, position).
ENTRIES = [
    (12, "Run1", "Level", "Rotor A", "Time", "Level too high", (1.5, 2.25, 0.5, 3.125)),
    (7, "Run2", "Peak", "Rotor A", "Time", "Peak too high", (4.0, 3.0, 1.0, 0.25)),
]
RESULT_PART = "Result:   n.OK  \r\nSeverity 2\r\n"
DEFECT_PART = "Defects:\r\n12 Level too high\r\n7 Peak too high\r\n"
SEPARATOR = "-" * 80


def codes(step=None):
    return [e[0] for e in ENTRIES if step is None or e[1] == step]


def code_list(step=None):
    return "".join("%d\r\n" % c for c in codes(step)) + "0\r\n"


def codes_line(digits):
    cs = codes()[:10]
    cs += [0] * (10 - len(cs))
    return "".join(("%0" + str(digits) + "d") % c for c in cs)


def text_line(n):
    cs = codes()
    if n < 1 or n > len(cs):
        return "-"
    e = next(e for e in ENTRIES if e[0] == cs[n - 1])
    return (" ".join([e[1], e[5], e[2], e[3], e[4]]))[:119]


def report_text(with_result):
    replies = [RESULT_PART] if with_result else []
    if len(DEFECT_PART) > 10:
        replies += [DEFECT_PART, SEPARATOR]  # "-ReportFinalNewLine" defaults: 0, 1
    return replies


def full_report_lines():
    text = RESULT_PART + DEFECT_PART + SEPARATOR + "\r\n"
    return text.split("\r\n")[:-1]


def digest(fmt, entry, number):
    sep = fmt[0] if not fmt[0].isalnum() else " "
    code, step, instrument, location, signal, text, values = entry
    items = {
        "C": "%d" % code,
        "M": step,
        "N": "%d" % number,
        "P": "%5.3f" % values[3],
        "S": instrument + " " + location,
        "T": text or "<no error message>",
        "V": "%5.3f/%5.3f" % (values[0], values[1]),
    }
    return sep.join(items[ch] for ch in fmt if ch in items)[:511]


def steps():
    lines = full_report_lines()
    table = [
        ("Report:Count", ["2"]),
        ("Report:Codes", [code_list()]),
        ("Report:ExtCodes", [code_list()]),
        ("Report:CodesLine 4", [codes_line(4)]),
        ("Report:ExtCodFx", [codes_line(3)]),
        ("Report:CodeNr 2", ["7"]),
        ("Report:CodeNo 1", ["12"]),
        ("Report:CodeNr 3", ["0"]),
        ("Report:TextLine 1", [text_line(1)]),
        ("Report:TextLine 0", [text_line(0)]),
        ("Report:TextLine 3", [text_line(3)]),
        ("Report:Error", ["12"]),
        ("Report:Error", ["7"]),
        ("Report:Error", ["0"]),
        ("Report:Error", ["12"]),
        ("Report:Error Run2", ["7"]),
        ("Report:Error Run2", ["0"]),
        ("Report:Text", report_text(True)),
        ("Report:Short", ["<D>"] + report_text(True) + ["<\\D>"]),
        ("Report:Defects", report_text(False)),
        ("Report:Line", [lines[0]]),
        ("Report:Line", [lines[1]]),
        ("Report:Line", [lines[2]]),
        ("Report:Line 1", [lines[0]]),
        ("Report:Line %d" % (len(lines) + 1), []),
        ("ReportDigest:;CMNPSTV", [digest(";CMNPSTV", e, i + 1) for i, e in enumerate(ENTRIES)] + ["<end>"]),
        ("ReportDigest:CT 2", [digest("CT", ENTRIES[1], 2)]),
        ("ReportDigest:CT 3", ["<end>"]),
        ("ReportDigest:xyz", ["ReportDigest: syntax error in format string 'xyz'"]),
        ("ReportCodesMode:Run2", [code_list("Run2")]),
        ("ReportCodesMode:Nowhere", [code_list()]),
        ("Report", ["?"]),
        ("Report:Summary", ["?"]),
        ("Report:CodesLine 200", ["?"]),
        ("Ping:done", ["done"]),
    ]
    return table


def framed(reply):
    if reply.endswith("\n"):
        reply = reply[:-1]
    if reply.endswith("\r"):
        reply = reply[:-1]
    return reply + "\r\n"


def read_exactly(fd, pending, size, timeout):
    end = time.monotonic() + timeout
    while len(pending) < size:
        left = end - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            pending += os.read(fd, 4096)
    return pending[:size], pending[size:]


def main():
    fd = int(sys.argv[1])
    print("READY", flush=True)
    pending = b""
    mismatches = 0
    table = steps()
    for line, replies in table:
        os.write(fd, line.encode("latin-1") + b"\r\n")
        expected = "".join(framed(r) for r in replies if r).encode("latin-1")
        got, pending = read_exactly(fd, pending, len(expected), 15.0)
        if not replies:
            got, pending = read_exactly(fd, pending, 1, 0.3)
        if got != expected:
            mismatches += 1
            print("MISMATCH %r: %r, expected %r" % (line, got, expected), flush=True)
    extra, _ = read_exactly(fd, pending, 1, 0.3)
    if extra:
        mismatches += 1
        print("EXTRA %r" % extra, flush=True)
    print("DONE %d %d" % (len(table), mismatches), flush=True)


if __name__ == "__main__":
    main()
