// The teacher's page: hands out a set of exercises as a link and its QR code, reads the result
// codes of the pupils' results screens through a camera (or from a photo), and shows the class:
// a table, the most common mistakes, the hardest tasks, a mosaic of answers, replays of a
// pupil's screens, a CSV file and a printed page. Everything stays in this browser.
// This script puts together the page's parts, each a classic script of its own loaded before it:
// the program (turma-program.js), the store (turma-store.js), the class (turma-class.js), the
// views (turma-table.js, turma-mosaic.js), the hand-out (turma-handout.js), the camera
// (turma-camera.js), the sound (turma-sound.js), the CSV (turma-csv.js), the printed sheets
// (turma-sheets.js) and a paper sheet's marks (turma-paper.js); the replays are drawn in a worker (turma-replay-worker.js).
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const w = turma.words;

  turma.sheets.start();

  const scanStatus = $('scan-status');
  function status(text, tone) {
    scanStatus.textContent = text;
    scanStatus.className = tone || '';
  }

  turma.program.start().then(function (program) {
    turma.handout.start(program);
    const group = turma.classes.open(program.readCode, turma.store);
    const table = turma.table.create(sortOn, openReplay);
    const mosaic = turma.mosaic.create();
    let chosenSet = null;
    let sortBy = { column: 'order', ascending: true };

    function pupilsOfSet() { return group.ofSet(chosenSet); }

    // The line under the class's buttons: what became of the class's storage.
    function classSay(text, tone) {
      $('class-status').textContent = text;
      $('class-status').className = tone || '';
    }
    const kNotKept = 'O navegador não guardou a turma (armazenamento cheio ou bloqueado): ' +
      'o que foi lido agora se perde ao fechar a página. Use “Salvar turma” para guardar em um arquivo.';

    function renderClasses() {
      const select = $('class-select');
      select.innerHTML = '';
      group.names().forEach(function (name) {
        const o = document.createElement('option');
        o.value = name;
        o.textContent = name;
        select.appendChild(o);
      });
      select.value = group.current();
      $('roster').value = group.roster().join('\n');
    }

    function render() {
      const counts = group.sets();
      if (!counts.has(chosenSet)) chosenSet = counts.size ? Array.from(counts.keys()).pop() : null;
      const choice = $('set-select');
      choice.innerHTML = '';
      counts.forEach(function (count, set) {
        const o = document.createElement('option');
        o.value = set;
        o.textContent = setWords(set) + ' (' + w.plural(count, 'aluno', 'alunos') + ')';
        choice.appendChild(o);
      });
      choice.value = chosenSet || '';
      $('set-choice').hidden = counts.size < 2;
      const list = pupilsOfSet();
      $('class-summary').textContent = list.length ? w.plural(list.length, 'aluno', 'alunos') + ' neste desafio.' : 'Nenhum código lido ainda.';
      table.update(list, sortBy);
      turma.table.mistakes(list);
      turma.table.hardest(list);
      mosaic.update(list);
      const missing = group.missing(chosenSet);
      const roster = group.roster().length;
      $('missing').textContent = !roster ? '' : missing.length
        ? 'Faltam ' + missing.length + ' de ' + roster + ': ' + missing.join(', ') + '.'
        : 'Todos os ' + roster + ' da lista foram lidos.';
      const read = list.length ? list[0] : null;
      // The printout's first line: the class (unless it is the one every page starts with), the
      // set with its seed, the day.
      const named = group.current() === 'Turma' ? [] : ['Turma ' + group.current()];
      $('print-set').textContent = named.concat(read ? ['Desafio: ' + setWords(read.set)] : [], [new Date().toLocaleDateString('pt-BR')]).join(' · ');
    }

    // "n=6 tipos=monte,conte seed=42" as the page says it: "6 tarefas: monte, conte; semente 42".
    function setWords(set) {
      const m = /^n=(\d+) tipos=(\S+) seed=(\S+)/.exec(set || '');
      return m ? m[1] + ' tarefas: ' + m[2].split(',').join(', ') + '; semente ' + m[3] : String(set);
    }

    function sortOn(column) {
      sortBy = { column: column, ascending: sortBy.column === column ? !sortBy.ascending : true };
      render();
    }

    $('set-select').addEventListener('change', function (e) { chosenSet = e.target.value; render(); });
    $('mosaic-task').addEventListener('change', function () { mosaic.update(pupilsOfSet()); });
    $('class-select').addEventListener('change', function (e) {
      if (!group.choose(e.target.value)) classSay(kNotKept, 'bad');
      chosenSet = null;
      renderClasses();
      render();
    });
    $('class-new').addEventListener('click', function () {
      const name = $('class-name').value;
      const made = group.create(name);
      if (!made) {
        classSay(name.trim() ? 'Já existe uma turma “' + name.trim() + '”.' : 'Escreva o nome da nova turma (por exemplo 8º A).', 'bad');
        return;
      }
      $('class-name').value = '';
      chosenSet = null;
      renderClasses();
      render();
      classSay(made.kept ? 'Turma “' + made.name + '” criada.' : kNotKept, made.kept ? 'good' : 'bad');
    });
    $('roster-save').addEventListener('click', function () {
      const kept = group.setRoster($('roster').value.split(/\r?\n|;/));
      renderClasses();
      render();
      classSay(kept ? 'Lista da turma guardada.' : kNotKept, kept ? 'good' : 'bad');
    });

    // ---- Reading codes ----------------------------------------------------------------------
    let lastSaid = { text: '', at: 0 };
    let offer = null;  // what the buttons under the status line would undo or bring back

    function offerActions(what) {
      offer = what;
      $('undo').hidden = !what || what.kind !== 'replaced';
      $('keep-both').hidden = !what || what.kind !== 'replaced';
      $('bring-back').hidden = !what || what.kind !== 'old';
      $('scan-actions').hidden = !what;
    }

    // Says `text` unless it was said for the same code a moment ago (a camera reads a code many
    // times a second).
    function sayOnce(code, text, tone, sound) {
      const now = Date.now();
      if (code !== lastSaid.text || now - lastSaid.at > 4000) {
        if (sound !== null) turma.sound.beep(sound);
        status(text, tone);
      }
      lastSaid = { text: code, at: now };
    }

    // What a read code does: a new pupil or a newer code of one is confirmed with a sound and a
    // green frame once it is kept; a code that replaced an earlier one says so, with a way back;
    // a code already read says nothing more; a replaced code read again can be brought back; a
    // refused code says why (once a while).
    function onText(text, paper) {
      // A printed sheet's QR code opens its tasks for the teacher to mark.
      if (!paper && paperEntry.take(text)) {
        sayOnce(text, 'Folha de papel: marque as tarefas em “Lançar uma folha de papel”.', '', null);
        return { kind: 'sheet' };
      }
      const result = group.add(text, paper);
      const read = result.read;
      if (result.kind === 'new' || result.kind === 'replaced') {
        chosenSet = read.set;
        render();
        const replaced = result.kind === 'replaced'
          ? ' (código novo no lugar do antigo de ' + w.name(result.before) + ', ' + w.score(result.before) + ')' : '';
        if (result.kept) {
          turma.sound.beep(true);
          camera.flash();
          status('✓ ' + w.name(read) + ': ' + w.score(read) + replaced, 'good');
          classSay('', '');
        } else {
          turma.sound.beep(false);
          status('Lido mas não guardado: ' + w.name(read) + ': ' + w.score(read) + replaced + '.', 'bad');
          classSay(kNotKept, 'bad');
        }
        offerActions(result.kind === 'replaced' ? { kind: 'replaced', old: result.before.code, newer: text } : null);
        lastSaid = { text: text, at: Date.now() };
      } else if (result.kind === 'old') {
        sayOnce(text, 'Este é um código antigo de ' + w.name(read) + ' (' + w.score(read) +
          '), substituído por um mais novo. “Trazer de volta” o põe de novo no lugar.', '', null);
        offerActions({ kind: 'old', old: text });
      } else if (result.kind === 'refused') {
        sayOnce(text, read.message, 'bad', false);
      }
      return result;
    }

    function afterChange(kept, done) {
      lastSaid = { text: '', at: 0 };
      render();
      offerActions(null);
      status(kept ? done : 'Feito, mas não guardado neste navegador.', kept ? 'good' : 'bad');
      if (!kept) classSay(kNotKept, 'bad');
    }
    $('undo').addEventListener('click', function () {
      if (!offer) return;
      const old = group.read(offer.old);
      afterChange(group.bringBack(offer.old), 'Desfeito: voltou o código antigo de ' + w.name(old) + ' (' + w.score(old) + ').');
    });
    $('keep-both').addEventListener('click', function () {
      if (!offer) return;
      const old = group.read(offer.old);
      afterChange(group.keepBoth(offer.old, offer.newer), 'Dois alunos com o nome ' + w.name(old) + ': os dois ficam na turma, numerados.');
    });
    $('bring-back').addEventListener('click', function () {
      if (!offer) return;
      const old = group.read(offer.old);
      chosenSet = old.set;
      afterChange(group.bringBack(offer.old), 'O código antigo de ' + w.name(old) + ' (' + w.score(old) + ') voltou ao lugar do mais novo.');
    });

    const camera = turma.camera.create(onText, status);
    const paperEntry = turma.paper.create(program, function (code) { return onText(code, true); });
    $('camera-start').addEventListener('click', function () { camera.toggle(); });
    $('camera-select').addEventListener('change', function (e) { camera.choose(e.target.value); });
    $('photo').addEventListener('change', async function (e) {
      const file = e.target.files && e.target.files[0];
      if (!file) return;
      try {
        const results = await camera.readPhoto(file);
        if (!results.length) status('Nenhum código QR nesta foto. Tente de novo, mais perto da tela.', 'bad');
        if (results.length && results.every(function (r) { return r.kind === 'again'; })) status('Este código já foi lido.', '');
      } catch (err) {
        status('Não deu para abrir esta foto.', 'bad');
      }
      e.target.value = '';
    });

    // ---- Out: CSV, a file of the class, print, clear -------------------------------------------
    function download(text, type, name) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: type }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
    }
    $('csv').addEventListener('click', function () {
      download(turma.csv.text(pupilsOfSet()), 'text/csv;charset=utf-8', turma.csv.fileName(group.current(), chosenSet, new Date()));
    });
    $('save-file').addEventListener('click', function () {
      const name = turma.csv.fileName(group.current(), '', new Date()).replace(/\.csv$/, '.json');
      download(group.fileText(), 'application/json', name);
      classSay('Arquivo “' + name + '” entregue ao navegador para baixar.', 'good');
    });
    $('open-file').addEventListener('change', async function (e) {
      const file = e.target.files && e.target.files[0];
      e.target.value = '';
      if (!file) return;
      // A class of 3,000 codes is under a megabyte: a far bigger file is no class of this page.
      if (file.size > 20e6) {
        classSay('Este arquivo é grande demais para ser uma turma salva pelo Vortana.', 'bad');
        return;
      }
      let text = '';
      try {
        text = await file.text();
      } catch (err) {
        classSay('Não deu para ler este arquivo.', 'bad');
        return;
      }
      const taken = group.takeFile(text);
      if (!taken.ok) {
        classSay(taken.why === 'newer' ? 'Este arquivo é de uma versão mais nova do Vortana: atualize esta página.'
          : 'Este arquivo não é uma turma salva pelo Vortana.', 'bad');
        return;
      }
      chosenSet = null;
      renderClasses();
      render();
      const said = 'Turma “' + taken.name + '” aberta: ' + w.plural(taken.codes, 'código novo', 'códigos novos') +
        (taken.refused ? ', ' + w.plural(taken.refused, 'código recusado', 'códigos recusados') : '') + '.';
      classSay(taken.kept ? said : said + ' ' + kNotKept, taken.kept ? 'good' : 'bad');
    });
    $('print').addEventListener('click', function () { window.print(); });
    $('clear').addEventListener('click', function () {
      if (group.empty() || !confirm('Apagar todos os códigos lidos da turma ' + group.current() + '?')) return;
      const kept = group.clear();
      render();
      status(kept ? 'Turma apagada.' : 'Turma apagada nesta página, mas o navegador não guardou a mudança.', kept ? 'good' : 'bad');
    });

    // ---- Replays: the pupil's screens at each verdict, drawn by the program ---------------------
    const replay = $('replay');
    let shown = { pupil: null, screens: [], at: 0 };

    function showScreen() {
      const s = shown.screens[shown.at];
      const canvas = $('replay-screen');
      canvas.width = s.width;
      canvas.height = s.height;
      const picture = new ImageData(s.width, s.height);
      picture.data.set(s.rgba);
      canvas.getContext('2d').putImageData(picture, 0, 0);
      $('replay-caption').textContent = s.caption + ' (' + (shown.at + 1) + ' de ' + shown.screens.length + ')';
      $('replay-back').disabled = shown.at === 0;
      $('replay-next').disabled = shown.at === shown.screens.length - 1;
    }

    async function openReplay(p) {
      status('Refazendo as telas de ' + w.name(p) + '…', '');
      const screens = await program.replay(p.code);
      if (!screens.length) {
        status('As telas de ' + w.name(p) + ' não podem ser refeitas: o código deste desafio não guardou as primeiras respostas.', 'bad');
        return;
      }
      status('', '');
      shown = { pupil: p, screens: screens, at: 0 };
      $('replay-title').textContent = 'As telas de ' + w.name(p);
      showScreen();
      replay.showModal();
    }
    $('replay-back').addEventListener('click', function () { shown.at = Math.max(0, shown.at - 1); showScreen(); });
    $('replay-next').addEventListener('click', function () { shown.at = Math.min(shown.screens.length - 1, shown.at + 1); showScreen(); });
    $('replay-close').addEventListener('click', function () { replay.close(); });

    renderClasses();
    render();
    // What the storage held that could not be read: kept aside, and said.
    const loaded = group.loaded;
    if (loaded.aside || loaded.duplicates) {
      const parts = [];
      if (loaded.aside) parts.push(w.plural(loaded.aside, 'dado guardado não pôde ser lido', 'dados guardados não puderam ser lidos') +
        (loaded.asideKept ? ' e ficou à parte (' + turma.store.asideKey + ')' : ' e não pôde nem ser posto à parte'));
      if (loaded.duplicates) parts.push(w.plural(loaded.duplicates, 'código repetido foi contado', 'códigos repetidos foram contados') + ' uma vez só');
      classSay('Ao abrir: ' + parts.join('; ') + '. O resto da turma está aqui.', 'bad');
    }
    if (new URLSearchParams(location.search).get('test') === '1') {
      window.vortanaTurma = { csv: function () { return turma.csv.text(pupilsOfSet()); }, pupils: group.pupils, add: onText };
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
})(self.turma = self.turma || {});
