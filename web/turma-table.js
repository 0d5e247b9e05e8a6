// The views of the class as lists: the table (a row a pupil, sortable by any column), the most
// common mistakes and the hardest tasks.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };
  const w = turma.words;

  const collator = new Intl.Collator('pt-BR');

  // The columns of the table: heading, sort value, cell. `onSee(p)` opens a pupil's replay.
  function columns(kinds, onSee) {
    const list = [
      { id: 'name', title: 'Nome', value: function (p) { return w.name(p).toLocaleLowerCase('pt-BR'); },
        cell: function (td, p) {
          td.textContent = w.name(p);
          if (p.paper) td.appendChild(Object.assign(document.createElement('span'), { className: 'paper-mark', textContent: ' (papel)' }));
        } },
      { id: 'score', title: 'Nota', value: function (p) { return p.grade * 100 + p.score.first; },
        cell: function (td, p) { td.textContent = w.score(p) + ' (' + p.score.first + ' na primeira)'; } },
    ];
    kinds.forEach(function (kind, i) {
      list.push({ id: 't' + i, title: String(i + 1), kind: w.kind(kind),
        value: function (p) { return ['wrong', 'after_hint', 'first'].indexOf(p.tasks[i].outcome); },
        cell: function (td, p) {
          const t = p.tasks[i];
          const mark = w.marks[t.outcome];
          const span = document.createElement('span');
          span.className = 'mark ' + t.outcome;
          span.textContent = mark[0];
          span.title = 'Tarefa ' + (i + 1) + ' (' + w.kind(t.kind) + '): ' + mark[1] + '; resposta ' + w.answer(t);
          span.setAttribute('aria-label', span.title);
          td.appendChild(span);
        } });
    });
    list.push({ id: 'time', title: 'Tempo', value: function (p) { return p.seconds; },
      cell: function (td, p) { td.textContent = w.time(p.seconds); } });
    list.push({ id: 'see', title: '', value: null, cell: function (td, p) {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'no-print see';
      b.textContent = 'Ver';
      b.setAttribute('aria-label', 'Ver as telas de ' + w.name(p));
      b.addEventListener('click', function () { onSee(p); });
      td.appendChild(b);
    } });
    return list;
  }

  // The table of a class: `update(list, sortBy)` shows the pupils of `list` (one set), sorted as
  // `sortBy` says ({column, ascending}; any other column keeps the order read). Only what
  // changed is drawn: the rows of pupils new to the table, the rows of pupils gone taken out,
  // the headings again only when the set or the order changes. A click on a heading calls
  // `onSort(column)`, "Ver" calls `onSee(pupil)`.
  function create(onSort, onSee) {
    const head = $('table').tHead, body = $('table').tBodies[0];
    let shape = null, cols = [];
    const rows = new Map();  // a pupil's code and label -> its row

    function heading(sortBy) {
      head.innerHTML = '';
      const tr = head.insertRow();
      cols.forEach(function (c) {
        const th = document.createElement('th');
        th.scope = 'col';
        if (c.value) {
          const b = document.createElement('button');
          b.type = 'button';
          b.textContent = c.title;
          if (c.kind) {
            const kind = document.createElement('span');
            kind.className = 'kind';
            kind.textContent = c.kind;
            b.appendChild(kind);
            b.setAttribute('aria-label', 'Tarefa ' + c.title + ' (' + c.kind + ')');
          }
          b.addEventListener('click', function () { onSort(c.id); });
          th.appendChild(b);
          if (sortBy.column === c.id) th.setAttribute('aria-sort', sortBy.ascending ? 'ascending' : 'descending');
        } else {
          th.innerHTML = '<span class="visually-hidden">Telas</span>';
        }
        tr.appendChild(th);
      });
    }

    function update(list, sortBy) {
      const kinds = list.length ? list[0].tasks.map(function (t) { return t.kind; }) : [];
      const now = JSON.stringify([kinds, sortBy]);
      if (now !== shape) {
        shape = now;
        cols = columns(kinds, onSee);
        heading(sortBy);
        body.innerHTML = '';
        rows.clear();
      }
      const sorter = cols.find(function (c) { return c.id === sortBy.column; });
      let order = list;
      if (sorter) {
        const valued = list.map(function (p, i) { return { p: p, v: sorter.value(p), i: i }; });
        valued.sort(function (a, b) {
          const o = typeof a.v === 'string' ? collator.compare(a.v, b.v) : a.v - b.v;
          return (sortBy.ascending ? o : -o) || a.i - b.i;
        });
        order = valued.map(function (x) { return x.p; });
      }
      const keyOf = function (p) { return p.code + '\n' + (p.label || ''); };
      const wanted = new Set(order.map(keyOf));
      rows.forEach(function (row, key) { if (!wanted.has(key)) { row.remove(); rows.delete(key); } });
      order.forEach(function (p, i) {
        const key = keyOf(p);
        let row = rows.get(key);
        if (!row) {
          row = document.createElement('tr');
          cols.forEach(function (c) { c.cell(row.insertCell(), p); });
          rows.set(key, row);
        }
        if (body.rows[i] !== row) body.insertBefore(row, body.rows[i] || null);
      });
    }

    return { update: update };
  }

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
      const line = e.pupils === 1 ? e.mistake.said_one : e.mistake.said;
      li.textContent = line.replace(/\{(alunos|tarefa)\}/g, function (all, name) {
        return String(name === 'alunos' ? e.pupils : e.task + 1);
      });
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
      li.textContent = 'Tarefa ' + (t.i + 1) + ' (' + w.kind(t.kind) + '): ' + t.first + ' de ' + list.length +
        ' certas na primeira tentativa, ' + w.plural(t.wrong, 'errada', 'erradas');
      ul.appendChild(li);
    });
  }

  turma.table = { create: create, mistakes: renderMistakes, hardest: renderHardest };
})(self.turma = self.turma || {});
