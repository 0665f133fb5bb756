#!/usr/bin/python3
"""A model of the report variables, written from their description: reads operations, one a line
with tab-separated fields, and prints the state of both lists after each. Lists are "L" and "O".
  D list name value kind      define
  S list name value text add  set the value of the named variable
  A list name value text      add a choice
  X list name value text      remove a choice
  R name                      L's variable drops the choices of O's namesake (its own without one)
  I name take                 insert O's variable into L
  W                           L takes the values of O
  E name                      L removes the variable of that name
  N                           L removes the variables named in O
  K list                      the first variable without value
Each state line: list, then per variable name|title|kind|value|text|choices (value:text;...)."""

import sys


def pair(w, t):
    return (w, t if t else w)


class Var:
    def __init__(self, name, title):
        self.name = name[1:-1] if len(name) >= 2 and name[0] == '[' else name
        self.title = title if title else name
        self.choices = []
        self.cur = ('', '')
        self.kind = 0

    def copy(self):
        v = Var('', '')
        v.name, v.title, v.choices, v.cur, v.kind = self.name, self.title, list(self.choices), self.cur, self.kind
        return v

    def set(self, p, add):
        if self.kind != 1 and p not in self.choices:
            if not add:
                return False
            self.choices.append(p)
        self.cur = p
        return True

    def add(self, p):
        if p not in self.choices:
            self.choices.append(p)
            if len(self.choices) == 1:
                self.cur = p

    def remove(self, p):
        if p in self.choices:
            self.choices.remove(p)

    def remove_all(self, other):
        if self.kind == 1:
            return
        if other is self:
            self.choices = []
        else:
            for p in list(other.choices):
                self.remove(p)
        if not self.choices:
            self.cur = ('', '')
        elif self.cur not in self.choices:
            self.cur = self.choices[0]


def find(lst, name):
    for v in lst:
        if v.name == name:
            return v
    return None


def insert(lst, var, take):
    da = find(lst, var.name)
    if da is None:
        lst.append(var.copy())
        return
    if var.title:
        da.name, da.title = var.name, var.title
    for p in list(var.choices):
        da.add(p)
    if take:
        da.set(var.cur, False)


def define(lst, name, value, kind):
    v = Var(name, name)
    if kind != 0:
        v.kind = kind
    v.set((value, value), True)
    insert(lst, v, True)


def state(tag, lst):
    parts = [tag]
    for v in lst:
        parts.append('|'.join([v.name, v.title, str(v.kind), v.cur[0], v.cur[1],
                               ';'.join(w + ':' + t for w, t in v.choices)]))
    return '\t'.join(parts)


def main(path):
    lists = {'L': [], 'O': []}
    out = []
    for line in open(path, encoding='utf-8').read().split('\n'):
        if not line:
            continue
        f = line.split('\t')
        op = f[0]
        answer = ''
        if op == 'D':
            define(lists[f[1]], f[2], f[3], int(f[4]))
        elif op == 'S':
            v = find(lists[f[1]], f[2])
            answer = '-' if v is None else str(int(v.set(pair(f[3], f[4]), f[5] == '1')))
        elif op == 'A':
            v = find(lists[f[1]], f[2])
            if v:
                v.add(pair(f[3], f[4]))
        elif op == 'X':
            v = find(lists[f[1]], f[2])
            if v:
                v.remove(pair(f[3], f[4]))
        elif op == 'R':
            v = find(lists['L'], f[1])
            if v:
                o = find(lists['O'], f[1])
                v.remove_all(o if o is not None else v)
        elif op == 'I':
            o = find(lists['O'], f[1])
            if o:
                insert(lists['L'], o, f[2] == '1')
        elif op == 'W':
            for v in lists['L']:
                o = find(lists['O'], v.name)
                if o:
                    v.set(o.cur, True)
        elif op == 'E':
            v = find(lists['L'], f[1])
            if v:
                lists['L'].remove(v)
        elif op == 'N':
            for o in list(lists['O']):
                v = find(lists['L'], o.name)
                if v:
                    lists['L'].remove(v)
        elif op == 'K':
            k = next((v for v in lists[f[1]] if not v.choices and v.kind != 1), None)
            answer = '-' if k is None else k.name
        out.append(answer + '\t' + state('L', lists['L']) + '\t' + state('O', lists['O']))
    sys.stdout.write('\n'.join(out) + '\n')


main(sys.argv[1])
