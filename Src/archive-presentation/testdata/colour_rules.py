#!/usr/bin/python3
"""The colour rules of curves and limits, written from their description, over every combination
of the cases that matter. The presentation of the model: group g has colour 20 + g and second
colour 40 + g; the layout colours are default limit 11, highlighted limit 12, focus 13,
marking 14, default curve 15.

One line per case, tab-separated: measurement (none, plain, marked, focus, both), group, mode,
box colour, substitute colour, box limit colour, highlighting, then the curve colour and the
limit colour."""

import itertools

GRENZE, GRENZE_HERVOR, FOKUS, MARKE, KURVE = 11, 12, 13, 14, 15


def eigene(farbe, ersatz):
    if farbe < 0 and ersatz >= 0:
        return ersatz
    return farbe


def kurve(messung, gruppe, modus, farbe, ersatz):
    if messung == 'none':
        return eigene(farbe, ersatz) if farbe != 0 else KURVE
    if messung in ('focus', 'both'):
        return FOKUS
    if messung == 'marked':
        return MARKE
    if farbe != 0 and modus != 1:
        return eigene(farbe, ersatz)
    return 20 + gruppe if gruppe >= 0 else KURVE


def grenze(messung, gruppe, modus, grenzfarbe, hervorhebung):
    if messung == 'none':
        return GRENZE if grenzfarbe == 1 else grenzfarbe
    basis = 40 + gruppe if gruppe >= 0 else GRENZE
    if messung != 'plain':
        basis = GRENZE_HERVOR
    if hervorhebung != 0 or grenzfarbe == 1 or modus == 1:
        return basis
    return grenzfarbe


for messung, gruppe, modus, farbe, ersatz, grenzfarbe, hervor in itertools.product(
        ['none', 'plain', 'marked', 'focus', 'both'], [-1, 0, 3], [0, 1, 2], [0, 5, -3], [-1, 0, 7], [0, 1, 9],
        [0, 1, 2]):
    print('\t'.join(str(v) for v in (messung, gruppe, modus, farbe, ersatz, grenzfarbe, hervor,
                                       kurve(messung, gruppe, modus, farbe, ersatz),
                                       grenze(messung, gruppe, modus, grenzfarbe, hervor))))
