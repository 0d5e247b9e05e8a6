// The class of a set as a CSV file for a spreadsheet.
'use strict';
(function (turma) {
  const w = turma.words;

  function field(text) {
    const s = String(text);
    return /[;"\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
  }

  // The pupils of `list` (one set), a line each.
  function text(list) {
    const n = list.length ? list[0].n : 0;
    const head = ['Nome', 'Certas na primeira', 'Certas depois da dica', 'Erradas'];
    for (let i = 0; i < n; i++) head.push('Tarefa ' + (i + 1) + ' (' + w.kinds[list[0].tasks[i].kind] + ')');
    head.push('Tempo (s)', 'Desafio', 'Código');
    const lines = [head];
    list.forEach(function (p) {
      const row = [p.name, p.score.first, p.score.after_hint, p.score.wrong];
      p.tasks.forEach(function (t) { row.push(w.marks[t.outcome][2] + ': ' + t.answer.text); });
      row.push(p.seconds, p.set, p.code);
      lines.push(row);
    });
    // A BOM and semicolons: what spreadsheets set to Portuguese (Brazil) open as columns.
    return '\ufeff' + lines.map(function (r) { return r.map(field).join(';'); }).join('\r\n') + '\r\n';
  }

  turma.csv = { text: text };
})(self.turma = self.turma || {});
