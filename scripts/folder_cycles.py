#!/usr/bin/env python3
"""Lists the game folders under src/ that include each other (A includes B and B includes A).

src/platform/ is the engine and is left out; each pair is printed with the files that make each side."""
import os, re, sys
from collections import defaultdict

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
edges = defaultdict(set)
for folder in sorted(os.listdir(root)):
    path = os.path.join(root, folder)
    if not os.path.isdir(path) or folder == 'platform':
        continue
    for name in sorted(os.listdir(path)):
        for line in open(os.path.join(path, name), encoding='utf-8'):
            m = re.match(r'\s*#include "([^/"]+)/', line)
            if m and m.group(1) not in (folder, 'platform'):
                edges[(folder, m.group(1))].add(name)
pairs = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
for a, b in pairs:
    print(f'{a} <-> {b}')
    print(f'    {a} -> {b}: {", ".join(sorted(edges[(a, b)]))}')
    print(f'    {b} -> {a}: {", ".join(sorted(edges[(b, a)]))}')
if not pairs:
    print('no two game folders include each other')
sys.exit(0)
