// The page for a pupil who cannot see the screen, or sees it badly: the ear's tones as Web Audio
// renders them (an offline rendering of what the page schedules), the ear from the keypad, and
// each kind's task in large print beside the picture, with the key legend and the keypad's names
// of the task, and no accessibility violation on any task or hint, on a computer and a phone.
//
// Run with: VORTANA_SITE=build-web/site VORTANA_BIN=build/vortana node --test web/ear.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { axeViolations, keypadButton, openPage, press, serveForTests, tap } from './harness.mjs';

const live = serveForTests();
const SEED = 4;
const PHONE = [{ width: 390, height: 844 }, { hasTouch: true, isMobile: true }];

// The page's sound goes to an offline context in place of the loudspeakers: what the page asks
// of Web Audio is rendered there, at 44 100 samples a second, when the test asks.
function offlineSound() {
  window.AudioContext = function () {
    const offline = new OfflineAudioContext(2, 44100 * 6, 44100);
    window.offlineSound = offline;
    return new Proxy(offline, {
      get(target, name) {
        if (name === 'state') return 'running';
        if (name === 'resume') return () => Promise.resolve();
        const value = target[name];
        return typeof value === 'function' ? value.bind(target) : value;
      },
      set(target, name, value) {
        target[name] = value;
        return true;
      },
    });
  };
}

test('the ear\'s tones in the page: pitch from y, place from x, a wave for inside, outside and border', async () => {
  const { context, page } = await openPage(live.browser, live.server.origin, `?test=1&seed=${SEED}`);
  await page.addInitScript(offlineSound);
  await page.reload();
  await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  await press(page, 'Enter');
  // On the activity's A × B, (1; 5) × (1; 5), from (1; 1): the border, inside along row 2, the
  // border at x = 5, outside at x = 6, and the border again.
  for (const key of ['d', 'w', 'd', 'd', 'd', 'd', 'a']) await press(page, key);
  await press(page, 'f');
  assert.equal(await page.textContent('#status'), '(5; 2): na borda, fora de A × B');
  const steps = [[2, 1, 'pulse'], [2, 2, 'square'], [3, 2, 'square'], [4, 2, 'square'], [5, 2, 'pulse'],
    [6, 2, 'sine'], [5, 2, 'pulse']];
  const voices = await page.evaluate(() => window.vortana.voices);
  assert.deepEqual(voices.map((v) => [Math.round(v[0] * 100) / 100, Math.round(v[2] * 13), v[3]]),
    steps.map(([x, y, wave]) => [Math.round(22000 * 2 ** (y / 12)) / 100, x - 13, wave]));
  // The rendering, cut into the tones as they were scheduled one after the other.
  const heard = await page.evaluate(async (seconds) => {
    const buffer = await window.offlineSound.startRendering();
    const [left, right] = [buffer.getChannelData(0), buffer.getChannelData(1)];
    const out = [];
    let at = 0;
    for (const s of seconds) {
      const from = Math.round(at * 44100) + 200, to = Math.round((at + s) * 44100) - 200;
      at += s;
      const mix = [], l = left.subarray(from, to), r = right.subarray(from, to);
      for (let i = 0; i < l.length; i++) mix.push(l[i] + r[i]);
      const mean = mix.reduce((a, b) => a + b, 0) / mix.length;
      const ups = [];
      for (let i = 1; i < mix.length; i++) if (mix[i - 1] < mean && mix[i] >= mean) ups.push(i);
      const rms = (a) => Math.sqrt(a.reduce((t, x) => t + x * x, 0) / a.length);
      const high = mix.filter((x) => x > mean).length / mix.length;
      const spread = mix.reduce((t, x) => t + Math.abs(x - mean), 0) / mix.length;
      const crest = Math.max(...mix.map((x) => Math.abs(x - mean))) / spread;
      out.push([44100 * (ups.length - 1) / (ups[ups.length - 1] - ups[0]), rms(r) / rms(l), high, crest]);
    }
    return out;
  }, voices.map((v) => v[4]));
  for (const [i, [hz, ratio, high, crest]] of heard.entries()) {
    const [x, y, wave] = steps[i];
    const where = JSON.stringify({ step: steps[i], hz, ratio, high, crest });
    assert.ok(Math.abs(hz - 220 * 2 ** (y / 12)) < 1.5, `pitch: ${where}`);
    assert.ok(Math.abs(ratio - x / 13) < 0.03, `place: ${where}`);  // the right speaker's share of the left's
    // Web Audio's band-limited waves ring a little at their edges: the thin pulse is high a
    // quarter of the time, the sine's peak stands well above its mean level, the square's not.
    const shape = high < 0.35 ? 'pulse' : crest > 1.45 ? 'sine' : 'square';
    assert.equal(shape, wave, `wave: ${where}`);
  }
  await context.close();
});

test('the ear from the keypad: its buttons step, say the point and sweep A × B', async () => {
  const { context, page } = await openPage(live.browser, live.server.origin, `?test=1&seed=${SEED}`, ...PHONE);
  await tap(page, 'enter');
  for (const name of ['ear-right', 'ear-up', 'ear-say']) await tap(page, name);
  assert.equal(await page.textContent('#status'), '(2; 2): dentro de A × B');
  assert.equal(await keypadButton(page, 'ear-say').getAttribute('aria-label'), 'dizer o ponto');
  await tap(page, 'ear-sweep');
  assert.equal(await page.textContent('#status'), 'A × B de baixo para cima');
  const voices = await page.evaluate(() => window.vortana.voices);
  // Two steps, then the sweep of five rows: the edges' two ends, the inner rows' three tones.
  assert.equal(voices.length, 2 + 2 + 3 * 3 + 2);
  await context.close();
});

