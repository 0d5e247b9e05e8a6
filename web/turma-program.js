// The program that reads codes on the teacher's page: the same C++ as the pupil's program, built
// for this page (vortana-turma.js and .wasm). It reads a result code into the JSON of the class
// report, and replays a code into the pupil's screens. A classic script: on the page and in the
// replay worker it adds `program` to the page's parts (`self.turma`).
'use strict';
(function (turma) {
  let module = null;
  let started = null;

  // The program, loaded once; the promise gives the parts that use it.
  function start() {
    if (!started) started = VortanaTurma().then(function (m) { module = m; return api; });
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
    return turma.store ? turma.store.load('vortana-turma-conjuntos').join('\n') : '';
  }

  function readCode(text) { return asked('vt_read_code', [text, knownSets()]); }
  // What the program says of a set description, and of a written task, for the editor.
  function checkSet(text) { return asked('vt_check_set', [text]); }
  function writtenLine(line) { return asked('vt_written_line', [line]); }

  // The block vt_replay writes (app/turma_main.cpp): a header of little-endian 32-bit words (the
  // number of screens, their width and height in pixels), then for each screen its caption's
  // length in bytes, the caption in UTF-8 and its RGBA pixels, row by row.
  function replayScreens(code) {
    const at = module.ccall('vt_replay', 'number', ['string', 'string'], [code, knownSets()]);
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

  const api = { readCode: readCode, replayScreens: replayScreens, checkSet: checkSet, writtenLine: writtenLine };
  turma.program = { start: start };
})(self.turma = self.turma || {});
