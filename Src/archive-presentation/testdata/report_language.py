#!/usr/bin/python3
"""The report lines of a report sea on their own terms: for every report named in "Rapports",
in order, each line of its list as a JSON record of the kind, the argument, the five argument
texts, the six key texts, the twelve placeholder flags and the fields the line is written back
as. Usage: report_language.py SEA (UTF-8 with byte-order mark, as read_sea.py reads it), or
report_language.py --run SEA: per report its lines folded and written back, and each line with
the global definitions substituted (see run).

A line's fields: 0 the text, 1 to 5 the argument texts, 6 to 10 the key texts mode, channel,
location, instrument, parameter; the channel field holds channel and sensor joined by a middle
dot (a dot at its start belongs to the channel). A field "," or " " is empty, and so is a "0"
in fields 4 and 5. The kind comes from the beginning of the text: "//" a comment, then in turn
"Stdout:" 2, "Show:" 3, "Call:" 4, "Wenn:"/"If:" 5, "Sonst:"/"Else:" 6 (these four in any
case), "Def:" 7 and "Return" 8, each overriding the earlier; anything else 0. The argument is
what follows the first colon when that colon is not the first character."""

import json
import sys

import read_sea

DOT = '\u00b7'


def lists(path):
    data = open(path, 'rb').read()
    if not data.startswith(b'\xef\xbb\xbf'):
        sys.exit('no byte-order mark')
    result, name, lines = {}, None, None
    for line in data[3:].decode('utf-8').split('\r\n'):
        if not line or line.startswith(';') or line.startswith(':::::'):
            continue
        if name is not None:
            if line.startswith('}'):
                result[name] = lines
                name = None
            elif line.startswith('\t'):
                lines.append(read_sea.values(line[1:]))
            continue
        entry, sep, rest = line.partition(':')
        if sep and rest.strip() == '{':
            name, lines = entry, []
    return result


def kind(text):
    k = 1 if text.startswith('//') else 0
    low = text.lower()
    for prefixes, value, exact in ((('Stdout:',), 2, True), (('Show:',), 3, True), (('Call:',), 4, True),
                                   (('wenn:', 'if:'), 5, False), (('sonst:', 'else:'), 6, False),
                                   (('Def:',), 7, True), (('Return',), 8, True)):
        if any((text if exact else low).startswith(p) for p in prefixes):
            k = value
    return k


def record(fields):
    f = (fields + [''] * 11)[:11]
    f = ['' if v in (',', ' ') else v for v in f]
    for i in (4, 5):
        if f[i] == '0':
            f[i] = ''
    text = f[0]
    colon = text.find(':')
    argument = text[colon + 1:] if colon >= 1 else ''
    texts = f[1:6]
    dot = f[7].find(DOT)
    channel, sensor = (f[7][:dot], f[7][dot + 1:]) if dot >= 1 else (f[7], '')
    key = [f[6], channel, f[8], f[9], f[10], sensor]
    flags = [any(c in t for c in '[{') for t in [text] + texts + key]
    out = [text] + texts + [key[0], channel + DOT + sensor if sensor else channel] + key[2:5]
    last = 0
    for i in range(1, 11):
        if out[i] == '':
            out[i] = ','
        else:
            last = i
    for i in (4, 5):
        if texts[i - 1] == '':
            out[i] = '0'
    return {'kind': kind(text), 'argument': argument, 'texts': texts, 'key': key, 'flags': flags,
            'written': out[:last + 1]}


# A recorded data display, four commands, folded into one "Show" line; repeated options dropped.
SELECT = ('Daten:OnGraphAuswahl', 'Data:OnGraphSelect')
ADD = ('GraphMod:OnHinzunehmen', 'GraphMod:OnShowIn')
APPLY = ('GraphMod:OnApply', 'GraphMod:OnOK')
SHOW = ('Daten:OnDatenAnzeigen', 'Data:OnDisplayData')
OPTIONS = ('Daten:OnOptionen', 'Data:OnOptions')


def report_records(seas):
    """Each report named in "Rapports", in order: its name and the records of its lines, found
    under its key."""
    for line in seas.get('Rapports', []):
        name = line[0] if line and line[0] != ',' else ''
        key = name
        for a, b in ((' ', '_'), (':', '-'), ('=', '-'), ('|', '~'), (';', ',')):
            key = key.replace(a, b)
        yield name, [record(l) for l in seas.get(key, [])]


