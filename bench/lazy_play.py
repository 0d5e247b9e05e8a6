#!/usr/bin/env python3
"""How far a pupil gets without reading the tasks: plays sets of Desafios headless with fixed key
loops that ignore what is asked (always the same arrow, SPACE or ENTER at once, the panel as it
starts), over many seeds, and prints for each kind the best loop's average grade, and for a mixed
set the share of seeds in which the best loop reaches the pass mark.

    bench/lazy_play.py [BUILD/vortana] [--seeds 200] [--jobs 8] [--pass 60]

Each run is `vortana --headless --desafios SET --keys KEYS --state`: ENTER leaves the title, then
the loop is repeated long enough to end the set. The grade is the state report's own ("grade",
in percent) when it has one; a program without one counted every right answer whole, after a
hint too, and so does this script for it. Tasks not reached count as wrong. A run is a fresh
program each time, one round longer, until the results screen shows: ENTER there would begin the
next set.
"""
import argparse
import concurrent.futures
import json
import subprocess

KINDS = ['monte', 'descubra', 'pertence', 'conte', 'escolha']
# The loops: each the keys of one round, repeated.
LOOPS = [
    'left', 'right', 'space', 'enter',
    'left enter', 'right enter', 'up enter', 'down enter', 'space enter', 'enter space',
    'left space enter', 'right space enter', 'up space enter', 'down space enter',
    'space idle:500 enter', 'up up space enter',
    'left right enter', 'right left enter', 'left right space enter', 'right left space enter',
]
TASKS = 6
ROUNDS = 60
STUCK = 4  # rounds without a change in the exercise's report


def report(binary, set_text, keys):
    out = subprocess.run([binary, '--headless', '--desafios', set_text, '--keys', keys, '--state'],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)['exercise']


def grade_of(e):
    if 'grade' in e:
        return e['grade']
    s = e['score']
    return 100.0 * (s['first'] + s['after_hint']) / e['total']


def grade(binary, set_text, loop):
    """The grade of the set after as many rounds of `loop` as end it (ENTER on the results would
    start the next set), or after the loop has stopped changing anything."""
    last, same = None, 0
    for rounds in range(1, ROUNDS + 1):
        e = report(binary, set_text, 'enter ' + ' '.join([loop] * rounds))
        if e['phase'] == 'result':
            return grade_of(e)
        same = same + 1 if e == last else 0
        if same == STUCK:
            break
        last = e
    return grade_of(e)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('binary', nargs='?', default='build/vortana')
    ap.add_argument('--seeds', type=int, default=200)
    ap.add_argument('--jobs', type=int, default=8)
    ap.add_argument('--pass', dest='pass_mark', type=float, default=60)
    args = ap.parse_args()
    sets = {kind: f'n={TASKS} tipos={kind}' for kind in KINDS}
    sets['mixed'] = f'n={TASKS}'
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for name, base in sets.items():
            for loop in LOOPS:
                for seed in range(args.seeds):
                    jobs[(name, loop, seed)] = pool.submit(grade, args.binary, f'{base} seed={seed}', loop)
        grades = {key: job.result() for key, job in jobs.items()}
    print(f'{"set":10} {"best loop":22} {"mean grade":>10} {"seeds >= pass":>14}')
    for name in sets:
        rows = []
        for loop in LOOPS:
            g = [grades[(name, loop, seed)] for seed in range(args.seeds)]
            rows.append((sum(g) / len(g), sum(x >= args.pass_mark for x in g) / len(g), loop))
        mean, _, loop = max(rows)
        passing, _, pass_loop = max((p, m, lp) for m, p, lp in rows)
        print(f'{name:10} {loop:22} {mean:9.1f}% {100 * passing:13.1f}%  (most passes: {pass_loop})')


if __name__ == '__main__':
    main()
