// The class of a set as a CSV file for a spreadsheet.
'use strict';
(function (turma) {
  const w = turma.words;

  // A field of the file. A text that a spreadsheet would take for a formula (one that starts
  // with = + - @, a tab or a carriage return) gets an apostrophe in front, so that it stays text
  // in every spreadsheet; a field with the separator, quotes or a line break is quoted.
  function field(value) {
    let s = String(value);
    if (typeof value === 'string' && /^[=+\-@\t\r]/.test(s)) s = "'" + s;
    return /[;"\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
  }

  // The pupils of `list` (one set), a line each.
  function text(list) {
    const n = list.length ? list[0].n : 0;
    const head = ['Nome', 'Certas na primeira', 'Certas depois da dica', 'Erradas'];
    for (let i = 0; i < n; i++) head.push('Tarefa ' + (i + 1) + ' (' + w.kind(list[0].tasks[i].kind) + ')');
    head.push('Tempo (s)', 'Origem', 'Desafio', 'Código');
    const lines = [head];
    list.forEach(function (p) {
      const row = [p.name, p.score.first, p.score.after_hint, p.score.wrong];
      p.tasks.forEach(function (t) { row.push(w.marks[t.outcome][2] + ': ' + w.answer(t)); });
      row.push(p.seconds, p.paper ? 'papel' : 'tela', p.set, p.code);
      lines.push(row);
    });
    // A BOM and semicolons: what spreadsheets set to Portuguese (Brazil) open as columns.
    return '\ufeff' + lines.map(function (r) { return r.map(field).join(';'); }).join('\r\n') + '\r\n';
  }

  // A file name of letters, digits and dashes for a text ("8º A" -> "8º-A").
  function slug(s) { return s.normalize('NFC').replace(/[^\p{L}\p{N}]+/gu, '-').replace(/^-|-$/g, ''); }

  // The file's name: the class, the set and the day,
// "turma-8º-A-6-tarefas-monte-conte-semente-42-2027-01-03.csv".
  function fileName(className, set, day) {
    const date = day.getFullYear() + '-' + String(day.getMonth() + 1).padStart(2, '0') + '-' + String(day.getDate()).padStart(2, '0');
    const m = /^n=(\d+) tipos=(\S+) seed=(\S+)/.exec(set || '');
    const setPart = m ? m[1] + '-tarefas-' + m[2].split(',').join('-') + '-semente-' + m[3] : slug(set || '');
    const own = slug(className).toLocaleLowerCase('pt-BR') === 'turma' ? '' : slug(className);
    return ['turma', own, setPart, date].filter(Boolean).join('-') + '.csv';
  }

  turma.csv = { text: text, fileName: fileName, slug: slug };
})(self.turma = self.turma || {});
