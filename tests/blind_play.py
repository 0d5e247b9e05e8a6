"""Plays sets of Desafios headless as a pupil who cannot see the screen: from the spoken line,
the picture's description and the tones alone (vortana --headless --speech), never from the state
report or the pixels. Every kind is answered right, once at the first try and once after a
wrong answer and its hint; the "descubra" region is found by ear (the sweep's tones, then the
cursor asked about a point).

As a command: blind_play.py BINARY [SEEDS] plays SEEDS sets (default 50), each of the five kinds
twice, and fails unless every task ends right as planned.
"""
import json
import math
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

LOWEST_HZ = 220.0  # y = 0; a semitone a unit (the manual page's words)
MID_COLUMN = 13    # pan 0; pan -1 is x = 0 and pan 1 is x = 26
FIELDS = ['A1', 'A2', 'B1', 'B2', 'cor']
PAIR = r'\((\d+); (\d+)\)'
GIVEN = r'A = ' + PAIR + r', B = ' + PAIR


def heard(binary, set_text, keys):
    out = subprocess.run([binary, '--headless', '--desafios', set_text, '--keys', ' '.join(keys), '--speech'],
                         capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines()]


class Pupil:
    def __init__(self, binary, set_text):
        self.binary, self.set_text = binary, set_text
        self.keys = ['enter']
        self.log = []
        self.listen()

    def listen(self):
        before = len(self.log)
        self.log = heard(self.binary, self.set_text, self.keys)
        self.new = self.log[before:]

    def press(self, *keys):
        """The keys, then a pause to listen (a few polls with no key)."""
        self.keys += list(keys) + ['idle:4']
        self.listen()

    def news(self):
        said = [e['news'] for e in self.log if 'news' in e and e['news']]
        return said[-1]

    def description(self):
        return [e['description'] for e in self.log if 'description' in e][-1]

    def tones(self):
        return [e['tone'] for e in self.new if 'tone' in e]

    # --- answering --------------------------------------------------------------------------
    def set_panel(self, want):
        d = self.description()
        m = re.search('No painel: ' + GIVEN + '; campo escolhido: (A1|A2|B1|B2|cor)', d)
        assert m, d
        now = [int(v) for v in m.groups()[:4]]
        keys = ['left'] * FIELDS.index(m.group(5))
        for i, (have, goal) in enumerate(zip(now, want)):
            keys += ['up' if goal > have else 'down'] * abs(goal - have)
            if i < 3:
                keys.append('right')
        self.press(*keys)
        m = re.search('No painel: ' + GIVEN, self.description())
        assert [int(v) for v in m.groups()] == want, (self.description(), want)

    def fresh_news(self):
        return [e['news'] for e in self.new if e.get('news')]

    def submit_panel(self):
        """As the task's keys say: SPACE shows A × B (its rain, which ENTER ends), ENTER checks,
        until a verdict is said."""
        self.press('space', 'idle:300')
        assert any(n.startswith('Sorteio') for n in self.fresh_news()), self.fresh_news()
        for _ in range(3):
            self.press('enter')
            if any(re.match(r'(Certo|Errado|DICA)', n) for n in self.fresh_news()):
                return
        raise AssertionError('no verdict: ' + self.news())

    def find_by_ear(self):
        """A × B of a marked region from the sweep: the rows' pitches and the borders' places,
        then the cursor moved onto a corner inside it and asked."""
        self.press('v')
        tones = self.tones()
        assert tones, 'the sweep played nothing'
        rows = [round(12 * math.log2(t['hz'] / LOWEST_HZ)) for t in tones]
        cols = [round(t['pan'] * MID_COLUMN) + MID_COLUMN for t in tones if t['timbre'] == 'pulse']
        a1, a2, b1, b2 = min(cols), max(cols), min(rows), max(rows)
        inside = [t for t in tones if t['timbre'] == 'square']
        assert bool(inside) == (a2 - a1 >= 2 and b2 - b1 >= 2), tones
        # The cursor to (A1 + 1, B1 + 1): a step at a time, each heard, then asked.
        self.press('f')
        x, y = [int(v) for v in re.match(PAIR, self.news()).groups()]
        steps = (['d'] * (a1 + 1 - x) if a1 + 1 > x else ['a'] * (x - a1 - 1)) + \
                (['w'] * (b1 + 1 - y) if b1 + 1 > y else ['s'] * (y - b1 - 1))
        self.press(*steps, 'f')
        if steps:
            assert self.tones(), 'a step of the cursor made no sound'
        want = 'dentro de A × B' if inside else 'fora de A × B'
        assert self.news() == '(%d; %d): %s' % (a1 + 1, b1 + 1, want) or not inside, self.news()
        return [a1, a2, b1, b2]

    def answer(self, wrong):
        d = self.description()
        m = re.search(r'monte A × B com ' + GIVEN, d)
        if m:
            want = [int(v) for v in m.groups()]
            kind = 'monte'
        elif 'descubra A e B' in d:
            want = self.find_by_ear()
            kind = 'descubra'
        elif re.search(r'O par ' + PAIR + ' pertence', d):
            a1, a2, b1, b2 = [int(v) for v in re.search(GIVEN, d).groups()]
            x, y = [int(v) for v in re.search(r'O par ' + PAIR, d).groups()]
            yes = a1 < x < a2 and b1 < y < b2
            self.press('left' if yes != wrong else 'right')
            return 'pertence'
        elif 'Quantos pares' in d:
            a1, a2, b1, b2 = [int(v) for v in re.search(GIVEN, d).groups()]
            right = max(0, a2 - a1 - 1) * max(0, b2 - b1 - 1)
            goal = right + 1 if wrong else right
            now = re.search(r'Pares = (\d+|nenhum)', d)
            have = int(now.group(1)) if now and now.group(1).isdigit() else 0
            self.press(*(['up' if goal > have else 'down'] * abs(goal - have)), 'space')
            return 'conte'
        else:
            m = re.search(r'escolha A e B com exatamente (\d+) pares', d)
            assert m, d
            n = int(m.group(1))
            f = max(f for f in range(1, 18) if n % f == 0 and n // f <= 25)
            want = [0, n // f + 1, 0, f + 1]
            kind = 'escolha'
        if wrong:
            a1, a2, b1, b2 = want
            want = [a1, a2, b1, b2 + 1] if b2 < 18 else [a1, a2, b1 - 1 if b1 > 0 else b1, b2 - 1]
        self.set_panel(want)
        self.submit_panel()
        return kind


def play(binary, seed):
    """One set of ten tasks, two of each kind: each kind right at once the first time, and right
    after a hint the second time. Returns the kinds and verdicts heard."""
    set_text = 'n=10 seed=%d' % seed
    pupil = Pupil(binary, set_text)
    seen = {}
    heard_verdicts = []
    for number in range(1, 11):
        assert pupil.description().startswith('DESAFIO %d DE 10: ' % number), pupil.description()
        d = pupil.description()
        kind_guess = next(k for k, w in [('monte', 'monte A'), ('descubra', 'descubra'), ('pertence', 'pertence a'),
                                         ('conte', 'Quantos'), ('escolha', 'escolha')] if w in d)
        through_hint = kind_guess in seen
        kind = pupil.answer(wrong=through_hint)
        seen[kind] = True
        if through_hint:
            hint = pupil.news()
            assert re.match(r'DICA: .+\. Tente de novo\.$', hint) or 'Tente de novo' in hint, (kind, hint)
            heard_verdicts.append((kind, hint))
            pupil.answer(wrong=False)
        verdict = pupil.news()
        assert verdict.startswith('Certo: '), (seed, number, kind, verdict)
        assert verdict.endswith('ENTER continua.' if number < 10 else 'ENTER mostra o resultado.'), verdict
        heard_verdicts.append((kind, verdict))
        pupil.press('enter')
    results = pupil.news()
    assert results.startswith('Resultado dos desafios: 5 certas de primeira, 5 certas depois da dica, 0 erradas'), \
        results
    assert 'O professor lê o código desta tela' in results, results
    return sorted(seen), heard_verdicts


def main():
    binary = sys.argv[1]
    seeds = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    with ThreadPoolExecutor(max_workers=4) as pool:
        played = list(pool.map(lambda s: play(binary, s), range(1, seeds + 1)))
    for kinds, _ in played:
        assert kinds == ['conte', 'descubra', 'escolha', 'monte', 'pertence'], kinds
    print('blind play: %d sets of ten tasks, every kind right at once and after a hint, by ear and words alone'
          % seeds)


if __name__ == '__main__':
    main()
