"""Plays a set of exercises headless the way a pupil would, task by task, reading the program's
state report to see each task: the keys of a right answer, or of a chosen mistake.

As a command: desafios_play.py BINARY SET PLAN... prints the key script that plays SET with one
plan word per task: 'right', or a mistake of answer_keys ('swapped', 'ends', 'crossed',
'a-right', 'wrong'); two words joined by a comma answer the task twice.
"""
import json
import subprocess
import sys

FIELD_CYCLE = [1, 2, 3, 4, 6]  # the panel fields from left to right


def state(binary, set_text, keys, extra=()):
    out = subprocess.run([binary, '--headless', '--desafios', set_text, '--keys', ' '.join(keys), '--state', *extra],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def to_field_one(selected):
    steps = FIELD_CYCLE.index(selected)
    return ['left'] * steps


def set_panel(st, want):
    """Keys that set A1, A2, B1, B2 to `want` from the panel of state `st`, ending on B2."""
    keys = to_field_one(st['SelectedField'])
    now = [st['A1'], st['A2'], st['B1'], st['B2']]
    for i, (have, goal) in enumerate(zip(now, want)):
        keys += ['up' if goal > have else 'down'] * abs(goal - have)
        if i < 3:
            keys.append('right')
    return keys


def choose_example(pairs):
    p = max(f for f in range(1, 7) if f * f <= pairs and pairs % f == 0)
    return [0, pairs // p + 1, 0, p + 1]


def pairs_of(a1, a2, b1, b2):
    return max(0, a2 - a1 - 1) * max(0, b2 - b1 - 1)


def answer_keys(st, how):
    """The keys of one answer to the open task of state `st`: `how` is 'right' or a mistake."""
    ex = st['exercise']
    kind = ex['kind']
    if kind == 'member':
        t, (x, y) = ex['target'], ex['point']
        inside = t['A1'] < x < t['A2'] and t['B1'] < y < t['B2']
        return ['left' if inside == (how == 'right') else 'right']
    if kind == 'count':
        t = ex['target']
        right = pairs_of(t['A1'], t['A2'], t['B1'], t['B2'])
        goal = {'right': right, 'ends': (t['A2'] - t['A1'] + 1) * (t['B2'] - t['B1'] + 1),
                'wrong': right + 1}[how]
        d = goal - ex['count']
        return ['up' if d > 0 else 'down'] * abs(d) + ['space']
    if kind == 'choose':
        want = choose_example(ex['pairs'])
    else:
        t = ex['target']
        want = [t['A1'], t['A2'], t['B1'], t['B2']]
    a1, a2, b1, b2 = want
    mistaken = {
        'right': want,
        'swapped': [b1, b2, a1, a2],
        'ends': [a1 + 1, a2 - 1, b1, b2] if kind != 'choose' else [a1, a2 - 1, b1, b2 - 1],
        'crossed': [a2, a1, b1, b2],
        'a-right': [a1, a2, b2 + 1, b2 + 3],
        'wrong': [a1, a2 + 3, b1, b2 + 2] if kind == 'choose' else [0, 1, 0, 1],
    }[how]
    # A look at the rain first (it judges nothing), then ENTER checks the answer. A moment
    # passes before the next key, as for a pupil: an arrow already waiting when the panel's
    # polling ends is dropped, as on the activity screen.
    return set_panel(st, mistaken) + ['space', 'idle:500', 'enter', 'enter', 'idle:1']


def play(binary, set_text, plan):
    """Plays one task per entry of `plan` (a word, or two words 'first,second' for a task answered
    twice); after a task's verdict ENTER goes on. Returns the keys and the last state."""
    keys = ['enter']
    st = state(binary, set_text, keys)
    for word in plan:
        for how in word.split(','):
            keys += answer_keys(st, how)
            st = state(binary, set_text, keys)
        keys.append('enter')
        st = state(binary, set_text, keys)
    return keys, st


if __name__ == '__main__':
    played, _ = play(sys.argv[1], sys.argv[2], sys.argv[3:])
    print(' '.join(played))
