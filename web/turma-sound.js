// The page's two sounds: a short high beep for a code taken, a longer low one for a code refused.
'use strict';
(function (turma) {
  let audio = null;

  function beep(good) {
    try {
      audio = audio || new AudioContext();
      const o = audio.createOscillator(), g = audio.createGain();
      o.frequency.value = good ? 880 : 220;
      g.gain.value = 0.15;
      o.connect(g).connect(audio.destination);
      o.start();
      o.stop(audio.currentTime + (good ? 0.12 : 0.25));
    } catch (e) { /* no sound: the message is enough */ }
  }

  turma.sound = { beep: beep };
})(self.turma = self.turma || {});
