#!/usr/bin/env python3
"""Lines for the earlier shipped values the upgrade knows (src/app/mdlUpgradeShipped.cpp).

    python3 tools/upgrade_values.py DATABASE OLD NEW

DATABASE is datafile, qxcfg or dbmng; OLD and NEW are that database as two builds ship it
(for example bin/Data/qxcfg.sys of a build before a change and of one after it). For every
row of the keyed tables that both ship, each column whose value changed gives one line to
paste into kEarlierValues; rows only NEW ships need no line (the upgrade adds them)."""
import os
import re
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED = os.path.join(HERE, '..', 'src', 'app', 'mdlUpgradeShipped.cpp')


def keyed_tables(database):
    text = open(SHIPPED, encoding='utf-8').read()
    out = []
    for m in re.finditer(r'\{"(\w+)", "(\w+)", "([\w;]+)", "(\w*)"\}', text):
        if m.group(1) == database:
            out.append((m.group(2), m.group(3).split(';'), m.group(4)))
    return out


def c_string(value):
    text = '' if value is None else str(value)
    if isinstance(value, float) and value == int(value):
        text = str(int(value))
    if '\n' in text or '"' in text or '\\' in text:
        return 'R"qx(' + text + ')qx"'
    return '"' + text + '"'


def key_text(keys, row):
    parts = []
    for k in keys:
        v = row[k]
        if isinstance(v, float) and v == int(v):
            v = int(v)
        parts.append('%s=%s' % (k, '' if v is None else v))
    return ';'.join(parts)


def rows(db, table, keys):
    db.row_factory = sqlite3.Row
    try:
        result = db.execute('SELECT * FROM "%s"' % table).fetchall()
    except sqlite3.Error:
        return {}
    return {key_text(keys, r): r for r in result}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    database, old_path, new_path = sys.argv[1:]
    old, new = sqlite3.connect(old_path), sqlite3.connect(new_path)
    for table, keys, omit in keyed_tables(database):
        before, after = rows(old, table, keys), rows(new, table, keys)
        for key, row in before.items():
            if key not in after:
                continue
            for col in row.keys():
                if col in after[key].keys() and row[col] != after[key][col] and col not in keys and col != omit:
                    print('    {"%s", "%s", "%s", "%s", %s},' % (database, table, key, col, c_string(row[col])))


if __name__ == '__main__':
    main()
