// The classes on the teacher's page. A class has a name ("8º A"), the codes read, the codes a
// newer one of the same pupil and set replaced (read again, as a camera keeps reading what it
// sees, they change nothing unless the teacher brings them back), the codes kept apart as
// another pupil of the same name, and a list of its pupils' names. And the words the page shows
// of a pupil.
'use strict';
(function (turma) {
  // The same pupil: the same set and the same name once the soft hyphens are taken out, the
  // blanks at the ends dropped and every run of blanks made one, without regard to capitals.
  // Accents count ("José" is not "Jose").
  function sameName(name) {
    return name.normalize('NFC').replace(/\u00ad/g, '').replace(/[\s\u00a0]+/g, ' ').trim().toLocaleLowerCase('pt-BR');
  }
  function pupilKey(p) { return (p.same || sameName(p.name)) + '\n' + p.set; }

  // The classes kept in `store`, their codes read by `readCode` (the program's JSON of a code).
  function open(readCode, store) {
    const loaded = store.load();
    const problems = loaded.aside.slice();  // what could not be read, kept aside
    const reads = new Map();  // code -> the program's reading
    // Only the codes taken are remembered: a camera may see any number of other texts.
    function reading(text) {
      if (reads.has(text)) return reads.get(text);
      const read = readCode(text);
      if (read.ok) {
        read.same = sameName(read.name);  // worked out once: every code read compares with it
        reads.set(text, read);
      }
      return read;
    }
    let duplicates = 0;
    const classes = loaded.classes.map(function (c) {
      const seen = new Set();
      const keep = function (list) {
        return list.filter(function (text) {
          if (seen.has(text)) { duplicates++; return false; }
          seen.add(text);
          const read = reading(text);
          if (!read.ok) problems.push({ why: read.fault, text: text });
          return read.ok;
        });
      };
      return { name: c.name, codes: keep(c.codes), replaced: keep(c.replaced),
        apart: c.apart.filter(function (t) { return c.codes.indexOf(t) >= 0; }),
        paper: c.paper.filter(function (t) { return c.codes.indexOf(t) >= 0 || c.replaced.indexOf(t) >= 0; }), roster: c.roster };
    });
    if (!classes.length) classes.push({ name: 'Turma', codes: [], replaced: [], apart: [], paper: [], roster: [] });
    let current = classes.find(function (c) { return c.name === loaded.current; }) || classes[0];
    let kept = true;
    // What could not be put aside (the storage full) rides along with the classes, so that no
    // write of the classes loses it; the next opening tries to put it aside again.
    const asideKept = store.putAside(problems);
    const pending = asideKept ? [] : problems;
    if (problems.length || duplicates) kept = store.save(classes, current.name, pending);

    function keep() {
      kept = store.save(classes, current.name, pending);
      return kept;
    }

    function pupils() { return current.codes.map(reading); }

    // Adds a code read from a camera or a photo, or made of a paper sheet's marks (`paper`).
    // Returns what happened, for the confirmation:
    // {kind: refused | again | old | new | replaced, read, kept, before}.
    function add(text, paper) {
      const read = reading(text);
      if (!read.ok) return { kind: 'refused', read: read };
      if (current.codes.indexOf(text) >= 0) return { kind: 'again', read: read };
      if (current.replaced.indexOf(text) >= 0) return { kind: 'old', read: read };
      const key = pupilKey(read);
      let before = -1;
      current.codes.forEach(function (c, i) { if (current.apart.indexOf(c) < 0 && pupilKey(reading(c)) === key) before = i; });
      const earlier = before >= 0 ? current.codes[before] : null;
      if (earlier) {
        current.replaced.push(earlier);
        current.codes.splice(before, 1);
      }
      current.codes.push(text);
      if (paper && current.paper.indexOf(text) < 0) current.paper.push(text);
      return { kind: earlier ? 'replaced' : 'new', read: read, before: earlier ? reading(earlier) : null, kept: keep() };
    }

    // Puts the replaced code `old` back in its place, the code that replaced it (the newest of
    // the same pupil) becoming a replaced one.
    function bringBack(old) {
      const at = current.replaced.indexOf(old);
      if (at < 0) return false;
      const key = pupilKey(reading(old));
      const now = current.codes.findIndex(function (c) { return current.apart.indexOf(c) < 0 && pupilKey(reading(c)) === key; });
      current.replaced.splice(at, 1);
      if (now >= 0) {
        current.replaced.push(current.codes[now]);
        current.codes.splice(now, 1);
      }
      current.codes.push(old);
      return keep();
    }

    // Keeps the replaced code `old` as a pupil of its own beside `newer`: two pupils of one name.
    function keepBoth(old, newer) {
      const at = current.replaced.indexOf(old);
      if (at < 0 || current.codes.indexOf(newer) < 0) return false;
      current.replaced.splice(at, 1);
      current.codes.push(old);
      current.apart.push(old);
      return keep();
    }

    function clear() {
      current.codes = [];
      current.replaced = [];
      current.apart = [];
      current.paper = [];
      return keep();
    }

    function choose(name) {
      const c = classes.find(function (k) { return k.name === name; });
      if (c) current = c;
      return keep();
    }

    // A new class, or nothing when the name is empty or taken.
    function create(name) {
      const clean = name.replace(/\s+/g, ' ').trim();
      if (!clean || classes.some(function (c) { return c.name === clean; })) return null;
      current = { name: clean, codes: [], replaced: [], apart: [], paper: [], roster: [] };
      classes.push(current);
      return { name: clean, kept: keep() };
    }

    function setRoster(names) {
      current.roster = names.map(function (n) { return n.replace(/\s+/g, ' ').trim(); }).filter(Boolean);
      return keep();
    }

    // The names of the list with no code read in `set`.
    function missing(set) {
      const read = new Set(pupils().filter(function (p) { return p.set === set; }).map(function (p) { return p.same; }));
      return current.roster.filter(function (n) { return !read.has(sameName(n)); });
    }

    // The sets of the class with their number of pupils, in the order first read.
    function sets() {
      const counts = new Map();
      pupils().forEach(function (p) { counts.set(p.set, (counts.get(p.set) || 0) + 1); });
      return counts;
    }

    // The pupils of `set`; pupils of one name get a number each, in the order read ("Ana (2)");
    // a pupil of a paper sheet is marked `paper`.
    function ofSet(set) {
      const list = pupils().filter(function (p) { return p.set === set; }).map(function (p) {
        return current.paper.indexOf(p.code) >= 0 ? Object.assign({}, p, { paper: true }) : p;
      });
      const count = new Map();
      list.forEach(function (p) { count.set(p.same, (count.get(p.same) || 0) + 1); });
      const seen = new Map();
      return list.map(function (p) {
        const k = p.same;
        if (count.get(k) < 2) return p;
        seen.set(k, (seen.get(k) || 0) + 1);
        return Object.assign({}, p, { label: displayName(p) + ' (' + seen.get(k) + ')' });
      });
    }

    // The class as a file's text, and a file's classes taken in: each code read again.
    function fileText() {
      return JSON.stringify({ format: 'vortana-turma', version: 1, saved: new Date().toISOString(),
        classes: [{ name: current.name, codes: current.codes, replaced: current.replaced, apart: current.apart,
          paper: current.paper, roster: current.roster }] }, null, 1);
    }

    function takeFile(text) {
      let data = null;
      try { data = JSON.parse(text); } catch (e) { /* below */ }
      if (!data || data.format !== 'vortana-turma' || !Array.isArray(data.classes)) return { ok: false, why: 'foreign' };
      if (data.version > 1) return { ok: false, why: 'newer' };
      const counts = { classes: 0, codes: 0, refused: 0 };
      for (const value of data.classes) {
        const c = store.classOf(value);
        if (!c) return { ok: false, why: 'foreign' };
        let into = classes.find(function (k) { return k.name === c.name; });
        if (!into) {
          into = { name: c.name, codes: [], replaced: [], apart: [], paper: [], roster: [] };
          classes.push(into);
        }
        counts.classes++;
        [['codes', 'codes'], ['replaced', 'replaced']].forEach(function (pair) {
          c[pair[0]].forEach(function (t) {
            if (into.codes.indexOf(t) >= 0 || into.replaced.indexOf(t) >= 0) return;
            if (!reading(t).ok) { counts.refused++; return; }
            into[pair[1]].push(t);
            if (pair[0] === 'codes') counts.codes++;
          });
        });
        c.apart.forEach(function (t) { if (into.codes.indexOf(t) >= 0 && into.apart.indexOf(t) < 0) into.apart.push(t); });
        c.paper.forEach(function (t) { if (into.codes.indexOf(t) >= 0 && into.paper.indexOf(t) < 0) into.paper.push(t); });
        c.roster.forEach(function (n) { if (into.roster.indexOf(n) < 0) into.roster.push(n); });
        current = into;
      }
      return Object.assign({ ok: true, name: current.name, kept: keep() }, counts);
    }

    return {
      add: add, bringBack: bringBack, keepBoth: keepBoth, clear: clear, choose: choose, create: create,
      setRoster: setRoster, missing: missing, sets: sets, ofSet: ofSet, pupils: pupils, fileText: fileText, takeFile: takeFile,
      read: reading,
      names: function () { return classes.map(function (c) { return c.name; }); },
      current: function () { return current.name; },
      roster: function () { return current.roster.slice(); },
      empty: function () { return current.codes.length === 0; },
      kept: function () { return kept; },
      // What loading found: the texts kept aside and the duplicates dropped.
      loaded: { aside: problems.length, asideKept: asideKept, duplicates: duplicates },
    };
  }

  function plural(count, one, many) { return count + ' ' + (count === 1 ? one : many); }
  function scoreText(p) { return (p.score.first + p.score.after_hint) + ' de ' + p.n; }
  function timeText(seconds) { return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0'); }
  function displayName(p) { return p.label || p.name.trim() || '(sem nome)'; }
  // The program's facts (its kinds of task, the limits of a set and of the plane), as the build
  // wrote them into the page; each kind's name and answer form by the name the reports give it.
  const kFacts = JSON.parse(document.getElementById('vortana-facts').textContent);
  const kKindWords = {}, kAnswerForms = {};
  kFacts.kinds.forEach(function (k) { kKindWords[k.report] = k.name; kAnswerForms[k.report] = k.answer; });
  const kMarks = { first: ['●', 'certa na primeira tentativa', 'primeira'], after_hint: ['◐', 'certa depois da dica', 'dica'],
    wrong: ['○', 'errada', 'errada'] };

  // A task's kind in the page's words ("monte"), and how it is answered ("intervals", "yes_no",
  // "count").
  function kindWord(kind) { return kKindWords[kind] || kind; }
  function answerForm(kind) { return kAnswerForms[kind]; }
  // An answer as the teacher reads it: the program writes "nao" for its screen's letters.
  function answerText(t) { return answerForm(t.kind) === 'yes_no' ? (t.answer.member ? 'sim' : 'não') : t.answer.text; }

  turma.facts = kFacts;
  turma.classes = { open: open, sameName: sameName };
  turma.words = { plural: plural, score: scoreText, time: timeText, name: displayName, answer: answerText, kind: kindWord,
    answerForm: answerForm, marks: kMarks };
})(self.turma = self.turma || {});
