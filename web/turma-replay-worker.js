// The teacher's page's replays, drawn off the page's thread: the page posts {id, code, known} (known:
// the shaped sets it made, which this thread cannot read from the page's storage) and gets
// {id, screens} back, the screens' pixels handed over, not copied. The program draws the results
// screen's QR code with the page's QR library, loaded here too.
'use strict';
importScripts('qrcodegen.js', 'vortana-turma.js', 'turma-program.js');
const ready = self.turma.program.start();
self.onmessage = function (e) {
  ready.then(function (program) {
    const screens = program.replayScreens(e.data.code, e.data.known);
    self.postMessage({ id: e.data.id, screens: screens }, screens.map(function (s) { return s.rgba.buffer; }));
  });
};
