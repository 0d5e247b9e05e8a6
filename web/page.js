// The page around the program: its layout (the picture at 4:3, the touch keypad, the frame of a
// learning platform), the buttons and the F11/F12 keys, the link to share, the messages, the screen in words for a
// screen reader, the offline cache, and the loading of the program itself.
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

  // Page settings in the address: ?embed=1 shows the picture alone, ?teclas=1 shows the touch
  // keypad even with a mouse (?teclas=0 hides it on a touch screen).
  const settings = new URLSearchParams(location.search);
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

  function show(text, offerRestart) {
    messageText.textContent = text;
    again.hidden = !offerRestart;
    message.hidden = false;
    say(text);
  }

  // The largest 4:3 picture that fits the stage, in whole CSS pixels.
  function fit() {
    const box = stage.getBoundingClientRect();
    const w = box.width, h = box.height;
    const width = Math.max(1, Math.floor(Math.min(w, h * 4 / 3)));
    const height = Math.max(1, Math.floor(width * 3 / 4));
    screen.style.width = width + 'px';
    screen.style.height = height + 'px';
  }
  new ResizeObserver(fit).observe(stage);
  fit();

  // Full screen holds the picture, and the keypad when there is one.
  function toggleFullscreen() {
    const target = touchKeys ? play : stage;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (target.requestFullscreen) {
      target.requestFullscreen().catch(function () {});
    }
  }

  // The screen as a 640 x 480 PNG: each of the 480 rows repeats the screen row it covers.
  function saveScreenshot() {
    const source = screen.getContext('2d').getImageData(0, 0, 640, 350).data;
    const shot = document.createElement('canvas');
    shot.width = 640;
    shot.height = 480;
    const context = shot.getContext('2d');
    const picture = context.createImageData(640, 480);
    for (let row = 0; row < 480; row++) {
      const from = Math.floor((2 * row + 1) * 350 / 960) * 640 * 4;
      picture.data.set(source.subarray(from, from + 640 * 4), row * 640 * 4);
    }
    context.putImageData(picture, 0, 0);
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

  // Buttons give the focus back at once, so that ENTER and SPACE always reach the program.
  function button(id, action) {
    const b = document.getElementById(id);
    b.addEventListener('mousedown', function (event) { event.preventDefault(); });
    b.addEventListener('click', function () { b.blur(); action(); });
  }
  // The link to share: this page's address with the panel's values as its start values
  // (?A=3;13&B=1;12&cor=13); the address's other settings stay as they are.
  function shareLink() {
    const parts = ((window.vortana && window.vortana.preset) || '').split(' ').filter(Boolean);
    const kept = location.search.replace(/^\?/, '').split('&')
      .filter(function (pair) { return pair && !/^(A|B|cor)(=|$)/.test(pair); });
    const query = kept.concat(parts).join('&');
    return location.href.split(/[?#]/)[0] + (query ? '?' + query : '');
  }

  // The copy buttons say for a moment that they copied.
  const shareButtons = [document.getElementById('share'), document.getElementById('share-keypad')];
  let shareTimer = 0;
  function copied() {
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
      if (done) copied();
      else window.prompt('Copie o link:', link);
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
  button('again', function () { location.reload(); });

  // The keypad types into the picture. Once the program has ended, its ENTER starts it again,
  // as ENTER does on the focused button.
  window.vortanaKeypad.attach(keypad, screen, function (key) {
    if (key !== 'enter' || again.hidden || message.hidden) return false;
    again.click();
    return true;
  });

  // In a frame, a click or a tap on the picture gives it the keyboard.
  if (embedded) {
    document.addEventListener('pointerdown', function () {
      window.focus();
      if (document.activeElement !== again) screen.focus({ preventScroll: true });
    });
  }

  if (typeof WebAssembly !== 'object') {
    show('Este navegador não executa WebAssembly; use um navegador atual.', false);
    return;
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

  // The one-file form of the page carries the program's WebAssembly in itself, gzipped and in
  // base64, and the program's script right after this one.
  const packed = document.getElementById('packed-wasm');

  function unpack(text) {
    const raw = atob(text.trim());
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  window.Module = {
    canvas: screen,
    onRuntimeInitialized: function () { message.hidden = true; },
    onFinished: function () { show('O programa terminou.', true); again.focus(); },
    onAbort: function (what) { fail(what); },
    // The start values of the address were refused at `part`: the usual values are used.
    onPresetRefused: function (part) {
      const notice = document.getElementById('notice');
      notice.textContent = 'Valores do link não aceitos (' + part + '): o Vortana começa com os valores de sempre.';
      notice.hidden = false;
      say(notice.textContent);
    },
    // The screen in words, from the program: news for the status line, and the picture as a whole.
    onWords: function (news, description) {
      say(news);
      screen.setAttribute('aria-label', description);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  if (packed) {
    if (typeof DecompressionStream !== 'function') {
      show('Este navegador não abre o Vortana num arquivo só; use um navegador atual.', false);
      failed = true;
    }
    Module.instantiateWasm = function (imports, done) {
      if (failed) return {};
      unpack(packed.textContent)
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (result) { done(result.instance, result.module); })
        .catch(fail);
      return {};
    };
    return;
  }

  // Keeps the page's files for a visit without network (not from a file on disk, nor in a package
  // that a learning platform serves).
  const inPackage = document.querySelector('meta[name="vortana-pacote"]') !== null;
  if (!inPackage && 'serviceWorker' in navigator && (location.protocol === 'https:' || location.protocol === 'http:')) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('vortana: no offline cache:', e); });
  }

  const script = document.createElement('script');
  script.src = 'vortana.js';
  script.onerror = function () { show('Não foi possível carregar o programa (vortana.js).', true); };
  document.body.appendChild(script);
})();
