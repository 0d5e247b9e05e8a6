// The offline cache of the page: every file of one build, kept under a cache named after that
// build. Online, files come from the network (a new build replaces the old one at the next visit);
// offline, from the cache.
'use strict';

// The build's cache name and files; the build writes the real ones here.
const kBuild = { cache: 'vortana-unbuilt', files: [] };

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kBuild.cache)
    .then(function (cache) { return cache.addAll(kBuild.files.map(function (f) { return new Request(f, { cache: 'reload' }); })); })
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

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function () {
    // The page's address may carry settings (?seed=7); the cached page has none.
    return caches.open(kBuild.cache).then(function (cache) {
      // A page of the site is kept under its own name; the site's folder is its index.html.
      return cache.match(request, { ignoreSearch: true }).then(function (kept) {
        return kept || (request.mode === 'navigate' ? cache.match('index.html') : undefined);
      });
    }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
