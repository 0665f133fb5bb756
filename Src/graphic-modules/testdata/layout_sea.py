"""A reader and writer of sea text files, written from the file format alone: UTF-8 with a
byte-order mark (or UTF-16 with its mark), one entry a line "name: values", list entries
"name: {" followed by one line of values each and "}", values separated by blanks or tabs,
a value with blanks in double quotes, comments after ";"."""


def _fields(text):
    fields = []
    text = text.strip()
    while text:
        if text.startswith('"'):
            end = text.index('"', 1)
            fields.append(text[1:end])
            text = text[end + 1:].strip()
        else:
            head, _, text = text.replace('\t', ' ').partition(' ')
            fields.append(head)
            text = text.strip()
    return fields


def read(path):
    """The entries of a sea file: name -> list of value texts, or for a list entry name ->
    list of lines, each a list of value texts."""
    raw = open(path, 'rb').read()
    text = raw.decode('utf-16') if raw[:2] in (b'\xff\xfe', b'\xfe\xff') else raw.decode('utf-8-sig')
    entries, current = {}, None
    for line in text.splitlines():
        stripped = line.strip()
        if not stripped or stripped.startswith(';'):
            continue
        if current is not None:
            if stripped.startswith('}'):
                current = None
            else:
                entries[current].append(_fields(stripped))
            continue
        name, _, values = stripped.partition(':')
        values = values.strip()
        if values.startswith('{'):
            current = name.strip()
            entries[current] = []
        else:
            entries[name.strip()] = _fields(values)
    return entries


def _value(value):
    text = str(value)
    return '"%s"' % text if text == '' or ' ' in text or '\t' in text else text


class List(list):
    """The lines of a list entry, for writing (an empty list stays a list)."""


def write(path, entries):
    """Writes the entries (a dict in file order) as a UTF-8 sea file with mark and CR LF; a
    value that is a List or a list of lists becomes a list entry."""
    lines = []
    for name, values in entries.items():
        if isinstance(values, List) or (values and isinstance(values[0], list)):
            lines.append('%s: {' % name)
            lines.extend('\t' + ' '.join(_value(v) for v in line) for line in values)
            lines.append('} \t;-- %s' % name)
        else:
            lines.append('%s:\t%s' % (name, ' '.join(_value(v) for v in values)))
    with open(path, 'wb') as out:
        out.write(b'\xef\xbb\xbf' + ''.join(l + '\r\n' for l in lines).encode('utf-8'))
