// Handing out a set on the teacher's page: the link to the pupil's page with the set's tasks,
// kinds and seed, and its QR code.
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

  function start() {
    const setN = $('set-n'), setSeed = $('set-seed');
    setN.max = String(facts.most_tasks);
    setN.value = String(facts.default_tasks);
    kKinds.forEach(function (name) {
      const label = document.createElement('label'), box = document.createElement('input');
      box.type = 'checkbox';
      box.value = name;
      box.checked = true;
      label.append(box, ' ' + name.charAt(0).toUpperCase() + name.slice(1));
      $('set-kinds').appendChild(label);
    });

    function drawSeed() {
      const r = new Uint32Array(1);
      crypto.getRandomValues(r);
      setSeed.value = String(1 + r[0] % 999999);
    }

    function chosenKinds() {
      return Array.from(document.querySelectorAll('#set-kinds input:checked')).map(function (c) { return c.value; });
    }

    function setLink() {
      const n = Math.min(facts.most_tasks, Math.max(1, parseInt(setN.value, 10) || facts.default_tasks));
      const kinds = chosenKinds();
      const url = new URL('./', location.href);
      url.search = 'desafios=1&n=' + n + '&tipos=' + (kinds.length ? kinds : kKinds).join(',') + '&seed=' + setSeed.value;
      return url.href;
    }

    function showLink() {
      const link = setLink();
      $('link-text').textContent = link;
      drawQr($('link-qr'), link);
    }

    $('draw-seed').addEventListener('click', function () { drawSeed(); showLink(); });
    [setN, setSeed].forEach(function (e) { e.addEventListener('input', showLink); });
    document.querySelectorAll('#set-kinds input').forEach(function (e) { e.addEventListener('change', showLink); });
    $('copy-link').addEventListener('click', function () {
      const done = function (ok) { $('copy-status').textContent = ok ? 'Link copiado.' : 'Não deu para copiar: selecione o link.'; };
      if (navigator.clipboard) navigator.clipboard.writeText(setLink()).then(function () { done(true); }, function () { done(false); });
      else done(false);
    });
    drawSeed();
    showLink();
  }

  turma.handout = { start: start };
})(self.turma = self.turma || {});
