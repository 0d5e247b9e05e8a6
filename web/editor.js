// The set editor of the teacher's page: the fields that shape a set (how many tasks of each kind,
// the range of the numbers, tasks written by the teacher, the order, hints, how a right answer
// after a hint counts, a pass mark, the wrong tasks asked again), the set's description built
// from them, checked by the program as it is typed, and the set's packages made in this browser:
// the SCORM 1.2 zip (the same bytes as web/scorm_package.py writes for the same set) and the
// HTML5 app zip of an offline school server. A classic script: it adds `editor` to the page's
// parts (`self.turma`).
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const kKnownSets = 'vortana-turma-conjuntos';  // the shaped sets this page made, for their codes
  const kMostKnownSets = 200;

  // What the package's manifest says, as web/scorm_package.py writes it.
  const kTitle = 'Vortana – Desafios: produto cartesiano de intervalos';
  const kDescription = 'Exercícios sobre o produto cartesiano A × B de dois intervalos abertos de números ' +
    'inteiros, no plano: montar, descobrir e escolher A e B, dizer se um par pertence a ' +
    'A × B e contar os pares. A nota é a porcentagem de tarefas certas, na primeira ' +
    'tentativa ou depois da dica.';
  const kAppManifest = 'manifest.webmanifest';

  // ---- The set from the fields ------------------------------------------------------------
  // The parts of the description as the fields give them, values as typed: the program refuses
  // what it cannot use, and the page says so; nothing is put in place of what was typed.
  function parts(fields, program) {
    const list = [];
    const kinds = fields.kinds();
    const counted = kinds.filter(function (k) { return k.count !== ''; });
    if (counted.length) {
      list.push('tipos=' + kinds.map(function (k) { return k.name + (k.count === '' ? '' : ':' + k.count); }).join(','));
    } else {
      if (fields.n() !== '') list.push('n=' + fields.n());
      list.push('tipos=' + kinds.map(function (k) { return k.name; }).join(','));
    }
    if (fields.seed() !== '') list.push('seed=' + fields.seed());
    if ($('set-pass').value !== '') list.push('nota=' + $('set-pass').value.trim());
    const range = ['range-a1', 'range-a2', 'range-b1', 'range-b2'].map(function (id) { return $(id).value.trim(); });
    const whole = [0, turma.facts.highest_a, 0, turma.facts.highest_set_b];
    if (range.some(function (v, i) { return v !== String(whole[i]); })) {
      list.push('faixa=' + range[0] + '-' + range[1] + ',' + range[2] + '-' + range[3]);
    }
    const lines = $('set-written').value.split('\n');
    const tasks = [];
    for (let i = 0; i < lines.length; i++) {
      if (!lines[i].trim()) continue;
      const read = program.writtenLine(lines[i]);
      if (!read.ok) return { fault: 'Linha ' + (i + 1) + ' das tarefas escritas (“' + lines[i].trim() + '”): ' + read.message + '.' };
      tasks.push(read.task);
    }
    if (tasks.length) list.push('tarefas=' + tasks.join(','));
    if ($('set-order').value === 'sorteada') list.push('ordem=sorteada');
    if (!$('set-hints').checked) list.push('dicas=nao');
    if ($('set-vale') && !$('set-vale').hidden && $('set-vale').value) list.push('vale=' + $('set-vale').value);
    if ($('set-repeat').checked) list.push('repetir=sim');
    return { parts: list };
  }

  // The link to the pupil's page that plays the set `text` (the program's own writing of it).
  function linkOf(text) {
    const url = new URL('./', location.href);
    url.search = ['desafios=1'].concat(text.split(' ').map(function (part) {
      const eq = part.indexOf('=');
      return part.slice(0, eq) + '=' + encodeURIComponent(part.slice(eq + 1)).replace(/%2C/g, ',');
    })).join('&');
    return url.href;
  }

  // The shaped sets this page made, the newest last: their pupils' codes name them by their
  // digest. Kept in this browser (and for this visit, when it keeps nothing).
  let madeHere = [];
  function knownSets() {
    let kept = [];
    try {
      const list = JSON.parse(localStorage.getItem(kKnownSets) || '[]');
      if (Array.isArray(list)) kept = list.filter(function (t) { return typeof t === 'string'; });
    } catch (e) { /* nothing kept */ }
    return kept.concat(madeHere.filter(function (t) { return kept.indexOf(t) < 0; }));
  }
  function remember(text) {
    const known = knownSets().filter(function (t) { return t !== text; });
    known.push(text);
    madeHere = known.slice(-kMostKnownSets);
    try { localStorage.setItem(kKnownSets, JSON.stringify(madeHere)); } catch (e) { /* this visit only */ }
  }

  // ---- The packages -------------------------------------------------------------------------
  function escapeXml(text) { return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }
  function quoteAttr(text) { return '"' + escapeXml(text).replace(/"/g, '&quot;').replace(/\n/g, '&#10;').replace(/\r/g, '&#13;').replace(/\t/g, '&#9;') + '"'; }

  // The address's parameters of the set, in its order, after desafios=1.
  function paramsOf(text) {
    return [['desafios', '1']].concat(text.split(' ').filter(Boolean).map(function (part) {
      const eq = part.indexOf('=');
      return [part.slice(0, eq), part.slice(eq + 1)];
    }));
  }

  function setTitle(params) {
    const named = new Map(params);
    const kinds = (named.get('tipos') || turma.facts.kinds.map(function (k) { return k.name; }).join(',')).replace(/,/g, ', ');
    let title = 'Desafios: ' + (named.has('n') ? named.get('n') : String(turma.facts.default_tasks)) + ' tarefas (' + kinds + ')';
    if (named.has('seed')) title += ', semente ' + named.get('seed');
    return title;
  }

  function manifestXml(files, params) {
    const named = new Map(params);
    const mastery = named.has('nota') ? '\n        <adlcp:masteryscore>' + Number(named.get('nota')) + '</adlcp:masteryscore>' : '';
    const listed = files.map(function (f) { return '\n      <file href=' + quoteAttr(f) + '/>'; }).join('');
    return '<?xml version="1.0" encoding="UTF-8"?>\n' +
      '<manifest identifier="vortana-desafios" version="1.0"\n' +
      '    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2" xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">\n' +
      '  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>1.2</schemaversion>\n' +
      '    <lom xmlns="http://www.imsglobal.org/xsd/imsmd_rootv1p2p1">\n      <general>\n' +
      '        <title><langstring xml:lang="pt-BR">' + escapeXml(kTitle) + '</langstring></title>\n' +
      '        <language>pt-BR</language>\n' +
      '        <description><langstring xml:lang="pt-BR">' + escapeXml(kDescription) + '</langstring></description>\n' +
      '      </general>\n    </lom>\n  </metadata>\n' +
      '  <organizations default="vortana-organizacao">\n    <organization identifier="vortana-organizacao">\n' +
      '      <title>' + escapeXml(kTitle) + '</title>\n' +
      '      <item identifier="vortana-desafios-item" identifierref="vortana-desafios-sco" isvisible="true">\n' +
      '        <title>' + escapeXml(setTitle(params)) + '</title>' + mastery + '\n' +
      '      </item>\n    </organization>\n  </organizations>\n' +
      '  <resources>\n    <resource identifier="vortana-desafios-sco" type="webcontent" adlcp:scormtype="sco" href="index.html">' +
      listed + '\n    </resource>\n  </resources>\n</manifest>\n';
  }

  // The pupil's page's files, as this build's service worker lists them: asked of the worker
  // when it runs this page (offline too), else read from its file.
  function pupilFiles() {
    const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (worker) {
      return new Promise(function (resolve) {
        const heard = function (e) {
          if (!e.data || !e.data.pupilFiles) return;
          navigator.serviceWorker.removeEventListener('message', heard);
          resolve(e.data.pupilFiles.slice().sort());
        };
        navigator.serviceWorker.addEventListener('message', heard);
        worker.postMessage('pupil-files');
      });
    }
    return fetch('sw.js').then(function (r) {
      if (!r.ok) throw new Error('sw.js: ' + r.status);
      return r.text();
    }).then(function (text) {
      const found = text.match(/const kBuild = (\{.*\});/);
      if (!found) throw new Error('sw.js: no list of files');
      return JSON.parse(found[1]).files.slice().sort();
    });
  }

  // The zip of the set `text`: the SCORM package, or without its manifest (`html5`) the HTML5
  // app. Every entry stored, dated 2026-01-01 00:00, in the order of web/scorm_package.py.
  function packageZip(text, html5) {
    const params = paramsOf(text);
    return pupilFiles().then(function (files) {
      return Promise.all(files.map(function (f) {
        return fetch(f).then(function (r) {
          if (!r.ok) throw new Error(f + ': ' + r.status);
          return r.arrayBuffer();
        }).then(function (b) { return new Uint8Array(b); });
      })).then(function (bytes) {
        const contents = {};
        files.forEach(function (f, i) { contents[f] = bytes[i]; });
        const encoder = new TextEncoder(), decoder = new TextDecoder();
        const page = decoder.decode(contents['index.html']);
        const anchor = '<meta charset="utf-8">\n';
        if (page.split(anchor).length !== 2) throw new Error('index.html: no single ' + anchor.trim());
        const query = params.map(function (p) { return p[0] + '=' + p[1]; }).join('&');
        contents['index.html'] = encoder.encode(page.replace(anchor, anchor +
          '<meta name="vortana-pacote" content="' + escapeXml(query).replace(/"/g, '&quot;') + '">\n'));
        if (contents[kAppManifest]) {
          const app = JSON.parse(decoder.decode(contents[kAppManifest]));
          app.shortcuts = (app.shortcuts || []).filter(function (s) { return files.indexOf(s.url) >= 0; });
          if (!app.shortcuts.length) delete app.shortcuts;
          contents[kAppManifest] = encoder.encode(JSON.stringify(app, null, 2) + '\n');
        }
        const entries = {};
        const options = { level: 0, mtime: new Date(2026, 0, 1, 0, 0, 0), os: 3, attrs: 0o644 << 16 };
        if (!html5) entries['imsmanifest.xml'] = [encoder.encode(manifestXml(files, params)), options];
        files.forEach(function (f) { entries[f] = [contents[f], options]; });
        return fflate.zipSync(entries, options);
      });
    });
  }

  function download(bytes, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/zip' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // ---- The editor -----------------------------------------------------------------------------
  // Opens the editor on `fields` (the hand-out's number, seed and kinds) with `program` to read
  // the set. `check()` gives {ok, set, link, n} or {ok: false, message}.
  function open(program, fields) {
    if (turma.facts.set_parts.indexOf('vale') >= 0) $('set-vale-row').hidden = false;
    $('range-a2').value = String(turma.facts.highest_a);
    $('range-b2').value = String(turma.facts.highest_set_b);
    const status = $('set-status');

    function check() {
      const built = parts(fields, program);
      if (built.fault) return { ok: false, message: built.fault };
      const read = program.checkSet(built.parts.join(' '));
      if (!read.ok) return { ok: false, message: read.message };
      if (read.shaped) remember(read.set);
      return { ok: true, set: read.set, n: read.n, link: linkOf(read.set) };
    }

    function show(checked) {
      status.textContent = checked.ok ? 'Desafio de ' + checked.n + (checked.n === 1 ? ' tarefa.' : ' tarefas.') : checked.message;
      status.className = checked.ok ? '' : 'bad';
      ['scorm', 'kolibri'].forEach(function (id) { $('download-' + id).disabled = !checked.ok; });
    }

    function offer(id, html5, name) {
      $('download-' + id).addEventListener('click', function () {
        const checked = check();
        if (!checked.ok) return show(checked);
        const said = $('download-status');
        said.textContent = 'Montando o pacote…';
        packageZip(checked.set, html5).then(function (zip) {
          download(zip, name);
          said.textContent = 'Pacote pronto: ' + name + ' (' + Math.round(zip.length / 1024) + ' KB).';
        }, function (e) {
          said.textContent = 'Não deu para montar o pacote: ' + e.message + '. Abra esta página com internet uma vez.';
        });
      });
    }
    offer('scorm', false, 'vortana-scorm12.zip');
    offer('kolibri', true, 'vortana-kolibri.zip');

    const editor = { check: check, show: show, packageZip: packageZip };
    if (new URLSearchParams(location.search).get('test') === '1') window.vortanaEditor = editor;  // the browser test's
    return editor;
  }

  turma.editor = { open: open, knownSets: knownSets };
})(self.turma = self.turma || {});
