#!/usr/bin/env python3
"""layers.py [REPO]: lists every #include in src/ that points up the folder order of
ARCHITECTURE.md (a folder may include only folders before it), grouped by folder pair.
Exit status 0 always: it is a map, not a gate. Unknown folders are listed apart."""
import collections, os, re, sys

ORDER = ["common", "platform", "system", "dialogs", "rights", "grid", "trees", "fields", "lists", "admin",
         "objects", "attach", "input", "approval", "records", "reports", "exchange", "design",
         "accounts", "goods", "bills", "venue", "app"]
repo = sys.argv[1] if len(sys.argv) > 1 else "."
src = os.path.join(repo, "src")
inc = re.compile(r'#include\s+"([^"]+)"')
up = collections.defaultdict(list)
unknown = set()
for root, _, files in os.walk(src):
    for f in files:
        if not f.endswith((".cpp", ".h")):
            continue
        path = os.path.join(root, f)
        rel = os.path.relpath(path, src)
        if "/" not in rel:
            continue
        frm = rel.split("/")[0]
        for line in open(path, encoding="utf-8", errors="replace"):
            m = inc.search(line)
            if not m or "/" not in m.group(1):
                continue
            to = m.group(1).split("/")[0]
            if to == frm or not os.path.isdir(os.path.join(src, to)):
                continue
            if frm not in ORDER or to not in ORDER:
                unknown.update(x for x in (frm, to) if x not in ORDER)
                continue
            if ORDER.index(to) > ORDER.index(frm):
                up[(frm, to)].append(f"{rel} -> {m.group(1)}")
total = sum(len(v) for v in up.values())
for (a, b), rows in sorted(up.items(), key=lambda kv: -len(kv[1])):
    print(f"{a} -> {b}: {len(rows)}")
    for r in rows[:8]:
        print(f"    {r}")
    if len(rows) > 8:
        print(f"    ... and {len(rows) - 8} more")
if unknown:
    print("folders not in the order: " + ", ".join(sorted(unknown)))
print(f"includes that point up: {total}")
