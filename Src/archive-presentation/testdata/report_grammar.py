#!/usr/bin/python3
"""The report lines of a report sea read through an EBNF (lark): the sea's lines, entries and
lists, its value tokens, and of each report line the kind by the text's prefix and case, the
argument, the eleven fields with the channel and sensor, and the placeholder flags. Prints the
same JSON records as report_language.py. Usage: report_grammar.py SEA, or report_grammar.py
--check, which writes the corpus of report_seas.py into a temporary folder, reads every sea with
both readers and fails where they differ or the grammar does not take a sea."""

import json
import os
import subprocess
import sys
import tempfile

from lark import Lark

HERE = os.path.dirname(os.path.abspath(__file__))

# A sea file after its byte-order mark; every line ends in CR LF.
SEA = r'''
see: (_zeile? _ZE)*
_zeile: kommentar | weitere | liste | eintrag
kommentar: /;[^\r\n]*/
weitere: /:::::[^\r\n]*/
liste.2: NAME ":" _LEER* "{" _LEER* _ZE (listenzeile _ZE)* "}" _REST?
listenzeile: "\t" werte
eintrag: NAME ":" _REST?
werte: _LEER* (wert (_LEER+ wert)*)? _LEER*
wert: ZITIERT | BLANK
NAME: /[^:;\t\r\n}][^:\r\n]*/
ZITIERT: /"[^"\r\n]*"/
BLANK: /[^ \t"\r\n][^ \t\r\n]*/
_LEER: /[ \t]/
_REST: /[^\r\n]+/
_ZE: "\r\n"
'''

# The text of a report line: its kind by its beginning; "Wenn:", "If:", "Sonst:" and "Else:"
# in any case, the others as written; anything else is a presentation command.
TEXT = r'''
start: art?
art: KOMMENTAR -> kommentar
   | STDOUT -> stdout
   | SHOW -> show
   | CALL -> call
   | WENN -> wenn
   | SONST -> sonst
   | DEF -> def_
   | RETURN -> return_
   | FERN -> fern
KOMMENTAR.9: /\/\/.*/s
STDOUT.9: /Stdout:.*/s
SHOW.9: /Show:.*/s
CALL.9: /Call:.*/s
WENN.9: /(?i:wenn|if):.*/s
SONST.9: /(?i:sonst|else):.*/s
DEF.9: /Def:.*/s
RETURN.9: /Return.*/s
FERN.1: /.+/s
'''
KINDS = {'kommentar': 1, 'stdout': 2, 'show': 3, 'call': 4, 'wenn': 5, 'sonst': 6, 'def_': 7, 'return_': 8,
         'fern': 0}

# The argument: what follows the first colon behind a non-empty head.
ARGUMENT = r'''
start: KOPF? (DP REST?)?
KOPF: /[^:]+/
DP: ":"
REST: /.+/s
'''

# The channel field: channel and sensor joined by a middle dot behind a non-empty channel.
KANAL = r'''
start: KANAL? (PUNKT SENSOR?)?
KANAL: /[^\u00b7]+/
PUNKT: "\u00b7"
SENSOR: /.+/s
'''

# A text as runs of other characters and the brackets that open a placeholder.
PLATZHALTER = r'''
start: (OFFEN | ANDERS)*
OFFEN: /[\[{]/
ANDERS: /[^\[{]+/s
'''

sea_parser = Lark(SEA, start='see', parser='earley', lexer='dynamic')
text_parser = Lark(TEXT, parser='lalr')
argument_parser = Lark(ARGUMENT, parser='lalr')
kanal_parser = Lark(KANAL, parser='lalr')
platzhalter_parser = Lark(PLATZHALTER, parser='lalr')

LEER = object()


def tokens(tree):
    return {t.type: str(t) for t in tree.scan_values(lambda v: hasattr(v, 'type'))}


def kind(text):
    tree = text_parser.parse(text)
    return KINDS[tree.children[0].data] if tree.children else 0


