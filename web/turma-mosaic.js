// The mosaic: one small plane a pupil, the answer of the chosen task beside its target.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const w = turma.words;
  const kPlane = { width: 162, height: 114, left: 6, top: 4, cell: 5.5 };  // A 0..26 across, B 0..18 up

  function planeX(a) { return kPlane.left + a * kPlane.cell; }
  function planeY(b) { return kPlane.top + (turma.facts.highest_b - b) * kPlane.cell; }

  function drawRegion(c, r, stroke, fill) {
    const x = planeX(Math.min(r.A1, r.A2)), y = planeY(Math.max(r.B1, r.B2));
    const wide = Math.abs(r.A2 - r.A1) * kPlane.cell, high = Math.abs(r.B2 - r.B1) * kPlane.cell;
    if (fill) { c.fillStyle = fill; c.fillRect(x, y, wide, high); }
    c.strokeStyle = stroke;
    c.strokeRect(x + 0.5, y + 0.5, wide, high);
  }

  function drawPlane(canvas, t) {
    const c = canvas.getContext('2d');
    canvas.width = kPlane.width;
    canvas.height = kPlane.height;
    c.fillStyle = '#000';
    c.fillRect(0, 0, canvas.width, canvas.height);
    c.strokeStyle = '#333';
    c.beginPath();
    const highA = turma.facts.highest_a, highB = turma.facts.highest_b;
    for (let a = 0; a <= highA; a += 2) { c.moveTo(planeX(a) + 0.5, planeY(highB)); c.lineTo(planeX(a) + 0.5, planeY(0)); }
    for (let b = 0; b <= highB; b += 2) { c.moveTo(planeX(0), planeY(b) + 0.5); c.lineTo(planeX(highA), planeY(b) + 0.5); }
    c.stroke();
    const usesIntervals = w.answers[t.kind] === 'intervals';
    if (t.kind !== 'choose') drawRegion(c, t.target, '#55ffff', null);
    if (usesIntervals) drawRegion(c, t.answer.intervals, t.outcome === 'wrong' ? '#ff5555' : '#ffff55', 'rgba(255,255,85,.25)');
    if (t.kind === 'member') {
      c.fillStyle = '#fff';
      c.fillRect(planeX(t.point[0]) - 1.5, planeY(t.point[1]) - 1.5, 4, 4);
    }
  }

  function answerWords(t) {
    if (w.answers[t.kind] === 'yes_no') return (t.answer.member ? 'sim' : 'não') + (t.outcome === 'wrong' ? ' (certo: ' + (t.right.member ? 'sim' : 'não') + ')' : '');
    if (w.answers[t.kind] === 'count') return t.answer.count + (t.outcome === 'wrong' ? ' (certo: ' + t.pairs + ')' : '');
    return t.answer.text;
  }

  function render(list) {
    const select = $('mosaic-task');
    const n = list.length ? list[0].n : 0;
    const chosen = Math.min(parseInt(select.value, 10) || 0, Math.max(0, n - 1));
    select.innerHTML = '';
    for (let i = 0; i < n; i++) {
      const o = document.createElement('option');
      o.value = String(i);
      o.textContent = (i + 1) + ' (' + w.kinds[list[0].tasks[i].kind] + ')';
      select.appendChild(o);
    }
    select.value = String(chosen);
    const box = $('mosaic');
    box.innerHTML = '';
    const counts = { first: 0, after_hint: 0, wrong: 0 };
    list.forEach(function (p) {
      const t = p.tasks[chosen];
      counts[t.outcome]++;
      const figure = document.createElement('figure');
      figure.className = t.outcome;
      const canvas = document.createElement('canvas');
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', w.name(p) + ': ' + answerWords(t) + ', ' + w.marks[t.outcome][1]);
      drawPlane(canvas, t);
      const caption = document.createElement('figcaption');
      caption.textContent = w.name(p) + ': ' + answerWords(t);
      figure.appendChild(canvas);
      figure.appendChild(caption);
      box.appendChild(figure);
    });
    $('mosaic-summary').textContent = n ? 'Tarefa ' + (chosen + 1) + ': ' + w.plural(counts.first, 'certa', 'certas') +
      ' na primeira tentativa, ' + w.plural(counts.after_hint, 'certa', 'certas') + ' depois da dica, ' +
      w.plural(counts.wrong, 'errada', 'erradas') + '. Em azul o alvo, em amarelo a resposta.' : '';
  }

  turma.mosaic = { render: render };
})(self.turma = self.turma || {});
