// The page around the program: its layout (the picture at 4:3, the touch keypad, the frame of a
// learning platform), the buttons and the F11/F12 keys, the sound switch, the link to share, the
// messages, the screen in words for a screen reader, the offline cache, and the loading of the
// program itself.
'use strict';
(function () {
  const play = document.getElementById('play');
  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const again = document.getElementById('again');
  const keypad = document.getElementById('keypad');
  const status = document.getElementById('status');

  // Page settings in the address, their names in any case, as the program reads its own:
  // ?embed=1 shows the picture alone, ?teclas=1 shows the touch keypad even with a mouse
  // (?teclas=0 hides it on a touch screen), ?som=0 starts with the clicks off.
  const settings = new Map();
  for (const [name, value] of new URLSearchParams(location.search)) settings.set(name.toLowerCase(), value);
  const embedded = settings.get('embed') === '1';
  const touchKeys = settings.has('teclas') ? settings.get('teclas') !== '0'
    : window.matchMedia('(pointer: coarse)').matches;
  document.body.classList.toggle('embed', embedded);
  document.body.classList.toggle('touch', touchKeys);
  keypad.hidden = !touchKeys;

  // Said to a screen reader, politely, when the pupil would see it change (once: the program's
  // last words and the page's message at the end are the same).
  function say(text) {
    if (text && text !== status.textContent) status.textContent = text;
  }

  // The notices above the picture, a line each: `key` names a line that a later notice of the
  // same kind replaces (an empty text removes it).
  const noticeBox = document.getElementById('notice');
  function notify(key, text, extra) {
    let line = noticeBox.querySelector('[data-notice="' + key + '"]');
    if (!text) {
      if (line) line.remove();
      noticeBox.hidden = !noticeBox.firstElementChild;
      return;
    }
    if (!line) {
      line = document.createElement('span');
      line.dataset.notice = key;
      line.style.display = 'block';
      noticeBox.appendChild(line);
    }
    line.textContent = text;
    if (extra) line.appendChild(extra);
    noticeBox.hidden = false;
    say(text);
  }

  function show(text, offerRestart) {
    messageText.textContent = text;
    again.hidden = !offerRestart;
    message.hidden = false;
    say(text);
  }

  // The largest 4:3 picture that fits the stage, in whole CSS pixels. Crisp pixels drop whole
  // rows and columns of a picture with fewer device pixels than the screen has: it is smoothed.
  function fit() {
    const box = stage.getBoundingClientRect();
    const w = box.width, h = box.height;
    const width = Math.max(1, Math.floor(Math.min(w, h * 4 / 3)));
    const height = Math.max(1, Math.floor(width * 3 / 4));
    screen.style.width = width + 'px';
    screen.style.height = height + 'px';
    const scale = window.devicePixelRatio || 1;
    screen.classList.toggle('smooth', width * scale < screen.width || height * scale < screen.height);
  }
  new ResizeObserver(fit).observe(stage);
  window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', fit);
  fit();
  // A window that cannot hold the bar and the picture (a page zoomed to 400 %) opens on the
  // picture; the bar is a scroll away above it.
  if (!document.body.classList.contains('embed') && stage.getBoundingClientRect().bottom > window.innerHeight) {
    play.scrollIntoView({ block: 'start' });
  }

  // Full screen holds the picture, and the keypad when there is one.
  function toggleFullscreen() {
    const target = touchKeys ? play : stage;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (target.requestFullscreen) {
      target.requestFullscreen().catch(function () {});
    }
  }

  // A frame's sandbox, when the page can see it (a frame of its own origin): a learning platform
  // may frame the page with scripts allowed but no downloads, dialogs or pop-ups.
  function sandboxAllows(what) {
    let frame = null;
    try { frame = window.frameElement; } catch (e) { frame = null; }
    return !frame || !frame.hasAttribute('sandbox') || frame.sandbox.contains(what);
  }

  // The screen as a 4:3 PNG, as the program samples its rows (nothing before it has started).
  function saveScreenshot() {
    const shot = window.Module && Module.vt && Module.vt.displayPicture();
    if (!shot) return;
    if (!sandboxAllows('allow-downloads')) {
      notify('acao', 'Este ambiente não deixa a página baixar arquivos: a captura da tela (F12) não foi salva.');
      return;
    }
    const now = new Date();
    const two = function (n) { return String(n).padStart(2, '0'); };
    const name = 'vortana-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
      two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
    shot.toBlob(function (blob) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    }, 'image/png');
  }

  window.addEventListener('keydown', function (event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
    } else if (event.key === 'F12') {
      event.preventDefault();
      if (!event.repeat) saveScreenshot();
    }
  });

  // A button clicked with the mouse does not keep the focus, so that the keys go on reaching the
  // program; one pressed from the keyboard keeps it (Tab goes back to the picture).
  function button(id, action) {
    const b = document.getElementById(id);
    b.addEventListener('mousedown', function (event) { event.preventDefault(); });
    b.addEventListener('click', function (event) {
      if (event.detail > 0) b.blur();
      action();
    });
  }

  // The clicks of the keys, on or off: the address (?som=0) first, else what this browser
  // remembers, else on. Both switches (the bar's and the keypad's) show it.
  const kSoundKey = 'vortana.som';
  const soundButtons = [document.getElementById('sound'), document.getElementById('sound-keypad')];
  function remembered() {
    try { return window.localStorage.getItem(kSoundKey); } catch (e) { return null; }
  }
  function setSound(on, remember) {
    window.Module = window.Module || {};
    Module.muted = !on;
    for (const b of soundButtons) {
      b.setAttribute('aria-pressed', String(on));
      b.title = on ? 'Os cliques das teclas estão ligados' : 'Os cliques das teclas estão desligados';
    }
    if (remember) {
      try { window.localStorage.setItem(kSoundKey, on ? '1' : '0'); } catch (e) { /* not kept */ }
    }
  }
  const soundSetting = settings.has('som') ? settings.get('som') : remembered();
  setSound(soundSetting !== '0', false);
  function toggleSound() {
    setSound(Module.muted, true);
    say(Module.muted ? 'Som desligado' : 'Som ligado');
  }

  // The link to share: this page's address with the panel's values as its start values
  // (?A=3;13&B=1;12&cor=13) and the sound as it is (?som=0 when off); the address's other settings
  // stay as they are, but the test hook, which would lift the speed limit.
  // In a set of exercises it carries the set with its seed instead (?desafios=1&n=6&tipos=...&seed=42),
  // so that everyone who opens it gets the same tasks; a progress of one pupil stays behind.
  const kSetSettings = /^(desafios|n|tipos|seed|nota|faixa|tarefas|ordem|vez|dicas|repetir|progresso)(=|$)/i;
  function shareLink() {
    const set = (window.vortana && window.vortana.exerciseSet) || '';
    const parts = ((window.vortana && window.vortana.preset) || '').split(' ').filter(Boolean);
    const setParts = set ? ['desafios=1'].concat(set.split(' ').filter(Boolean).map(function (part) {
      const eq = part.indexOf('=');
      return part.slice(0, eq) + '=' + encodeURIComponent(part.slice(eq + 1)).replace(/%2C/g, ',');
    })) : [];
    const kept = location.search.replace(/^\?/, '').split('&')
      .filter(function (pair) {
        return pair && !/^(a|b|cor|som|test)(=|$)/i.test(pair) && !(set && kSetSettings.test(pair));
      });
    const query = kept.concat(parts, setParts, Module.muted ? ['som=0'] : []).join('&');
    return location.href.split(/[?#]/)[0] + (query ? '?' + query : '');
  }

  // The Desafios button opens the page on a set of exercises (a fresh one, from the time of day,
  // unless the address names its seed); in a set, it goes back to the activity.
  let inSet = (settings.has('desafios') && settings.get('desafios') !== '0') || settings.has('progresso');
  const desafios = document.getElementById('desafios');
  desafios.textContent = inSet ? 'Atividade' : 'Desafios';
  const desafiosTitle = desafios.title;
  desafios.title = inSet ? 'Voltar à atividade, sem tarefas' : desafiosTitle;
  // In a package, or with ?lms=1, the page plays the set of a learning platform (lms.js links it),
  // and a button that left it would end the platform's session: it is not offered, from the start.
  const inPackage = document.querySelector('meta[name="vortana-pacote"]') !== null;
  const withPlatform = inPackage || new URLSearchParams(location.search).get('lms') === '1';
  if (withPlatform) desafios.hidden = true;
  // Outside a platform the address keeps the set's progress (with its seed), so that a reload
  // takes the set up where it stands, the task in progress with its try and hint too.
  if (inSet && !withPlatform) {
    window.addEventListener('vortana-exercise', function (event) {
      const progress = event.detail.progress || '';
      const seed = /(?:^| )seed=(\d+)/.exec(progress);
      if (!seed) return;
      const query = location.search.replace(/^\?/, '').split('&')
        .filter(function (pair) { return pair && !/^(progresso|seed)(=|$)/i.test(pair); })
        .concat(['seed=' + seed[1], 'progresso=' + encodeURIComponent(progress)]);
      try { history.replaceState(history.state, '', location.pathname + '?' + query.join('&') + location.hash); } catch (e) { /* kept as it was */ }
    });
  }
  function toggleExercises() {
    const kept = location.search.replace(/^\?/, '').split('&')
      .filter(function (pair) { return pair && !kSetSettings.test(pair); });
    const query = inSet ? kept : kept.concat(['desafios=1']);
    location.assign(location.href.split(/[?#]/)[0] + (query.length ? '?' + query.join('&') : ''));
  }

  // The copy buttons say for a moment that they copied.
  const shareButtons = [document.getElementById('share'), document.getElementById('share-keypad')];
  let shareTimer = 0;
  function copied() {
    notify('acao', '');
    for (const b of shareButtons) b.textContent = 'Link copiado';
    say('Link copiado');
    clearTimeout(shareTimer);
    shareTimer = setTimeout(function () {
      for (const b of shareButtons) b.textContent = 'Copiar link';
    }, 2000);
  }
  function copyLink() {
    const link = shareLink();
    // Without the clipboard interface (a page opened from a file), a selected text is copied.
    function byHand() {
      const area = document.createElement('textarea');
      area.value = link;
      document.body.appendChild(area);
      area.select();
      let done = false;
      try { done = document.execCommand('copy'); } catch (e) { done = false; }
      area.remove();
      if (done) {
        copied();
        return;
      }
      // No dialog (a sandboxed frame has none): the link stays on the page, selected, to copy.
      const field = document.createElement('input');
      field.type = 'text';
      field.readOnly = true;
      field.value = link;
      field.size = 40;
      field.setAttribute('aria-label', 'Link para copiar');
      field.addEventListener('keydown', function (e) { e.stopPropagation(); });
      notify('acao', 'Este navegador não deixou copiar o link; selecione-o e copie: ', field);
      field.select();
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(copied, byHand);
    } else {
      byHand();
    }
  }

  button('fullscreen', toggleFullscreen);
  button('shot', saveScreenshot);
  button('share', copyLink);
  button('share-keypad', copyLink);
  button('sound', toggleSound);
  button('sound-keypad', toggleSound);
  button('desafios', toggleExercises);
  button('again', function () { location.reload(); });

  // The keypad types into the picture. Once the program has ended, its ENTER starts it again,
  // as ENTER does on the focused button.
  window.vortanaKeypad.attach(keypad, screen, function (key) {
    if (key !== 'enter' || again.hidden || message.hidden) return false;
    again.click();
    return true;
  });

  // In a frame, a click or a tap on the picture gives it the keyboard (a tap on the keypad needs
  // none); the focus ring is for who comes to the picture by the keyboard.
  if (embedded) {
    document.addEventListener('pointerdown', function (event) {
      if (keypad.contains(event.target)) return;
      window.focus();
      if (document.activeElement !== again) screen.focus({ preventScroll: true, focusVisible: false });
    });
  }

  if (typeof WebAssembly !== 'object') {
    show('Este navegador não executa WebAssembly; use um navegador atual.', false);
    return;
  }

  // The task in large print, in the screen's own words; the key legend and the keypad's names
  // follow the task.
  const large = document.getElementById('tarefa');
  const legend = document.getElementById('legend');
  const kLegend = legend.innerHTML;
  const kLegends = {
    pertence: '<kbd>←</kbd> SIM · <kbd>→</kbd> NÃO',
    conte: '<kbd>↑</kbd><kbd>↓</kbd> número · <kbd>ESPAÇO</kbd> responde',
    painel: '<kbd>←</kbd><kbd>→</kbd> campo · <kbd>↑</kbd><kbd>↓</kbd> valor · <kbd>ESPAÇO</kbd> mostra · <kbd>ENTER</kbd> confere',
    fim: '<kbd>ENTER</kbd> continua',
  };
  const kNames = {
    pertence: { left: 'sim', right: 'não' },
    conte: { up: 'mais um', down: 'menos um', space: 'conferir' },
    painel: { left: 'campo anterior', right: 'próximo campo', up: 'aumentar', down: 'diminuir', space: 'mostrar A × B',
      enter: 'conferir' },
    fim: { enter: 'continuar' },
  };
  const keyButtons = keypad.querySelectorAll('.keys button');
  for (const b of keyButtons) b.dataset.name = b.getAttribute('aria-label');
  function showLargePrint(task) {
    const on = !!task.numero;
    const form = !on ? '' : !/task|hint/.test(task.fase) ? 'fim' : /pertence|conte/.test(task.tipo) ? task.tipo : 'painel';
    large.hidden = !on;
    legend.innerHTML = form ? kLegends[form] : kLegend;
    for (const b of keyButtons) {
      let name = form && kNames[form][b.dataset.key];
      if (name && /RESULTADO/.test(task.teclas)) name = 'ver o resultado';
      // A key with a word on it is called by that word first.
      if (name && b.classList.contains('word')) name = b.textContent + ': ' + name;
      b.setAttribute('aria-label', name || b.dataset.name);
    }
    for (const part of ['numero', 'enunciado', 'painel', 'teclas', 'veredito']) {
      const p = document.getElementById('tarefa-' + part);
      p.textContent = task[part] || '';
      p.hidden = !task[part];
    }
    document.getElementById('tarefa-veredito').className = task.fase;
  }

  const kNoticePart = 60;  // characters of a refused part the notice shows
  function cut(part) {
    return part.length > kNoticePart ? part.slice(0, kNoticePart) + '…' : part;
  }
  let failed = false;
  // A fault of the program stops it; the page says so (the details go to the console).
  function fail(what) {
    if (failed) return;
    failed = true;
    console.error('vortana:', what);
    show('O programa parou por um erro interno.', true);
  }
  window.addEventListener('error', function (event) { fail(event.error || event.message); });
  window.addEventListener('unhandledrejection', function (event) { fail(event.reason); });

  // The one-file form of the page carries the program's WebAssembly and the QR code library in
  // itself, gzipped and in base64, and the program's script right after this one.
  const packed = document.getElementById('packed-wasm');

  function unpack(text) {
    const raw = atob(text.trim());
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  // The pupil's name or number, kept in this browser, goes only into the code of the results
  // screen: the characters the code holds (the Latin alphabets, digits, blanks and signs), as
  // many as it holds, as the program's facts in the page say. A name it cannot carry is not sent,
  // and the field says why.
  const facts = JSON.parse(document.getElementById('vortana-facts').textContent);
  const pupil = document.getElementById('pupil-name');
  pupil.maxLength = facts.name_characters;
  const kPupilKey = 'vortana-aluno';
  function nameFault(name) {
    const characters = Array.from(name);
    if (characters.length > facts.name_characters) {
      return 'O nome tem ' + characters.length + ' caracteres; o código do resultado leva até ' +
        facts.name_characters + '.';
    }
    for (const c of characters) {
      const n = c.codePointAt(0);
      if (facts.name_ranges.some(function (r) { return n >= r[0] && n <= r[1]; })) continue;
      if (c === '\ufffd') return 'O nome não é um texto válido (UTF-8): digite-o de novo.';
      const code = 'U+' + n.toString(16).toUpperCase().padStart(4, '0');
      return 'O nome tem o caractere ' + code + ', que o código do resultado não leva: só letras, ' +
        'algarismos, espaços e sinais.';
    }
    return '';
  }
  function pupilName() {
    return nameFault(pupil.value) ? '' : pupil.value;
  }
  const pupilProblem = document.createElement('span');
  pupilProblem.id = 'pupil-problem';
  pupilProblem.setAttribute('role', 'alert');
  pupilProblem.style.color = '#f66';
  pupil.parentNode.insertAdjacentElement('afterend', pupilProblem);
  function checkPupil() {
    const fault = pupil.value ? nameFault(pupil.value) : '';
    pupil.setCustomValidity(fault);
    pupil.title = fault;
    if (fault) pupil.setAttribute('aria-invalid', 'true');
    else pupil.removeAttribute('aria-invalid');
    pupilProblem.textContent = fault ? fault + ' O código sai sem nome.' : '';
  }
  try { pupil.value = localStorage.getItem(kPupilKey) || ''; } catch (e) { /* no storage: typed each visit */ }
  if (settings.has('aluno')) pupil.value = settings.get('aluno');
  checkPupil();
  pupil.addEventListener('input', function () {
    checkPupil();
    try { localStorage.setItem(kPupilKey, pupil.value); } catch (e) { /* this visit only */ }
  });
  // Keys typed into the name are the name's, not the program's.
  pupil.addEventListener('keydown', function (e) { e.stopPropagation(); });

  Object.assign(Module, {
    canvas: screen,
    pupilName: pupilName,
    onRuntimeInitialized: function () { message.hidden = true; },
    onFinished: function () { show('O programa terminou.', true); again.focus(); },
    onAbort: function (what) { fail(what); },
    // The start values of the address were refused at `part` (escaped by the program): the usual
    // values are used. A long part is cut.
    onPresetRefused: function (part) {
      notify('valores', 'Valores do link não aceitos (' + cut(part) + '): o Vortana começa com os valores de sempre.');
    },
    // The set of exercises of the address was refused at `part` (escaped by the program): no set
    // runs, so that the pupil gets no tasks other than the teacher's.
    onSetRefused: function (part) {
      notify('conjunto', 'Conjunto de tarefas do link não aceito (' + cut(part) + '): peça o link de novo ao ' +
        'professor. O Vortana abre a atividade, sem tarefas.');
      inSet = false;
      desafios.textContent = 'Desafios';
      desafios.title = desafiosTitle;
    },
    // The results screen has no QR code: its library could not be loaded.
    onQrLibraryMissing: function () {
      const notice = document.getElementById('notice');
      notice.textContent = 'O código QR do resultado não pôde ser mostrado: o arquivo qrcodegen.js não carregou (sem conexão?).';
      notice.hidden = false;
      say(notice.textContent);
    },
    // The screen in words, from the program: news for the status line, and the picture as a whole.
    onLargePrint: showLargePrint,
    onWords: function (news, description) {
      say(news);
      screen.setAttribute('aria-label', description);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  });

  if (packed) {
    if (typeof DecompressionStream !== 'function') {
      show('Este navegador não abre o Vortana num arquivo só; use um navegador atual.', false);
      failed = true;
    }
    // The QR code library comes packed the same way; it runs before the program.
    const packedQr = document.getElementById('packed-qrcodegen');
    Module.instantiateWasm = function (imports, done) {
      if (failed) return {};
      unpack(packedQr.textContent)
        .then(function (library) {
          const run = document.createElement('script');
          run.textContent = new TextDecoder().decode(library);
          document.head.appendChild(run);
          return unpack(packed.textContent);
        })
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (result) { done(result.instance, result.module); })
        .catch(fail);
      return {};
    };
    return;
  }

  // Keeps the page's files for a visit without network (not from a file on disk, nor in a package
  // that a learning platform serves). Keeping them fetches every file once more: that waits for the
  // first picture, so as not to stand in its way on a slow network.
  if (!inPackage && 'serviceWorker' in navigator && (location.protocol === 'https:' || location.protocol === 'http:')) {
    Module.onFirstPicture = function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('vortana: no offline cache:', e); });
    };
  }

  // A script of the site, then `then`. The page's head asked for the program's already.
  function load(name, then) {
    const script = document.createElement('script');
    script.src = name;
    script.onload = then || null;
    script.onerror = function () { show('Não foi possível carregar o programa (' + name + ').', true); };
    document.body.appendChild(script);
  }
  // The link to a learning platform acts only in a package or with ?lms=1 (lms.js says how), and
  // gives the program its set before it starts: then it comes first; elsewhere it is not loaded.
  if (withPlatform && !window.vortanaLms) {
    load('lms.js', function () { load('vortana.js'); });
  } else {
    load('vortana.js');
  }
})();
