#!/usr/bin/env python3
"""Writes and reads the track scope's settings as sea text (UTF-8 with byte-order mark, CR LF).

  track_sea.py write OUT NAME
      "<NAME>-NamenBildenAus" 31, "-AutoXAchse" 0, "-WelcherMittelwert" 2, "-ZeigeMehrdimTracks" 0,
      and "-Input" with a comment line and the lines of LINES below (instrument, channel,
      location, parameter, sensor, curve track, curve type, colour, pane).
  track_sea.py read IN NAME
      Prints the four settings, then each line of "-Input" in file order: "; text" for a comment,
      else its nine fields joined by '|'."""
import sys

LINES = [
    (1001, 1, 5, 150, 7, 0, 0, 4, 1),   # a measured track, colour 4, pane 1
    (1001, 1, 5, 150, 7, 0, 1, 0, 0),   # its limit with colour 0: the limit's default 2
    (1001, 1, 5, 150, 7, 0, 10, 0, 2),  # its learned mean with colour 0: 6
    (3500, 2, 6, 151, 8, 1, 0, 0, 0),   # a curve track with colour 0: the measured default 3
    (1002, 1, 5, 152, 7, 0, 0, 99, -3), # colour and pane out of range
]
SUFFIXES = ('-NamenBildenAus', '-AutoXAchse', '-WelcherMittelwert', '-ZeigeMehrdimTracks')


def write(path, name):
    lines = ['%s%s: %d' % (name, suffix, value) for suffix, value in zip(SUFFIXES, (31, 0, 2, 0))]
    lines.append('%s-Input: {' % name)
    lines.append('\t;Instr Chan Loc Param Sens isSpctg KTyp Farbe Pane')
    for fields in LINES:
        lines.append('\t' + ' '.join(str(f) for f in fields))
    lines.append('} \t;-- %s-Input' % name)
    with open(path, 'wb') as out:
        out.write(('\r\n'.join(lines) + '\r\n').encode('utf-8-sig'))


def read(path, name):
    text = open(path, 'rb').read().decode('utf-8-sig').replace('\t', ' ')
    lines = text.split('\r\n')
    for suffix in SUFFIXES:
        line = next(l for l in lines if l.split(':')[0].strip() == name + suffix)
        print(line.partition(':')[2].split(';')[0].strip())
    head = next(i for i, l in enumerate(lines) if l.split(':')[0].strip() == name + '-Input')
    for line in lines[head + 1:]:
        body = line.strip()
        if body.startswith('}'):
            break
        if not body:
            continue
        if body.startswith(';'):
            print('; ' + body[1:].strip())
            continue
        values = body.split(';')[0].split()
        values = ['1' if v.lower() in ('true', 'yes') else '0' if v.lower() in ('false', 'no') else v
                  for v in values]
        print('|'.join(values))


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2], sys.argv[3])
