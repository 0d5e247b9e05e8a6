// What the teacher's page keeps in this browser's storage: its classes, each with its name, its
// codes, the codes newer ones replaced, the codes kept apart as another pupil of the same name,
// and its list of pupils. What cannot be read back is never dropped: it goes aside, under a name
// of its own, and the page says so.
'use strict';
(function (turma) {
  const kClasses = 'vortana-turma-turmas';
  const kAside = 'vortana-turma-a-parte';
  // The storage of earlier builds: one class, its codes and the codes replaced.
  const kOldCodes = 'vortana-turma', kOldReplaced = 'vortana-turma-substituidos';
  const kVersion = 1;

  function textList(value) {
    return Array.isArray(value) && value.every(function (c) { return typeof c === 'string'; });
  }

  // A class as kept: {name, codes, replaced, apart, paper, roster}, each list a list of texts
  // (`paper` the codes of paper sheets); or null.
  function classOf(value) {
    if (!value || typeof value !== 'object' || typeof value.name !== 'string' || !value.name) return null;
    const c = { name: value.name, codes: [], replaced: [], apart: [], paper: [], roster: [] };
    for (const list of ['codes', 'replaced', 'apart', 'paper', 'roster']) {
      if (value[list] === undefined) continue;
      if (!textList(value[list])) return null;
      c[list] = value[list].slice();
    }
    return c;
  }

  // The stored classes: {classes, current, aside}, where `aside` lists the texts that could not
  // be read (a part of them or all), with why, for the page to say.
  function load() {
    const aside = [];
    let classes = [], current = '';
    let text = null;
    try { text = localStorage.getItem(kClasses); } catch (e) { aside.push({ why: 'blocked', text: '' }); }
    if (text !== null) {
      let data = null;
      try { data = JSON.parse(text); } catch (e) { /* below */ }
      if (!data || typeof data !== 'object' || !Array.isArray(data.classes)) {
        aside.push({ why: 'unreadable', text: text });
      } else if (data.version > kVersion) {
        aside.push({ why: 'newer', text: text });
      } else {
        data.classes.forEach(function (value) {
          const c = classOf(value);
          if (c && !classes.some(function (k) { return k.name === c.name; })) classes.push(c);
          else aside.push({ why: 'unreadable', text: JSON.stringify(value) });
        });
        current = typeof data.current === 'string' ? data.current : '';
        // What an earlier opening could not put aside: put aside now.
        if (Array.isArray(data.aside)) {
          data.aside.forEach(function (t) {
            aside.push(t && typeof t.text === 'string' ? { why: String(t.why), text: t.text } : { why: 'unreadable', text: JSON.stringify(t) });
          });
        }
      }
    } else {
      // An earlier build's class, taken over as it was.
      const old = { name: 'Turma', codes: [], replaced: [], apart: [], paper: [], roster: [] };
      [[kOldCodes, 'codes'], [kOldReplaced, 'replaced']].forEach(function (pair) {
        let kept = null;
        try { kept = localStorage.getItem(pair[0]); } catch (e) { /* none */ }
        if (kept === null) return;
        let list = null;
        try { list = JSON.parse(kept); } catch (e) { /* below */ }
        if (!Array.isArray(list)) { aside.push({ why: 'unreadable', text: kept }); return; }
        list.forEach(function (c) {
          if (typeof c === 'string') old[pair[1]].push(c);
          else aside.push({ why: 'unreadable', text: JSON.stringify(c) });
        });
      });
      if (old.codes.length || old.replaced.length) classes.push(old);
    }
    return { classes: classes, current: current, aside: aside };
  }

  // Keeps the classes, and `pending` (texts that could not be put aside, [{why, text}]) with
  // them; false when the browser would not (full, or storage closed to the page).
  function save(classes, current, pending) {
    const data = { version: kVersion, current: current, classes: classes };
    if (pending && pending.length) data.aside = pending;
    try {
      localStorage.setItem(kClasses, JSON.stringify(data));
      localStorage.removeItem(kOldCodes);
      localStorage.removeItem(kOldReplaced);
      return true;
    } catch (e) {
      return false;
    }
  }

  // Keeps `texts` aside (added to what was kept aside before), with the time; false when the
  // browser would not.
  function putAside(texts) {
    if (!texts.length) return true;
    try {
      let kept = [];
      try { kept = JSON.parse(localStorage.getItem(kAside) || '[]'); } catch (e) { kept = []; }
      if (!Array.isArray(kept)) kept = [kept];
      const at = new Date().toISOString();
      texts.forEach(function (t) { kept.push({ at: at, why: t.why, text: t.text }); });
      localStorage.setItem(kAside, JSON.stringify(kept));
      return true;
    } catch (e) {
      return false;
    }
  }

  turma.store = { load: load, save: save, putAside: putAside, classOf: classOf, asideKey: kAside };
})(self.turma = self.turma || {});
