#!/usr/bin/python3
"""Writes the three files of a new, empty presentation project as the viewer must write them, on
its own terms: the base file, the configuration sea and the application sea, Windows-1252 text
with CR LF line ends.

  make_new_project.py OUTPUT_FOLDER BASE_PATH de|en

The base file (named as BASE_PATH's last part) names BASE_PATH in its comment line; the
configuration sea holds the archive presentation as the only module and the libraries to load;
the application sea is the German or the English variant."""

import os
import sys

COMMENT = {'de': 'Projekt-Basis-Datei der Präsentation', 'en': 'Project base file of the presentation'}

MODULES = [
    ('CGLine', 'Line', 'Line', 62),
    ('CGRectangle', 'Rechteck', 'Rectangle', 62),
    ('CGFrame', 'Rechteck-Rahmen', 'Framed rectangle', 62),
    ('CGTextBox', 'Textfeld', 'Text box', 63),
    ('CGDateTextBox', 'Datumsfeld', 'Date field', 29),
    ('CGKeysTextBox', 'Listenfeld (farbig)', 'List field (colored)', 26),
    ('CGTextBoxNumeric', 'numerisches Textfeld', 'Numerical text box', 63),
    ('CGSigCurvePlot', 'Kurvenplot', 'Curve plot', 15),
    ('CGSpektrogramm', 'Spektrogramm', 'Spectrogram', 88),
    ('COglContainer', '3D-Plot', '3D plot', 60),
    ('CGSigNDPlot', 'n-dim Plot', 'n-dim plot', 88),
    ('CGnScope', 'Scope', 'Scope', 11),
    ('CGMultiValueDisplay', 'Balkengrafik', 'Bar graph', 65),
    ('CGBmp', 'Bitmap (Bmp)', 'Bitmap (Bmp)', 62),
    ('CGWmf', 'Windows Metafile (Wmf)', 'Windows Metafile (Wmf)', 62),
]

PAPERS = [
    ('Din A4', 'Din A4', '21.0', '29.7'),
    ('Din A4 Querformat', 'Din A4, landscape', '29.7', '21.0'),
    ('Letter', 'Letter', '21.59', '27.94'),
    ('Letter Querformat', 'Letter, landscape', '27.94', '21.59'),
]

COLOURS = ['0 0 0', '255 0 0', '128 255 0', '0 0 255', '0 128 64', '255 0 255', '128 0 128', '192 192 192',
           '128 128 0', '255 255 0', '0 128 0', '255 128 0', '128 128 128']

# The system's libraries: the archive reader, the presentation, the graphic modules, the 3D plot.
LIBRARIES = ['Cairnel', 'Pellion', 'Orbelle', 'Trivolt']


def stored(lines):
    return ''.join(line + '\n' for line in lines).replace('\n', '\r\n').encode('cp1252', errors='replace')


def base_file(path, language):
    return stored(['; %s -- %s' % (path, COMMENT[language]), '', 'ApplicationFile:\tApplication.sea',
                   'ConfigFile:\t\tPresentConfig.sea', ''])


def configuration():
    lines = ['; PresentationConfig.sea', '', 'MalveraModules: {', '\tCModule\t\t\tRoot\t\tModule\t\t0', '}', '',
             'Root.Modules: {', '\tCGtrArchivPresent\t\tArchivPresent\t\t"Archive Evaluation"\t\t55', '}', '', '',
             ';' + '-' * 62, "; dll's to load", '', 'LoadDll: {']
    lines += ['\t' + name for name in LIBRARIES]
    return stored(lines + ['}'])


def application(language):
    german = language == 'de'
    lines = ['; Application.sea', ''] if german else []
    lines += ['PreferenceFile:\tPreference.sea ',
              'ApplicationWindowTitle: "%s"' % ('Archiv-Auswertung' if german else 'Archive Evaluation'), '',
              'GraphModList: {']
    lines += ['\t%s\t\t"%s"\t\t%d' % (cls, de if german else en, number) for cls, de, en, number in MODULES]
    lines += ['}', '', 'GOutputWnd_PaperSizes: {']
    lines += ['\t"%s"\t\t%s\t%s' % (de if german else en, w, h) for de, en, w, h in PAPERS]
    lines += ['}', '', '', 'CurveColors: {']
    lines += ['\t%s ' % colour for colour in COLOURS]
    lines += ['}', '', 'ArchivPresent-LayoutListe: {', '}', '', '']
    return stored(lines)


def main(folder, path, language):
    files = {os.path.basename(path): base_file(path, language), 'PresentConfig.sea': configuration(),
             'Application.sea': application(language)}
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2], sys.argv[3])
