// The game's offline copy. The build writes its version (a digest of every file) and the file list in
// place of the two marks below, so each build is one cache: a page is served all its files from one
// build, never a new module with an old .wasm, and every start after the first needs no network.
'use strict';
const VERSION = '@LUMORA_VERSION@';
const FILES = @LUMORA_FILES@;
const CACHE = 'lumora-' + VERSION;

self.addEventListener('install', (event) => {
  // Checked against the server, not taken from the browser's HTTP cache, and only kept when all arrived.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('lumora-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page says when its game has started: the new build may take over from then on, since the running
// game has every file it needs in memory.
self.addEventListener('message', (event) => {
  if (event.data === 'lumora-activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => {
      if (hit) return hit;
      // The page itself under any of its addresses ("/", "/?lan", "/index.html").
      if (request.mode === 'navigate') return cache.match('index.html').then((page) => page || fetch(request));
      return fetch(request);
    })));
});
