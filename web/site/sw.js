// The app's files, cached under a name that changes with any of them. A new
// version installs beside the running one and takes over only once every
// page of the old one has closed: at the next launch, never mid-play.
const CACHE = 'plumeguard-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('plumeguard-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The address's options (?ads=...) do not change the files.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true })
      .then((hit) => hit || fetch(event.request))));
});
