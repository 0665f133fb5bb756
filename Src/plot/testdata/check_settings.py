#!/usr/bin/env python3
"""Checks the scope entries of a sea file written by the settings test: keys, field counts and
field texts. Prints "ok" or the first difference."""
import sys

from sea_file import check, entries

EXPECTED = {
    'Rig-PaneOptionen': ['12', '8', '0', '123456', '646464', '640082'],
    'Rig-DarstellOptionen': ['1', '1', '1', '0', '2', '3', '0', '1', '0'],
    'Rig-AutoYSkala': ['1', '250', 0.25, '1', '1', '0'],
    # x: 10 divisions of -3.2 ... 9.7 -> start -4.5, step 1.5; y: 6 of 0 ... 0.07 -> step 0.01
    'Rig-SkalierungAktuell': [-4.5, 1.0, 1.5, 0.0, 0.01, 1.0, '0', '-2'],
    'Rig-SkalierungGemerkt': ['1', -4.5, 1.0, 1.5, 0.0, 0.01, 1.0, '0', '-2'],
    'Rig-z-Achsen-Skalierung': [0.0, 1.0, 3.0, 0.0, 1.0, 3.0, '0', '0', '30'],
    'Rig-SpektrogrammPanes': ['5'],
}


def main():
    print(check(EXPECTED, entries(sys.argv[1]), 1e-9))


main()