def argument(text):
    t = tokens(argument_parser.parse(text))
    return t.get('REST', '') if 'KOPF' in t and 'DP' in t else ''


def kanal(feld):
    t = tokens(kanal_parser.parse(feld))
    if 'KANAL' not in t or 'PUNKT' not in t:
        return feld, ''
    return t['KANAL'], t.get('SENSOR', '')


def platzhalter(text):
    return any(getattr(c, 'type', '') == 'OFFEN' for c in platzhalter_parser.parse(text).children)


def wert(tree):
    token = str(tree.children[0])
    if tree.children[0].type == 'ZITIERT':
        token = token[1:-1]
    return token.replace('\u00a7', '"')


def listen(text):
    result = {}
    for item in sea_parser.parse(text).children:
        if item.data != 'liste':
            continue
        name = str(item.children[0])
        zeilen = [[wert(w) for w in z.children[0].children] for z in item.children if getattr(z, 'data', '') ==
                  'listenzeile']
        result[name] = zeilen
    return result


def record(werte):
    felder = [('' if v in (',', ' ') else v) for v in (werte + [''] * 11)[:11]]
    for i in (4, 5):
        if felder[i] == '0':
            felder[i] = ''
    text, texte = felder[0], felder[1:6]
    channel, sensor = kanal(felder[7])
    key = [felder[6], channel, felder[8], felder[9], felder[10], sensor]
    # Written back: empty fields as ",", empty numbers 4 and 5 as "0", up to the last field
    # that holds something.
    felder = [text] + texte + [felder[6], channel + '\u00b7' + sensor if sensor else channel] + key[2:5]
    letztes = max([i for i in range(1, 11) if felder[i] != ''], default=0)
    geschrieben = [text] + [f or ('0' if i in (4, 5) else ',') for i, f in enumerate(felder[1:], 1)]
    geschrieben = geschrieben[:letztes + 1]
    return {'kind': kind(text), 'argument': argument(text), 'texts': texte, 'key': key,
            'flags': [platzhalter(t) for t in [text] + texte + key], 'written': geschrieben}


def schluessel(name):
    return name.translate(str.maketrans({' ': '_', ':': '-', '=': '-', '|': '~', ';': ','}))


def bericht(path):
    data = open(path, 'rb').read()
    if not data.startswith(b'\xef\xbb\xbf'):
        sys.exit('no byte-order mark')
    seas = listen(data[3:].decode('utf-8'))
    reports = []
    for zeile in seas.get('Rapports', []):
        name = zeile[0] if zeile and zeile[0] != ',' else ''
        reports.append({'name': name, 'lines': [record(z) for z in seas.get(schluessel(name), [])]})
    return json.dumps(reports, ensure_ascii=False, separators=(',', ':'))


def check():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(HERE, 'report_seas.py'), folder], check=True)
        seas = sorted(f for f in os.listdir(folder) if f.endswith('.sea') and f not in ('utf16.sea', 'cp1252.sea'))
        zeilen = 0
        fehler = 0
        for name in seas:
            path = os.path.join(folder, name)
            erwartet = subprocess.run([sys.executable, os.path.join(HERE, 'report_language.py'), path], check=True,
                                      capture_output=True, encoding='utf-8').stdout.strip()
            gelesen = bericht(path)
            zeilen += sum(len(r['lines']) for r in json.loads(gelesen))
            if gelesen != erwartet:
                fehler += 1
                a, b = json.loads(gelesen), json.loads(erwartet)
                print('%s differs:\n  grammar:  %s\n  language: %s' % (name, a, b))
        print('%d seas, %d report lines read by the grammar' % (len(seas), zeilen))
        if len(seas) < 8 or zeilen < 50:
            print('corpus too small')
            return 1
        return 1 if fehler else 0


if __name__ == '__main__':
    if sys.argv[1:] == ['--check']:
        sys.exit(check())
    print(bericht(sys.argv[1]))
