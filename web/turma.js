// The teacher's page: hands out a set of exercises as a link and its QR code, reads the result
// codes of the pupils' results screens through a camera (or from a photo), and shows the class:
// a table, the most common mistakes, the hardest tasks, a mosaic of answers, replays of a
// pupil's screens, a CSV file and a printed page. Everything stays in this browser.
// This script puts together the page's parts, each a classic script of its own loaded before it:
// the program (turma-program.js), the store (turma-store.js), the class (turma-class.js), the
// views (turma-table.js, turma-mosaic.js), the hand-out (turma-handout.js), the camera
// (turma-camera.js), the sound (turma-sound.js) and the CSV (turma-csv.js).
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const w = turma.words;

  const scanStatus = $('scan-status');
  function status(text, tone) {
    scanStatus.textContent = text;
    scanStatus.className = tone || '';
  }

  turma.program.start().then(function (program) {
    turma.handout.start(program);
    const group = turma.classes.open(program.readCode, turma.store);
    let chosenSet = null;
    let sortBy = { column: 'order', ascending: true };

    function pupilsOfSet() { return group.ofSet(chosenSet); }

    function render() {
      const counts = group.sets();
      if (!counts.has(chosenSet)) chosenSet = counts.size ? Array.from(counts.keys()).pop() : null;
      const choice = $('set-select');
      choice.innerHTML = '';
      counts.forEach(function (count, set) {
        const o = document.createElement('option');
        o.value = set;
        o.textContent = set.replace(/^n=/, '').replace(/ tipos=/, ' tarefas: ').replace(/ seed=/, ', semente ') + ' (' + w.plural(count, 'aluno', 'alunos') + ')';
        choice.appendChild(o);
      });
      choice.value = chosenSet || '';
      $('set-choice').hidden = counts.size < 2;
      const list = pupilsOfSet();
      $('class-summary').textContent = list.length ? w.plural(list.length, 'aluno', 'alunos') + ' neste desafio.' : 'Nenhum código lido ainda.';
      turma.table.render(list, sortBy, sortOn, openReplay);
      turma.table.mistakes(list);
      turma.table.hardest(list);
      turma.mosaic.render(list);
    }

    function sortOn(column) {
      sortBy = { column: column, ascending: sortBy.column === column ? !sortBy.ascending : true };
      render();
    }

    $('set-select').addEventListener('change', function (e) { chosenSet = e.target.value; render(); });
    $('mosaic-task').addEventListener('change', function () { turma.mosaic.render(pupilsOfSet()); });

    // ---- Reading codes ----------------------------------------------------------------------
    let lastRefused = { text: '', at: 0 };

    // What a read code does: a new pupil or a newer code of one is confirmed with a sound and a
    // green frame; a code already read says nothing more; a refused code says why (once a while).
    function onText(text) {
      const result = group.add(text);
      if (result.kind === 'new' || result.kind === 'replaced') {
        chosenSet = result.read.set;
        render();
        turma.sound.beep(true);
        camera.flash();
        status('✓ ' + w.name(result.read) + ': ' + w.score(result.read) + (result.kind === 'replaced' ? ' (código novo no lugar do antigo)' : ''), 'good');
      } else if (result.kind === 'refused') {
        const now = Date.now();
        if (text !== lastRefused.text || now - lastRefused.at > 4000) {
          turma.sound.beep(false);
          status(result.read.message, 'bad');
        }
        lastRefused = { text: text, at: now };
      }
      return result;
    }

    const camera = turma.camera.create(onText, status);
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

    // ---- Out: CSV, print, clear -----------------------------------------------------------------
    $('csv').addEventListener('click', function () {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([turma.csv.text(pupilsOfSet())], { type: 'text/csv;charset=utf-8' }));
      link.download = 'turma.csv';
      document.body.appendChild(link);
      link.click();
      link.remove();
    });
    $('print').addEventListener('click', function () { window.print(); });
    $('clear').addEventListener('click', function () {
      if (group.empty() || !confirm('Apagar todos os códigos lidos desta turma?')) return;
      group.clear();
      render();
      status('Turma apagada.', 'good');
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

    function openReplay(p) {
      const screens = program.replayScreens(p.code);
      if (!screens.length) {
        status('As telas de ' + w.name(p) + ' não podem ser refeitas: o código deste desafio não guardou as primeiras respostas.', 'bad');
        return;
      }
      shown = { pupil: p, screens: screens, at: 0 };
      $('replay-title').textContent = 'As telas de ' + w.name(p);
      showScreen();
      replay.showModal();
    }
    $('replay-back').addEventListener('click', function () { shown.at = Math.max(0, shown.at - 1); showScreen(); });
    $('replay-next').addEventListener('click', function () { shown.at = Math.min(shown.screens.length - 1, shown.at + 1); showScreen(); });
    $('replay-close').addEventListener('click', function () { replay.close(); });

    render();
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
