#!/usr/bin/python3
"""Writes composite.lake: the complete fixture lake of Dunmere with the composite action test's
quantities added. Run from this folder: /usr/bin/python3 make_composite_lake.py

Mode 3 "Run up" (physical mode 1). The displacement sensor 30 is measured at channel 1, location
1 (rotor A). Its results are wanted at the order source 2 (Gear 1, on rotor 1, 23 teeth):
position 600 (1100), diameter 601 (1110), run-out 602 (1152), radial 603 (1151), tooth-to-tooth
604 (1150); the diameter 605 at location 4 (Gear 2, on rotor 3) belongs to another rotor. Sensor
31 wants its diameter at location 2 and its radial deviation at location 6 (Gear 3, also on
rotor 1): locations that differ. The curves of instrument 2100 are the parameters 610 to 612;
the run-out curve 611 of sensor 30 is stored. Mode 5 "Drive" wants nothing of the test.
"""
from lake_sections import write_lake

SECTIONS = {
    "TInstrument": ["1100 \"Position fi\"", "1110 Diameter", "1150 \"Tooth-to-tooth\"", "1151 Radial",
                    "1152 Run-out"],
    "TApplicationSignal": ["30 Displacement", "31 \"Second probe\""],
    "TAppSignalProperty": ["30 0 mm 0.001 -1 0"],
    "TInstrumentParam": ["600 1100 Position 2 0 0", "601 1110 Diameter 2 0 0", "602 1152 Fr 2 0 0",
                         "603 1151 Fi 2 0 0", "604 1150 fi 2 0 0", "605 1110 \"Other rotor\" 2 0 0",
                         "606 1151 \"Other location\" 2 0 0", "610 2100 Source 2 0 0", "611 2100 Deviation 2 0 0",
                         "612 2100 Filtered 2 0 0"],
    "TIpParamAndStore": ["3 1100 1 2 600 30 0 0 0 0 0", "3 1110 1 2 601 30 0 0 0 0 0",
                         "3 1152 1 2 602 30 0 0 0 0 0", "3 1151 1 2 603 30 0 0 0 0 0",
                         "3 1150 1 2 604 30 0 0 0 0 0", "3 1110 1 4 605 30 0 0 0 0 0",
                         "3 2100 1 1 611 30 0 0 0 0 0", "3 1110 1 2 601 31 0 0 0 0 0",
                         "3 1151 1 6 606 31 0 0 0 0 0"],
}

write_lake(SECTIONS, "composite.lake", keep=("TInstrument", "TApplicationSignal", "TAppSignalProperty",
                                              "TInstrumentParam"))
