#!/usr/bin/python3
"""Writes report seas for the fuzz corpus: German and English reports, recorder output, the
command assistant's templates and seeded random lines. A sea file is UTF-8 with a byte-order
mark and CR LF line ends; a list is "name: {", its lines each a tab and blank-separated values
(in double quotes when they hold a blank, a double quote written as the section sign), and "}".
Usage: report_seas.py FOLDER"""

import os
import random
import sys


def value(v):
    v = v.replace('"', '\u00a7')
    # The sea's reader takes a bare value starting with these as a comment, a list end or a name.
    if v == '' or any(c in v for c in ' \t') or v.startswith((':', ';', '}', '//')):
        return '"' + v + '"'
    return v


def sea(entries):
    out = []
    for name, body in entries:
        if isinstance(body, list):
            out.append(name + ': {')
            for line in body:
                out.append('\t' + ' '.join(value(v) for v in line))
            out.append('}')
        else:
            out.append(name + ': ' + ' '.join(value(v) for v in body.split('\x01')))
    return '\ufeff' + '\r\n'.join(out) + '\r\n'


def key(name):
    for a, b in ((' ', '_'), (':', '-'), ('=', '-'), ('|', '~'), (';', ',')):
        name = name.replace(a, b)
    return name


def report_sea(reports, globaldefs):
    entries = [('Rapports', [[n, key(n)] for n, _, _, _ in reports])]
    for name, options, lines, params in reports:
        k = key(name)
        entries.append((k, lines))
        entries.append((k + '-Optionen', options))
        entries.append((k + '_Params', [p[:3] for p in params]))
        for p in params:
            if len(p) > 3:
                entries.append((k + '_Param_' + p[0], p[3]))
    entries.append(('GlobalDefs', globaldefs))
    return sea(entries)


GERMAN = ('Prüfung Getriebe', '0\x010', [
    ['// Getriebe laden und zeigen'],
    ['Archive:ArchivLaden', 'C:\\Brenlo\\Measurement\\[Serie].mzq', '[Serie]'],
    ['Layouts:AlleSchliessen'],
    ['Wenn:Definiert', 'Typ', '||', 'Serie'],
    ['Show:Drehzahl', 'Seite 1', 'Plot', '2003', '4', '7', 'Hochlauf', 'K1\u00b7S2', 'Antrieb', 'Mic', 'Pegel'],
    ['Sonst:'],
    ['Stdout:kein Typ', '[Typ]', ',', ',', '0', '0', 'Hochlauf'],
    ['If:!IstGleich', '[Typ]', 'A', '&&', 'x', 'x'],
    ['Call:Unterbericht', '[Typ]=B,[Serie]=12'],
    ['Layouts:OnDrucken', 'Seite 1'],
    ['Daten:OptionSetzen', 'GrenzenZeigen', '2'],
    ['Return'],
    ['Layouts:OnAlleDrucken', '[AutoTitle]'],
], [['Typ', 'Getriebetyp', 'A', [['A', 'Typ A'], ['B', 'Typ B']]], ['Serie', ',', ',']])

SUB = ('Unterbericht', '1\x011', [['Layouts:TextAnzeigen', 'Seite 1', 'Text', 'Typ [Typ]', '3']], [])

ENGLISH = ('Check: engine', '0\x016', [
    ['Archive:LoadArchive', '/data/engine.mzq'],
    ['If:Data', 'Level', ',', ',', '3', '0', 'Run', 'Ch1'],
    ['Data:OnDisplayData', 'Level', ',', ',', '3'],
    ['Else:'],
    ['Layouts:SetPlotStyle', 'Page', 'Plot', 'Title "quoted"', '4', '1', '255', '0', '0'],
    ['If:TestResultOK'],
    ['GraphMod:OnApply', ',', ',', ',', '65539'],
    ['Call:Prüfung Getriebe'],
], [['Mode', 'Mode', 'Run']])

RECORDER = ('Aufzeichnung', '0\x010', [
    ['Data:OnOptions', ',', ',', ',', '4'],
    ['Daten:OnGraphAuswahl', 'Spektrum', ',', ',', '4', '7', 'Hochlauf', 'K1'],
    ['Stdout:zwischen'],
    ['GraphMod:OnHinzunehmen', 'Layout-Seite 2', 'Plot 1'],
    ['GraphMod:OnApply', ',', ',', ',', '2003'],
    ['Daten:OnDatenAnzeigen', 'Spektrum', ',', ',', '4', '7', 'Hochlauf', 'K1'],
    ['Daten:OnOptionen', ',', ',', ',', '4'],
    ['GraphMod:OnOK', ',', ',', ',', '7'],
    ['Data:OnGraphSelect', 'Pegel'],
    ['GraphMod:OnShowIn', 'Seite', 'Plot'],
], [])

