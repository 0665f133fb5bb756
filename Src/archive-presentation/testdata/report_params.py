"""A separate model of a report run's parameter handling: the reader of parameter assignments
and the narrowing of parameter values to the loaded modes and channels, written from the
description of the report page, not from the C++ code.

Input (file named on the command line), tab-separated, one block per case:
  case
  param <name> <values joined by |> <current value>     (kind 0, narrowed)
  free <name>                                            (kind 1, never narrowed)
  fixed <name> <value>
  cmd <mode text> <channel text>
  modes <texts joined by |>
  channels <texts joined by |>
  end
  read <text>                                            (assignments; one line per case)
Output: per case one line per narrowed parameter, "<name>\t<values joined by |>\t<current>";
per read line "<name>=<value>" items joined by tabs, then "error" when the text had one.
Each case ends with a line "--".
"""
import itertools
import sys


def split(text):
    return [] if text == '' else text.split('|')


def narrow(params, fixed, cmds, modes, channels):
    todo = [p for p in params if p['kind'] != 1]
    match = {p['name']: [] for p in todo}
    miss = {p['name']: [] for p in todo}
    for mode, channel in cmds:
        for text, tested in ((mode, modes), (channel, channels)):
            if '[' not in text:
                continue
            for name, value in fixed:
                text = text.replace('[' + name + ']', value)
            named = [p for p in todo if '[' + p['name'] + ']' in text]
            if any(not p['values'] for p in todo):
                continue
            # Every combination of all parameters, the first changing fastest.
            ranges = [range(len(p['values'])) for p in todo]
            for combo in itertools.product(*reversed(ranges)):
                combo = list(reversed(combo))
                out = text
                for p, i in zip(todo, combo):
                    if p in named:
                        out = out.replace('[' + p['name'] + ']', p['values'][i])
                hit = out in tested
                for p, i in zip(todo, combo):
                    if p in named:
                        target = match if hit else miss
                        if p['values'][i] not in target[p['name']]:
                            target[p['name']].append(p['values'][i])
    for p in todo:
        p['values'] = [v for v in p['values'] if v not in miss[p['name']]]
        if p['current'] not in p['values']:
            p['current'] = p['values'][0] if p['values'] else ''
        for v in match[p['name']]:
            if v not in p['values']:
                p['values'].append(v)
                if len(p['values']) == 1:
                    p['current'] = v
    return todo


def read_assignments(text):
    out = []
    pos = 0
    error = False
    while pos < len(text):
        starts = [i for i in (text.find('[', pos), text.find('{', pos)) if i >= 0]
        if not starts:
            break
        start = min(starts)
        eq = text.find('=', start)
        if eq < 0 or eq + 1 >= len(text):
            error = True
            break
        comma = text.find(',', eq + 1)
        end = len(text) if comma < 0 else comma
        # The variable drops the brackets of a name that begins with "[" only.
        name = text[start:eq]
        if len(name) >= 2 and name[0] == '[':
            name = name[1:-1]
        value = text[eq + 1:end]
        for i, (n, _) in enumerate(out):
            if n == name:
                out[i] = (n, value)
                break
        else:
            out.append((name, value))
        pos = len(text) if comma < 0 else comma + 1
    return out, error


def main(path):
    case = None
    for line in open(path, encoding='utf-8').read().split('\n'):
        if not line:
            continue
        f = line.split('\t')
        if f[0] == 'case':
            case = {'params': [], 'fixed': [], 'cmds': [], 'modes': [], 'channels': []}
        elif f[0] == 'param':
            case['params'].append({'name': f[1], 'values': split(f[2]), 'current': f[3], 'kind': 0})
        elif f[0] == 'free':
            case['params'].append({'name': f[1], 'values': [], 'current': '', 'kind': 1})
        elif f[0] == 'fixed':
            case['fixed'].append((f[1], f[2]))
        elif f[0] == 'cmd':
            case['cmds'].append((f[1], f[2]))
        elif f[0] in ('modes', 'channels'):
            case[f[0]] = split(f[1])
        elif f[0] == 'end':
            for p in narrow(case['params'], case['fixed'], case['cmds'], case['modes'], case['channels']):
                print('\t'.join([p['name'], '|'.join(p['values']), p['current']]))
            print('--')
        elif f[0] == 'read':
            items, error = read_assignments('\t'.join(f[1:]))
            print('\t'.join(['%s=%s' % i for i in items] + (['error'] if error else [])))
            print('--')


if __name__ == '__main__':
    main(sys.argv[1])