def fold(lines):
    """lines: records; returns (text, texts, key) triples in their folded order."""
    out, pending, last_options = [], {}, None

    def flush():
        for step in ('select', 'add', 'apply'):
            if step in pending:
                out.append(pending.pop(step))

    for r in lines:
        text = r['written'][0]
        line = (text, r['texts'], r['key'])
        if text in OPTIONS:
            if last_options is None or last_options != r['texts']:
                out.append(line)
                last_options = r['texts']
        elif text in SELECT:
            flush()
            pending['select'] = line
        elif text in ADD or text in APPLY:
            # Held behind the step before it, unless that one is missing or this one is held.
            step, before = ('add', 'select') if text in ADD else ('apply', 'add')
            if before not in pending or step in pending:
                flush()
                out.append(line)
            else:
                pending[step] = line
        elif text in SHOW:
            if 'apply' not in pending:
                flush()
                out.append(line)
            else:
                select, add, apply = pending.pop('select'), pending.pop('add'), pending.pop('apply')
                texts = [add[1][0], add[1][1], apply[1][3], r['texts'][3], r['texts'][4]]
                out.append(('Show:' + select[1][0], texts, r['key']))
        else:
            out.append(line)
    flush()
    return out


def written(text, texts, key):
    channel = key[1] + DOT + key[5] if key[5] else key[1]
    return record([text] + texts + [key[0], channel] + key[2:5])['written']


CAP = 32000


def substitute(r, variables):
    """The twelve working texts (argument, five texts, six key texts) after replacing variable
    after variable in list order, "[name]" by the value, "{name}" by the title, "{:name}" by the
    value's text; None when a text grows beyond the cap on the way. Flagged texts only; text 1
    of a definition or a call stays."""
    texts = [r['argument']] + list(r['texts']) + list(r['key'])
    flagged = [f and not (i == 1 and r['kind'] in (4, 7)) for i, f in enumerate(r['flags'])]
    for name, title, value, text in variables:
        for old, new in (('[%s]' % name, value), ('{%s}' % name, title), ('{:%s}' % name, text)):
            for i in range(12):
                if flagged[i] and old in texts[i]:
                    texts[i] = texts[i].replace(old, new)
                    if len(texts[i]) > CAP:
                        return None
    return texts


# The condition words, German and English, in the order they are tried (case ignored); a
# question's command, or None for a test of the interpreter's own.
CONDITIONS = (('definiert', 'def', None), ('daten', 'data', 'Daten:DatenVorhanden'),
              ('istgleich', 'isequal', None), ('istvyrmessung', 'isvyrmeasurement', 'Daten:IstVyrMessung'),
              ('datentextgleich', 'datatextequals', 'Daten:DatenTextGleich'),
              ('datenwertgleich', 'datavalueequals', 'Daten:DatenWertGleich'),
              ('bewertungio', 'testresultok', None), ('datengrenzenio', 'datalimitnok', 'Daten:DatenGrenzeNio'))
# What the presentation answers each question in the comparison: no data for "Daten:DatenVorhanden",
# Ok for the others; the measurement in focus has the verdict OK.
ANSWERS = {'Daten:DatenVorhanden': 8}


def condition(texts, variables):
    """A condition line after substitution (its twelve working texts): the question sent (empty
    for none) and the result. "!" first negates; an unknown word is true, negated or not."""
    word, t, k = texts[0], texts[1:6], texts[6:12]
    negated = word.startswith('!')
    if negated:
        word = word[1:]
    names = {v[0] for v in variables}
    for de, en, question in CONDITIONS:
        if word.lower() not in (de, en):
            continue
        if de == 'definiert':
            result = t[0] in names
            for op, name in ((t[1], t[2]), (t[3], t[4])):
                if op == '&&':
                    result = result and name in names
                elif op == '||':
                    result = result or name in names
        elif de == 'istgleich':
            result = t[0] == t[1]
            for op, a, b in ((t[2], t[3], t[4]), (k[0], k[1], k[2])):
                if op == '&&':
                    result = result and a == b
                elif op == '||':
                    result = result or a == b
        elif de == 'bewertungio':
            result = True
        else:
            result = ANSWERS.get(question, 1) == 1
        return [question or '', result != negated]
    return ['', True]


def run(path):
    """Per report: its lines folded as loading folds them, written back; each line as read with
    the global definitions substituted (each a variable of name, title (the name when empty),
    value and the value as its text; empty and repeated names left out); and each condition
    line's question and result."""
    seas = lists(path)
    variables, seen = [], set()
    for line in seas.get('GlobalDefs', []):
        f = [('' if v == ',' else v) for v in (line + ['', '', ''])[:3]]
        if f[0] and f[0] not in seen:
            seen.add(f[0])
            variables.append((f[0], f[2] or f[0], f[1], f[1]))
    reports = []
    for name, records in report_records(seas):
        substituted = [substitute(r, variables) for r in records]
        reports.append({'name': name, 'folded': [written(*l) for l in fold(records)], 'substituted': substituted,
                        'conditions': [condition(t, variables) for r, t in zip(records, substituted)
                                       if r['kind'] == 5 and t is not None]})
    print(json.dumps(reports, ensure_ascii=False, separators=(',', ':')))


def main(path):
    reports = [{'name': name, 'lines': records} for name, records in report_records(lists(path))]
    print(json.dumps(reports, ensure_ascii=False, separators=(',', ':')))


if __name__ == '__main__':
    if sys.argv[1] == '--run':
        run(sys.argv[2])
    else:
        main(sys.argv[1])
