#!/usr/bin/env python3
"""Writes tree.txt: a data-box tree built by an independent model, and what its paths, sibling
order, searches and group subtypes must give.

Lines (tab-separated, UTF-8):
  box    id parent typ untertyp name mode channel location instrument parameter sensor
  order  parent child-ids...
  path   id stop-id-or-"-" expected
  find   exact start typ untertyp name mode channel location instrument parameter sensor expected-id-or-"-"
         (criteria: "~" for none, "=" followed by the text otherwise)
  group  typ untertyp expected
  single weitere mode channel location instrument parameter  name title  then per column sub-box
         "subtype:name" (English names), for the single-value getter
  info   untertyp name-is-parameter source-kinds, for the info getter
"""
import random

TEXT_FIELDS = 6  # mode, channel, location, instrument, parameter, sensor


class Box:
    def __init__(self, ident, typ, untertyp, name, texts):
        self.ident, self.typ, self.untertyp, self.name, self.texts = ident, typ, untertyp, name, texts
        self.parent = None
        self.children = []

    def key(self):
        return tuple(self.texts)


def insert(parent, box):
    # Before the first sibling with a greater key, else at the end.
    for i, sibling in enumerate(parent.children):
        if sibling.key() > box.key():
            parent.children.insert(i, box)
            break
    else:
        parent.children.append(box)
    box.parent = parent


def path(box, stop):
    if box.parent is None or box.parent.typ == 1 or box.parent is stop:
        return box.name
    return path(box.parent, stop) + " / " + box.name


def matches(box, crit, exact):
    name, texts, typ, untertyp = crit
    if typ != -1 and typ != box.typ:
        return False
    if untertyp > 0 and untertyp != box.untertyp:
        return False
    for want, have in zip([name] + texts, [box.name] + box.texts):
        if want is None or (want == "" and not exact):
            continue
        if want != have:
            return False
    return True


def search(box, crit, exact):
    if matches(box, crit, exact):
        return box
    for child in box.children:
        hit = search(child, crit, exact)
        if hit is not None:
            return hit
    return None


def group_subtype(typ, untertyp):
    by_subtype = {7: 20, 8: 21, 11: 21, 9: 22, 10: 23}
    if untertyp in by_subtype:
        return by_subtype[untertyp]
    return {3: 17, 5: 19, 6: 18}.get(typ, -1)


COLUMNS = [(25, "Value"), (26, "Limit"), (27, "Position"), (45, "Learned avg."), (28, "Unit"),
           (29, "Further information")]


def single_value_names(weitere, mode, channel, location, instrument, parameter):
    """The name and title of a new single-value box, and its column sub-boxes."""
    def valid(part):
        return part not in ("", "-")

    if weitere == 0:
        title = instrument + (" (" + parameter + ")" if valid(parameter) else "") + " [" + location + "] "
        name = parameter if valid(parameter) else instrument
    else:
        if valid(instrument):
            title = instrument + (" (" + location + ")" if valid(location) else "")
        else:
            title = location
        if valid(parameter):
            title += " " + parameter
            name = parameter + (" (" + location + ")" if valid(location) else "")
        else:
            name = title
        if valid(channel):
            title += " [" + channel + "] "
    columns = [c for c in COLUMNS if c[0] != 29 or weitere > 0]
    return name, title, columns


def info_kinds(untertyp):
    kinds = 3
    if 2 <= untertyp <= 6:
        kinds |= 0x400
    if untertyp in (33, 34):
        kinds |= 8
    if untertyp == 35:
        kinds |= 12
    return kinds


def main():
    rng = random.Random(130)
    vocab = ["", "Hochlauf", "hochlauf", "K1", "k1", "Lager A", "Öl", "Pegel", "X", "Y"]
    boxes = [Box(0, 1, 0, "Inhalt", [""] * TEXT_FIELDS)]
    groups = []
    for sub, name in [(20, "Spektren"), (21, "Messkurven"), (19, "Einzahlkennwerte"), (16, "Allgemeine Daten")]:
        g = Box(len(boxes), 2, sub, name, [""] * TEXT_FIELDS)
        boxes.append(g)
        insert(boxes[0], g)
        groups.append(g)
    further = Box(len(boxes), 2, 17, "weitere Informationen", [""] * TEXT_FIELDS)
    boxes.append(further)
    insert(groups[3], further)
    groups.append(further)
    parents = list(groups)
    for _ in range(60):
        parent = rng.choice(parents)
        typ, untertyp = rng.choice([(4, 7), (4, 8), (4, 9), (5, 0), (5, 25), (3, 2), (3, 15), (6, 12)])
        texts = [rng.choice(vocab) for _ in range(TEXT_FIELDS)]
        name = rng.choice(vocab + ["Pegel"])
        b = Box(len(boxes), typ, untertyp, name, texts)
        boxes.append(b)
        insert(parent, b)
        if rng.random() < 0.3:
            parents.append(b)

    lines = []
    for b in boxes:
        parent = "-" if b.parent is None else str(b.parent.ident)
        lines.append("\t".join(["box", str(b.ident), parent, str(b.typ), str(b.untertyp), b.name] + b.texts))
    for b in boxes:
        if b.children:
            lines.append("\t".join(["order", str(b.ident)] + [str(c.ident) for c in b.children]))
    for b in boxes:
        lines.append("\t".join(["path", str(b.ident), "-", path(b, None)]))
        anc = b.parent
        while anc is not None:
            lines.append("\t".join(["path", str(b.ident), str(anc.ident), path(b, anc)]))
            anc = anc.parent

    def crit_text(value):
        return "~" if value is None else "=" + value

    cases = []
    # Every box searched for by its own texts, exactly and not.
    for b in boxes:
        cases.append((b.name, list(b.texts), b.typ, b.untertyp))
    # Random criteria over the vocabulary, with none and empty texts.
    for _ in range(300):
        name = rng.choice([None, None, ""] + vocab)
        texts = [rng.choice([None, None, None, ""] + vocab) for _ in range(TEXT_FIELDS)]
        typ = rng.choice([-1, -1, 2, 3, 4, 5, 6])
        untertyp = rng.choice([-1, 0, 0, 7, 8, 25, 17])
        cases.append((name, texts, typ, untertyp))
    cases.append((None, [None] * TEXT_FIELDS, -1, 0))
    for exact in (0, 1):
        for crit in cases:
            for start in (boxes[0], groups[0], groups[3]):
                hit = search(start, crit, bool(exact))
                name, texts, typ, untertyp = crit
                lines.append("\t".join(
                    ["find", str(exact), str(start.ident), str(typ), str(untertyp), crit_text(name)]
                    + [crit_text(t) for t in texts] + ["-" if hit is None else str(hit.ident)]))
    for typ in range(-1, 8):
        for untertyp in range(-1, 50):
            lines.append("\t".join(["group", str(typ), str(untertyp), str(group_subtype(typ, untertyp))]))
    parts = ["", "-", "Hochlauf", "K1", "Lager A", "Öl", "Pegel"]
    for weitere in (0, 1, 2):
        for _ in range(40):
            key = [rng.choice(parts) for _ in range(5)]
            name, title, columns = single_value_names(weitere, *key)
            lines.append("\t".join(["single", str(weitere)] + key + [name, title]
                                    + ["%d:%s" % c for c in columns]))
    for untertyp in range(0, 51):
        is_parameter = 32 <= untertyp <= 42 or untertyp in (48, 49)
        lines.append("\t".join(["info", str(untertyp), str(int(is_parameter)), str(info_kinds(untertyp))]))
    with open("tree.txt", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
