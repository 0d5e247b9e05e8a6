// An offline classroom platform for the browser test: it frames an HTML5 app with scripts and its
// own origin allowed, and nothing else (no downloads, dialogs, pop-ups or camera), and puts a
// SCORM 1.2 stand-in (scorm-again) on the frame's own window as window.API; the test's init script
// hands it over as the app's document starts (window.sandboxApi). Every value set is in
// window.platformLog. ?conteudo=URL is the app's address.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const log = window.platformLog = [];
  const api = window.sandboxApi = new window.Scorm12API({ autocommit: false, logLevel: 5 });
  for (const name of ['LMSInitialize', 'LMSCommit', 'LMSFinish']) api.on(name, function () { log.push([name]); });
  api.on('LMSSetValue.cmi.*', function (element, value) { log.push(['LMSSetValue', element, value]); });
  document.getElementById('app').src = params.get('conteudo') || 'pacote/index.html';
})();
