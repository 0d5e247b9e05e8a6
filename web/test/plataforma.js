// A learning platform for the browser test: a real SCORM 1.2 run-time (scorm-again) as
// window.API, every call the activity makes in window.platformLog, and the activity in a frame.
//   ?modo=aceita    (the default) the platform takes the session
//   ?modo=recusa    LMSInitialize answers "false" and LMSGetLastError 101
//   ?modo=falha     LMSInitialize throws
//   ?modo=nenhuma   there is no API at all
//   ?guardar=1      the platform keeps the pupil's record between launches, as its database
//                   would: the values set, saved at each LMSCommit and LMSFinish; an attempt left
//                   with exit "suspend" comes back with them and entry "resume", any other begins
//                   a new attempt (entry "ab-initio", nothing kept). window.platformKept is the
//                   record found at the launch, window.platformEntry the entry given.
//   ?acima=2        the activity sits two frames below the platform
//   ?janela=1       the activity opens in a window of its own, as a pop-up of the platform
//   ?conteudo=URL   the activity's address (pacote/index.html)
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const mode = params.get('modo') || 'aceita';
  const log = window.platformLog = [];
  const recordKey = 'plataforma-registro';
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
    }
    for (const name of ['LMSInitialize', 'LMSCommit', 'LMSFinish']) {
      api.on(name, function () {
        log.push([name]);
        if (record && name !== 'LMSInitialize') localStorage.setItem(recordKey, JSON.stringify(record));
      });
    }
    api.on('LMSSetValue.cmi.*', function (element, value) {
      log.push(['LMSSetValue', element, value]);
      if (record) record[element] = value;
    });
    if (mode === 'recusa') {
      api.LMSInitialize = function () { log.push(['LMSInitialize refused']); return 'false'; };
      api.LMSGetLastError = function () { return '101'; };
    } else if (mode === 'falha') {
      api.LMSInitialize = function () { log.push(['LMSInitialize threw']); throw new Error('plataforma fora do ar'); };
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
