#!/usr/bin/python3
"""Result-database fixture of the additional-info editor's tests.

make   prints SQL (plain, names in double quotes) that fills the tables made by the library's
       schema script with 50 measurements and their additional information:
       "Farbe" for every measurement whose ident is not a multiple of 3 (rot, blau, gruen by
       ident), "Farbe2" ("gelb") for every fifth, "Bediener" for all (with "O'Neil"); the key
       "Ohne" and the value of three blanks are used by none. The times repeat every 20 idents, so
       that the list's order (time, then ident) differs from the idents'. Keys and values get the
       ids the server gives.
"""
from datetime import datetime, timedelta

KEYS = ['Farbe2', 'Farbe', 'Bediener', 'Ohne']
VALUES = ['rot', 'blau', 'grün', 'gelb', 'Anna', "O'Neil", '   ']
COUNT = 50
START = datetime(2026, 3, 2, 7, 0, 0)


def q(text):
    return "'" + text.replace("'", "''") + "'"


def infos(ident):
    out = []
    if ident % 3 != 0:
        out.append(('Farbe', ['rot', 'blau', 'grün'][ident % 7 % 3]))
    if ident % 5 == 0:
        out.append(('Farbe2', 'gelb'))
    out.append(('Bediener', "O'Neil" if ident % 4 == 0 else 'Anna'))
    return out


def make():
    sql = ['INSERT INTO "TypeId" ("ID","Name","BaseType") VALUES (1,\'G-100\',2),(2,\'M-300\',3);',
           'INSERT INTO "BaseTypeId" ("ID","Text") VALUES (2,\'Getriebe\'),(3,\'Motor\');',
           'INSERT INTO "BenchId" ("ID","Name") VALUES (1,\'EOL 1\'),(2,\'EOL 2\');']
    for key in KEYS:
        sql.append('INSERT INTO "AdditionalKeys" ("Name") VALUES ({});'.format(q(key)))
    for value in VALUES:
        sql.append('INSERT INTO "AdditionalValues" ("Name") VALUES ({});'.format(q(value)))
    rows = []
    for ident in range(1, COUNT + 1):
        time = START + timedelta(seconds=60 * (ident * 7 % 20))
        rows.append('({},{},{},{},{},{},1)'.format(ident, q('S{:04d}'.format(ident)), 1 + ident % 2, 2 + ident % 2,
                                                  1 + ident % 3 % 2, q(time.strftime('%Y-%m-%d %H:%M:%S'))))
    sql.append('INSERT INTO "MainData" ("PkIdent","Serial","Type","BaseType","TestBench","Time","Result") VALUES ' +
               ','.join(rows) + ';')
    for ident in range(1, COUNT + 1):
        for key, value in infos(ident):
            sql.append('INSERT INTO "AdditionalInfo" ("FkIdent","KeyId","ValueId") SELECT {}, k."ID", v."ID" FROM '
                       '"AdditionalKeys" k, "AdditionalValues" v WHERE k."Name" = {} AND v."Name" = {};'
                       .format(ident, q(key), q(value)))
    print('\n'.join(sql))


if __name__ == '__main__':
    make()
