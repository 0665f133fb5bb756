#!/usr/bin/python3
"""Writes shift.lake: the complete fixture lake of Dunmere with the tables of the gear-shift
modules replaced. Run from this folder: /usr/bin/python3 make_shift_lake.py

Gears 1 to 3 (steps 11 to 13), shifting step 100. Signals 31 shift position (mm), 32 shift force
(N), 33 select position, 34 select force, 41 and 42 microphones (flag 0x10), 45 and 46 control values.
Shifting locations 22 to 27 carry the codes 2 to 7 (2 x gear + 1 for in); 30 is the lane.
Instrument 5000 shift force (5001 "Force", 5003 "Gear3.Force", 5005 ".Gear3.Force"), 1060 shifting evaluation (the
five values of the base name "" and of "Gear3"), 5002 shift noise. Trigger 7 on the position
(1 to 10 mm in 0.5), 8 on the select position (-5 to 5 in 0.5), in steps 100, 11 and 12; in step
13 both grids are unusable. For the plot's limits: a limit rectangle (instrument 10000, x 2.5 to
7.5, limits 10 and 30) at gear 2 in and a setpoint polygon (10001, polygon 3) at gear 1 out, both
in step 100; track limits of the shift force at gear 1 out and gear 3 in.
"""
from lake_sections import write_lake

MODES = [100, 11, 12]
SECTIONS = {
    "TMode": ["100 Shifting", "11 \"Gear 1\"", "12 \"Gear 2\"", "13 \"Gear 3\""],
    "TPhysMode": ["1 \"Gear 1\"", "2 \"Gear 2\"", "3 \"Gear 3\""],
    # mode physmode flags options level
    "TModeProperty": ["11 1 1 -1 0", "12 2 1 -1 0", "13 3 1 -1 0", "100 -1 128 -1 0"],
    "TLocation": ["22 \"Gear 1 out\"", "23 \"Gear 1 in\"", "24 \"Gear 2 out\"", "25 \"Gear 2 in\"",
                  "26 \"Gear 3 out\"", "27 \"Gear 3 in\"", "30 Lane"],
    # location flags code class
    "TLocationProperty": ["22 4 2 0", "23 4 3 0", "24 4 4 0", "25 4 5 0", "26 4 6 0", "27 4 7 0",
                          "30 4 3 0"],
    "TChannel": ["1 Lever"],
    "TInstrument": ["5000 \"Shift force\"", "5002 \"Shift noise\"", "1060 \"Shifting evaluation\"",
                    "10000 Rectangle", "10001 Setpoint"],
    # id instrument name evalmode context expiry
    "TInstrumentParam": [
        # the fixture's own parameters, which its other tables name
        "150 1001 RMS 2 0 0",
        "151 1002 Peak 2 22 1",
        "40 7 General 2 0 0",
        "152 2001 \"Track max\" 3 0 0",
        "9000 9000 General 2 0 0",
        "9100 9000 General 1 0 0",
        "5001 5000 \"Force\" 2 0 0",
        "5003 5000 \"Gear3.Force\" 2 0 0",
        "5010 5000 \"Lane\" 2 0 0",
        # a name whose only base would stand before a dot at its start
        "5005 5000 \".Gear3.Force\" 2 0 0",
        "1100 1060 \"End\" 2 0 0",
        "1101 1060 \"MaxPos\" 2 0 0",
        "1102 1060 \"MaxForce\" 2 0 0",
        "1103 1060 \"PosMaxForce\" 2 0 0",
        "1104 1060 \"Time\" 2 0 0",
        "1110 1060 \"R.Gear3.End\" 2 0 0",
        "1111 1060 \"R.Gear3.Max\" 2 0 0",
        "1112 1060 \"Gear3.Wrong\" 2 0 0",
        "5004 5002 \"Noise\" 2 0 0",
        "5101 5002 \"N.Gear3.x\" 2 0 0",
        "5102 5002 \"Gear3.y\" 2 0 0",
        "9400 10000 Box 2 0 0",
        "9401 10001 First 2 0 0",
    ],
    "TTrigger": ["7 \"Shift travel\" 0", "8 \"Select travel\" 0"],
    "TApplicationSignal": ["31 \"Shift position\"", "32 \"Shift force\"", "33 \"Select position\"",
                           "34 \"Select force\"", "40 Speed", "41 \"Mic 1\"", "42 \"Mic 2\"",
                           "45 Torque", "46 Temperature"],
    "TAppSignalProperty": ["31 0 mm 1 -1 0", "32 0 N 1 -1 0", "33 0 mm 1 -1 0", "34 0 N 1 -1 0",
                           "40 2 rpm 1 0 0", "41 16 Pa 2e-05 -1 16", "42 16 Pa 2e-05 -1 16",
                           "45 0 Nm 1 -1 0", "46 0 C 1 -1 0"],
    # mode trigger dimension signal type start stop step dwell direction mode chain p10
    # (trigger 7 rises along the shift travel; 8 takes cell changes both ways)
    "TTriggerParam": ["%d 7 1 31 0 1 10 0.5 0 2 0 -1 0" % m for m in MODES]
    + ["%d 8 1 33 1 -5 5 0.5 0 1 0 -1 0" % m for m in MODES]
    + ["13 7 1 31 1 1 10 1e-09 0 1 0 -1 0", "13 8 1 33 1 -5 5 0 0 1 0 -1 0"],
    # mode instrument channel location parameter sensor, then five values
    "TIpParamAndStore": [
        "11 5000 1 23 5001 32 0 0 0 0 0",
        "12 5000 1 22 5001 32 0 0 0 0 0",
        "100 5000 1 30 5010 34 0 0 0 0 0",
        "100 10000 1 25 9400 32 0 0 0 0 0",
        "100 10001 1 22 9401 32 0 0 0 0 0",
        "100 5000 1 22 5001 32 0 0 0 0 0",
        "100 5000 1 27 5001 32 0 0 0 0 0",
    ],
    "TIpCalcParameter": ["5001 1 7", "5003 1 7", "5010 1 8",
                         "1100 34 0", "1101 34 1", "1102 34 2", "1103 34 3", "1104 3 4",
                         "1110 34 0", "1111 34 1", "1112 34 2",
                         "9400 5 2.5", "9400 6 7.5", "9401 7 5000", "9401 8 5001", "9401 10 3"],
    # mode instrument channel location parameter sensor on min max
    "TLimSValue": ["100 10000 1 25 9400 32 1 10 30"],
    # track limits of gear 1 out and gear 3 in: mode instrument channel location parameter sensor, then five values
    "TLimCValue": ["100 5000 1 22 5001 32 1 7 8 0 -1", "100 5000 1 27 5001 32 1 7 8 0 -1"],
    "TIpPolygon": ["3 10001 Three"],
    # polygon x y
    "TIpPolygonValue": ["3 1 5", "3 2 6"],
    # signal start end step split geometric centre
    "TAutoModeParam": ["45 0 100 25 0 0 0", "46 20 80 10 1 0 0"],
}

write_lake(SECTIONS, "shift.lake")
