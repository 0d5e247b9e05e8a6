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
  const kSetParams = ['desafios', 'n', 'tipos', 'seed', 'nota', 'progresso'];
  // Each kind's name and interaction type, by the name the program reports it with: from the
  // program's facts, which the build wrote into the page.
  const kFacts = JSON.parse(document.getElementById('vortana-facts').textContent);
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

  // The score in percent: the tasks right at the first try or after a hint.
  function percent(score, total) {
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

  const lms = window.vortanaLms = { timespan: timespan, answerText: answerText, interaction: interaction, percent: percent };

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
    calls: [],             // the API's functions called, in order
    resumed: false,
    reported: 0,           // the tasks of this set reported so far
    kept: null,            // the progress last set as suspend_data (none before the first event)
    result: null,          // the score sent at the results screen
    finished: false,
  };

  let api = null;
  function call(name) {
    const args = Array.prototype.slice.call(arguments, 1);
    link.calls.push(name);
    try {
      return String(api[name].apply(api, args));
    } catch (e) {
      console.warn('vortana: ' + name + ' failed:', e);
      return 'false';
    }
  }
  function set(element, value) {
    if (call('LMSSetValue', element, String(value)) !== 'true') {
      console.warn('vortana: the platform refused ' + element + ' = ' + value + ' (' + call('LMSGetLastError') + ')');
    }
  }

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
  // It is taken up again when it holds a seed and the tasks done, and names no other set than
  // this one (a package replaced by one of another set starts afresh).
  function resumable(text) {
    if (!text || text.length > kSuspendLimit) return null;
    const parts = new Map();
    for (const part of text.trim().split(/\s+/)) {
      const equals = part.indexOf('=');
      if (equals > 0) parts.set(part.slice(0, equals), part.slice(equals + 1));
    }
    if (!parts.has('feito') || !/^\d+$/.test(parts.get('seed') || '')) return null;
    for (const name of ['n', 'tipos', 'nota', 'seed']) {
      if (base.has(name) && parts.get(name) !== base.get(name)) return null;
    }
    return { text: text, seed: parts.get('seed') };
  }
  function storedText() {
    try { return window.localStorage.getItem(storeKey); } catch (e) { return null; }
  }
  function store(text) {
    try {
      if (text) window.localStorage.setItem(storeKey, text);
      else window.localStorage.removeItem(storeKey);
    } catch (e) { /* no storage here (a private window, a sandbox): nothing is kept */ }
    restart.hidden = !text;
    if (!text && notice.textContent === kResumedHere) notice.textContent = '';
    showBar();
  }

  const started = performance.now();
  api = findApi();
  if (api) {
    let code = '';
    let ok = false;
    try {
      ok = String(api.LMSInitialize('')) === 'true';
      link.calls.push('LMSInitialize');
      if (!ok) code = String(api.LMSGetLastError());
    } catch (e) {
      code = String(e);
    }
    if (ok) {
      link.mode = 'platform';
    } else {
      console.warn('vortana: the platform refused the session (' + code + ')');
      link.mode = 'refused';
      api = null;
      tell('A nota não está sendo registrada: o ambiente de aprendizagem não aceitou a conexão.');
    }
  }

  let resume = null;
  if (link.mode === 'platform') {
    const entry = call('LMSGetValue', 'cmi.core.entry');
    if (entry !== 'ab-initio') resume = resumable(call('LMSGetValue', 'cmi.suspend_data'));
    // A pass mark of the set, else the platform's mastery score.
    if (!base.has('nota')) {
      const mastery = call('LMSGetValue', 'cmi.student_data.mastery_score');
      if (/^\d+(\.\d+)?$/.test(mastery)) base.set('nota', String(Math.round(Number(mastery))));
    }
  } else {
    resume = resumable(storedText());
    if (resume) {
      restart.hidden = false;
      if (!notice.textContent) tell(kResumedHere);
    }
  }
  link.resumed = resume !== null;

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

  let running = false;
  function onExercise(detail) {
    const exercise = detail.exercise;
    const records = detail.records || [];
    if (!addressRestored) {
      // The program has read its address: the page's own comes back (for a link to share).
      addressRestored = true;
      try { history.replaceState(history.state, '', original); } catch (e) { /* it stays */ }
      // The tasks of a resumed progress went to the platform in the session that played them.
      if (link.resumed) link.reported = records.length;
    }
    if (records.length < link.reported) link.reported = 0;   // a new set
    if (link.mode !== 'platform') {
      store(exercise.phase === 'result' ? '' : keptText(detail));
      return;
    }
    if (link.result !== null || link.finished) return;  // the attempt's grade is in
    if (!running) {
      running = true;
      set('cmi.core.lesson_status', 'incomplete');
      set('cmi.core.exit', 'suspend');
    }
    let news = false;
    while (link.reported < records.length) {
      let n = Number(call('LMSGetValue', 'cmi.interactions._count'));
      if (!Number.isInteger(n) || n < 0) n = link.reported;
      for (const [element, value] of interaction(records[link.reported], link.reported)) {
        set('cmi.interactions.' + n + '.' + element, value);
      }
      link.reported++;
      news = true;
    }
    if (exercise.phase === 'result') {
      const score = percent(exercise.score, exercise.total);
      const pass = detail.set.pass !== null && detail.set.pass !== undefined ? detail.set.pass
        : base.has('nota') ? Number(base.get('nota')) : null;
      set('cmi.core.score.min', '0');
      set('cmi.core.score.max', '100');
      set('cmi.core.score.raw', String(score));
      set('cmi.core.lesson_status', pass === null ? 'completed' : score >= pass ? 'passed' : 'failed');
      set('cmi.suspend_data', '');
      set('cmi.core.exit', '');
      link.result = score;
      call('LMSCommit', '');
      tell('Nota registrada no ambiente de aprendizagem: ' + score + '%' +
        (pass === null ? '.' : score >= pass ? ' (aprovado).' : ' (abaixo de ' + pass + '%).'));
      return;
    }
    // A first wrong answer changes the progress too (the task in progress, with its try): it is
    // committed at once, so that leaving the page cannot wipe it.
    const text = keptText(detail);
    const changed = link.kept !== null && text !== link.kept;
    link.kept = text;
    set('cmi.suspend_data', text);
    if (news || changed) call('LMSCommit', '');
  }
  window.addEventListener('vortana-exercise', function (event) { onExercise(event.detail); });

  // Leaving the page ends the session: the time spent, and whether it is to be resumed.
  function finish() {
    if (link.mode !== 'platform' || link.finished) return;
    link.finished = true;
    set('cmi.core.session_time', timespan(performance.now() - started));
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
