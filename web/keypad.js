// The touch keypad: each button types its key as the keyboard would (the same keydown event, to
// the same listeners), and a button held down repeats like a held key until the finger lifts or
// leaves it.
'use strict';
window.vortanaKeypad = (function () {
  const kFirstRepeatMs = 500;  // a held key starts to repeat after half a second,
  const kRepeatMs = 40;        // then repeats 25 times a second

  // The browser's name of each key the keypad has.
  const kKeys = {
    left: { key: 'ArrowLeft', code: 'ArrowLeft' },
    right: { key: 'ArrowRight', code: 'ArrowRight' },
    up: { key: 'ArrowUp', code: 'ArrowUp' },
    down: { key: 'ArrowDown', code: 'ArrowDown' },
    space: { key: ' ', code: 'Space' },
    enter: { key: 'Enter', code: 'Enter' },
    esc: { key: 'Escape', code: 'Escape' },
    // The ear's keys, letters the screens ignore.
    'ear-left': { key: 'a', code: 'KeyA' },
    'ear-right': { key: 'd', code: 'KeyD' },
    'ear-up': { key: 'w', code: 'KeyW' },
    'ear-down': { key: 's', code: 'KeyS' },
    'ear-say': { key: 'f', code: 'KeyF' },
    'ear-sweep': { key: 'v', code: 'KeyV' },
  };

  // `keypad` holds the buttons; the key events go to `target` and bubble up from there, as a
  // real key pressed there would. `onKey(name)` may take a key instead (returns true then).
  function attach(keypad, target, onKey) {
    let held = null;  // { button, pointerId, timer } of the button held down

    function send(type, name, repeat) {
      const k = kKeys[name];
      target.dispatchEvent(new KeyboardEvent(type, {
        key: k.key, code: k.code, repeat: repeat, bubbles: true, cancelable: true,
      }));
    }

    function release() {
      if (!held) return;
      clearTimeout(held.timer);
      held.button.classList.remove('down');
      send('keyup', held.button.dataset.key, false);
      held = null;
    }

    function repeatLater(delay) {
      const h = held;
      h.timer = setTimeout(function () {
        if (held !== h) return;
        send('keydown', h.button.dataset.key, true);
        repeatLater(kRepeatMs);
      }, delay);
    }

    for (const button of keypad.querySelectorAll('button[data-key]')) {
      if (!kKeys[button.dataset.key]) throw new Error('keypad: no key named ' + button.dataset.key);
      button.addEventListener('pointerdown', function (event) {
        if (event.pointerType === 'mouse' && event.button !== 0) return;
        event.preventDefault();  // no focus, no text selection, no compatibility mouse events
        release();
        if (onKey(button.dataset.key)) return;
        // A touch is captured by the button it began on; let it go, so that sliding the finger
        // off the button ends the press.
        if (button.hasPointerCapture(event.pointerId)) button.releasePointerCapture(event.pointerId);
        held = { button: button, pointerId: event.pointerId, timer: 0 };
        button.classList.add('down');
        send('keydown', button.dataset.key, false);
        repeatLater(kFirstRepeatMs);
      });
      const end = function (event) {
        if (held && held.button === button && held.pointerId === event.pointerId) release();
      };
      button.addEventListener('pointerup', end);
      button.addEventListener('pointercancel', end);
      button.addEventListener('pointerleave', end);
      // A click without a pointer (a screen reader's activation): one key press.
      button.addEventListener('click', function (event) {
        if (event.detail !== 0 || onKey(button.dataset.key)) return;
        send('keydown', button.dataset.key, false);
        send('keyup', button.dataset.key, false);
      });
    }
    keypad.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    window.addEventListener('blur', release);
    document.addEventListener('visibilitychange', release);
  }

  return { attach: attach };
})();
