// A learning platform for the browser test: a real SCORM 1.2 run-time (scorm-again) as
// window.API, every call the activity makes in window.platformLog, and the activity in a frame.
//   ?modo=aceita    (the default) the platform takes the session
//   ?modo=recusa    LMSInitialize answers "false" and LMSGetLastError 101
//   ?modo=falha     LMSInitialize throws
//   ?modo=nenhuma   there is no API at all
//   ?valores=recusa LMSSetValue answers "false" (error 405); ?valores=falha: it throws;
//   ?valores=commit LMSCommit answers "false"
//   ?leitura=falha  LMSGetValue throws; ?leitura=estranha: it answers null, an object or a number
//   ?lento=MS       every call takes MS milliseconds (the page waits, as for a synchronous request)
//   ?suspenso=TEXT  the attempt is resumed (entry "resume") with TEXT as its suspend_data
//   ?inicio=JSON    the launch's values, element by element ({"cmi.core.lesson_mode": "browse"})
//   ?guardar=1      the platform keeps the pupil's record between launches, as its database
//                   would: the values set, saved at each LMSCommit and LMSFinish; an attempt left
//                   with exit "suspend" comes back with them and entry "resume", any other begins
//                   a new attempt (entry "ab-initio", nothing kept). window.platformKept is the
//                   record found at the launch, window.platformEntry the entry given.
//   ?servidor=1     the platform keeps its attempts as a course platform's server does by default:
//                   a new attempt opens in lesson_mode "normal", credit "credit", entry "ab-initio";
//                   an attempt left with exit "suspend" opens again with entry "resume"; a finished
//                   attempt (completed, passed or failed) opens again in lesson_mode "review",
//                   credit "no-credit", entry "", with what it holds, unless ?nova=1 (the teacher's
//                   "force a new attempt") begins a new one. Whatever is set is kept, in any mode.
//                   At the finish, as that platform's run-time does, an attempt still "not attempted"
//                   becomes "completed", and in a normal, credited attempt with a mastery score the
//                   score decides "passed" or "failed".
//                   window.platformAttempts holds the attempts, window.platformLaunch the launch.
//   ?acima=2        the activity sits two frames below the platform
//   ?janela=1       the activity opens in a window of its own, as a pop-up of the platform
//   ?conteudo=URL   the activity's address (pacote/index.html)
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const mode = params.get('modo') || 'aceita';
  const log = window.platformLog = [];
  const recordKey = 'plataforma-registro';
  const attemptsKey = 'plataforma-tentativas';
  const now = function () { return performance.timeOrigin + performance.now(); };
  const slow = Number(params.get('lento') || 0);
  function wait() {
    for (const until = performance.now() + slow; performance.now() < until;) { /* the request */ }
  }
  if (mode !== 'nenhuma') {
    const api = new window.Scorm12API({ autocommit: false, logLevel: 5 });
    // The pupil's record as the platform keeps it, element by element.
    let record = null;
    if (params.get('guardar') === '1') {
      const kept = window.platformKept = JSON.parse(localStorage.getItem(recordKey) || '{}');
      const resumed = kept['cmi.core.exit'] === 'suspend';
      record = resumed ? kept : {};
      const launch = Object.assign({}, record);
      delete launch['cmi.core.exit'];          // write-only: the activity's, not given back
      delete launch['cmi.core.session_time'];
      launch['cmi.core.entry'] = window.platformEntry = resumed ? 'resume' : 'ab-initio';
      api.loadFromFlattenedJSON(launch, '');
    } else if (params.get('servidor') === '1') {
      const attempts = window.platformAttempts = JSON.parse(localStorage.getItem(attemptsKey) || '[]');
      const last = attempts.at(-1);
      const finished = last && ['completed', 'passed', 'failed'].includes(last['cmi.core.lesson_status']);
      let launch;
      if (!last || (finished && params.get('nova') === '1')) {
        attempts.push(record = {});
        launch = { 'cmi.core.lesson_mode': 'normal', 'cmi.core.credit': 'credit', 'cmi.core.entry': 'ab-initio' };
      } else {
        record = last;
        launch = Object.assign({}, record);
        delete launch['cmi.core.exit'];
        delete launch['cmi.core.session_time'];
        Object.assign(launch, finished
          ? { 'cmi.core.lesson_mode': 'review', 'cmi.core.credit': 'no-credit', 'cmi.core.entry': '' }
          : { 'cmi.core.lesson_mode': 'normal', 'cmi.core.credit': 'credit',
            'cmi.core.entry': record['cmi.core.exit'] === 'suspend' ? 'resume' : '' });
      }
      window.platformLaunch = launch;
      api.loadFromFlattenedJSON(launch, '');
      window.platformSave = function (name) {
        if (name === 'LMSFinish') {
          const status = record['cmi.core.lesson_status'] || launch['cmi.core.lesson_status'] || 'not attempted';
          if (status === 'not attempted') record['cmi.core.lesson_status'] = 'completed';
          const mastery = launch['cmi.student_data.mastery_score'];
          if (launch['cmi.core.lesson_mode'] === 'normal' && launch['cmi.core.credit'] === 'credit' && mastery &&
              record['cmi.core.score.raw'] !== undefined) {
            record['cmi.core.lesson_status'] = Number(record['cmi.core.score.raw']) >= Number(mastery) ? 'passed' : 'failed';
          }
        }
        localStorage.setItem(attemptsKey, JSON.stringify(attempts));
      };
    } else if (params.has('suspenso')) {
      api.loadFromFlattenedJSON({ 'cmi.core.entry': 'resume', 'cmi.suspend_data': params.get('suspenso') }, '');
    } else if (params.has('inicio')) {
      api.loadFromFlattenedJSON(JSON.parse(params.get('inicio')), '');
    }
    for (const name of ['LMSInitialize', 'LMSCommit', 'LMSFinish']) {
      api.on(name, function () {
        log.push([name, null, null, now()]);
        if (!record || name === 'LMSInitialize') return;
        if (window.platformSave) window.platformSave(name);
        else localStorage.setItem(recordKey, JSON.stringify(record));
      });
    }
    api.on('LMSSetValue.cmi.*', function (element, value) {
      log.push(['LMSSetValue', element, value, now()]);
      if (record) record[element] = value;
    });
    if (mode === 'recusa') {
      api.LMSInitialize = function () { log.push(['LMSInitialize refused']); return 'false'; };
      api.LMSGetLastError = function () { return '101'; };
    } else if (mode === 'falha') {
      api.LMSInitialize = function () { log.push(['LMSInitialize threw']); throw new Error('plataforma fora do ar'); };
    }
    const values = params.get('valores');
    if (values === 'recusa') {
      api.LMSSetValue = function (element, value) { log.push(['LMSSetValue refused', element, value, now()]); return 'false'; };
      api.LMSGetLastError = function () { return '405'; };
    } else if (values === 'falha') {
      api.LMSSetValue = function (element, value) {
        log.push(['LMSSetValue threw', element, value, now()]);
        throw new Error('plataforma fora do ar');
      };
    } else if (values === 'commit') {
      api.LMSCommit = function () { log.push(['LMSCommit refused', null, null, now()]); return 'false'; };
    }
    const reading = params.get('leitura');
    if (reading) {
      const odd = [null, { valor: 1 }, 42, undefined];
      let n = 0;
      api.LMSGetValue = function (element) {
        log.push(['LMSGetValue ' + reading, element, null, now()]);
        if (reading === 'falha') throw new Error('plataforma fora do ar');
        return odd[n++ % odd.length];
      };
    }
    if (slow > 0) {
      for (const name of ['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSFinish', 'LMSGetLastError']) {
        const real = api[name].bind(api);
        api[name] = function () {
          log.push(['call', name, arguments[0], now()]);
          wait();
          return real.apply(null, arguments);
        };
      }
    }
    window.API = api;
  }
  const content = params.get('conteudo') || 'pacote/index.html';
  if (params.get('janela') === '1') {
    window.open(content, 'atividade');
  } else {
    document.getElementById('curso').src = params.get('acima') === '2'
      ? 'quadro.html?src=' + encodeURIComponent(content) : content;
  }
})();
