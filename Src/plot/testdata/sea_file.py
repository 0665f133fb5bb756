"""Reading entries of a sea text file and comparing their value texts with expected ones."""


def _fields(values):
    fields = []
    values = values.strip()
    while values:
        if values.startswith('"'):
            end = values.index('"', 1)
            fields.append(values[:end + 1])
            values = values[end + 1:].strip()
        else:
            head, _, values = values.partition(' ')
            fields.append(head)
            values = values.strip()
    return fields


def entries(path):
    """The entries of a sea file: key -> list of value texts (quoted strings kept whole)."""
    raw = open(path, 'rb').read()
    text = raw.decode('utf-16') if raw[:2] in (b'\xff\xfe', b'\xfe\xff') else raw.decode('utf-8-sig')
    found = {}
    for line in text.splitlines():
        if ':' in line:
            key, _, values = line.partition(':')
            found[key.strip()] = _fields(values.replace('\t', ' '))
    return found


def check(expected, found, tolerance):
    """'ok', or the first entry or field that differs (floats compared within the tolerance)."""
    for key, fields in expected.items():
        got = found.get(key)
        if got is None or len(got) != len(fields):
            return 'entry %s %s' % (key, got)
        for want, have in zip(fields, got):
            ok = abs(float(have) - want) < tolerance if isinstance(want, float) else have == want
            if not ok:
                return 'field %s %s %s' % (key, want, have)
    return 'ok'
