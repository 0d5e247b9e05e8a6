// The browser side of the web backend (linked in front of the compiled program). The program
// reaches it through the thin EM_JS functions of web_platform.cpp, all of which call Module.vt.
//
// It keeps the keys the page delivered, blits the screen to the canvas at most once per
// animation frame, plays the clicks through Web Audio, and resolves the program's waits.
// window.vortana shows the program's progress to the page (and to the browser test).
Module.vt = (function () {
  'use strict';

  const kQueueLimit = 16;     // keys typed ahead beyond this are lost, as on a keyboard buffer
  const kAudioAhead = 2;      // seconds of queued sound beyond which further clicks are dropped
  const kYieldTimeout = 50;   // ms: a yield ends even when no frame comes (hidden tab)

  const status = {
    polls: 0,          // keyboard polls so far
    idle: false,       // waiting at a poll with no key and nothing new to show
    held: false,       // test mode: kept at a poll by holdAt
    received: 0,       // keys delivered to the program
    taken: 0,          // keys the program has read, handled or dropped
    takenAtPoll: 0,    // the poll at which the last of them was taken
    blits: 0,          // screens shown on the canvas
    finished: false,   // the program has ended
    sound: 'off',      // 'off' until a user gesture lets the page make sound, then the audio state
  };

  let canvas = null;
  let context = null;
  let image = null;
  let words = null;
  let colours = null;
  let screen = 0;           // address of the framebuffer in the program memory
  let dirty = false;
  let frameRequested = false;
  let testHooks = false;

  const queue = [];         // [extended, code] pairs, oldest first
  let wake = null;          // ends the wait the program is in
  let waitKind = 0;         // 0 none, 1 idle at a poll, 2 any other wait for a frame
  let wakeTimer = 0;

  let audio = null;
  let gain = null;
  let audioEnd = 0;

  // The page's key names the program reads, with their [extended, code] pairs; the program
  // hands them over at start from its own key table.
  const namedKeys = new Map();

  function keyFor(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    const named = namedKeys.get(event.key);
    if (named) return named;
    if (event.key.length === 1 && event.key !== ' ') {
      const c = event.key.charCodeAt(0);
      if ((c > 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x100)) return [0, c];  // printable Latin-1
    }
    return null;
  }

  function startAudio() {
    // Browsers let a page make sound only after a user gesture; until then the program is silent.
    if (audio) {
      if (audio.state === 'suspended') audio.resume().catch(function () {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      gain = audio.createGain();
      gain.gain.value = 0.08;
      gain.connect(audio.destination);
      status.sound = audio.state;
      audio.onstatechange = function () { status.sound = audio.state; };
      if (audio.state === 'suspended') audio.resume().catch(function () {});
    } catch (e) {
      audio = null;
    }
  }

  function onKeyDown(event) {
    if (event.key === 'F11' || event.key === 'F12') return;  // the page's own keys
    const key = keyFor(event);
    if (!key || status.finished) return;  // once finished, ENTER may press the page's button
    event.preventDefault();  // arrows and SPACE must not scroll, ENTER must not press a button
    startAudio();
    if (queue.length >= kQueueLimit) return;
    queue.push(key);
    status.received++;
    status.idle = false;
    if (waitKind === 1) wakeNow();
  }

  function onKeyUp(event) {
    if (!status.finished && keyFor(event)) event.preventDefault();
  }

  function wakeNow() {
    if (!wake) return;
    const resolve = wake;
    wake = null;
    waitKind = 0;
    if (wakeTimer) clearTimeout(wakeTimer);
    wakeTimer = 0;
    resolve();
  }

  function requestFrame() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(onFrame);
  }

  function blit() {
    dirty = false;
    if (!screen) return;
    const pixels = HEAPU8.subarray(screen, screen + words.length);
    for (let i = 0; i < pixels.length; i++) words[i] = colours[pixels[i] & 15];
    context.putImageData(image, 0, 0);
    status.blits++;
  }

  function onFrame() {
    frameRequested = false;
    if (dirty) blit();
    if (waitKind === 1) status.idle = true;
    wakeNow();
  }

  function waitForFrame(kind) {
    status.idle = false;
    return new Promise(function (resolve) {
      wake = resolve;
      waitKind = kind;
      requestFrame();
      if (kind !== 1) wakeTimer = setTimeout(wakeNow, kYieldTimeout);
    });
  }

  const vt = {
    start: function (palette, width, height, withTestHooks, keyTable) {
      canvas = Module.canvas || document.getElementById('screen');
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d', { alpha: false });
      image = context.createImageData(width, height);
      words = new Uint32Array(image.data.buffer);
      colours = new Uint32Array(16);
      for (let i = 0; i < 16; i++) {
        const r = HEAPU8[palette + 3 * i], g = HEAPU8[palette + 3 * i + 1], b = HEAPU8[palette + 3 * i + 2];
        colours[i] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;  // RGBA bytes, little-endian
      }
      // "name extended code" lines, one a key.
      for (const line of UTF8ToString(keyTable).split('\n')) {
        const [name, extended, code] = line.split('\t');
        if (name !== undefined && code !== undefined) namedKeys.set(name, [Number(extended), Number(code)]);
      }
      testHooks = !!withTestHooks;
      if (testHooks) {
        status.holdAt = 0;        // keep the program at this poll, or at an idle poll before it
        status.holdAfterTake = 0; // set holdAt this many polls after the next key is taken
        status.tones = [];        // every click asked for, as [hz, ticks]
      }
      window.vortana = status;
      window.addEventListener('keydown', onKeyDown);
      window.addEventListener('keyup', onKeyUp);
      window.addEventListener('pointerdown', startAudio);
    },

    // One keyboard poll: shows the screen when it changed, and tells the program whether a key
    // is waiting (1) and whether the test mode holds it here (2).
    poll: function (polls, screenAddress, drew) {
      status.polls = polls;
      if (drew) vt.present(screenAddress);
      if (drew || queue.length > 0) status.idle = false;
      // A hold due later comes at once when the program would wait idle here: waiting idle, it
      // would not reach the later poll before a key.
      if (testHooks && status.holdAt > polls && !drew && queue.length === 0) status.holdAt = polls;
      const hold = testHooks && status.holdAt > 0 && polls >= status.holdAt;
      status.held = hold;
      return (queue.length > 0 ? 1 : 0) | (hold ? 2 : 0);
    },

    peek: function () {
      return queue.length > 0 ? (queue[0][0] << 8) | queue[0][1] : -1;
    },

    take: function () {
      if (queue.length === 0) return;
      queue.shift();
      status.taken++;
      status.takenAtPoll = status.polls;
      if (testHooks && status.holdAfterTake > 0) {
        status.holdAt = status.polls + status.holdAfterTake;
        status.holdAfterTake = 0;
      }
    },

    present: function (screenAddress) {
      screen = screenAddress;
      dirty = true;
      requestFrame();
    },

    // Waits at a poll that found no key and follows no drawing: until the next frame when the
    // screen is still to be shown, else until a key comes. Either way no CPU is spent waiting.
    waitIdle: function () {
      if (queue.length > 0) return Promise.resolve();
      if (dirty) return waitForFrame(1);
      status.idle = true;
      return new Promise(function (resolve) {
        wake = resolve;
        waitKind = 1;
      });
    },

    // Lets the browser show the screen and deliver events: until the next frame.
    yieldToBrowser: function () {
      return waitForFrame(2);
    },

    sleep: function (ms) {
      return new Promise(function (resolve) { setTimeout(resolve, ms); });
    },

    tone: function (hz, ticks, seconds) {
      if (status.tones) status.tones.push([hz, ticks]);
      if (!audio || audio.state !== 'running') return;
      const now = audio.currentTime;
      const start = Math.max(now, audioEnd);
      if (start - now > kAudioAhead) return;
      const osc = audio.createOscillator();
      osc.type = 'square';
      osc.frequency.value = hz;
      osc.connect(gain);
      osc.start(start);
      osc.stop(start + seconds);
      audioEnd = start + seconds;
    },

    finished: function () {
      status.finished = true;
      status.idle = false;
      queue.length = 0;
      if (dirty) blit();
      if (typeof Module.onFinished === 'function') Module.onFinished();
    },
  };
  return vt;
})();
