// The teacher's page's printed sheets: for the set being handed out, one sheet per pupil number
// (each its own variant of the tasks when asked), with the statements, the planes as the
// program draws them, room for the answers, a name line and a QR code that opens that variant;
// and the answer key with every variant's right answers and the hint each typical mistake earns.
// The program makes the sheets (turma-program.js); this part lays them out and prints them.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const kMostPupils = 60;

  // The set being handed out, as the program reads it: the hand-out link's parts.
  function handedOut() {
    const url = new URL($('link-text').textContent || location.href);
    const parts = [];
    url.searchParams.forEach(function (value, key) {
      if (key !== 'desafios' && key !== 'aluno') parts.push(key + '=' + value);
    });
    return { base: new URL('./', url).href, set: parts.join(' ') };
  }

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The link that opens a pupil's variant on the pupil's page.
  function linkOf(base, set) {
    return base + '?desafios=1&' + set.split(' ').filter(Boolean).join('&');
  }

  // A QR code as an SVG of dark squares with a quiet zone of four modules: sharp when printed.
  function qrSvg(text) {
    const qr = qrcodegen.QrCode.encodeText(text, qrcodegen.QrCode.Ecc.MEDIUM);
    const side = qr.size + 8;
    let d = '';
    for (let y = 0; y < qr.size; y++) {
      for (let x = 0; x < qr.size; x++) if (qr.getModule(x, y)) d += 'M' + (x + 4) + ' ' + (y + 4) + 'h1v1h-1z';
    }
    return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ' + side + ' ' + side + '" shape-rendering="crispEdges">' +
      '<rect width="' + side + '" height="' + side + '" fill="#fff"/><path fill="#000" d="' + d + '"/></svg>';
  }

  // The picture of a plane: the program's SVG, which holds nothing but paths made from numbers.
  function plane(svg) {
    const box = element('div', 'sheet-plane');
    box.innerHTML = svg;
    return box;
  }

  function answerRoom(form) {
    const room = element('p', 'sheet-answer');
    if (form === 'simnao') {
      room.textContent = '☐ sim      ☐ não';
    } else if (form === 'contagem') {
      room.textContent = 'Pares: __________';
    } else {
      room.textContent = 'A = ( ______ ; ______ )      B = ( ______ ; ______ )';
    }
    return room;
  }

  function sheetOf(pupil, base) {
    const sheet = element('article', 'sheet');
    sheet.dataset.pupil = pupil.number;
    sheet.dataset.set = pupil.set;
    const head = element('div', 'sheet-head');
    const words = element('div');
    words.appendChild(element('h2', '', 'VORTANA · Desafios · folha ' + pupil.number));
    words.appendChild(element('p', 'sheet-name', 'Nome: ______________________________________'));
    words.appendChild(element('p', 'sheet-set', 'Conjunto: ' + pupil.set));
    head.appendChild(words);
    const qr = element('figure', 'sheet-qr');
    qr.innerHTML = qrSvg(linkOf(base, pupil.set));
    qr.appendChild(element('figcaption', '', 'Este desafio no celular'));
    head.appendChild(qr);
    sheet.appendChild(head);
    const tasks = element('div', 'sheet-tasks');
    pupil.tasks.forEach(function (t, i) {
      const task = element('section', 'sheet-task');
      task.dataset.kind = t.kind;
      task.appendChild(element('h3', '', 'DESAFIO ' + (i + 1) + ' DE ' + pupil.tasks.length));
      task.appendChild(element('p', 'sheet-statement', t.statement));
      if (t.given) task.appendChild(element('p', 'sheet-given', t.given));
      task.appendChild(plane(t.plane));
      task.appendChild(answerRoom(t.form));
      tasks.appendChild(task);
    });
    sheet.appendChild(tasks);
    return sheet;
  }

  function keyOf(pupils) {
    const key = element('article', 'sheet answer-key');
    key.appendChild(element('h2', '', 'VORTANA · Desafios · gabarito'));
    pupils.forEach(function (pupil) {
      const block = element('section', 'key-pupil');
      block.appendChild(element('h3', '', 'Folha ' + pupil.number + ' · ' + pupil.set));
      const list = element('ol');
      pupil.tasks.forEach(function (t) {
        const item = element('li');
        item.appendChild(element('p', 'key-statement', t.statement + (t.given ? ' · ' + t.given : '')));
        item.appendChild(element('p', 'key-answer', t.answer));
        const mistakes = element('ul');
        t.mistakes.forEach(function (m) {
          mistakes.appendChild(element('li', '', m.what + ' (' + m.answer + ') → ' + m.hint));
        });
        item.appendChild(mistakes);
        list.appendChild(item);
      });
      block.appendChild(list);
      key.appendChild(block);
    });
    return key;
  }

  // Lays out what to print in #sheets, on the paper chosen; true when it is ready to print.
  function prepare(withSheets) {
    const status = $('sheets-status');
    const pupils = parseInt($('sheets-pupils').value, 10);
    if (!(pupils >= 1 && pupils <= kMostPupils)) {
      status.textContent = 'O número de alunos vai de 1 a ' + kMostPupils + '.';
      return Promise.resolve(false);
    }
    // A set the editor refuses has no link: no sheets of another set in its place.
    if (!$('link-text').textContent) {
      status.textContent = 'Nenhuma folha: o desafio tem um erro, dito acima.';
      return Promise.resolve(false);
    }
    const out = handedOut();
    status.textContent = 'Preparando…';
    return turma.program.start().then(function (program) {
      const made = program.sheets(out.set, pupils, $('sheets-variants').checked);
      if (!made.ok) {
        status.textContent = 'Não deu para fazer as folhas: ' + made.message + '.';
        return false;
      }
      const box = $('sheets');
      box.replaceChildren();
      if (withSheets) made.pupils.forEach(function (p) { box.appendChild(sheetOf(p, out.base)); });
      else box.appendChild(keyOf(made.pupils));
      // The paper is a named page of the style sheet (the page allows no style of its own).
      document.body.classList.toggle('paper-letter', $('sheets-size').value === 'letter');
      document.body.classList.add('printing-sheets');
      status.textContent = withSheets ? made.pupils.length + ' folhas prontas para imprimir.' : 'Gabarito pronto para imprimir.';
      return true;
    }, function () {
      status.textContent = 'Não deu para abrir o programa das folhas.';
      return false;
    });
  }

  function print(withSheets) {
    prepare(withSheets).then(function (ready) { if (ready) window.print(); });
  }

  function start() {
    window.addEventListener('afterprint', function () { document.body.classList.remove('printing-sheets'); });
    $('print-sheets').addEventListener('click', function () { print(true); });
    $('print-key').addEventListener('click', function () { print(false); });
    // For the page's tests: the sheets or the key laid out as printing would, without the dialog.
    window.vortanaSheets = { prepare: prepare };
  }

  turma.sheets = { start: start };
})(self.turma = self.turma || {});
