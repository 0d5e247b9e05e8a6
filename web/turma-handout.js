// Handing out a set on the teacher's page: the link to the pupil's page with the set the editor
// (editor.js) builds, and its QR code; a set the program refuses shows why, and no link.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const facts = turma.facts;
  const kKinds = facts.kinds.map(function (k) { return k.name; });

  // A QR code as dark squares on white with a quiet zone of four modules, one canvas pixel a
  // module: the page scales it up without smoothing.
  function drawQr(canvas, text) {
    const qr = qrcodegen.QrCode.encodeText(text, qrcodegen.QrCode.Ecc.MEDIUM);
    const side = qr.size + 8;
    canvas.width = side;
    canvas.height = side;
    const c = canvas.getContext('2d');
    c.fillStyle = '#fff';
    c.fillRect(0, 0, side, side);
    c.fillStyle = '#000';
    for (let y = 0; y < qr.size; y++) {
      for (let x = 0; x < qr.size; x++) if (qr.getModule(x, y)) c.fillRect(x + 4, y + 4, 1, 1);
    }
  }

  function start(program) {
    const setN = $('set-n'), setSeed = $('set-seed');
    setN.max = String(facts.most_tasks);
    setN.value = String(facts.default_tasks);
    kKinds.forEach(function (name) {
      const label = document.createElement('label'), box = document.createElement('input');
      box.type = 'checkbox';
      box.value = name;
      box.checked = true;
      // How many of its tasks, when the teacher says: blank for the kinds taking turns.
      const count = document.createElement('input');
      count.type = 'number';
      count.min = '1';
      count.className = 'count';
      count.id = 'count-' + name;
      count.placeholder = 'quantas';
      count.setAttribute('aria-label', 'Quantas tarefas de ' + name);
      label.append(box, ' ' + name.charAt(0).toUpperCase() + name.slice(1) + ' ', count);
      $('set-kinds').appendChild(label);
    });

    function drawSeed() {
      const r = new Uint32Array(1);
      crypto.getRandomValues(r);
      setSeed.value = String(1 + r[0] % 999999);
    }

    function chosenKinds() {
      return Array.from(document.querySelectorAll('#set-kinds input[type=checkbox]:checked')).map(function (c) {
        return { name: c.value, count: $('count-' + c.value).value.trim() };
      });
    }

    const editor = turma.editor.open(program, {
      // A number field holds nothing for what is no number: the program is given that to refuse.
      n: function () { return setN.validity.badInput ? '?' : setN.value.trim(); },
      seed: function () { return setSeed.validity.badInput ? '?' : setSeed.value.trim(); },
      kinds: chosenKinds,
    });

    // The link of the set as it is typed, or nothing (and the editor says why).
    function setLink() {
      const checked = editor.check();
      editor.show(checked);
      return checked.ok ? checked.link : null;
    }

    function showLink() {
      const link = setLink();
      $('link-text').textContent = link || '';
      $('link-qr').hidden = !link;
      $('copy-link').disabled = !link;
      if (link) drawQr($('link-qr'), link);
    }

    $('draw-seed').addEventListener('click', function () { drawSeed(); showLink(); });
    $('hand-out').addEventListener('input', showLink);
    $('hand-out').addEventListener('change', showLink);
    $('copy-link').addEventListener('click', function () {
      const link = setLink();
      const done = function (ok) { $('copy-status').textContent = ok ? 'Link copiado.' : 'Não deu para copiar: selecione o link.'; };
      if (!link) $('copy-status').textContent = 'Nada copiado: o desafio tem um erro, dito acima.';
      else if (navigator.clipboard) navigator.clipboard.writeText(link).then(function () { done(true); }, function () { done(false); });
      else done(false);
    });
    drawSeed();
    showLink();
  }

  turma.handout = { start: start };
})(self.turma = self.turma || {});
