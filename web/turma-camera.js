// Reading QR codes on the teacher's page: from a camera, frame after frame, or from a photo.
// Each text found goes to the page's `onText`; `say(text, tone)` gives the page's status line.
'use strict';
(function (turma) {
  const $ = function (id) { return document.getElementById(id); };

  function create(onText, say) {
    const video = $('video'), videoBox = $('video-box');
    const frame = document.createElement('canvas');
    let stream = null;
    let scanning = false;

    const zxingReady = ZXingWASM.prepareZXingModule({
      overrides: { locateFile: function (p) { return p.endsWith('.wasm') ? new URL('zxing_reader.wasm', location.href).href : p; } },
      fireImmediately: true,
    });

    // The texts of the codes in a picture. A code seen but not read, and small in the picture
    // (less than a sixth of its width or height across), asks the teacher to come closer.
    async function readImage(imageData) {
      await zxingReady;
      const found = await ZXingWASM.readBarcodes(imageData, { formats: ['QRCode'], tryHarder: true, maxNumberOfSymbols: 4, returnErrors: true });
      const texts = found.filter(function (b) { return b.isValid; }).map(function (b) { return b.text; });
      const limit = Math.min(imageData.width, imageData.height) / 6;
      const small = found.some(function (b) {
        if (b.isValid || !b.position) return false;
        const q = b.position;
        const side = Math.max(Math.hypot(q.topRight.x - q.topLeft.x, q.topRight.y - q.topLeft.y),
          Math.hypot(q.bottomLeft.x - q.topLeft.x, q.bottomLeft.y - q.topLeft.y));
        return side > 0 && side < limit;
      });
      if (small && !texts.length) say('Chegue mais perto: há um código pequeno demais para ler.', '');
      return texts;
    }

    // The picture `source` (a video or a bitmap) of `width` x `height`, as pixels to read.
    function pixels(source, width, height) {
      frame.width = width;
      frame.height = height;
      const c = frame.getContext('2d', { willReadFrequently: true });
      c.drawImage(source, 0, 0);
      return c.getImageData(0, 0, width, height);
    }

    // The green frame round the video when a code was taken.
    function flash() {
      if (!stream) return;
      videoBox.classList.add('read');
      setTimeout(function () { videoBox.classList.remove('read'); }, 600);
    }

    async function scanLoop() {
      if (!stream || scanning) return;
      scanning = true;
      try {
        while (stream) {
          if (video.readyState >= 2 && video.videoWidth) {
            const texts = await readImage(pixels(video, video.videoWidth, video.videoHeight));
            texts.forEach(onText);
          }
          await new Promise(function (r) { setTimeout(r, 120); });
        }
      } finally {
        scanning = false;
      }
    }

    async function listCameras() {
      const devices = (await navigator.mediaDevices.enumerateDevices()).filter(function (d) { return d.kind === 'videoinput'; });
      const select = $('camera-select');
      const current = stream && stream.getVideoTracks()[0] && stream.getVideoTracks()[0].getSettings().deviceId;
      select.innerHTML = '';
      devices.forEach(function (d, i) {
        const o = document.createElement('option');
        o.value = d.deviceId;
        o.textContent = d.label || 'Câmera ' + (i + 1);
        select.appendChild(o);
      });
      if (current) select.value = current;
      $('camera-choice').hidden = devices.length < 2;
    }

    async function openCamera(deviceId) {
      if (stream) stream.getTracks().forEach(function (t) { t.stop(); });
      stream = null;
      if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
        say('Este navegador não dá acesso à câmera aqui. Leia os códigos de uma foto: “Ler de uma foto”.', 'bad');
        return;
      }
      try {
        stream = await navigator.mediaDevices.getUserMedia({ audio: false,
          video: deviceId ? { deviceId: { exact: deviceId } } : { facingMode: { ideal: 'environment' }, width: { ideal: 1280 } } });
      } catch (e) {
        const refused = e && (e.name === 'NotAllowedError' || e.name === 'SecurityError');
        say((refused ? 'Sem permissão para usar a câmera.' : 'Nenhuma câmera encontrada.') +
          ' Tire uma foto da tela do aluno e use “Ler de uma foto”.', 'bad');
        return;
      }
      video.srcObject = stream;
      video.hidden = false;
      await video.play().catch(function () {});
      $('camera-start').textContent = 'Fechar câmera';
      say('Câmera aberta: mostre a tela de resultado de cada aluno.', '');
      await listCameras();
      scanLoop();
    }

    function closeCamera() {
      if (stream) stream.getTracks().forEach(function (t) { t.stop(); });
      stream = null;
      video.hidden = true;
      $('camera-start').textContent = 'Abrir câmera';
    }

    // The codes of a photo: what each did, or nothing when the photo holds none.
    async function readPhoto(file) {
      const bitmap = await createImageBitmap(file);
      const texts = await readImage(pixels(bitmap, bitmap.width, bitmap.height));
      return texts.map(onText);
    }

    return {
      toggle: function () { return stream ? closeCamera() : openCamera(null); },
      choose: openCamera, readPhoto: readPhoto, flash: flash,
    };
  }

  turma.camera = { create: create };
})(self.turma = self.turma || {});