# The command assistant's fourteen templates as they are built without a chosen layout page or
# graphic module, in German and in English (the report editors' description), in template order.
TEMPLATES_DE = ('Vorlagen', '0\x010', [
    ['Call:(Rapport-Name)', 'Parameter-Liste'],
    ['Layouts:AlleSchliessen'],
    ['Layouts:OnWischen', 'Layout-Name'],
    ['Layouts:OnVordergrund', 'Layout-Name'],
    ['Layouts:TextAnzeigen', 'Layout-Name', 'Textbox-Name', 'Text'],
    ['Def:Const', 'Parameter', 'Wert', '(Bezeichnung)'],
    ['Def:Var', 'Parameter', 'Info-Name', ',', '3', '6'],
    ['Wenn:Definiert', 'Parameter-Name ohne [ ]'],
    ['Wenn:IstGleich', '[Parameter]', 'Vergleichstext'],
    ['Wenn:Daten', 'Daten-Name', ',', ',', '0', '0', 'Prüfz.', 'Kanal', 'Loc.'],
    ['Daten:OptionSetzen', 'GrenzenZeigen', '0/1/2'],
    ['Daten:OptionSetzen', 'Optionsname', 'Wert'],
    ['Layouts:SetPlotStyle', 'Layout-Name', 'Plot-Name', 'neuer Titel', '1', '1', 'x-min', 'x-max'],
    ['GraphMod:Schließen'],
], [])

TEMPLATES_EN = ('Templates', '0\x010', [
    ['Call:(Rapport name)', 'parameter list'],
    ['Layouts:CloseAll'],
    ['Layouts:OnWipe', 'layout name'],
    ['Layouts:OnForeground', 'layout name'],
    ['Layouts:DisplayText', 'layout name', 'text box name', 'Text'],
    ['Def:Const', '[parameter]', 'value', '(label)'],
    ['Def:Var', 'parameter', 'info name', ' ', '3', '6'],
    ['If:Def', 'parameter name without [ ]'],
    ['If:IsEqual', 'parameter', 'compare text'],
    ['If:Data', 'data name'],
    ['Data:SetOption', 'ShowLimits', '0/1/2'],
    ['Data:SetOption', 'option name', 'value'],
    ['Layouts:SetPlotStyle', 'layout name', 'plot name', 'new title', '1', '1', 'x-min', 'x-max'],
    ['GraphMod:Close'],
], [])

# The same with the layout page "Seite 1" and the graphic module "Plot 1" chosen: templates 2, 3, 4
# and 12 name them, the others are built as without.
CHOSEN = {2: ['Seite 1'], 3: ['Seite 1'], 4: ['Seite 1', 'Plot 1', 'Text'],
          12: ['Seite 1', 'Plot 1', None, '1', '1', 'x-min', 'x-max']}


def chosen(name, templates):
    lines = []
    for i, line in enumerate(templates[2]):
        if i in CHOSEN:
            line = [line[0]] + [v if v is not None else line[n + 1] for n, v in enumerate(CHOSEN[i])]
        lines.append(line)
    return (name, templates[1], lines, [])


WORDS = ['Daten:DatenVorhanden', 'Layouts:OnWipe', 'Show:X', 'Call:R0', 'Call:R1', 'Wenn:Def', 'If:Daten',
         'Sonst:', 'Def:Const', 'Return', '//', 'Stdout:', 'GraphMod:OnApply', 'Unbekannt', ':', '',
         'wenn:Def', 'IF:Daten', 'sOnSt:', 'ELSE:', 'stdout:', 'show:X', 'return', 'Returned']
TEXTS = ['', ',', ' ', '0', '7', '[A]', '{A}', '{:A}', '[B]', 'a b', '"q"', '\u00a7', '\u00b7', 'x\u00b7y',
         '\u00b7y', '../x', '$(id)', ';', '|', '&&', '||', '%s%n', 'Grün', 'A' * 300]


def random_sea(seed):
    rnd = random.Random(seed)
    reports = []
    for r in range(3):
        lines = []
        for _ in range(rnd.randint(0, 12)):
            line = [rnd.choice(WORDS) + rnd.choice(['', 'x', 'Auswahl'])]
            line += [rnd.choice(TEXTS) for _ in range(rnd.randint(0, 10))]
            lines.append(line)
        params = [['A', 'Titel', rnd.choice(TEXTS) or 'v', [['v', 'w'], ['[B]', 't']]]] if r == 0 else []
        reports.append(('R%d' % r, '%d\x01%d' % (rnd.randint(0, 3), rnd.randint(0, 15)), lines, params))
    return report_sea(reports, [['A', '[B]', 'Titel'], ['B', 'Wert', ','], [',', 'x', 'y']])


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {'german-english.sea': report_sea([GERMAN, SUB, ENGLISH], [['Werk', 'Süd', 'Standort']]),
             'recorder.sea': report_sea([RECORDER], []),
             'templates.sea': report_sea([TEMPLATES_DE, TEMPLATES_EN, chosen('Vorlagen mit Modul', TEMPLATES_DE),
                                          chosen('Templates with module', TEMPLATES_EN)], [])}
    for seed in range(6):
        files['random-%d.sea' % seed] = random_sea(seed)
    for name, text in files.items():
        with open(os.path.join(folder, name), 'w', encoding='utf-8', newline='') as f:
            f.write(text)
    # The English sea also in UTF-16 and in code page 1252.
    text = files['german-english.sea']
    with open(os.path.join(folder, 'utf16.sea'), 'wb') as f:
        f.write(text.encode('utf-16'))
    with open(os.path.join(folder, 'cp1252.sea'), 'wb') as f:
        f.write(text[1:].encode('cp1252', errors='replace'))


if __name__ == '__main__':
    main()
