#!/usr/bin/python3
"""Writes track.lake: the complete fixture lake of Dunmere with the tables of the trigger filter,
the command-variable tracker and the two shift-noise modules of whole steps and parameter records
replaced. Run from this folder: /usr/bin/python3 make_track_lake.py

Test step 11 is evaluated (flags 1), 12 too but has no records, 100 is not (flags 128). Signals 31
position (mm), 40 speed (rpm), 41 and 42 microphones, 45 torque, 47 a counter, 60 the time (sensor
type 4). Channel 1, location 5. Trigger 7 is an ordinary trigger on the position; 9 (counter) and
10 (time, step 0.5 s) are continuous; 11 starts at 1, 12 has the unit mm and 13 a step of 0 s.
Trigger parameters are kept for dimension 1 only. Instrument 2001 is the track of 1001, 2002 of
1002; 21000 trackers, 20000 final outputs (kinds 1, 2, 3 and 9 by calculation parameter 0), 3000
the envelope difference, 5002 the shift noise of gear 3 at location 22 (the first even shifting
location) and of gear 2. For the benchmark: gear 1 has two noise records for each of twelve
signals (41, 42, 81 to 90), step 11 an envelope record for each, and trigger 8 is a second
ordinary trigger of the microphone's track. Parameter 9404 names the setpoint polygon of the largest
id a table holds, with a point numbered -1.
"""
from lake_sections import write_lake

BENCH = [41, 42] + list(range(81, 91))

