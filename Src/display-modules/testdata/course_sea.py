#!/usr/bin/env python3
"""Writes and reads the test course's settings as sea text (UTF-8 with byte-order mark, CR LF).

  course_sea.py write OUT NAME GROUPS TILES [cut]
      "<NAME>-Einstellungen": OK aggregation 7, TILES tiles per row, colour by group (1), font
      "DejaVu Sans", size 14, others name "All the rest"; "<NAME>-Gruppen": GROUPS groups, two
      lines each: group k is named "Group k" with others flag 1 for k == 2 (0 otherwise), and codes
      100k+1 .. 100k+(k mod 4) (k mod 4 == 0: the single code 0); with "cut" the last group
      lacks its second line.
  course_sea.py read IN NAME
      Prints the six settings fields, then one line per group: name, others flag (0/1) and the
      codes of its second line; a first line without a second is printed as "name others -"."""
import sys

TRUE = ('true', 'yes', '1')


def fields(values):
    out = []
    values = values.strip()
    while values:
        if values.startswith('"'):
            end = values.index('"', 1)
            out.append(values[1:end])
            values = values[end + 1:].strip()
        else:
            head, _, values = values.partition(' ')
            out.append(head)
            values = values.strip()
    return out


def write(path, name, groups, tiles, cut):
    lines = ['%s-Einstellungen: 7 %d 1 "DejaVu Sans" 14 "All the rest"' % (name, tiles),
             '%s-Gruppen: {' % name]
    for k in range(groups):
        lines.append('\t"Group %d" %s' % (k, '1' if k == 2 else '0'))
        if cut and k == groups - 1:
            break
        count = k % 4
        codes = [100 * k + i for i in range(1, count + 1)] if count else [0]
        lines.append('\t' + ' '.join(str(c) for c in codes))
    lines.append('} \t;-- %s-Gruppen' % name)
    with open(path, 'wb') as out:
        out.write(('\r\n'.join(lines) + '\r\n').encode('utf-8-sig'))


def read(path, name):
    text = open(path, 'rb').read().decode('utf-8-sig').replace('\t', ' ')
    lines = text.split('\r\n')
    settings = next(l for l in lines if l.split(':')[0].strip() == name + '-Einstellungen')
    print('|'.join(fields(settings.partition(':')[2])))
    head = next(i for i, l in enumerate(lines) if l.split(':')[0].strip() == name + '-Gruppen')
    body = []
    for line in lines[head + 1:]:
        if line.strip().startswith('}'):
            break
        if line.strip() and not line.strip().startswith(';'):
            body.append(fields(line.split(';')[0]))
    for i in range(0, len(body), 2):
        first = body[i]
        others = 1 if first[1].lower() in TRUE else 0
        codes = ' '.join(body[i + 1]) if i + 1 < len(body) else '-'
        print('%s|%d|%s' % (first[0], others, codes))


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), len(sys.argv) > 6)
    else:
        read(sys.argv[2], sys.argv[3])
