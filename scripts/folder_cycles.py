#!/usr/bin/env python3
"""Lists the cycles between the game's folders under src/ (A includes B ... includes A), if any.

src/platform/ is the engine and is left out (its layers are kept apart by the build). Each cycle is
printed as the chain of folders with the files that make each step; the exit status is 1 when there is one."""
import os, re, sys
from collections import defaultdict

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
edges = defaultdict(lambda: defaultdict(set))
for folder in sorted(os.listdir(root)):
    path = os.path.join(root, folder)
    if not os.path.isdir(path) or folder == 'platform':
        continue
    for name in sorted(os.listdir(path)):
        for line in open(os.path.join(path, name), encoding='utf-8'):
            m = re.match(r'\s*#include "([^/"]+)/', line)
            if m and m.group(1) not in (folder, 'platform'):
                edges[folder][m.group(1)].add(name)

cycles, state = [], {}
def visit(folder, chain):
    state[folder] = 'open'
    for other in sorted(edges[folder]):
        if state.get(other) == 'open':
            cycles.append(chain[chain.index(other):] + [other])
        elif other not in state:
            visit(other, chain + [other])
    state[folder] = 'done'
for folder in sorted(edges):
    if folder not in state:
        visit(folder, [folder])
for cycle in cycles:
    print(' -> '.join(cycle))
    for a, b in zip(cycle, cycle[1:]):
        print(f'    {a} -> {b}: {", ".join(sorted(edges[a][b]))}')
if not cycles:
    print('no cycle between the game folders')
sys.exit(1 if cycles else 0)
