#!/usr/bin/python3
"""Writes ezakewe.lake: the complete fixture lake of Dunmere with the tables of the single-value
quantities replaced. Run from this folder: /usr/bin/python3 make_lake.py

Mode 3 "Run up" and 1 "Idle"; channel 1, location 5, sensor 21 (m/s2, dB reference 1e-6) and
sensor 7. Calculation parameters: type 0 the calculation (1 Minimum, 2 Maximum, 3 Average,
4 unsupported), type 11 the averaging constant, type 1 the trigger of a track parameter.
"""
from lake_sections import write_lake

SECTIONS = {
    "TInstrument": ["1001 Level", "1002 Crest", "2002 \"Crest track\"", "2005 \"Kurtosis track\"", "1003 RMS", "1004 Peak", "1005 Kurtosis", "2003 \"RMS track\"",
                    "2004 \"Peak track\"", "2001 \"Level track\"", "2100 Spectrum"],
    # id instrument name evalmode context expiry
    "TInstrumentParam": [
        "300 1003 \"RMS last\" 2 0 0",
        "301 1004 \"Peak max\" 2 0 0",
        "302 1002 \"Crest min\" 2 0 0",
        "303 1005 \"Kurtosis mean\" 2 0 0",
        "304 2003 \"RMS window\" 2 0 0",
        "305 2004 \"Peak window\" 2 0 0",
        "306 1003 \"RMS log\" 2 0 0",
        "307 1003 \"RMS none\" 2 0 0",
        "309 1003 \"RMS smooth\" 2 0 0",
        "310 1003 \"RMS seven\" 2 0 0",
        "311 2002 \"Crest window\" 2 0 0",
        "312 2005 \"Kurtosis window\" 2 0 0",
        "150 1001 RMS 2 0 0",
        "151 1002 Peak 2 22 1",
        "152 2001 \"Track max\" 3 0 0",
        "40 7 General 2 0 0",
    ],
    "TApplicationSignal": ["7 Time", "12 Clock", "20 Speed", "21 Vibration"],
    "TAppSignalProperty": ["20 2 rpm 1 0 0", "12 4 s 0 3 0", "7 4 ---- 1 -1 0", "21 0 m/s² 1e-06 -1 0"],
    # mode trigger dimension signal type start stop step dwell(enter restart) direction mode chain p10
    "TTriggerParam": ["3 1 1 20 1 1000 5000 100 1 2 0 -1 0", "3 1 0 20 1 1000 5000 100 0 2 0 -1 0"],
    "TIpParamAndStore": [
        "3 1003 1 5 300 21 0 0 0 0 0",
        "3 1004 1 5 301 21 0 0 0 0 0",
        "3 1002 1 5 302 21 0 0 0 0 0",
        "3 1005 1 5 303 21 0 0 0 0 0",
        "3 2003 1 5 304 21 0 0 0 0 0",
        "3 2004 1 5 305 21 0 0 0 0 0",
        "3 1003 1 5 306 21 0 0 0 0 0",
        "3 1003 1 5 307 21 0 0 0 0 0",
        "3 1004 1 5 308 21 0 0 0 0 0",
        "1 1003 1 5 300 21 0 0 0 0 0",
        "3 1001 1 5 150 -1 12 0.5 3 5 10",
    ],
    "TIpCalcParameter": [
        "300 0 3", "301 0 2", "301 11 10", "302 0 1", "303 0 3", "303 11 10000",
        "304 0 3", "304 1 1", "305 0 2", "305 1 1", "306 0 4", "310 0 7", "311 0 1", "311 1 1", "312 0 3", "312 1 1", "309 0 3", "309 11 9999",
        "150 3 H1-O2", "150 2 1",
    ],
    # instrument channel sensor location parameter name key count
    "TClavisUserNames": [
        "1003 1 21 5 300 \"RMS bearing\" 1 1",
        "1004 1 21 5 301 \"Peak bearing\" 2 1",
        "1002 1 21 5 302 \"Crest bearing\" 3 1",
        "1003 1 21 5 309 \"RMS bearing\" 4 1",
    ],
}

write_lake(SECTIONS, "ezakewe.lake")
