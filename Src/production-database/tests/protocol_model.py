#!/usr/bin/python3
"""An independent model of the protocol writer, for the tests.

  protocol_model.py TOOL fixtures DIR   writes DIR/protocol.mzq with the archive tool TOOL
  protocol_model.py TOOL expect FILE    prints what the stores of every test of FILE write

The archive holds three tests, each with a protocol chunk (GtPS) and a single-value chunk
(Ezkw): two full ones, then two empty ones. "expect" reads the archive with the tool and prints,
per test, a line "test N", then for the protocol chunk and then the single values one line per
entry: "row|<store>|mode|channel|location|instrument|parameter|value|ulimit|llimit|position|unit|extra"
for a written row, "skip|<store>|<message>" for one left out.

The rules: every entry becomes one row; the channel is "channel,sensor" when there is a sensor
(a protocol line holds it so already); Value is the value, ULimit the limit, LLimit the average
(0 for a condensed protocol line, which keeps none; the learned mean for a single value),
Position the position; the unit is the line's unit text; the extra text is the line's
specification, empty for single values. An entry whose value, limit, position or average is NaN
is left out with the message "Clavis <mode> | <channel> | <location> | <instrument> |
<parameter> nicht eingetragen, da Zahlenwerte (<value> / <limit> @ <position> ^ <average>)
ungültig." (numbers as %g).
"""
import importlib.util
import math
import sys

NAN = float("nan")

TABLES = {"modes": {0: "Drive", 1: "Coast", 2: "Zug 'O''Neil' 100%"}, "instruments": {7: "Spektrum", 8: "Ordnung"},
          "channels": {3: "Mic", 5: "K\u00f6rperschall \u0394"}, "locations": {4: "Gear"},
          "parameters": {0: "RMS", 1: "Max"}, "sensors": {2: "S1"}, "units": {0: "Pa", 1: "m/s\u00b2"}}
NAMES = [{1: "Drive", 2: "Coast"}, {1: "Mic,S1", 2: "Mic"}, {1: "Gear"}, {1: "Spektrum"}, {1: "RMS", 2: "Max"},
         {1: "Pa"}, {1: "Label"}, {1: "Spez \u00e4"}]


def tool(path):
    spec = importlib.util.spec_from_file_location("archive_tool", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def fixtures(at, folder):
    first_gtps = [((1, 1, 1, 1, 1), (1.0, 2.0, 3.0), (1, 1, 1)),
                  ((1, 2, 1, 1, 1), (4.0, 5.0, 6.0), (0, 0, 0)),
                  ((2, 2, 0, 1, 2), (NAN, 8.0, 9.0), (1, 0, 1)),
                  ((2, 2, 1, 1, 2), (7.0, 8.0, 9.0), (1, 0, 0))]
    first_ezkw = [((0, 7, 3, 4, 0, 2), 0, 1.5, 2.0, 300.0, 1.25, 1, 3),
                  ((1, 7, 3, 4, 1, -1), 2, -0.5, 0.0, 0.0, 0.0, 0, 0),
                  ((0, 8, 3, 4, 1, -1), 0, NAN, 1.0, 2.0, 3.0, 0, 0),
                  ((0, 8, 3, 4, 0, -1), 0, 1.0, NAN, 2.0, 3.0, 0, 0),
                  ((1, 8, 3, 4, 0, -1), 0, 1.0, 2.0, NAN, 3.0, 0, 0),
                  ((1, 8, 3, 4, 1, -1), 0, 1.0, 2.0, 3.0, NAN, 0, 0),
                  ((2, 8, 5, 4, 0, -1), 0, 2.5, 3.0, 4.0, 2.0, 1, 0)]
    second_gtps = [((1, 1, 1, 1, 1), (10.0, 20.0, 30.0), (1, 1, 1))]
    second_ezkw = [((1, 7, 3, 4, 1, -1), 0, 9.0, 8.0, 7.0, 6.0, 0, 0)]

    def test(gtps, ezkw, name):
        return at.main_chunk(3, name, "S", "B", 0, table_entries=TABLES,
                             nested=at.ezkw_chunk(2, ezkw) + at.gtps_v1(gtps, NAMES if gtps else [{}] * 8))
    data = test(first_gtps, first_ezkw, "First") + test(second_gtps, second_ezkw, "Second") + test([], [], "Empty")
    with open(folder + "/protocol.mzq", "wb") as f:
        f.write(data)


def entry(store, names, value, limit, position, average, unit, extra):
    numbers = (value, limit, position, average)
    if any(math.isnan(n) for n in numbers):
        return "skip|%s|Clavis %s nicht eingetragen, da Zahlenwerte (%g / %g @ %g ^ %g) ung\u00fcltig." % (
            (store, " | ".join(names)) + numbers)
    return "row|%s|%s|%g|%g|%g|%g|%s|%s" % (store, "|".join(names), value, limit, average, position, unit, extra)


def expect(at, path):
    out = []
    for line in at.check(path):
        key, _, value = line.partition("=")
        if key.startswith("test@"):
            out.append("test %d" % (sum(1 for x in out if x.startswith("test ")) + 1))
        elif key.startswith("gtps.") and key[5:].isdigit():
            f = value.split("|")
            out.append(entry("protocol", f[0:5], float(f[5]), float(f[6]), float(f[7]), 0.0, f[8], f[10]))
        elif key.startswith("ezkw.") and key[5:].isdigit():
            f = value.split("|")
            mode, instrument, channel, location, parameter, sensor = f[0:6]
            names = [mode, channel + ("," + sensor if sensor else ""), location, instrument, parameter]
            value_, limit, position, mean = (float(x) for x in f[7:11])
            out.append(entry("values", names, value_, limit, position, mean, f[11], ""))
    # Within a test the protocol comes first, the single values after it.
    tests = []
    for line in out:
        if line.startswith("test "):
            tests.append([line])
        else:
            tests[-1].append(line)
    for lines in tests:
        print(lines[0])
        for kind in ("protocol", "values"):
            for line in lines[1:]:
                if line.split("|")[1] == kind:
                    print(line)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[2] == "fixtures":
        fixtures(tool(sys.argv[1]), sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[2] == "expect":
        expect(tool(sys.argv[1]), sys.argv[3])
    else:
        print(__doc__)
        sys.exit(2)
