// The browser side of the web backend (linked in front of the program). The program reaches it
// through the thin EM_JS functions of web_platform.cpp, all of which call Module.vt.
//
// It keeps the keys the page delivered, paints the rectangle of the screen that changed (the
// program converts it into a picture in its own memory; one ImageData shows that memory), plays
// the clicks through Web Audio, and wakes the program from its waits: at the next animation
// frame, at a timer for a Delay, or at a key for a screen that waits for one. Nothing here
// allocates per frame. window.vortana shows the program's progress to the page (and to the
// browser test). Keys reach the program only when they are typed on the picture, or on the page
// with nothing focused: a focused button of the page keeps its ENTER and SPACE. The page may
// silence the clicks (Module.muted); the spoken line does not depend on it.
Module.vt = (function () {
  'use strict';

  const kQueueLimit = 16;     // keys typed ahead beyond this are lost
  const kAudioAhead = 2;      // seconds of queued sound beyond which further clicks are dropped

  // What the program waits for.
  const kNoWait = 0, kKeyWait = 1, kFrameWait = 2, kTimerWait = 3;

  const status = {
    polls: 0,          // keyboard polls so far
    idle: false,       // waiting at a poll for a key, with the screen shown
    held: false,       // test mode: kept at a poll by holdAt
    received: 0,       // keys delivered to the program
    taken: 0,          // keys the program has read, handled or dropped
    takenAtPoll: 0,    // the poll at which the last of them was taken
    blits: 0,          // paints of the canvas (each one the part of the screen that changed)
    wakes: 0,          // times the program was woken from a wait (a frame, a timer or a key)
    finished: false,   // the program has ended
    sound: 'off',      // 'off' until a user gesture lets the page make sound, then the audio state
    sounded: 0,        // clicks played (none while the page is muted or has no sound yet)
    preset: '',        // the panel's values as a preset, "A=3;13 B=1;12 cor=13"
    presetRefused: null,  // the part of the address's preset that was refused, if one was
    setRefused: null,     // the part of the address's set of exercises that was refused: no set runs
    progressRefused: null,  // the part of a progress to take up again that was refused
    exerciseSet: '',   // the set of exercises that runs, "n=6 tipos=monte,conte seed=42", if one does
  };

  let canvas = null;
  let displayRows = null;   // the screen row under each row of the saved 4:3 picture
  let context = null;
  let image = null;         // the program's picture, seen through WebAssembly memory
  let pixels = 0;           // address of that picture
  let width = 0;
  let height = 0;
  let testHooks = false;

  const queue = [];         // [extended, code] pairs, oldest first
  let wakeUp = null;        // resumes the program from its wait
  let waiting = kNoWait;

  let reporter = 0;         // the program's platform, which hands out the state report
  let reportText = '';

  let audio = null;
  let gain = null;
  let audioEnd = 0;
  const kGain = 0.08;
  // The ear's waves, in the order of the program's Timbre: its own square wave, a pure tone and
  // a thin pulse (high a quarter of each period).
  const kTimbres = ['square', 'sine', 'pulse'];
  const kPulse = [new Float32Array(32), new Float32Array(32)];
  for (let k = 1; k < 32; k++) {
    kPulse[0][k] = Math.sin(Math.PI * k / 2) / k;
    kPulse[1][k] = (1 - Math.cos(Math.PI * k / 2)) / k;
  }
  // One tone of the ear into `out` from `at` on: its wave, and each speaker's share, the far
  // one fading as the tone moves away from the middle (both full at the middle, as a click).
  // Returns when it ends.
  function placeVoice(context, out, hz, seconds, pan, timbre, at) {
    const osc = context.createOscillator();
    if (timbre === 2) osc.setPeriodicWave(context.createPeriodicWave(kPulse[0], kPulse[1]));
    else osc.type = kTimbres[timbre];
    osc.frequency.value = hz;
    const merger = context.createChannelMerger(2);
    [Math.min(1, 1 - pan), Math.min(1, 1 + pan)].forEach(function (share, channel) {
      const g = context.createGain();
      g.gain.value = share;
      osc.connect(g);
      g.connect(merger, 0, channel);
    });
    merger.connect(out);
    osc.start(at);
    osc.stop(at + seconds);
    return at + seconds;
  }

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
      gain.gain.value = kGain;
      gain.connect(audio.destination);
      status.sound = audio.state;
      audio.onstatechange = function () { status.sound = audio.state; };
      if (audio.state === 'suspended') audio.resume().catch(function () {});
    } catch (e) {
      audio = null;
    }
  }

  // A key typed on the picture, or on the page with nothing focused (the keypad types on the
  // picture); not one typed on a focused control of the page.
  function forProgram(event) {
    const t = event.target;
    return t === canvas || t === document.body || t === document.documentElement || t === document || t === window;
  }

  function onKeyDown(event) {
    if (event.key === 'F11' || event.key === 'F12') return;  // the page's own keys
    if (!forProgram(event)) return;
    const key = keyFor(event);
    if (!key || status.finished) return;  // once finished, ENTER may press the page's button
    event.preventDefault();  // arrows and SPACE must not scroll, ENTER must not press a button
    startAudio();
    if (queue.length >= kQueueLimit) return;
    queue.push(key);
    status.received++;
    status.idle = false;
    if (waiting === kKeyWait) resume();
  }

  function onKeyUp(event) {
    if (!status.finished && forProgram(event) && keyFor(event)) event.preventDefault();
  }

  function resume() {
    const resumeProgram = wakeUp;
    wakeUp = null;
    waiting = kNoWait;
    status.wakes++;
    resumeProgram();
  }

  function onFrame() {
    if (waiting === kFrameWait) resume();
  }

  function onTimer() {
    if (waiting === kTimerWait) resume();
  }

  // The QR code library (qrcodegen.js, the global qrcodegen) of the results screen: only a set of
  // exercises needs it, so it comes when a set begins, not with the page; the one-file page
  // carries it. A load that failed is tried again when it is next needed.
  let qrLibrary = null;
  function loadQrLibrary() {
    if (typeof qrcodegen === 'object') return Promise.resolve();
    if (!qrLibrary) {
      qrLibrary = new Promise(function (resolve, reject) {
        const script = document.createElement('script');
        script.src = 'qrcodegen.js';
        script.onload = resolve;
        script.onerror = function () {
          script.remove();
          qrLibrary = null;
          reject(new Error('qrcodegen.js did not load'));
        };
        document.head.appendChild(script);
      });
    }
    return qrLibrary;
  }

  // The picture in WebAssembly memory as image data; made again only if that memory moved.
  function showPicture() {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
  }

  const vt = {
    start: function (picture, pictureWidth, pictureHeight, rows, rowCount, withTestHooks, keyTable) {
      canvas = Module.canvas || document.getElementById('screen');
      canvas.width = pictureWidth;
      canvas.height = pictureHeight;
      context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
      pixels = picture;
      width = pictureWidth;
      height = pictureHeight;
      showPicture();
      displayRows = Int32Array.from(HEAP32.subarray(rows >> 2, (rows >> 2) + rowCount));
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
        status.voices = [];       // every tone of the ear, as [hz, ticks, pan, timbre, seconds]
        // The program's state report, the object the headless --state prints.
        status.state = function () {
          if (!reporter) return null;
          Module._vortana_report(reporter);
          const report = JSON.parse(reportText);
          report.tones = status.tones.slice();
          return report;
        };
      }
      window.vortana = status;
      window.addEventListener('keydown', onKeyDown);
      window.addEventListener('keyup', onKeyUp);
      window.addEventListener('pointerdown', startAudio);
    },

    // One keyboard poll: tells the program whether a key is waiting (1) and whether the test
    // mode holds it here (2).
    poll: function (polls, drew) {
      status.polls = polls;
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

    // Paints the rectangles of the picture that the program has just brought up to date: `count`
    // of them, each four ints (x, y, width, height) from `rects` on. One paint of the canvas.
    present: function (rects, count) {
      if (image.data.buffer !== HEAPU8.buffer) showPicture();
      for (let i = rects >> 2, end = i + 4 * count; i < end; i += 4) {
        context.putImageData(image, 0, 0, HEAP32[i], HEAP32[i + 1], HEAP32[i + 2], HEAP32[i + 3]);
      }
      // The program's first frame is on the page (the speed bench measures the page's start by it);
      // what waited for it may come now.
      if (status.blits === 0) {
        performance.mark('vortana-first-picture');
        if (typeof Module.onFirstPicture === 'function') setTimeout(Module.onFirstPicture);
      }
      status.blits++;
    },

    // The screen as the 4:3 picture F12 saves, a new canvas: each of its rows repeats the screen
    // row under it, as the program samples them. Null before the program has started.
    displayPicture: function () {
      if (!displayRows) return null;
      const shot = document.createElement('canvas');
      shot.width = width;
      shot.height = displayRows.length;
      const out = shot.getContext('2d');
      out.imageSmoothingEnabled = false;
      for (let row = 0; row < displayRows.length; row++) out.drawImage(canvas, 0, displayRows[row], width, 1, 0, row, width, 1);
      return shot;
    },

    // The program's waits, started by Asyncify.handleSleep with the function that resumes it.

    // A poll that found no key and follows no drawing, with the screen shown: until a key comes.
    // Nothing runs meanwhile.
    waitIdle: function (resumeProgram) {
      if (queue.length > 0) {
        resumeProgram();
        return;
      }
      status.idle = true;
      wakeUp = resumeProgram;
      waiting = kKeyWait;
    },

    // Until the next animation frame: the browser shows the screen and delivers events.
    yieldToBrowser: function (resumeProgram) {
      status.idle = false;
      wakeUp = resumeProgram;
      waiting = kFrameWait;
      requestAnimationFrame(onFrame);
    },

    // A Delay: sleepFor starts its timer of `ms`, then the program paints what it drew (the paint
    // runs while the wait runs, as a display shows a frame while the next one waits), then sleep
    // waits for the timer. Both come in the same task, so the timer cannot end in between.
    sleepFor: function (ms) {
      status.idle = false;
      waiting = kTimerWait;
      setTimeout(onTimer, ms);
    },

    sleep: function (resumeProgram) {
      wakeUp = resumeProgram;
    },

    // Until the QR code library is there (at once when it is): resumes the program with 1, or
    // with 0 when it could not be loaded, which the page is told.
    qrLibrary: function (resumeProgram) {
      if (typeof qrcodegen === 'object') {
        resumeProgram(1);
        return;
      }
      loadQrLibrary().then(function () { resumeProgram(1); }, function (e) {
        console.warn('vortana:', e.message);
        if (typeof Module.onQrLibraryMissing === 'function') Module.onQrLibraryMissing();
        resumeProgram(0);
      });
    },

    tone: function (hz, ticks, seconds) {
      if (status.tones) status.tones.push([hz, ticks]);
      if (Module.muted || !audio || audio.state !== 'running') return;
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
      status.sounded++;
    },

    voice: function (hz, ticks, seconds, pan, timbre) {
      if (status.tones) {
        status.tones.push([hz, ticks]);
        status.voices.push([hz, ticks, pan, kTimbres[timbre], seconds]);
      }
      if (Module.muted || !audio || audio.state !== 'running') return;
      const now = audio.currentTime;
      const start = Math.max(now, audioEnd);
      if (start - now > kAudioAhead) return;
      audioEnd = placeVoice(audio, gain, hz, seconds, pan, timbre, start);
      status.sounded++;
    },

    // The task in large print changed: the page shows it.
    largePrint: function (text) {
      if (typeof Module.onLargePrint === 'function') Module.onLargePrint(JSON.parse(text));
    },

    panelPreset: function (text) {
      status.preset = text;
    },

    presetRefused: function (part) {
      status.presetRefused = part;
      if (typeof Module.onPresetRefused === 'function') Module.onPresetRefused(part);
    },

    setRefused: function (part) {
      status.setRefused = part;
      if (typeof Module.onSetRefused === 'function') Module.onSetRefused(part);
    },

    // The page's learning platform link hears it as an event (it gave the progress).
    progressRefused: function (part) {
      status.progressRefused = part;
      window.dispatchEvent(new CustomEvent('vortana-progress-refused', { detail: { part: part } }));
    },

    serveReport: function (platform) {
      reporter = platform;
    },

    reportText: function (text) {
      reportText = text;
    },

    // A set of exercises moved on (a task, a phase): the page and its learning platform hear it.
    exercise: function (text) {
      loadQrLibrary().catch(function () { /* tried again at the results */ });
      window.dispatchEvent(new CustomEvent('vortana-exercise', { detail: JSON.parse(text) }));
    },

    exerciseSet: function (text) {
      status.exerciseSet = text;
    },

    finished: function () {
      status.finished = true;
      status.idle = false;
      queue.length = 0;
      if (typeof Module.onFinished === 'function') Module.onFinished();
    },
  };
  return vt;
})();
