// The class on the teacher's page: the codes read, one per pupil and set, the newest last, and
// the codes a newer one of the same pupil and set replaced: read again (a camera keeps reading
// what it sees), they change nothing. And the words the page shows of a pupil.
'use strict';
(function (turma) {
  const kStore = 'vortana-turma';

  function pupilKey(p) { return p.name + '\n' + p.set; }

  // The class kept in `store`, its codes read by `readCode` (the program's JSON of a code).
  function open(readCode, store) {
    let codes = store.load(kStore);
    let replaced = store.load(kStore + '-substituidos');
    let pupils = [];  // the codes read by the program, in the order of `codes`
    codes.forEach(function (text) {
      const read = readCode(text);
      if (read.ok) pupils.push(read);
    });
    codes = pupils.map(function (p) { return p.code; });

    function keep() {
      const lists = {};
      lists[kStore] = codes;
      lists[kStore + '-substituidos'] = replaced;
      store.save(lists);
    }

    // Adds a code read from a camera or a photo. Returns what happened, for the confirmation.
    function add(text) {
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
      keep();
      return { kind: before >= 0 ? 'replaced' : 'new', read: read };
    }

    function clear() {
      codes = [];
      replaced = [];
      pupils = [];
      keep();
    }

    // The sets of the class with their number of pupils, in the order first read.
    function sets() {
      const counts = new Map();
      pupils.forEach(function (p) { counts.set(p.set, (counts.get(p.set) || 0) + 1); });
      return counts;
    }

    function ofSet(set) { return pupils.filter(function (p) { return p.set === set; }); }

    return {
      add: add, clear: clear, sets: sets, ofSet: ofSet,
      pupils: function () { return pupils; },
      empty: function () { return codes.length === 0; },
    };
  }

  function plural(count, one, many) { return count + ' ' + (count === 1 ? one : many); }
  function scoreText(p) { return (p.score.first + p.score.after_hint) + ' de ' + p.n; }
  function timeText(seconds) { return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0'); }
  function displayName(p) { return p.name.trim() || '(sem nome)'; }

  // The program's facts (its kinds of task, the limits of a set and of the plane), as the build
  // wrote them into the page; each kind's name and answer form by the name the reports give it.
  const kFacts = JSON.parse(document.getElementById('vortana-facts').textContent);
  const kKindWords = {}, kAnswerForms = {};
  kFacts.kinds.forEach(function (k) { kKindWords[k.report] = k.name; kAnswerForms[k.report] = k.answer; });
  const kMarks = { first: ['●', 'certa na primeira tentativa', 'primeira'], after_hint: ['◐', 'certa depois da dica', 'dica'],
    wrong: ['○', 'errada', 'errada'] };

  turma.facts = kFacts;
  turma.classes = { open: open };
  turma.words = { plural: plural, score: scoreText, time: timeText, name: displayName, kinds: kKindWords, answers: kAnswerForms,
    marks: kMarks };
})(self.turma = self.turma || {});
