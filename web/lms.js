// The page's link to a school's learning platform (the SCORM 1.2 run-time interface): when the
// page runs as a package (index.html names its set in <meta name="vortana-pacote">) or is asked
// to (?lms=1), it looks for the platform's API in the frames around it and reports the exercises
// there: the status, the score, one interaction per task, the time, and the progress to resume
// from. Without a platform the progress is kept in this browser instead. Either way the set to
// play (and the progress to resume) reaches the program through the page's address, which this
// script sets before the program starts.
'use strict';
(function () {
  const kSearchSteps = 10;          // frames looked through, in each chain, for the API
  const kSuspendLimit = 4096;       // characters of cmi.suspend_data
  const kTextLimit = 255;           // characters of a response or a pattern
  const kStoreKey = 'vortana-desafios:';
  const kResumedHere = 'O conjunto continua de onde você parou.';
  const kPracticeWords = [
    'Revisão de uma tentativa concluída: a nota registrada não muda, e nada do que você fizer agora é enviado.',
    'Modo de treino, sem nota: nada do que você fizer agora é enviado ao ambiente de aprendizagem.',
  ];
  // Each kind's name and interaction type, by the name the program reports it with: from the
  // program's facts, which the build wrote into the page.
  const kFacts = JSON.parse(document.getElementById('vortana-facts').textContent);
  // The address's parameters of a set: the parts of its description, as the program's facts list them.
  const kSetParams = ['desafios'].concat(kFacts.set_parts, ['progresso']);
  const kInteractionTypes = { intervals: 'performance', yes_no: 'choice', count: 'numeric' };
  const kKindNames = {}, kTypes = {};
  kFacts.kinds.forEach(function (k) { kKindNames[k.report] = k.name; kTypes[k.report] = kInteractionTypes[k.answer]; });

  // Time spans as SCORM 1.2 writes them, HHHH:MM:SS.SS, from milliseconds.
  function timespan(ms) {
    const hundredths = Math.min(Math.max(0, Math.round(ms / 10)), 9999 * 360000 + 359999);
    const two = function (n) { return String(n).padStart(2, '0'); };
    const h = Math.floor(hundredths / 360000);
    const m = Math.floor(hundredths / 6000) % 60;
    const s = Math.floor(hundredths / 100) % 60;
    return String(h).padStart(4, '0') + ':' + two(m) + ':' + two(s) + '.' + two(hundredths % 100);
  }

  // An answer or a solution in words the platform's report shows: intervals as "A=(2;7) B=(3;9)",
  // a yes or no as "s" or "n" (a choice), a count as its number.
  function answerText(value) {
    if (value === null || value === undefined) return '';
    if (typeof value === 'boolean') return value ? 's' : 'n';
    if (typeof value === 'number') return String(value);
    if (typeof value === 'string') return value === 'sim' ? 's' : value === 'nao' || value === 'não' ? 'n' : value;
    if (typeof value === 'object' && 'A1' in value) {
      let text = 'A=(' + value.A1 + ';' + value.A2 + ') B=(' + value.B1 + ';' + value.B2 + ')';
      if ('pairs' in value) text += ' pares=' + value.pairs;
      return text;
    }
    if (typeof value === 'object' && 'pairs' in value) return 'pares=' + value.pairs;
    return JSON.stringify(value);
  }

  function clip(text) {
    return text.length > kTextLimit ? text.slice(0, kTextLimit) : text;
  }

  // The values of cmi.interactions.n for the `index`th task of a set (from 0).
  function interaction(record, index) {
    const kind = kKindNames[record.kind] || String(record.kind).replace(/[^A-Za-z0-9]/g, '');
    return [
      ['id', 'tarefa_' + (index + 1) + '_' + kind],
      ['type', kTypes[record.kind] || 'performance'],
      ['student_response', clip(answerText(record.response))],
      ['correct_responses.0.pattern', clip(answerText(record.correct))],
      ['result', record.result === 'wrong' ? 'wrong' : 'correct'],
      ['latency', timespan(record.latency_ms || 0)],
    ];
  }

  // The interactions of a task: one per answer. A task answered twice (wrong, then after the hint)
  // has first its wrong answer, "tarefa_2_conte_1a_resposta", then the task's own with the last.
  function interactions(record, index) {
    const last = interaction(record, index);
    if (record.tries !== 2 || record.first_response === undefined) return [last];
    const first = last.filter(function (pair) { return pair[0] !== 'latency'; }).map(function (pair) {
      if (pair[0] === 'id') return ['id', pair[1] + '_1a_resposta'];
      if (pair[0] === 'student_response') return ['student_response', clip(answerText(record.first_response))];
      if (pair[0] === 'result') return ['result', 'wrong'];
      return pair;
    });
    return [first, last];
  }

  // The score in percent: the program's grade when it gives one, else the tasks right at the
  // first try or after a hint.
  function percent(score, total, grade) {
    if (typeof grade === 'number' && isFinite(grade)) return Math.round(Math.min(100, Math.max(0, grade)));
    if (!total) return 0;
    return Math.round(100 * (score.first + score.after_hint) / total);
  }

  // The platform's API: in this window, its parents up to the top, then the opener's chain.
  function searchChain(win) {
    for (let step = 0; win && step < kSearchSteps; step++) {
      try {
        if (win.API && typeof win.API.LMSInitialize === 'function') return win.API;
      } catch (e) { /* a frame of another origin: look further up */ }
      let up = null;
      try { up = win.parent; } catch (e) { up = null; }
      if (!up || up === win) break;
      win = up;
    }
    return null;
  }
  function findApi() {
    const found = searchChain(window);
    if (found) return found;
    let opener = null;
    try { opener = window.top.opener || window.opener; } catch (e) { opener = window.opener; }
    return opener ? searchChain(opener) : null;
  }

  const lms = window.vortanaLms = { timespan: timespan, answerText: answerText, interaction: interaction,
    interactions: interactions, percent: percent };

  const packaged = document.querySelector('meta[name="vortana-pacote"]');
  const address = new URLSearchParams(location.search);
  if (!packaged && address.get('lms') !== '1') return;

  // The set: the package's own, or the address's.
  const base = new URLSearchParams(packaged ? packaged.content : '');
  if (!packaged) {
    for (const name of kSetParams) if (name !== 'progresso' && address.has(name)) base.set(name, address.get(name));
  }
  const storeKey = kStoreKey + base.toString();

  // The set is the package's (or the platform's link's): the page's button that leaves it for
  // the activity without tasks would end the platform's session, so it is not offered.
  const leaveSet = document.getElementById('desafios');
  if (leaveSet) leaveSet.hidden = true;

  // The state of the link, also for the browser test.
  const link = lms.link = {
    mode: 'none',          // 'platform' (reporting), 'refused' (a platform that said no) or 'none'
    practice: '',          // '' (graded), 'review', 'browse' or 'no-credit': nothing is written
    calls: [],             // the API's functions called, in order
    resumed: false,
    from: '',              // where the progress taken up came from: 'platform' or 'browser'
    unreadable: '',        // why a progress kept on the platform could not be taken up, if so
    reported: 0,           // the tasks of this set reported so far
    kept: null,            // the progress last set (none before the first event)
    result: null,          // the score sent at the results screen
    registered: null,      // whether the platform took the score (null until it answered)
    finished: false,
  };

  // The platform's calls. A call that throws counts as refused; a value read that is no text (an
  // object, null, nothing) counts as unreadable.
  let api = null;
  function call(name) {
    const args = Array.prototype.slice.call(arguments, 1);
    link.calls.push(name);
    try {
      return { value: api[name].apply(api, args) };
    } catch (e) {
      console.warn('vortana: ' + name + ' failed:', e);
      return { threw: e };
    }
  }
  function accepted(answer) {
    return !answer.threw && (answer.value === true || String(answer.value) === 'true');
  }
  function get(element) {
    const answer = call('LMSGetValue', element);
    if (answer.threw) return null;
    const v = answer.value;
    if (typeof v === 'string') return v;
    if (typeof v === 'number' && isFinite(v)) return String(v);
    console.warn('vortana: the platform gave ' + element + ' as ' + (v === null ? 'null' : typeof v));
    return null;
  }
  function put(element, value) {
    if (accepted(call('LMSSetValue', element, value))) return true;
    let code = '';
    try { code = String(api.LMSGetLastError()); } catch (e) { code = String(e); }
    console.warn('vortana: the platform refused ' + element + ' = ' + value + ' (' + code + ')');
    return false;
  }

  // The calls after the start run off the program's frames, one at a time between the browser's
  // tasks, so that a slow platform delays no verdict: a verdict is drawn, then reported. A value
  // is sent once: one the platform already took is not sent again, and one still waiting takes
  // the newer value in its place. A commit answers whether the platform took it and every value
  // before it.
  const queue = [];                // {element, value} or {commit: function (ok)}
  const taken = new Map();         // the values the platform took, by element
  let refusedSince = false;        // a value refused since the last commit
  let running = false;
  function write(element, value) {
    value = String(value);
    const waiting = queue.find(function (op) { return op.element === element; });
    if (waiting) waiting.value = value;
    else if (taken.get(element) !== value) queue.push({ element: element, value: value });
    schedule();
  }
  function commit(then) {
    queue.push({ commit: then || function () {} });
    schedule();
  }
  function step() {
    const op = queue.shift();
    if (!op) return;
    if (op.commit) {
      const ok = accepted(call('LMSCommit', '')) && !refusedSince;
      refusedSince = false;
      op.commit(ok);
    } else if (put(op.element, op.value)) {
      taken.set(op.element, op.value);
    } else {
      refusedSince = true;
    }
  }
  function schedule() {
    if (running || !queue.length || link.finished) return;
    running = true;
    // After the frame that shows what the program drew.
    requestAnimationFrame(function () {
      setTimeout(function next() {
        if (link.finished) return;
        step();
        if (queue.length) setTimeout(next, 0);
        else running = false;
      }, 0);
    });
  }
  function drain() {
    while (queue.length) step();
  }
  link.waiting = function () { return queue.length + (running ? 1 : 0); };

  // The notice above the picture, and the button that drops a kept progress.
  const bar = document.createElement('div');
  bar.id = 'lms';
  bar.setAttribute('role', 'status');
  bar.hidden = true;
  const notice = document.createElement('span');
  const restart = document.createElement('button');
  restart.type = 'button';
  restart.textContent = 'Recomeçar';
  restart.hidden = true;
  bar.append(notice, restart);
  Object.assign(bar.style, { flex: 'none', display: 'flex', gap: '12px', alignItems: 'center',
    padding: '4px 10px', background: '#151515', color: '#ffd75e', borderBottom: '1px solid #2a2a2a' });
  function showBar() {
    bar.hidden = !notice.textContent && restart.hidden;
    bar.style.display = bar.hidden ? 'none' : 'flex';
  }
  function tell(text) {
    notice.textContent = text;
    showBar();
  }

  // The progress kept between visits is the program's own progress text, the set's description
  // with its seed and the tasks done: "n=6 tipos=monte,conte seed=42 nota=60 feito=p1:5200:...".
  // It is taken up again when it holds a seed and the tasks done, only printable characters, and
  // names no other set than this one; else `why` says what is wrong with it.
  function resumable(text) {
    if (text.length > kSuspendLimit) return { why: 'mais de ' + kSuspendLimit + ' caracteres' };
    if (/[^\x20-\x7e]/.test(text)) return { why: 'caracteres que não são de um progresso' };
    const parts = new Map();
    for (const part of text.trim().split(/\s+/)) {
      const equals = part.indexOf('=');
      if (equals <= 0 || parts.has(part.slice(0, equals))) return { why: 'uma parte ilegível ou repetida' };
      parts.set(part.slice(0, equals), part.slice(equals + 1));
    }
    if (!parts.has('feito') || !/^\d+$/.test(parts.get('seed') || '')) return { why: 'sem as tarefas feitas' };
    for (const name of kSetParams.slice(1, -1)) {
      if (base.has(name) && parts.get(name) !== base.get(name)) return { why: 'de outro conjunto' };
    }
    return { text: text, seed: parts.get('seed') };
  }
  function storedText() {
    try { return window.localStorage.getItem(storeKey) || ''; } catch (e) { return ''; }
  }
  // Keeps `text` in this browser (nothing for ''); false when the browser keeps nothing here.
  function store(text) {
    let kept = true;
    try {
      if (text) window.localStorage.setItem(storeKey, text);
      else window.localStorage.removeItem(storeKey);
    } catch (e) {
      kept = false;  // no storage here (a private window, a sandbox): nothing is kept
    }
    if (link.mode !== 'platform') {
      restart.hidden = !text || !kept;
      if (!text && notice.textContent === kResumedHere) notice.textContent = '';
      showBar();
    }
    return kept;
  }

  const started = performance.now();
  // Opens the session with the platform `found`: true when it took it.
  function connect(found) {
    api = found;
    let code = '';
    let ok = false;
    try {
      ok = accepted({ value: api.LMSInitialize('') });
      link.calls.push('LMSInitialize');
      if (!ok) code = String(api.LMSGetLastError());
    } catch (e) {
      code = String(e);
    }
    if (ok) {
      link.mode = 'platform';
      return true;
    }
    console.warn('vortana: the platform refused the session (' + code + ')');
    link.mode = 'refused';
    api = null;
    tell('A nota não está sendo registrada: o ambiente de aprendizagem não aceitou a conexão.');
    return false;
  }
  // A finished attempt opened again (review), a look without grading (browse) or an attempt
  // that counts for nothing (no-credit): the set is shown or played, and nothing is written.
  function practiceMode() {
    const lessonMode = get('cmi.core.lesson_mode');
    const credit = get('cmi.core.credit');
    return lessonMode === 'review' || lessonMode === 'browse' ? lessonMode : credit === 'no-credit' ? 'no-credit' : '';
  }
  function interactionCount() {
    const count = Number(get('cmi.interactions._count'));
    return Number.isInteger(count) && count >= 0 ? count : 0;
  }

  const found = findApi();
  if (found) connect(found);

  let resume = null;
  let interactionBase = 0;  // the interactions the platform held at the start
  if (link.mode === 'platform') {
    link.practice = practiceMode();
    const entry = get('cmi.core.entry');
    if (entry !== 'ab-initio') {
      const kept = get('cmi.suspend_data');
      const found = kept === null ? { why: 'o ambiente não o entregou' } : kept ? resumable(kept) : null;
      if (found && found.text) resume = found;
      else if (found) link.unreadable = found.why;
    }
    interactionBase = interactionCount();
    // A pass mark of the set, else the platform's mastery score.
    if (!base.has('nota')) {
      const mastery = get('cmi.student_data.mastery_score');
      if (/^\d+(\.\d+)?$/.test(mastery || '')) base.set('nota', String(Math.round(Number(mastery))));
    }
    if (!resume && !link.practice && !link.unreadable) {
      // A result the platform did not take, kept in this browser, goes to it again.
      const found = resumable(storedText());
      if (found.text) {
        resume = found;
        link.from = 'browser';
      }
    }
    if (resume && !link.from) link.from = 'platform';
  } else {
    const kept = storedText();
    const found = resumable(kept);
    if (found.text) {
      resume = found;
      link.from = 'browser';
      restart.hidden = false;
      if (!notice.textContent) tell(kResumedHere);
    } else if (kept) {
      tell('O progresso guardado neste navegador não pôde ser lido (' + found.why + '): o conjunto começa na ' +
        'primeira tarefa.');
    }
  }
  link.resumed = resume !== null;
  // Once the pupil is told, an unreadable progress is replaced only when a task is done.
  let keepKept = false;
  function unreadableNotice(why) {
    link.unreadable = why;
    keepKept = true;
    tell('O progresso guardado no ambiente de aprendizagem não pôde ser lido (' + why + '): o conjunto ' +
      'começa na primeira tarefa, e o progresso guardado só é substituído quando você terminar uma tarefa.');
  }
  if (link.practice) {
    tell(kPracticeWords[link.practice === 'review' ? 0 : 1]);
  } else if (link.unreadable) {
    unreadableNotice(link.unreadable);
  } else if (link.from === 'browser' && link.mode === 'platform') {
    tell('O conjunto continua do progresso guardado neste navegador, que o ambiente de aprendizagem não tinha aceitado.');
  }
  // The program refused the progress given (its records do not fit the set): the set runs from
  // its first task.
  window.addEventListener('vortana-progress-refused', function (event) {
    link.resumed = false;
    if (link.from === 'browser') {
      store('');
      tell('O progresso guardado neste navegador não pôde ser lido (a parte ' + event.detail.part + '): o ' +
        'conjunto começa na primeira tarefa.');
    } else if (!link.practice) {
      unreadableNotice('a parte ' + event.detail.part);
    }
    link.from = '';
  });

  // The program's address: the page's own settings, the set, and the progress to resume.
  const original = location.href;
  const query = new URLSearchParams();
  for (const [name, value] of address) if (!kSetParams.includes(name)) query.append(name, value);
  for (const [name, value] of base) query.set(name, value);
  if (resume) {
    query.set('seed', resume.seed);
    query.set('progresso', resume.text);
  }
  try {
    history.replaceState(history.state, '', location.pathname + '?' + query.toString() + location.hash);
  } catch (e) {
    console.warn('vortana: the set could not be given to the program:', e);
  }
  let addressRestored = false;

  restart.addEventListener('mousedown', function (event) { event.preventDefault(); });
  restart.addEventListener('click', function () {
    store('');
    location.replace(original.replace(/[?&]progresso=[^&#]*/, ''));
  });

  function keptText(detail) {
    const text = detail.progress || '';
    return text.length <= kSuspendLimit ? text : '';
  }

  // Says whether the platform took the progress of a task; when it did not, the progress is kept
  // in this browser (and said so only when it is).
  function afterTask(detail) {
    return function (ok) {
      if (ok) {
        if (link.from === 'browser' || storedText()) store('');
        if (notice.textContent.startsWith('O ambiente de aprendizagem não aceitou')) tell('');
        return;
      }
      const kept = store(keptText(detail));
      tell('O ambiente de aprendizagem não aceitou o progresso desta tarefa' +
        (kept ? '; ele fica guardado neste navegador.' : ', e este navegador não pode guardá-lo.'));
    };
  }

  // A platform that puts its API on the page's window only once the page has loaded is found
  // when the set begins: it gets the set from there on (the progress was the browser's).
  let lookedAgain = link.mode !== 'none';
  function lookAgain() {
    lookedAgain = true;
    const late = findApi();
    if (!late || !connect(late)) return;
    link.practice = practiceMode();
    interactionBase = interactionCount();
    restart.hidden = true;
    if (notice.textContent === kResumedHere) tell('');
    if (link.practice) tell(kPracticeWords[link.practice === 'review' ? 0 : 1]);
  }

  let begun = false;
  function onExercise(detail) {
    if (!lookedAgain) lookAgain();
    const exercise = detail.exercise;
    const records = detail.records || [];
    if (!addressRestored) {
      // The program has read its address: the page's own comes back (for a link to share).
      addressRestored = true;
      try { history.replaceState(history.state, '', original); } catch (e) { /* it stays */ }
      // The tasks of a resumed progress went to the platform in the session that played them.
      if (link.resumed && link.from === 'platform') link.reported = records.length;
    }
    if (records.length < link.reported) link.reported = 0;   // a new set
    if (link.mode !== 'platform') {
      store(exercise.phase === 'result' ? '' : keptText(detail));
      return;
    }
    if (link.practice || link.result !== null || link.finished) return;  // nothing to grade, or graded
    if (!begun) {
      begun = true;
      write('cmi.core.lesson_status', 'incomplete');
      write('cmi.core.exit', 'suspend');
    }
    let news = false;
    while (link.reported < records.length) {
      for (const values of interactions(records[link.reported], link.reported)) {
        const n = interactionBase++;
        for (const [element, value] of values) write('cmi.interactions.' + n + '.' + element, value);
      }
      link.reported++;
      news = true;
    }
    if (news) keepKept = false;
    if (exercise.phase === 'result') {
      const score = percent(exercise.score, exercise.total, exercise.grade);
      const pass = detail.set.pass !== null && detail.set.pass !== undefined ? detail.set.pass
        : base.has('nota') ? Number(base.get('nota')) : null;
      const words = score + '%' + (pass === null ? '' : score >= pass ? ' (aprovado)' : ' (abaixo de ' + pass + '%)');
      write('cmi.core.score.min', '0');
      write('cmi.core.score.max', '100');
      write('cmi.core.score.raw', String(score));
      write('cmi.core.lesson_status', pass === null ? 'completed' : score >= pass ? 'passed' : 'failed');
      // The finished set stays as the attempt's progress: opened again for review, it shows
      // its results.
      write('cmi.suspend_data', keptText(detail));
      write('cmi.core.exit', '');
      link.result = score;
      tell('Enviando a nota ao ambiente de aprendizagem: ' + words + '…');
      commit(function (ok) {
        link.registered = ok;
        if (ok) {
          store('');
          tell('Nota registrada no ambiente de aprendizagem: ' + words + '.');
          return;
        }
        const kept = store(keptText(detail));
        tell('A nota de ' + words + ' não foi registrada: o ambiente de aprendizagem não a aceitou. ' +
          (kept ? 'O resultado fica guardado neste navegador e é enviado de novo quando o conjunto for aberto outra vez.'
            : 'Este navegador não pode guardá-lo: mostre o resultado ao professor.'));
      });
      return;
    }
    // A first wrong answer is committed too, so that a reload cannot wipe it.
    const text = keptText(detail);
    const changed = link.kept !== null && text !== link.kept;
    link.kept = text;
    if (!keepKept) write('cmi.suspend_data', text);
    if (news || (changed && !keepKept)) commit(afterTask(detail));
  }
  window.addEventListener('vortana-exercise', function (event) { onExercise(event.detail); });

  // Leaving the page ends the session: what is still to send, the time spent, and the end. A
  // look that is not graded sends no time either.
  function finish() {
    if (link.mode !== 'platform' || link.finished) return;
    // A pupil who leaves before the set begins has not finished it: a platform counts an
    // attempt left "not attempted" as completed at the finish, and would open it for review.
    if (!begun && !link.practice) {
      write('cmi.core.lesson_status', 'incomplete');
      write('cmi.core.exit', 'suspend');
    }
    drain();
    link.finished = true;
    if (!link.practice) put('cmi.core.session_time', timespan(performance.now() - started));
    call('LMSFinish', '');
  }
  window.addEventListener('pagehide', finish);
  window.addEventListener('beforeunload', finish);
  // A page brought back from the browser's history has no session left: it opens afresh.
  window.addEventListener('pageshow', function (event) {
    if (event.persisted && link.finished) location.reload();
  });

  document.body.insertBefore(bar, document.body.firstChild);
  showBar();
})();
