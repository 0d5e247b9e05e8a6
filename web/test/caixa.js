// An offline classroom platform for the browser test: it frames an HTML5 app with scripts and its
// own origin allowed, and nothing else (no downloads, dialogs, pop-ups or camera), and puts a
// SCORM 1.2 stand-in (scorm-again) on the frame's own window as window.API; the test's init script
// hands it over as the app's document starts (window.sandboxApi). Every value set is in
// window.platformLog. ?conteudo=URL is the app's address; with ?tarde=1 the platform puts the API
// on the frame only once the app has loaded.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const log = window.platformLog = [];
  const api = window.sandboxApi = new window.Scorm12API({ autocommit: false, logLevel: 5 });
  for (const name of ['LMSInitialize', 'LMSCommit', 'LMSFinish']) api.on(name, function () { log.push([name]); });
  api.on('LMSSetValue.cmi.*', function (element, value) { log.push(['LMSSetValue', element, value]); });
  const frame = document.getElementById('app');
  if (params.get('tarde') === '1') {
    frame.addEventListener('load', function () { frame.contentWindow.API = api; }, { once: true });
  }
  frame.src = params.get('conteudo') || 'pacote/index.html';
})();
