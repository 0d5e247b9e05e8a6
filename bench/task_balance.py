#!/usr/bin/env python3
"""The balance of the yes/no and count tasks the program draws: over many seeds, the first task of
a one-task set of "pertence" and of "conte", read from the headless state report, sorted into
what it asks.

    bench/task_balance.py [BUILD/vortana] [--tasks 1000] [--jobs 8]

"pertence": the share of "sim" and "nao" answers; of the points, those inside, on the border
(one coordinate an end, the other within its closed interval), outside failing in x only, in y
only, in both; and among those outside the swapped ones, (y; x) of a point (x; y) inside.
"conte": the share of counts of 0, and of tasks whose count field starts on the right answer,
so that SPACE at once would be right.
"""
import argparse
import concurrent.futures
import json
import subprocess


def first_task(binary, kind, seed):
    out = subprocess.run([binary, '--headless', '--desafios', f'n=1 tipos={kind} seed={seed}', '--keys', 'enter',
                          '--state'], capture_output=True, text=True, check=True).stdout
    return json.loads(out)['exercise']


def inside(v, low, high):
    return low < v < high


def member_class(e):
    t, (x, y) = e['target'], e['point']
    a1, a2, b1, b2 = t['A1'], t['A2'], t['B1'], t['B2']
    xin, yin = inside(x, a1, a2), inside(y, b1, b2)
    if xin and yin:
        return 'inside'
    if a1 <= x <= a2 and b1 <= y <= b2:
        return 'border'
    return 'x fails' if yin else 'y fails' if xin else 'both fail'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('binary', nargs='?', default='build/vortana')
    ap.add_argument('--tasks', type=int, default=1000)
    ap.add_argument('--jobs', type=int, default=8)
    args = ap.parse_args()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        members = list(pool.map(lambda s: first_task(args.binary, 'pertence', s), range(args.tasks)))
        counts = list(pool.map(lambda s: first_task(args.binary, 'conte', s), range(args.tasks)))
    n = args.tasks
    pct = lambda k: f'{100 * k / n:5.1f}%'
    classes = [member_class(e) for e in members]
    swapped = 0
    for e, c in zip(members, classes):
        t, (x, y) = e['target'], e['point']
        if c != 'inside' and inside(y, t['A1'], t['A2']) and inside(x, t['B1'], t['B2']):
            swapped += 1
    print(f'pertence over {n} tasks:')
    print(f'  sim {pct(classes.count("inside"))}   nao {pct(n - classes.count("inside"))}')
    for c in ['inside', 'border', 'x fails', 'y fails', 'both fail']:
        print(f'  {c:10} {pct(classes.count(c))}')
    print(f'  swapped (y; x) of a point inside: {pct(swapped)}')
    pairs = []
    for e in counts:
        t = e['target']
        pairs.append(max(0, t['A2'] - t['A1'] - 1) * max(0, t['B2'] - t['B1'] - 1))
    at_once = sum(e.get('count') == p for e, p in zip(counts, pairs))
    print(f'conte over {n} tasks:')
    print(f'  count 0 {pct(pairs.count(0))}   field starts on the right answer {pct(at_once)}')


if __name__ == '__main__':
    main()