SECTIONS = {
    "TMode": ["1 G1", "2 G2", "3 G3", "11 Run", "12 Other", "100 Idle"],
    "TPhysMode": ["1 \"Gear 1\"", "2 \"Gear 2\"", "3 \"Gear 3\""],
    # mode physmode flags options level
    "TModeProperty": ["11 1 1 -1 0", "12 2 1 -1 0", "100 -1 128 -1 0"],
    "TLocation": ["5 Lever", "21 \"Gear 1 in\"", "22 \"Gear 1 out\"", "23 \"Gear 2 in\""],
    # location flags code class
    "TLocationProperty": ["21 4 3 0", "22 4 2 0", "23 4 5 0"],
    "TChannel": ["1 Box"],
    "TInstrument": ["1001 Level", "1002 Peak", "2001 \"Level track\"", "2002 \"Peak track\"",
                    "3000 Envelope", "5002 \"Shift noise\"", "20000 Final", "21000 Tracker",
                    "5000 \"Shift force\"", "10000 Rectangle", "10001 Setpoint"],
    # id instrument name evalmode context expiry
    "TInstrumentParam": [
        "40 7 General 2 0 0",
        "150 1001 RMS 2 0 0",
        "151 1002 Peak 2 22 1",
        "152 2001 \"Track rms\" 2 0 0",
        "153 2001 Blocks 2 0 0",
        "154 2001 Seconds 2 0 0",
        "155 2001 Late 2 0 0",
        "156 2001 Wrong 2 0 0",
        "157 2001 Zero 2 0 0",
        "158 2002 \"Track peak\" 2 33 2",
        "159 2001 \"Second track\" 2 0 0",
        "9000 9000 General 2 0 0",
        "9100 9000 General 1 0 0",
        "9201 20000 Minimum 2 0 0",
        "9202 20000 Maximum 2 0 0",
        "9203 20000 Mean 2 0 0",
        "9204 20000 Odd 2 0 0",
        "9205 20000 Lasting 2 7 4",
        "9210 21000 Torque 2 0 0",
        "9211 21000 Speed 2 5 1",
        "9300 3000 Rise 2 0 0",
        "9301 3000 Late 2 9 1",
        "5004 5002 Noise 2 0 0",
        "5101 5002 \"N.x\" 2 0 0",
        "5001 5000 Force 2 0 0",
        "9400 10000 Box 2 0 0",
        "9401 10001 First 2 0 0",
        "9402 10001 Any 2 0 0",
        "9403 10001 Other 2 0 0",
        "9404 10001 Far 2 0 0",
    ],
    "TTrigger": ["7 \"Shift travel\" 0", "8 Second 0", "9 Blocks 0", "10 Seconds 0", "11 Late 0", "12 Wrong 0",
                 "13 Zero 0"],
    "TApplicationSignal": ["31 Position", "40 Speed", "41 \"Mic 1\"", "42 \"Mic 2\"", "45 Torque",
                           "47 Counter", "60 Time"] + ["%d \"Bench %d\"" % (s, s) for s in BENCH[2:]],
    "TAppSignalProperty": ["31 0 mm 1 -1 0", "40 2 rpm 1 0 0", "41 0 Pa 2e-05 -1 16",
                           "42 0 Pa 2e-05 -1 16", "45 0 Nm 1 -1 0", "47 0 \u2116 1 -1 0",
                           "60 4 s 1 -1 0"] + ["%d 0 Pa 2e-05 -1 16" % s for s in BENCH[2:]],
    # mode trigger dimension signal type start stop step dwell direction mode chain p10
    # (7 and 8 both ways; the continuous ones rise, as counters and time do)
    "TTriggerParam": ["11 7 1 31 1 1 10 0.5 0 1 0 -1 0",
                      "11 8 1 31 1 1 10 0.5 0 1 0 -1 0",
                      "11 9 1 47 4 0 100 1 0 2 0 -1 0",
                      "11 10 1 60 4 0 100 0.5 0 2 0 -1 0",
                      "11 11 1 47 4 1 100 1 0 2 0 -1 0",
                      "11 12 1 31 4 0 100 1 0 2 0 -1 0",
                      "11 13 1 60 4 0 100 0 0 2 0 -1 0",
                      "12 9 1 47 4 0 100 1 0 2 0 -1 0"],
    # mode instrument channel location parameter sensor, then five values
    "TIpParamAndStore": [
        "2 5002 1 22 5004 41 0 0 0 0 0",
        "3 5002 1 22 5004 41 0 0 0 0 0",
        "3 5002 1 22 5004 42 0 0 0 0 0",
        "3 5002 1 22 5101 41 0 0 0 0 0",
        "3 5002 1 23 5004 41 0 0 0 0 0",
        "11 2001 1 5 152 41 0 0 0 0 0",
        "11 2001 1 5 153 41 0 0 0 0 0",
        "11 2001 1 5 154 42 0 0 0 0 0",
        "11 2001 1 5 155 41 0 0 0 0 0",
        "11 2001 1 5 156 41 0 0 0 0 0",
        "11 2001 1 5 157 41 0 0 0 0 0",
        "11 2002 1 5 158 41 0 0 0 0 0",
        "11 3000 1 5 9300 41 0 0 0 0 0",
        "11 3000 1 5 9301 42 0 0 0 0 0",
        "11 3000 1 5 9999 45 0 0 0 0 0",
        "11 20000 1 5 9201 45 0 0 0 0 0",
        "11 20000 1 5 9202 45 0 0 0 0 0",
        "11 20000 1 5 9203 45 0 0 0 0 0",
        "11 20000 1 5 9204 45 0 0 0 0 0",
        "11 20000 1 5 9205 40 0 0 0 0 0",
        "11 21000 1 5 9210 45 0 0 0 0 0",
        "11 21000 1 5 9211 40 0 0 0 0 0",
        "11 2001 1 5 159 41 0 0 0 0 0",
        "3 10000 1 22 9400 32 0 0 0 0 0",
        "3 10001 1 22 9401 32 0 0 0 0 0",
        "3 10001 1 22 9402 -1 0 0 0 0 0",
        "3 10001 1 22 9403 32 0 0 0 0 0",
        "3 10001 1 22 9404 32 0 0 0 0 0",
        "12 2001 1 5 153 41 0 0 0 0 0",
    ]
    + ["1 5002 1 22 %d %d 0 0 0 0 0" % (p, s) for s in BENCH for p in (5004, 5101)]
    + ["11 3000 1 5 9300 %d 0 0 0 0 0" % s for s in BENCH[2:]],
    "TIpCalcParameter": ["152 1 7", "153 1 9", "154 1 10", "155 1 11", "156 1 12", "157 1 13",
                         "158 1 7", "159 1 8", "9210 1 7", "9211 1 7",
                         "9400 5 2.5", "9400 6 7.5",
                         "9401 7 5000", "9401 8 5001", "9401 10 7", "9402 7 5000", "9402 8 5001",
                         "9402 10 3", "9403 7 5000", "9403 8 9999", "9403 10 8",
                         "9404 7 5000", "9404 8 5006", "9404 10 2147483647",
                         "9201 0 1", "9202 0 2", "9203 0 3", "9204 0 9", "9205 0 2"],
    # mode instrument channel location parameter sensor on min max
    "TLimSValue": ["3 10000 1 22 9400 32 1 10 30"],
    "TIpPolygon": ["3 10001 Three", "7 10001 Seven", "8 10001 Eight", "2147483647 10001 Far"],
    # polygon x y
    "TIpPolygonValue": ["3 1 5", "3 2 6", "7 4 8", "7 5 9", "7 6 7", "8 0 1", "2147483647 -1 4", "2147483647 0 5",
                        "2147483647 2 6"],
}

write_lake(SECTIONS, "track.lake")
