#!/usr/bin/env python3
"""The links of kinematic-network nodes after a series of connects, from the rules alone:

    knetz_connect_model.py CASE...

A case is "Kind,Kind,...;a-b,a-b,...": the nodes in creation order (kinds without the "KNetz"
prefix) and the connects, node a's Connect(node b). Per case one line: per node its links in
order as "Kind/r/j" (required kind; r 1 when required, else 0; j the index of the linked node or
"-" for an empty link), links joined by " ", nodes by " | ".
"""
import sys

BASE = {"Knoten": None, "Drehgeber": "Knoten", "Rotor": "Knoten", "LosradRotor": "Rotor",
        "Convertor": "Knoten", "Ordnungsgeber": "Convertor", "Verzahnung": "Convertor"}


def derives(kind, base):
    while kind is not None:
        if kind == base:
            return True
        kind = BASE[kind]
    return False


def initial_links(kind):
    if kind == "Drehgeber":
        return [["Rotor", False, None]]
    if kind == "Rotor":
        return [["Drehgeber", False, None]]
    if kind == "LosradRotor":
        return [["Convertor", True, None]]
    if kind == "Ordnungsgeber":
        return [["Rotor", True, None]]
    if kind == "Verzahnung":
        return [["Rotor", True, None], ["Rotor", True, None]]
    return []


def connect(kinds, links, n, o):
    if any(link[2] == o for link in links[n]):
        return
    for wants_required in (True, False):
        for link in links[n]:
            if link[2] is None and (link[1] or not wants_required) and derives(kinds[o], link[0]):
                link[2] = o
                connect(kinds, links, o, n)
                return
    links[n].append([kinds[o], False, o])
    connect(kinds, links, o, n)


def run(case):
    nodes, _, pairs = case.partition(";")
    kinds = nodes.split(",")
    links = [initial_links(k) for k in kinds]
    for pair in filter(None, pairs.split(",")):
        a, b = (int(x) for x in pair.split("-"))
        connect(kinds, links, a, b)
    return " | ".join(" ".join(f"{k}/{int(r)}/{'-' if j is None else j}" for k, r, j in node) for node in links)


for argument in sys.argv[1:]:
    print(run(argument))
