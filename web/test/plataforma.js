// A learning platform for the browser test: a real SCORM 1.2 run-time (scorm-again) as
// window.API, every call the activity makes in window.platformLog, and the activity in a frame.
//   ?modo=aceita    (the default) the platform takes the session
//   ?modo=recusa    LMSInitialize answers "false" and LMSGetLastError 101
//   ?modo=falha     LMSInitialize throws
//   ?modo=nenhuma   there is no API at all
//   ?retomar=TEXT   the attempt is resumed with TEXT as its stored suspend_data
//   ?acima=2        the activity sits two frames below the platform
//   ?janela=1       the activity opens in a window of its own, as a pop-up of the platform
//   ?conteudo=URL   the activity's address (pacote/index.html)
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const mode = params.get('modo') || 'aceita';
  const log = window.platformLog = [];
  if (mode !== 'nenhuma') {
    const api = new window.Scorm12API({ autocommit: false, logLevel: 5 });
    if (params.has('retomar')) {
      api.loadFromJSON({ core: { entry: 'resume' }, suspend_data: params.get('retomar') }, '');
    }
    for (const name of ['LMSInitialize', 'LMSCommit', 'LMSFinish']) api.on(name, function () { log.push([name]); });
    api.on('LMSSetValue.cmi.*', function (element, value) { log.push(['LMSSetValue', element, value]); });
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
