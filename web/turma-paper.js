// A paper sheet's marks on the teacher's page: the sheet's QR code read by the camera (or its
// printed set typed) opens its tasks; for each the teacher taps right, right after a hint, or
// writes the pupil's answer, which the program judges; the program makes of them the code a
// screen would show, and the class takes it like any other, marked as paper.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };

  // The set a sheet's QR code carries: its link to the pupil's page with a set, or null.
  function setOfLink(text) {
    let url = null;
    try { url = new URL(text); } catch (e) { return null; }
    if (!url.searchParams.has('desafios')) return null;
    const parts = [];
    url.searchParams.forEach(function (value, key) { if (key !== 'desafios' && key !== 'aluno') parts.push(key + '=' + value); });
    return parts.join(' ');
  }

  function element(tag, text) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // `program` makes the sheets and the codes; `onCode(code)` adds a code to the class as paper.
  function create(program, onCode) {
    const say = function (text) { $('paper-status').textContent = text; };
    let tasks = [];

    function show(set) {
      $('paper-set').value = set;
      const made = program.sheets(set, 1, false);
      const list = $('paper-tasks');
      list.replaceChildren();
      tasks = made.ok ? made.pupils[0].tasks : [];
      if (!made.ok) {
        say('Não deu para abrir esta folha: ' + made.message + '.');
        return false;
      }
      tasks.forEach(function (t, i) {
        const item = element('li');
        item.appendChild(element('p', t.statement + (t.given ? ' · ' + t.given : '')));
        const row = element('div');
        row.className = 'row';
        [['c', 'Certa'], ['d', 'Certa depois da dica'], ['e', 'Outra resposta:']].forEach(function (choice) {
          const label = element('label');
          const radio = element('input');
          radio.type = 'radio';
          radio.name = 'paper-task-' + i;
          radio.value = choice[0];
          label.appendChild(radio);
          label.appendChild(document.createTextNode(' ' + choice[1]));
          row.appendChild(label);
        });
        const answer = element('input');
        answer.id = 'paper-answer-' + i;
        answer.setAttribute('aria-label', 'Resposta do aluno na tarefa ' + (i + 1));
        answer.placeholder = t.form === 'simnao' ? 'sim ou não' : t.form === 'contagem' ? 'número de pares' : 'A1 A2 B1 B2';
        answer.addEventListener('input', function () { row.querySelector('input[value=e]').checked = true; });
        row.appendChild(answer);
        item.appendChild(row);
        list.appendChild(item);
      });
      $('paper-entry').open = true;
      say('Marque as ' + tasks.length + ' tarefas e escreva o nome.');
      return true;
    }

    // The marks as the program takes them: "c", "d" or "e:ANSWER" a task, or a reason.
    function marks() {
      const out = [];
      for (let i = 0; i < tasks.length; i++) {
        const chosen = document.querySelector('input[name="paper-task-' + i + '"]:checked');
        if (!chosen) return { why: 'Falta marcar a tarefa ' + (i + 1) + '.' };
        if (chosen.value !== 'e') { out.push(chosen.value); continue; }
        const written = $('paper-answer-' + i).value.trim().toLocaleLowerCase('pt-BR');
        if (!written) return { why: 'Escreva a resposta do aluno na tarefa ' + (i + 1) + '.' };
        out.push('e:' + written.replace(/[^\p{L}\p{N}]+/gu, ';'));
      }
      return { text: out.join(' ') };
    }

    function add() {
      const set = $('paper-set').value.trim();
      if (!tasks.length) { say('Abra primeiro as tarefas da folha.'); return null; }
      const m = marks();
      if (m.why) { say(m.why); return null; }
      const made = program.paperCode(set, m.text, $('paper-name').value.trim());
      if (!made.ok) { say('Não deu para lançar a folha: ' + made.message + '.'); return null; }
      const result = onCode(made.code);
      if (result.kind === 'new' || result.kind === 'replaced') {
        say(result.kept ? 'Folha lançada na turma.' : 'Folha lida, mas não guardada neste navegador.');
        if (result.kept) { $('paper-name').value = ''; $('paper-tasks').replaceChildren(); tasks = []; }
      } else if (result.kind === 'again') {
        say('Esta folha já foi lançada assim.');
      } else {
        say(result.read && result.read.message ? result.read.message : 'A folha não entrou na turma.');
      }
      return result;
    }

    $('paper-open').addEventListener('click', function () { show($('paper-set').value.trim()); });
    $('paper-add').addEventListener('click', add);
    // A sheet's QR code read by the camera: true when it was one, its tasks then shown.
    function take(text) {
      const set = setOfLink(text);
      if (set === null) return false;
      if (set !== $('paper-set').value || !tasks.length) show(set);
      return true;
    }
    return { take: take, show: show, add: add };
  }

  turma.paper = { create: create, setOfLink: setOfLink };
})(self.turma = self.turma || {});
