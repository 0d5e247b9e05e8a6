// The mosaic: one small plane a pupil, the answer of the chosen task beside its target. Each
// plane is a small SVG picture whose colours the style sheet gives (dark on screen, light on
// paper); only the planes of pupils new to the mosaic are drawn.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const w = turma.words;
  const kSvg = 'http://www.w3.org/2000/svg';
  const kPlane = { width: 162, height: 114, left: 6, top: 4, cell: 5.5 };  // A 0..26 across, B 0..18 up

  function planeX(a) { return kPlane.left + a * kPlane.cell; }
  function planeY(b) { return kPlane.top + (turma.facts.highest_b - b) * kPlane.cell; }

  function shape(name, attributes) {
    const e = document.createElementNS(kSvg, name);
    Object.keys(attributes).forEach(function (k) { e.setAttribute(k, attributes[k]); });
    return e;
  }

  // The grid, the same for every plane: one path.
  const highA = turma.facts.highest_a, highB = turma.facts.highest_b;
  let grid = '';
  for (let a = 0; a <= highA; a += 2) grid += 'M' + (planeX(a) + 0.5) + ' ' + planeY(highB) + 'V' + planeY(0);
  for (let b = 0; b <= highB; b += 2) grid += 'M' + planeX(0) + ' ' + (planeY(b) + 0.5) + 'H' + planeX(highA);

  function region(r, className) {
    const x = planeX(Math.min(r.A1, r.A2)), y = planeY(Math.max(r.B1, r.B2));
    return shape('rect', { x: x + 0.5, y: y + 0.5, width: Math.abs(r.A2 - r.A1) * kPlane.cell,
      height: Math.abs(r.B2 - r.B1) * kPlane.cell, class: className });
  }

  function plane(t, label) {
    const svg = shape('svg', { viewBox: '0 0 ' + kPlane.width + ' ' + kPlane.height, width: kPlane.width, height: kPlane.height,
      role: 'img', 'aria-label': label });
    svg.appendChild(shape('rect', { x: 0, y: 0, width: kPlane.width, height: kPlane.height, class: 'ground' }));
    svg.appendChild(shape('path', { d: grid, class: 'grid' }));
    if (t.target) svg.appendChild(region(t.target, 'target'));
    if (w.answerForm(t.kind) === 'intervals') svg.appendChild(region(t.answer.intervals, 'answer' + (t.outcome === 'wrong' ? ' wrong' : '')));
    if (t.point) {
      svg.appendChild(shape('rect', { x: planeX(t.point[0]) - 1.5, y: planeY(t.point[1]) - 1.5, width: 4, height: 4, class: 'point' }));
    }
    return svg;
  }

  function answerWords(t) {
    if (w.answerForm(t.kind) === 'yes_no') return w.answer(t) + (t.outcome === 'wrong' ? ' (certo: ' + (t.right.member ? 'sim' : 'não') + ')' : '');
    if (w.answerForm(t.kind) === 'count') return t.answer.count + (t.outcome === 'wrong' ? ' (certo: ' + t.pairs + ')' : '');
    return t.answer.text;
  }

  function create() {
    const select = $('mosaic-task'), box = $('mosaic');
    let shown = null;
    const figures = new Map();  // a pupil's code and label -> its figure

    function update(list) {
      const n = list.length ? list[0].n : 0;
      const chosen = Math.min(parseInt(select.value, 10) || 0, Math.max(0, n - 1));
      const kinds = list.length ? list[0].tasks.map(function (t) { return t.kind; }) : [];
      const now = JSON.stringify([kinds, chosen]);
      if (now !== shown) {
        shown = now;
        select.innerHTML = '';
        kinds.forEach(function (kind, i) {
          const o = document.createElement('option');
          o.value = String(i);
          o.textContent = (i + 1) + ' (' + w.kind(kind) + ')';
          select.appendChild(o);
        });
        box.innerHTML = '';
        figures.clear();
      }
      select.value = String(chosen);
      const counts = { first: 0, after_hint: 0, wrong: 0 };
      const keyOf = function (p) { return p.code + '\n' + (p.label || ''); };
      const wanted = new Set(list.map(keyOf));
      figures.forEach(function (f, key) { if (!wanted.has(key)) { f.remove(); figures.delete(key); } });
      list.forEach(function (p, i) {
        const t = p.tasks[chosen];
        counts[t.outcome]++;
        const key = keyOf(p);
        let figure = figures.get(key);
        if (!figure) {
          figure = document.createElement('figure');
          figure.className = t.outcome;
          figure.appendChild(plane(t, w.name(p) + ': ' + answerWords(t) + ', ' + w.marks[t.outcome][1]));
          const caption = document.createElement('figcaption');
          caption.textContent = w.name(p) + (p.paper ? ' (papel)' : '') + ': ' + answerWords(t);
          figure.appendChild(caption);
          figures.set(key, figure);
        }
        if (box.children[i] !== figure) box.insertBefore(figure, box.children[i] || null);
      });
      $('mosaic-summary').textContent = n ? 'Tarefa ' + (chosen + 1) + ': ' + w.plural(counts.first, 'certa', 'certas') +
        ' na primeira tentativa, ' + w.plural(counts.after_hint, 'certa', 'certas') + ' depois da dica, ' +
        w.plural(counts.wrong, 'errada', 'erradas') + '. Em azul o alvo, em amarelo a resposta.' : '';
    }

    return { update: update };
  }

  turma.mosaic = { create: create };
})(self.turma = self.turma || {});
