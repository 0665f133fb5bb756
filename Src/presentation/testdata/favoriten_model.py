#!/usr/bin/python3
"""A model of how the viewer keeps its project favourites in the registry, on its own terms.

The program loads the favourites (section Favoriten by its count AnzahlFavoriten; when that count
is 0 or missing, once from the legacy section BasisSee, whose count and favourite values are then
removed), applies operations (a label set adds or replaces, a replaced label keeping its place; a
label removed) and saves: AnzahlFavoriten and "ProjektFavorit<i>" = label|path in the order the
labels were first set; values with higher numbers stay. A stored favourite counts only when its
first "|" is not its first character.

Input on stdin, one item a line, fields separated by tabs, texts as hex of their UTF-8 bytes:
  val SECTION NAME int N | val SECTION NAME str HEX   registry values before the start
  set HEXLABEL HEXPATH | remove HEXLABEL             operations, in order
  path HEX                                           a path whose label is asked for
Output: the values of both sections after saving as "val" lines (sorted), then one line
"label HEX" per asked path: the label of the first favourite with exactly that path."""

import sys


def text(field):
    return bytes.fromhex(field).decode('utf-8')


def hexed(value):
    return value.encode('utf-8').hex()


def load(state):
    section = state['Favoriten']
    count = section.get('AnzahlFavoriten', ('int', 0))[1]
    legacy = count == 0
    if legacy:
        section = state['BasisSee']
        count = section.pop('AnzahlFavoriten', ('int', 0))[1]
    favourites = {}
    for i in range(count):
        name = 'ProjektFavorit%d' % i
        stored = section.get(name, ('str', ''))[1]
        if legacy:
            section.pop(name, None)
        bar = stored.find('|')
        if bar >= 1:
            favourites[stored[:bar]] = stored[bar + 1:]
    return favourites


def main():
    state = {'Favoriten': {}, 'BasisSee': {}}
    ops, paths = [], []
    for line in sys.stdin.read().splitlines():
        fields = line.split('\t')
        if fields[0] == 'val':
            value = int(fields[4]) if fields[3] == 'int' else text(fields[4])
            state[fields[1]][fields[2]] = (fields[3], value)
        elif fields[0] == 'set':
            ops.append(('set', text(fields[1]), text(fields[2])))
        elif fields[0] == 'remove':
            ops.append(('remove', text(fields[1])))
        elif fields[0] == 'path':
            paths.append(text(fields[1]))
    favourites = load(state)
    for op in ops:
        if op[0] == 'set':
            favourites[op[1]] = op[2]
        else:
            favourites.pop(op[1], None)
    section = state['Favoriten']
    section['AnzahlFavoriten'] = ('int', len(favourites))
    for i, (label, path) in enumerate(favourites.items()):
        section['ProjektFavorit%d' % i] = ('str', label + '|' + path)
    lines = []
    for name, values in state.items():
        for key, (kind, value) in values.items():
            lines.append('\t'.join(['val', name, key, kind, str(value) if kind == 'int' else hexed(value)]))
    for line in sorted(lines):
        print(line)
    for path in paths:
        print('label\t' + hexed(next((label for label, p in favourites.items() if p == path), '')))


if __name__ == '__main__':
    main()
