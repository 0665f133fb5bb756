"""The hand-written layouts of the round trip and what the saved files must hold.

Usage: layout_roundtrip.py write FOLDER   writes L1.sea, L2.sea (a page shown as carbon copy on
                                          L1) and P1.sea (older forms) into FOLDER
       layout_roundtrip.py check FOLDER   reads the files saved by the page model and prints
                                          "ok" or the first difference"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout_sea  # noqa: E402

MODULES = [
    ['CGFrame', 'F1', 'Frame one', '12', ''],
    ['CGLine', 'Cross', 'Cross', '12', ''],
]
F1_MODULES = [
    ['CGRectangle', 'Inner', 'Inner area', '12', ''],
    ['CGFrame', 'Nested', 'Nested frame', '12', ''],
]
NESTED_MODULES = [['CGLine', 'Box', 'Box', '12', '']]

# name -> (values written, values expected back; numbers compare as numbers)
L1 = {
    'LayoutName': (['Test page'], ['Test page']),
    'LayoutUnitMode': (['2'], [2]),
    'PageBackground_RGB': (['332211'], [0x332211]),
    'PageFormat': (['20.5', '28.25', '1', '1', '90'], [20.5, 28.25, 1, 1, 90]),
    'Zoom': (['150'], [150]),
    'AutoDrucken': (['1'], [1]),
    'Gitterweite': (['0.25'], [0.25]),
    'Druckrand': (['3', '4'], [3, 4]),
    'EditMode': (['0'], [0]),
    'BeimStartOffen': (['0'], [0]),
    # x, y, height, width, transparent
    'F1_CGRectangle': (['1.5', '2.5', '6.25', '8.75', '0'], [1.5, 2.5, 6.25, 8.75, 0]),
    'F1_CGRectangle_ParentBg': (['0', '1'], [0, 1]),
    'F1_CGRectangle_Ignorant': (['1'], [1]),
    'F1_CGRectangle_RGB': (['10', '20', '30'], [10, 20, 30]),
    'F1_CGFrame_RGB': (['200', '100', '50'], [200, 100, 50]),
    'F1_CGFrame_Frame': (['0.125', '0.375'], [0.125, 0.375]),
    'Inner_CGRectangle': (['2', '3', '1', '4', '1'], [2, 3, 1, 4, 1]),
    'Inner_CGRectangle_ParentBg': (['1', '0'], [1, 0]),
    'Nested_CGRectangle': (['3', '4', '2', '2', '0'], [3, 4, 2, 2, 0]),
    'Nested_CGFrame_Frame': (['0.25', '0.25'], [0.25, 0.25]),
    'Box_LineWidth': (['0.05', '15'], [0.05, 15]),
    'Box_CGLine_RGB': (['0', '0', '255'], [0, 0, 255]),
    'Cross_CGRectangle': (['10', '10', '3', '5', '1'], [10, 10, 3, 5, 1]),
    'Cross_LineWidth': (['0.1', '48'], [0.1, 48]),
    'Cross_CGLine_RGB': (['255', '0', '0'], [255, 0, 0]),
}


def write(folder):
    page = {k: v[0] for k, v in L1.items()}
    page['Page.Modules'] = MODULES
    page['F1.Modules'] = F1_MODULES
    page['Nested.Modules'] = NESTED_MODULES
    page['Page.CarbonCopyList'] = [['L2']]
    layout_sea.write(os.path.join(folder, 'L1.sea'), page)
    layout_sea.write(os.path.join(folder, 'L2.sea'), {
        'LayoutName': ['Second page'],
        'Page.Modules': [['CGRectangle', 'Back', 'Back', '12', '']],
    })
    layout_sea.write(os.path.join(folder, 'P1.sea'), {
        'LayoutName': ['Older page'],
        'Page.Modules': layout_sea.List(),
        'P1.Modules': [['CGFrame', 'Old', 'Old frame', '12', '']],
        'P1-BeimStartOffen': ['1'],
        'Old_CGRectangle': ['1', '1', '2', '3', '0'],
    })


# Colour references 0x00BBGGRR written in hexadecimal.
HEX_KEYS = {'PageBackground_RGB'}


def same(key, want, have):
    if key in HEX_KEYS:
        return int(have, 16) == want
    if isinstance(want, (int, float)):
        return abs(float(have) - want) < 1e-6
    return have == want


def check_values(entries, expected, file):
    for key, want in expected.items():
        have = entries.get(key)
        if have is None or len(have) != len(want):
            return '%s: %s is %s' % (file, key, have)
        for w, h in zip(want, have):
            if ',' in str(h) or not same(key, w, h):
                return '%s: %s holds %s, expected %s' % (file, key, have, want)
    return None


def check(folder):
    l1 = layout_sea.read(os.path.join(folder, 'L1.sea'))
    problem = check_values(l1, {k: v[1] for k, v in L1.items()}, 'L1')
    if problem:
        return problem
    if [line[:2] for line in l1.get('Page', [])] != [['CLayoutViewContainer', 'Page']]:
        return 'Page list %s' % l1.get('Page')
    for key, lines in (('Page.Modules', MODULES), ('F1.Modules', F1_MODULES), ('Nested.Modules', NESTED_MODULES)):
        if [line[:4] for line in l1.get(key, [])] != [line[:4] for line in lines]:
            return '%s is %s' % (key, l1.get(key))
    if l1.get('Page.CarbonCopyList') != [['L2']]:
        return 'carbon copies %s' % l1.get('Page.CarbonCopyList')
    p1 = layout_sea.read(os.path.join(folder, 'P1.sea'))
    if 'P1.Modules' in p1 or 'P1-BeimStartOffen' in p1:
        return 'older keys kept: %s' % sorted(k for k in p1 if k.startswith('P1'))
    if [line[:2] for line in p1.get('Page.Modules', [])] != [['CGFrame', 'Old']]:
        return 'P1 Page.Modules %s' % p1.get('Page.Modules')
    if p1.get('BeimStartOffen') != ['1']:
        return 'P1 BeimStartOffen %s' % p1.get('BeimStartOffen')
    return check_values(p1, {'Old_CGRectangle': [1.0, 1.0, 2.0, 3.0, 0]}, 'P1')


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2])
        print('ok')
    else:
        print(check(sys.argv[2]) or 'ok')
