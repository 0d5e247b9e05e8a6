// The program that reads codes on the teacher's page: the same C++ as the pupil's program, built
// for this page (vortana-turma.js and .wasm). It reads a result code into the JSON of the class
// report, and replays a code into the pupil's screens. A classic script: on the page and in the
// replay worker (turma-replay-worker.js) it adds `program` to the page's parts (`self.turma`).
'use strict';
(function (turma) {
  let module = null;
  let started = null;
  let longest = 0;

  // The program, loaded once; the promise gives the parts that use it.
  function start() {
    if (!started) {
      started = VortanaTurma().then(function (m) {
        module = m;
        longest = m._vt_longest_code();
        return api;
      });
    }
    return started;
  }

  // The JSON a function of the program gives for its text arguments.
  function asked(name, args) {
    const at = module.ccall(name, 'number', args.map(function () { return 'string'; }), args);
    const json = module.UTF8ToString(at);
    module._free(at);
    return JSON.parse(json);
  }

  // The shaped sets this page's editor made (editor.js keeps them), one a line: a shaped set's
  // code names its set by a digest, which only they resolve.
  function knownSets() {
    return turma.editor ? turma.editor.knownSets().join('\n') : '';
  }

  // A text longer than any code goes in cut one character past the longest code: the program
  // refuses it as too long (or as foreign), and no text of any size fills its memory.
  function readCode(text) {
    const shown = text.length > longest ? text.slice(0, longest + 1) : text;
    return asked('vt_read_code', [shown, knownSets()]);
  }
  // What the program says of a set description, and of a written task, for the editor.
  function checkSet(text) { return asked('vt_check_set', [text]); }
  function writtenLine(line) { return asked('vt_written_line', [line]); }

  // The block vt_replay writes (app/turma_main.cpp): a header of little-endian 32-bit words (the
  // number of screens, their width and height in pixels), then for each screen its caption's
  // length in bytes, the caption in UTF-8 and its RGBA pixels, row by row.
  // `known`: the shaped sets (knownSets(), which a worker is handed).
  function replayScreens(code, known) {
    if (code.length > longest) return [];
    const at = module.ccall('vt_replay', 'number', ['string', 'string'], [code, known === undefined ? knownSets() : known]);
    if (!at) return [];
    const heap = module.HEAPU8;
    const word = function (i) { return (heap[i] | (heap[i + 1] << 8) | (heap[i + 2] << 16) | (heap[i + 3] << 24)) >>> 0; };
    const count = word(at), width = word(at + 4), height = word(at + 8);
    const bytes = width * height * 4;
    const screens = [];
    const words = new TextDecoder();
    let i = at + 12;
    for (let n = 0; n < count; n++) {
      const length = word(i);
      const caption = words.decode(heap.slice(i + 4, i + 4 + length));
      i += 4 + length;
      screens.push({ rgba: heap.slice(i, i + bytes), width: width, height: height, caption: caption });
      i += bytes;
    }
    module._free(at);
    return screens;
  }

  // The printed sheets of `pupils` pupils of a set (each its own variant when `variants`), as
  // the JSON the program writes for them.
  function sheets(set, pupils, variants) {
    const at = module.ccall('vt_sheets', 'number', ['string', 'number', 'number'], [set, pupils, variants ? 1 : 0]);
    if (!at) return { ok: false, message: 'sem memória para as folhas' };
    const json = module.UTF8ToString(at);
    module._free(at);
    return JSON.parse(json);
  }

  // The replay of `code` drawn off the page's thread, in a worker of its own; where the page
  // cannot start one, on the page's thread.
  let worker = null, requests = 0;
  const waiting = new Map();
  function replay(code) {
    if (worker === null && typeof Worker === 'function' && typeof document !== 'undefined') {
      try {
        worker = new Worker('turma-replay-worker.js');
        worker.onmessage = function (e) {
          const done = waiting.get(e.data.id);
          waiting.delete(e.data.id);
          if (done) done.resolve(e.data.screens);
        };
        worker.onerror = function (e) {
          e.preventDefault();
          worker = false;
          waiting.forEach(function (w) { w.resolve(replayScreens(w.code)); });
          waiting.clear();
        };
      } catch (e) {
        worker = false;
      }
    }
    if (!worker) return Promise.resolve(replayScreens(code));
    const id = ++requests;
    return new Promise(function (resolve) {
      waiting.set(id, { resolve: resolve, code: code });
      worker.postMessage({ id: id, code: code, known: knownSets() });
    });
  }

  // The code a paper sheet's marks make, as {ok, code} or {ok: false, message}.
  function paperCode(set, marks, name) {
    const at = module.ccall('vt_paper_code', 'number', ['string', 'string', 'string'], [set, marks, name]);
    if (!at) return { ok: false, message: 'sem memória' };
    const json = module.UTF8ToString(at);
    module._free(at);
    return JSON.parse(json);
  }

  const api = { readCode: readCode, replayScreens: replayScreens, replay: replay, sheets: sheets, paperCode: paperCode,
    checkSet: checkSet, writtenLine: writtenLine };
  turma.program = { start: start };
})(self.turma = self.turma || {});
