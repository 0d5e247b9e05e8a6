// The offline cache of the page: every file of one build, kept under a cache named after that
// build. Online, files come from the network (a new build replaces the old one at the next visit);
// offline, from the cache. A network that connects but does not answer (a captive portal, a
// saturated school link) gets a short deadline for every file of the site: past it the kept copy
// answers, and for a while after that the kept copies answer at once. The teacher's page's files
// (its QR reader alone is many times the pupil's page) are kept only in a browser that opened the
// teacher's page: a class of phones loads the pupil's page alone.
'use strict';

// The build's cache name and files; the build writes the real ones here.
const kBuild = { cache: 'vortana-unbuilt', files: [], teacher: [] };

function keep(cache, files) {
  return cache.addAll(files.map(function (f) { return new Request(f, { cache: 'reload' }); }));
}

// Whether an older build's cache holds the teacher's page: then this build keeps it too.
function hadTeacher() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('vortana-') && name !== kBuild.cache; })
      .map(function (name) { return caches.open(name).then(function (c) { return c.match(kBuild.teacher[0]); }); }));
  }).then(function (found) { return found.some(Boolean); });
}

const kNetworkDeadlineMs = 1500;  // a file the network has not begun to answer by then comes from the cache
const kSlowNetworkMs = 30000;     // after such a miss, the cache answers first for this long
let slowUntil = 0;

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all([caches.open(kBuild.cache), hadTeacher()])
    .then(function (both) { return keep(both[0], both[1] ? kBuild.files.concat(kBuild.teacher) : kBuild.files); })
    .then(function () { return self.skipWaiting(); }));
});

// The files of older builds go once this build's are kept.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) { return name.startsWith('vortana-') && name !== kBuild.cache; })
        .map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// The teacher's page asks for its files to be kept; the answer says when they are. (Its
// packages ask for the pupil's files.)
self.addEventListener('message', function (event) {
  if (event.data === 'pupil-files') return event.source.postMessage({ pupilFiles: kBuild.files });
  if (event.data !== 'keep-teacher') return;
  const source = event.source;
  event.waitUntil(caches.open(kBuild.cache)
    .then(function (cache) { return keep(cache, kBuild.teacher); })
    .then(function () { source.postMessage('teacher-kept'); },
      function () { source.postMessage('teacher-not-kept'); }));
});

// The kept copy of a request, or nothing. The page's address may carry settings (?seed=7); the
// kept page has none. A page of the site is kept under its own name; the site's folder is its
// index.html.
function kept(request) {
  return caches.open(kBuild.cache).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (copy) {
      return copy || (request.mode === 'navigate' ? cache.match('index.html') : undefined);
    });
  });
}

// The network's answer if it comes by the deadline (or if nothing is kept), else the kept copy.
function fromNetwork(request) {
  return new Promise(function (resolve) {
    let answered = false;
    const answer = function (response) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      resolve(response);
    };
    const timer = setTimeout(function () {
      kept(request).then(function (copy) {
        if (!copy) return;  // nothing kept: the network's answer, whenever it comes
        slowUntil = Date.now() + kSlowNetworkMs;
        answer(copy);
      });
    }, kNetworkDeadlineMs);
    fetch(request).then(answer, function () {
      kept(request).then(function (copy) { answer(copy || Response.error()); });
    });
  });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (Date.now() < slowUntil) {
    event.respondWith(kept(request).then(function (copy) { return copy || fromNetwork(request); }));
  } else {
    event.respondWith(fromNetwork(request));
  }
});