// Each kind: the legend and the keypad's names of the task, and what the keypad's buttons are
// called once the task is over.
const KINDS = {
  monte: { legend: '←→ campo · ↑↓ valor · ESPAÇO mostra · ENTER confere',
    names: { enter: 'ENTER: conferir', space: 'ESPAÇO: mostrar A × B', up: 'aumentar' } },
  descubra: { legend: '←→ campo · ↑↓ valor · ESPAÇO mostra · ENTER confere', names: { enter: 'ENTER: conferir' } },
  pertence: { legend: '← SIM · → NÃO', names: { left: 'sim', right: 'não' } },
  conte: { legend: '↑↓ número · ESPAÇO responde', names: { up: 'mais um', down: 'menos um', space: 'ESPAÇO: conferir' } },
  escolha: { legend: '←→ campo · ↑↓ valor · ESPAÇO mostra · ENTER confere', names: { left: 'campo anterior' } },
};

// A wrong answer to the open task of `report`.
function wrongKeys(report) {
  const e = report.exercise;
  const t = e.target;
  if (e.kind === 'member') {
    const [x, y] = e.point;
    return [t.A1 < x && x < t.A2 && t.B1 < y && y < t.B2 ? 'ArrowRight' : 'ArrowLeft'];
  }
  if (e.kind === 'count') {
    const right = Math.max(0, t.A2 - t.A1 - 1) * Math.max(0, t.B2 - t.B1 - 1);
    return [...Array(right + 1).fill('ArrowUp'), ' '];
  }
  // The panel as it starts, (1; 5) × (1; 5), with one more unit of B2 unless that is the answer.
  return ['ArrowLeft', 'ArrowUp', 'Enter'];
}

test('every kind in large print beside the picture, its keys and names, and axe finds nothing, on a computer and a phone', async () => {
  for (const [viewport, options] of [[undefined, {}], PHONE]) {
    const phone = !!viewport;
    for (const [kind, want] of Object.entries(KINDS)) {
      const { context, page } = await openPage(live.browser, live.server.origin,
        `?test=1&desafios=1&n=2&tipos=${kind}&seed=${SEED}`, viewport, options);
      const where = `${kind} on ${phone ? 'a phone' : 'a computer'}`;
      await press(page, 'Enter');
      const view = () => page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        const texts = {};
        for (const p of document.querySelectorAll('#tarefa p')) {
          texts[p.id.slice(7)] = p.hidden ? '' : p.textContent;
        }
        return {
          texts, legend: document.getElementById('legend').textContent, large: box('tarefa'), screen: box('screen'),
          sizes: [...document.querySelectorAll('#tarefa p')].filter((p) => !p.hidden)
            .map((p) => parseFloat(getComputedStyle(p).fontSize)),
          names: Object.fromEntries([...document.querySelectorAll('#keypad .keys button')]
            .map((b) => [b.dataset.key, b.getAttribute('aria-label')])),
        };
      });
      let v = await view();
      assert.equal(v.texts.numero, 'DESAFIO 1 DE 2', where);
      assert.ok(v.texts.enunciado.length > 10 && v.texts.teclas.length > 5 && v.texts.veredito === '', where);
      assert.ok(v.sizes.every((s) => s >= 16), `${where}: ${v.sizes}`);
      if (phone) assert.ok(v.large.bottom <= v.screen.top + 1 && v.screen.width >= 380, `${where}: ${JSON.stringify(v)}`);
      else assert.ok(v.large.right <= v.screen.left + 1, `${where}: ${JSON.stringify(v)}`);
      assert.equal(v.legend.replace(/\s+/g, ' ').trim(), want.legend, where);
      for (const [key, name] of Object.entries(want.names)) assert.equal(v.names[key], name, `${where}: ${key}`);
      assert.deepEqual(await axeViolations(page), [], `${where}: the task`);

      const report = await page.evaluate(() => window.vortana.state());
      for (const key of wrongKeys(report)) await press(page, key);
      v = await view();
      assert.match(v.texts.veredito, /^DICA: /, where);
      assert.deepEqual(await axeViolations(page), [], `${where}: the hint`);
      await context.close();
    }
  }
});

test('the large print follows the reader\'s text size, more contrast and forced colours', async () => {
  const { context, page } = await openPage(live.browser, live.server.origin, `?test=1&desafios=1&n=1&tipos=pertence&seed=${SEED}`);
  await press(page, 'Enter');
  const style = () => page.evaluate(() => {
    const s = getComputedStyle(document.getElementById('tarefa-enunciado'));
    return { size: parseFloat(s.fontSize), colour: s.color, decoration: s.textDecorationLine };
  });
  assert.equal((await style()).size, 20);  // 1.25 of the browser's text size, 16 px
  // A reader who asks for larger text gets it larger.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Page.setFontSizes', { fontSizes: { standard: 24 } });
  await page.reload();
  await page.waitForFunction(() => window.vortana && window.vortana.polls > 0);
  await press(page, 'Enter');
  assert.equal((await style()).size, 30);
  await page.emulateMedia({ contrast: 'more' });
  assert.equal((await style()).decoration, 'underline');
  // Forced colours: the system's text colour, whatever the page's own.
  await page.emulateMedia({ contrast: 'no-preference', forcedColors: 'active' });
  const system = await page.evaluate(() => {
    const probe = document.body.appendChild(document.createElement('span'));
    probe.style.color = 'CanvasText';
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  });
  assert.equal((await style()).colour, system);
  await context.close();
});
