// The teacher's page: hands out a set of exercises as a link and its QR code, reads the result
// codes of the pupils' results screens through a camera (or from a photo), and shows the class:
// a table, the most common mistakes, the hardest tasks, a mosaic of answers, replays of a
// pupil's screens, a CSV file and a printed page. Everything stays in this browser.
'use strict';
(function () {
  const $ = function (id) { return document.getElementById(id); };
  const kStore = 'vortana-turma';
  // The program's facts (its kinds of task, the limits of a set and of the plane), as the build
  // wrote them into the page.
  const kFacts = JSON.parse($('vortana-facts').textContent);
  const kKinds = kFacts.kinds.map(function (k) { return k.name; });
  const kKindWords = {}, kAnswerForms = {};
  kFacts.kinds.forEach(function (k) { kKindWords[k.report] = k.name; kAnswerForms[k.report] = k.answer; });
  const kMarks = { first: ['●', 'certa na primeira tentativa', 'primeira'], after_hint: ['◐', 'certa depois da dica', 'dica'],
    wrong: ['○', 'errada', 'errada'] };

  // The program that reads codes: the same C++ as the pupil's program, built for this page.
  let reader = null;
  const ready = VortanaTurma().then(function (m) { reader = m; });

  function readCode(text) {
    const at = reader.ccall('vt_read_code', 'number', ['string'], [text]);
    const json = reader.UTF8ToString(at);
    reader._free(at);
    return JSON.parse(json);
  }

  // ---- Handing out a set ------------------------------------------------------------------
  const setN = $('set-n'), setSeed = $('set-seed'), linkText = $('link-text'), linkQr = $('link-qr');
  setN.max = String(kFacts.most_tasks);
  setN.value = String(kFacts.default_tasks);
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
    const n = Math.min(kFacts.most_tasks, Math.max(1, parseInt(setN.value, 10) || kFacts.default_tasks));
    const kinds = chosenKinds();
    const url = new URL('./', location.href);
    url.search = 'desafios=1&n=' + n + '&tipos=' + (kinds.length ? kinds : kKinds).join(',') + '&seed=' + setSeed.value;
    return url.href;
  }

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

  function showLink() {
    const link = setLink();
    linkText.textContent = link;
    drawQr(linkQr, link);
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

  // ---- The class, kept in this browser ------------------------------------------------------
  // The codes read, one per pupil and set, the newest last, and the codes a newer one of the same
  // pupil and set replaced: read again (a camera keeps reading what it sees), they change nothing.
  function stored(key) {
    try {
      const list = JSON.parse(localStorage.getItem(key) || '[]');
      return Array.isArray(list) ? list.filter(function (c) { return typeof c === 'string'; }) : [];
    } catch (e) {
      return [];
    }
  }
  let codes = stored(kStore);
  let replaced = stored(kStore + '-substituidos');
  let pupils = [];  // the codes read by the program, in the order of `codes`
  let chosenSet = null;
  let sortBy = { column: 'order', ascending: true };

  function keep() {
    try {
      localStorage.setItem(kStore, JSON.stringify(codes));
      localStorage.setItem(kStore + '-substituidos', JSON.stringify(replaced));
    } catch (e) { /* private mode: this visit only */ }
  }

  function pupilKey(p) { return p.name + '\n' + p.set; }

  // Adds a code read from a camera or a photo. Returns what happened, for the confirmation.
  function addCode(text) {
    const read = readCode(text);
    if (!read.ok) return { kind: 'refused', read: read };
    if (codes.indexOf(text) >= 0 || replaced.indexOf(text) >= 0) return { kind: 'again', read: read };
    const key = pupilKey(read);
    const before = pupils.findIndex(function (p) { return pupilKey(p) === key; });
    if (before >= 0) {
      replaced.push(codes[before]);
      codes.splice(before, 1);
      pupils.splice(before, 1);
    }
    codes.push(text);
    pupils.push(read);
    chosenSet = read.set;
    keep();
    render();
    return { kind: before >= 0 ? 'replaced' : 'new', read: read };
  }

  function sets() {
    const counts = new Map();
    pupils.forEach(function (p) { counts.set(p.set, (counts.get(p.set) || 0) + 1); });
    return counts;
  }

  function pupilsOfSet() {
    return pupils.filter(function (p) { return p.set === chosenSet; });
  }

  function scoreText(p) { return (p.score.first + p.score.after_hint) + ' de ' + p.n; }

  function timeText(seconds) {
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }

  function displayName(p) { return p.name.trim() || '(sem nome)'; }

  // The columns of the table: heading, sort value, cell.
  function columns(n) {
    const list = [
      { id: 'name', title: 'Nome', value: function (p) { return displayName(p).toLocaleLowerCase('pt-BR'); },
        cell: function (td, p) { td.textContent = displayName(p); } },
      { id: 'score', title: 'Acertos', value: function (p) { return (p.score.first + p.score.after_hint) * 100 + p.score.first; },
        cell: function (td, p) { td.textContent = scoreText(p) + ' (' + p.score.first + ' na primeira)'; } },
    ];
    for (let i = 0; i < n; i++) {
      list.push({ id: 't' + i, title: String(i + 1), value: function (p) { return ['wrong', 'after_hint', 'first'].indexOf(p.tasks[i].outcome); },
        cell: function (td, p) {
          const t = p.tasks[i];
          const mark = kMarks[t.outcome];
          td.innerHTML = '';
          const span = document.createElement('span');
          span.className = 'mark ' + t.outcome;
          span.textContent = mark[0];
          span.title = 'Tarefa ' + (i + 1) + ' (' + kKindWords[t.kind] + '): ' + mark[1] + '; resposta ' + t.answer.text;
          span.setAttribute('aria-label', span.title);
          td.appendChild(span);
        } });
    }
    list.push({ id: 'time', title: 'Tempo', value: function (p) { return p.seconds; },
      cell: function (td, p) { td.textContent = timeText(p.seconds); } });
    list.push({ id: 'see', title: '', value: null, cell: function (td, p) {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'no-print see';
      b.textContent = 'Ver';
      b.setAttribute('aria-label', 'Ver as telas de ' + displayName(p));
      b.addEventListener('click', function () { openReplay(p); });
      td.appendChild(b);
    } });
    return list;
  }

  function renderTable(list) {
    const n = list.length ? list[0].n : 0;
    const cols = columns(n);
    const head = $('table').tHead, body = $('table').tBodies[0];
    head.innerHTML = '';
    body.innerHTML = '';
    const tr = head.insertRow();
    cols.forEach(function (c) {
      const th = document.createElement('th');
      th.scope = 'col';
      if (c.value) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = c.title;
        if (/^t\d+$/.test(c.id)) b.setAttribute('aria-label', 'Tarefa ' + c.title);
        b.addEventListener('click', function () {
          sortBy = { column: c.id, ascending: sortBy.column === c.id ? !sortBy.ascending : true };
          render();
        });
        th.appendChild(b);
        if (sortBy.column === c.id) th.setAttribute('aria-sort', sortBy.ascending ? 'ascending' : 'descending');
      } else {
        th.innerHTML = '<span class="visually-hidden">Telas</span>';
      }
      tr.appendChild(th);
    });
    const sorter = cols.find(function (c) { return c.id === sortBy.column; });
    const rows = list.slice();
    if (sorter) {
      rows.sort(function (a, b) {
        const x = sorter.value(a), y = sorter.value(b);
        const order = typeof x === 'string' ? x.localeCompare(y, 'pt-BR') : x - y;
        return sortBy.ascending ? order : -order;
      });
    }
    rows.forEach(function (p) {
      const row = body.insertRow();
      cols.forEach(function (c) { c.cell(row.insertCell(), p); });
    });
  }

  function plural(count, one, many) { return count + ' ' + (count === 1 ? one : many); }

  // The mistakes the class made, most common first: how many pupils made each mistake in each
  // task (a pupil counted once per mistake and task).
  function renderMistakes(list) {
    const found = new Map();
    list.forEach(function (p) {
      p.tasks.forEach(function (t, i) {
        const seen = new Set();
        t.mistakes.forEach(function (m) {
          const key = i + ':' + m.hint;
          if (seen.has(key)) return;
          seen.add(key);
          const entry = found.get(key) || { task: i, mistake: m, pupils: 0 };
          entry.pupils++;
          found.set(key, entry);
        });
      });
    });
    const top = Array.from(found.values()).sort(function (a, b) { return b.pupils - a.pupils || a.task - b.task; }).slice(0, 8);
    const ul = $('mistakes');
    ul.innerHTML = '';
    top.forEach(function (e) {
      const li = document.createElement('li');
      li.textContent = e.pupils + (e.pupils === 1 ? ' aluno ' + e.mistake.did_one : ' alunos ' + e.mistake.did) +
        ' na tarefa ' + (e.task + 1);
      ul.appendChild(li);
    });
    if (!top.length) ul.innerHTML = '<li>Nenhum erro até agora.</li>';
  }

  function renderHardest(list) {
    const ul = $('hardest');
    ul.innerHTML = '';
    if (!list.length) return;
    const tasks = list[0].tasks.map(function (t, i) {
      const first = list.filter(function (p) { return p.tasks[i].outcome === 'first'; }).length;
      const wrong = list.filter(function (p) { return p.tasks[i].outcome === 'wrong'; }).length;
      return { i: i, kind: t.kind, first: first, wrong: wrong };
    }).sort(function (a, b) { return a.first - b.first || b.wrong - a.wrong || a.i - b.i; }).slice(0, 3);
    tasks.forEach(function (t) {
      const li = document.createElement('li');
      li.textContent = 'Tarefa ' + (t.i + 1) + ' (' + kKindWords[t.kind] + '): ' + t.first + ' de ' + list.length +
        ' certas na primeira tentativa, ' + plural(t.wrong, 'errada', 'erradas');
      ul.appendChild(li);
    });
  }

  // ---- The mosaic: one small plane a pupil, the answer beside the target ----------------------
  const kPlane = { width: 162, height: 114, left: 6, top: 4, cell: 5.5 };  // A 0..26 across, B 0..18 up

  function planeX(a) { return kPlane.left + a * kPlane.cell; }
  function planeY(b) { return kPlane.top + (kFacts.highest_b - b) * kPlane.cell; }

  function drawRegion(c, r, stroke, fill) {
    const x = planeX(Math.min(r.A1, r.A2)), y = planeY(Math.max(r.B1, r.B2));
    const w = Math.abs(r.A2 - r.A1) * kPlane.cell, h = Math.abs(r.B2 - r.B1) * kPlane.cell;
    if (fill) { c.fillStyle = fill; c.fillRect(x, y, w, h); }
    c.strokeStyle = stroke;
    c.strokeRect(x + 0.5, y + 0.5, w, h);
  }

  function drawPlane(canvas, t) {
    const c = canvas.getContext('2d');
    canvas.width = kPlane.width;
    canvas.height = kPlane.height;
    c.fillStyle = '#000';
    c.fillRect(0, 0, canvas.width, canvas.height);
    c.strokeStyle = '#333';
    c.beginPath();
    const highA = kFacts.highest_a, highB = kFacts.highest_b;
    for (let a = 0; a <= highA; a += 2) { c.moveTo(planeX(a) + 0.5, planeY(highB)); c.lineTo(planeX(a) + 0.5, planeY(0)); }
    for (let b = 0; b <= highB; b += 2) { c.moveTo(planeX(0), planeY(b) + 0.5); c.lineTo(planeX(highA), planeY(b) + 0.5); }
    c.stroke();
    const usesIntervals = kAnswerForms[t.kind] === 'intervals';
    if (t.kind !== 'choose') drawRegion(c, t.target, '#55ffff', null);
    if (usesIntervals) drawRegion(c, t.answer.intervals, t.outcome === 'wrong' ? '#ff5555' : '#ffff55', 'rgba(255,255,85,.25)');
    if (t.kind === 'member') {
      c.fillStyle = '#fff';
      c.fillRect(planeX(t.point[0]) - 1.5, planeY(t.point[1]) - 1.5, 4, 4);
    }
  }

  function answerWords(t) {
    if (kAnswerForms[t.kind] === 'yes_no') return (t.answer.member ? 'sim' : 'não') + (t.outcome === 'wrong' ? ' (certo: ' + (t.right.member ? 'sim' : 'não') + ')' : '');
    if (kAnswerForms[t.kind] === 'count') return t.answer.count + (t.outcome === 'wrong' ? ' (certo: ' + t.pairs + ')' : '');
    return t.answer.text;
  }

  function renderMosaic(list) {
    const select = $('mosaic-task');
    const n = list.length ? list[0].n : 0;
    const chosen = Math.min(parseInt(select.value, 10) || 0, Math.max(0, n - 1));
    select.innerHTML = '';
    for (let i = 0; i < n; i++) {
      const o = document.createElement('option');
      o.value = String(i);
      o.textContent = (i + 1) + ' (' + kKindWords[list[0].tasks[i].kind] + ')';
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
      canvas.setAttribute('aria-label', displayName(p) + ': ' + answerWords(t) + ', ' + kMarks[t.outcome][1]);
      drawPlane(canvas, t);
      const caption = document.createElement('figcaption');
      caption.textContent = displayName(p) + ': ' + answerWords(t);
      figure.appendChild(canvas);
      figure.appendChild(caption);
      box.appendChild(figure);
    });
    $('mosaic-summary').textContent = n ? 'Tarefa ' + (chosen + 1) + ': ' + plural(counts.first, 'certa', 'certas') +
      ' na primeira tentativa, ' + plural(counts.after_hint, 'certa', 'certas') + ' depois da dica, ' +
      plural(counts.wrong, 'errada', 'erradas') + '. Em azul o alvo, em amarelo a resposta.' : '';
  }
  $('mosaic-task').addEventListener('change', function () { renderMosaic(pupilsOfSet()); });

  function render() {
    const counts = sets();
    if (!counts.has(chosenSet)) chosenSet = counts.size ? Array.from(counts.keys()).pop() : null;
    const choice = $('set-select');
    choice.innerHTML = '';
    counts.forEach(function (count, set) {
      const o = document.createElement('option');
      o.value = set;
      o.textContent = set.replace(/^n=/, '').replace(/ tipos=/, ' tarefas: ').replace(/ seed=/, ', semente ') + ' (' + plural(count, 'aluno', 'alunos') + ')';
      choice.appendChild(o);
    });
    choice.value = chosenSet || '';
    $('set-choice').hidden = counts.size < 2;
    const list = pupilsOfSet();
    $('class-summary').textContent = list.length ? plural(list.length, 'aluno', 'alunos') + ' neste desafio.' : 'Nenhum código lido ainda.';
    renderTable(list);
    renderMistakes(list);
    renderHardest(list);
    renderMosaic(list);
  }
  $('set-select').addEventListener('change', function (e) { chosenSet = e.target.value; render(); });

  // ---- Out: CSV and print ------------------------------------------------------------------------
  function csvField(text) {
    const s = String(text);
    return /[;"\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
  }

  function csvText() {
    const list = pupilsOfSet();
    const n = list.length ? list[0].n : 0;
    const head = ['Nome', 'Certas na primeira', 'Certas depois da dica', 'Erradas'];
    for (let i = 0; i < n; i++) head.push('Tarefa ' + (i + 1) + ' (' + kKindWords[list[0].tasks[i].kind] + ')');
    head.push('Tempo (s)', 'Desafio', 'Código');
    const lines = [head];
    list.forEach(function (p) {
      const row = [p.name, p.score.first, p.score.after_hint, p.score.wrong];
      p.tasks.forEach(function (t) { row.push(kMarks[t.outcome][2] + ': ' + t.answer.text); });
      row.push(p.seconds, p.set, p.code);
      lines.push(row);
    });
    // A BOM and semicolons: what spreadsheets set to Portuguese (Brazil) open as columns.
    return '\ufeff' + lines.map(function (r) { return r.map(csvField).join(';'); }).join('\r\n') + '\r\n';
  }

  $('csv').addEventListener('click', function () {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([csvText()], { type: 'text/csv;charset=utf-8' }));
    link.download = 'turma.csv';
    document.body.appendChild(link);
    link.click();
    link.remove();
  });
  $('print').addEventListener('click', function () { window.print(); });
  $('clear').addEventListener('click', function () {
    if (!codes.length || !confirm('Apagar todos os códigos lidos desta turma?')) return;
    codes = [];
    replaced = [];
    pupils = [];
    keep();
    render();
    status('Turma apagada.', 'good');
  });

  // ---- Reading codes: camera and photo ---------------------------------------------------------------
  const video = $('video'), videoBox = $('video-box'), scanStatus = $('scan-status');
  let stream = null;
  let lastRefused = { text: '', at: 0 };
  let audio = null;

  function status(text, tone) {
    scanStatus.textContent = text;
    scanStatus.className = tone || '';
  }

  function beep(good) {
    try {
      audio = audio || new AudioContext();
      const o = audio.createOscillator(), g = audio.createGain();
      o.frequency.value = good ? 880 : 220;
      g.gain.value = 0.15;
      o.connect(g).connect(audio.destination);
      o.start();
      o.stop(audio.currentTime + (good ? 0.12 : 0.25));
    } catch (e) { /* no sound: the message is enough */ }
  }

  function flash() {
    if (!stream) return;
    videoBox.classList.add('read');
    setTimeout(function () { videoBox.classList.remove('read'); }, 600);
  }

  // What a read code does: a new pupil or a newer code of one is confirmed with a sound and a
  // green frame; a code already read says nothing more; a refused code says why (once a while).
  function onText(text) {
    const result = addCode(text);
    if (result.kind === 'new' || result.kind === 'replaced') {
      beep(true);
      flash();
      status('✓ ' + displayName(result.read) + ': ' + scoreText(result.read) + (result.kind === 'replaced' ? ' (código novo no lugar do antigo)' : ''), 'good');
    } else if (result.kind === 'refused') {
      const now = Date.now();
      if (text !== lastRefused.text || now - lastRefused.at > 4000) {
        beep(false);
        status(result.read.message, 'bad');
      }
      lastRefused = { text: text, at: now };
    }
    return result;
  }

  const zxingReady = ZXingWASM.prepareZXingModule({
    overrides: { locateFile: function (p) { return p.endsWith('.wasm') ? new URL('zxing_reader.wasm', location.href).href : p; } },
    fireImmediately: true,
  });

  async function readImage(imageData) {
    await zxingReady;
    const found = await ZXingWASM.readBarcodes(imageData, { formats: ['QRCode'], tryHarder: true, maxNumberOfSymbols: 4 });
    return found.filter(function (b) { return b.isValid; }).map(function (b) { return b.text; });
  }

  const frame = document.createElement('canvas');
  let scanning = false;

  async function scanLoop() {
    if (!stream || scanning) return;
    scanning = true;
    try {
      while (stream) {
        if (video.readyState >= 2 && video.videoWidth) {
          frame.width = video.videoWidth;
          frame.height = video.videoHeight;
          const c = frame.getContext('2d', { willReadFrequently: true });
          c.drawImage(video, 0, 0);
          const texts = await readImage(c.getImageData(0, 0, frame.width, frame.height));
          texts.forEach(onText);
        }
        await new Promise(function (r) { setTimeout(r, 120); });
      }
    } finally {
      scanning = false;
    }
  }

  async function listCameras() {
    const devices = (await navigator.mediaDevices.enumerateDevices()).filter(function (d) { return d.kind === 'videoinput'; });
    const select = $('camera-select');
    const current = stream && stream.getVideoTracks()[0] && stream.getVideoTracks()[0].getSettings().deviceId;
    select.innerHTML = '';
    devices.forEach(function (d, i) {
      const o = document.createElement('option');
      o.value = d.deviceId;
      o.textContent = d.label || 'Câmera ' + (i + 1);
      select.appendChild(o);
    });
    if (current) select.value = current;
    $('camera-choice').hidden = devices.length < 2;
  }

  async function openCamera(deviceId) {
    if (stream) stream.getTracks().forEach(function (t) { t.stop(); });
    stream = null;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      status('Este navegador não dá acesso à câmera aqui. Leia os códigos de uma foto: “Ler de uma foto”.', 'bad');
      return;
    }
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: false,
        video: deviceId ? { deviceId: { exact: deviceId } } : { facingMode: { ideal: 'environment' }, width: { ideal: 1280 } } });
    } catch (e) {
      const refused = e && (e.name === 'NotAllowedError' || e.name === 'SecurityError');
      status((refused ? 'Sem permissão para usar a câmera.' : 'Nenhuma câmera encontrada.') +
        ' Tire uma foto da tela do aluno e use “Ler de uma foto”.', 'bad');
      return;
    }
    video.srcObject = stream;
    video.hidden = false;
    await video.play().catch(function () {});
    $('camera-start').textContent = 'Fechar câmera';
    status('Câmera aberta: mostre a tela de resultado de cada aluno.', '');
    await listCameras();
    scanLoop();
  }

  function closeCamera() {
    if (stream) stream.getTracks().forEach(function (t) { t.stop(); });
    stream = null;
    video.hidden = true;
    $('camera-start').textContent = 'Abrir câmera';
  }

  $('camera-start').addEventListener('click', function () {
    if (stream) closeCamera();
    else ready.then(function () { return openCamera(null); });
  });
  $('camera-select').addEventListener('change', function (e) { openCamera(e.target.value); });

  $('photo').addEventListener('change', async function (e) {
    const file = e.target.files && e.target.files[0];
    if (!file) return;
    await ready;
    try {
      const bitmap = await createImageBitmap(file);
      frame.width = bitmap.width;
      frame.height = bitmap.height;
      const c = frame.getContext('2d', { willReadFrequently: true });
      c.drawImage(bitmap, 0, 0);
      const texts = await readImage(c.getImageData(0, 0, frame.width, frame.height));
      if (!texts.length) status('Nenhum código QR nesta foto. Tente de novo, mais perto da tela.', 'bad');
      const results = texts.map(onText);
      if (results.length && results.every(function (r) { return r.kind === 'again'; })) status('Este código já foi lido.', '');
    } catch (err) {
      status('Não deu para abrir esta foto.', 'bad');
    }
    e.target.value = '';
  });

  // ---- Replays: the pupil's screens at each verdict, drawn by the program -----------------------
  const replay = $('replay');
  let shown = { pupil: null, screens: [], at: 0 };

  function showScreen() {
    const s = shown.screens[shown.at];
    const canvas = $('replay-screen');
    const c = canvas.getContext('2d');
    const picture = c.createImageData(640, 350);
    picture.data.set(s.rgba);
    c.putImageData(picture, 0, 0);
    $('replay-caption').textContent = s.caption + ' (' + (shown.at + 1) + ' de ' + shown.screens.length + ')';
    $('replay-back').disabled = shown.at === 0;
    $('replay-next').disabled = shown.at === shown.screens.length - 1;
  }

  function openReplay(p) {
    const screens = replayScreens(p);
    if (!screens.length) {
      status('As telas de ' + displayName(p) + ' não podem ser refeitas: o código deste desafio não guardou as primeiras respostas.', 'bad');
      return;
    }
    shown = { pupil: p, screens: screens, at: 0 };
    $('replay-title').textContent = 'As telas de ' + displayName(p);
    showScreen();
    replay.showModal();
  }
  $('replay-back').addEventListener('click', function () { shown.at = Math.max(0, shown.at - 1); showScreen(); });
  $('replay-next').addEventListener('click', function () { shown.at = Math.min(shown.screens.length - 1, shown.at + 1); showScreen(); });
  $('replay-close').addEventListener('click', function () { replay.close(); });

  // The screens come from the program, run on the key script its reader builds from the code:
  // a block of the screens' count, then each caption's length, caption and RGBA pixels.
  function replayScreens(p) {
    const at = reader.ccall('vt_replay', 'number', ['string'], [p.code]);
    if (!at) return [];
    const heap = reader.HEAPU8;
    const word = function (i) { return heap[i] | (heap[i + 1] << 8) | (heap[i + 2] << 16) | (heap[i + 3] << 24); };
    const screens = [];
    let i = at + 4;
    for (let n = word(at); n > 0; n--) {
      const length = word(i);
      const caption = new TextDecoder().decode(heap.slice(i + 4, i + 4 + length));
      i += 4 + length;
      screens.push({ rgba: heap.slice(i, i + 640 * 350 * 4), caption: caption });
      i += 640 * 350 * 4;
    }
    reader._free(at);
    return screens;
  }

  // ---- Start ------------------------------------------------------------------------------------------
  ready.then(function () {
    codes.forEach(function (text) {
      const read = readCode(text);
      if (read.ok) pupils.push(read);
    });
    codes = pupils.map(function (p) { return p.code; });
    render();
    if (new URLSearchParams(location.search).get('test') === '1') {
      window.vortanaTurma = { csv: csvText, pupils: function () { return pupils; }, add: onText };
    }
    document.body.dataset.ready = '1';
  });

  // The site's offline cache keeps this page's files too once it has been opened here.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.addEventListener('message', function (e) {
      if (e.data === 'teacher-kept') document.body.dataset.offline = '1';
    });
    navigator.serviceWorker.register('sw.js')
      .then(function () { return navigator.serviceWorker.ready; })
      .then(function (registration) { registration.active.postMessage('keep-teacher'); })
      .catch(function () { /* no offline cache: the page works online */ });
  }
})();
