#!/usr/bin/python3
"""Checks the instrument pane entries of a sea file written by the pane settings test: keys,
value counts and value texts. Prints "ok" or the first difference."""
import sys

from sea_file import check, entries

EXPECTED = {
    'Dial-Aussehen': ['2', '5', '6', '3', '1'],
    'Dial-Anzeigen': ['"Oil pressure"', '1', '0', '1', '1', '2', '29'],
    'Dial-Marken': [-20.0, 180.0, '1', 120.0, '1', 150.0, 5.0, -10.0],
}


def main():
    print(check(EXPECTED, entries(sys.argv[1]), 1e-6))


main()
